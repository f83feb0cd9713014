#pragma once
// The game's collision layers. The track's colliders (the deck of each level and its segments) are
// on the "Track" layer; what flies off as debris (a padlock's pieces, the mini game's display
// copies) is on the "Debris" layer and touches the track alone, so that it lands and lies there
// but never rides along on the runner or pushes what it falls on.
#include <array>
#include <string_view>

namespace rs {

class Collider;

namespace GameLayers {
inline constexpr char Track[] = "Track";
inline constexpr char Debris[] = "Debris";
inline constexpr std::array<std::string_view, 2> All = {Track, Debris};

// Puts a collider on the debris layer: it touches the track and nothing else.
void MakeDebris(Collider& collider);
}  // namespace GameLayers

}  // namespace rs
