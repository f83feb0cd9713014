// What the player bot knows of the things the runner reacts to: obstacles knock it back (keep
// clear, with a little room), money pickups pay (take them, aiming at their middle rather than
// grazing an edge).
#include <memory>

#include "game/level/TaggedBotSense.h"
#include "game/level/Tags.h"

namespace rs {
namespace {
constexpr float kObstacleRoom = 0.1f;
constexpr float kCoinReach = -0.3f;
}  // namespace

RS_REGISTER_BOT_SENSE(obstacles, [] {
    return std::unique_ptr<BotSense>(new TaggedBotSense(Tags::Obstacle, -100.0f, kObstacleRoom));
});
RS_REGISTER_BOT_SENSE(money, [] {
    return std::unique_ptr<BotSense>(new TaggedBotSense(Tags::Money, 1.0f, kCoinReach));
});

}  // namespace rs
