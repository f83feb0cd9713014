#pragma once
// What the game tells its analytics about play, beyond the level started: each event with the
// stored level number and the scene it happened in. Kinds and their values (docs/services.md):
//   level_completed  row (the finale row the runner stopped at, -1 for none), coins (earned in
//                    the level), seconds (from the start screen to the win)
//   purchase         slot, price, level (the slot's purchases before this one)
//   door_taken       door (its kind: "FireRate"...), amount
//   gate_taken       count, power (the gate's levels as it is taken)
//   minigame_entered (none)
// None of them allocates.
#include <string_view>

namespace rs {

namespace PlayEvents {

inline constexpr std::string_view kPurchase = "purchase";
inline constexpr std::string_view kDoorTaken = "door_taken";
inline constexpr std::string_view kGateTaken = "gate_taken";
inline constexpr std::string_view kMiniGameEntered = "minigame_entered";

void LevelStarted();
void LevelWon(int row, float coins, double seconds);
void Purchase(int slot, int price, int level);
void DoorTaken(std::string_view door, float amount);
void GateTaken(int countLevel, int powerLevel);
void MiniGameEntered();

}  // namespace PlayEvents

}  // namespace rs
