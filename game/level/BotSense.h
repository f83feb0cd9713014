#pragma once
// What the player bot knows of one kind of scene object. A behaviour's folder registers a sense
// for its objects (RS_REGISTER_BOT_SENSE); on each scene load the bot makes a fresh one of each,
// which finds its objects, and every frame each tells where its objects stand and whether the
// runner should take them or keep clear of them.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace rs {

class Scene;

// One thing on the track as the bot sees it.
struct BotTarget {
    Vec3 position{0, 0, 0};  // world position
    float halfWidth = 0.5f;  // how far to either side of position.x it reaches (world x)
    float weight = 0;        // > 0: steer through it (the larger, the more wanted); < 0: keep clear
};

// Where the runner is and how far ahead the bot looks.
struct BotView {
    Vec3 runner{0, 0, 0};
    float behind = 0.8f;     // targets this far behind the runner still count (they are beside it)
    float lookAhead = 9.0f;  // and this far ahead
    bool Sees(const Vec3& p) const { return p.z > runner.z - behind && p.z < runner.z + lookAhead; }
};

class BotSense {
  public:
    virtual ~BotSense() = default;
    // Once per scene load: find the objects this sense is about (and keep them; nothing per frame).
    virtual void Find(Scene& scene) = 0;
    // Each frame: append a target for each of its objects the view sees.
    virtual void Report(const BotView& view, std::vector<BotTarget>& out) const = 0;
};

using BotSenseMaker = std::unique_ptr<BotSense> (*)();

struct BotSenseEntry {
    const char* name;
    BotSenseMaker make;
};

// Every registered sense, in registration order. A name registered twice is kept once (logged).
const std::vector<BotSenseEntry>& BotSenses();
void RegisterBotSense(const char* name, BotSenseMaker make);

struct BotSenseRegistration {
    BotSenseRegistration(const char* name, BotSenseMaker make) { RegisterBotSense(name, make); }
};

}  // namespace rs

// Registers a sense under a name, from the folder of the behaviour it is about:
//   RS_REGISTER_BOT_SENSE(obstacles, [] { return std::make_unique<MySense>(); });
#define RS_REGISTER_BOT_SENSE(name, make)                       \
    static const ::rs::BotSenseRegistration rsBotSense_##name { \
#name, make                                             \
    }
