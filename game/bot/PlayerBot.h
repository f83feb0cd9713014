#pragma once
// The player bot: plays a level as a player would, for autoplay, balancing and screenshots. On the
// start screen it buys the upgrades it can afford, cheapest first, then taps the start control; it
// steers toward the best path through what the registered senses report
// (BotSense), and taps the next control after a win. It decides; whoever drives the frames feeds
// its finger and taps to the input. Deterministic: the same scene and frames give the same moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/level/BotSense.h"
#include "game/level/LevelContext.h"

namespace rs {

class Engine;
class PlayerMovement;
class UpgradeManager;

// How the bot steers while a level runs. It shops and taps the same way in every style, so a
// table of the styles shows what steering is worth.
enum class BotSteering {
    Senses,  // toward the best lane of what the senses report (the player bot proper)
    Idle,    // never touches the screen: the runner keeps the middle lane
    Wander,  // drags to a random place every second or two, blind to the track
};
// "bot", "idle", "wander"; false for another name.
bool BotSteeringNamed(const std::string& name, BotSteering& out);

// What the bot does this frame.
struct BotAction {
    enum class Pointer { Idle, Down, Up };
    Pointer pointer = Pointer::Idle;  // Down: pressed or held at x; Up: lifted at x
    float x = 0.5f;                   // viewport x of the finger
    const char* tap = nullptr;        // a button action to press ("buy:1", "start", "next"), or none
};

class PlayerBot {
  public:
    // Seconds the bot waits on the start screen, and after a win before it goes on.
    static constexpr double kStartDelay = 0.5;
    static constexpr double kNextDelay = 1.5;
    // Seconds between two taps on the shop.
    static constexpr double kBuyDelay = 0.3;
    // How fast the finger may carry the runner sideways (world units per frame), and how far the
    // finger itself may move in a frame (viewport widths).
    static constexpr float kMaxWorldStep = 0.06f;
    static constexpr float kMaxViewportStep = 0.03f;

    // Seconds a wanderer keeps a place before it picks the next, at most.
    static constexpr double kWanderShortest = 0.8;
    static constexpr double kWanderLongest = 2.4;

    // `seed` feeds the wanderer's own random numbers (never the game's).
    explicit PlayerBot(Engine& engine, BotSteering steering = BotSteering::Senses, std::uint64_t seed = 1);

    // The bot's move for the frame about to run, at `time` seconds into the run. `goOn`: whether
    // to tap the next control once the level is won.
    BotAction Act(double time, bool goOn);

    // The world x it would steer toward now: the lane with the best score, or the runner's own x.
    float ChooseLane(const PlayerMovement& runner);
    // Candidate lanes across the runner's clamp: its middle, then outward in steps, the bounds last.
    static void Lanes(Vec2 clamp, std::vector<float>& out);

  private:
    // After a scene load: fresh senses that find the new scene's objects.
    void Refresh();
    // On the start screen: the buy control of the cheapest upgrade the coins pay for, or "start".
    const char* StartScreenTap();
    BotAction Steer(const PlayerMovement& runner, float targetX);
    BotAction Lift();
    // The wanderer's place for now: a fresh random x across the clamp every little while.
    float WanderTarget(const PlayerMovement& runner, double time);
    // A number in [0, 1) from the bot's own generator.
    float NextRandom();

    Engine& engine_;
    std::vector<std::unique_ptr<BotSense>> senses_;
    std::vector<BotTarget> targets_;
    std::vector<float> lanes_;
    std::int64_t load_ = -1;
    bool hadPhase_ = false;
    GamePhase phase_ = GamePhase::Waiting;
    double phaseSince_ = 0;
    bool pointerDown_ = false;
    float pointerX_ = 0.5f;
    // The level's shop, and whether the bot still shops (a buy that took no coins ends it).
    UpgradeManager* shop_ = nullptr;
    bool shopping_ = true;
    bool boughtLast_ = false;
    float coinsBeforeBuy_ = 0;
    BotSteering steering_;
    std::uint64_t random_;
    double wanderUntil_ = -1;
    float wanderX_ = 0;
};

}  // namespace rs
