#pragma once
// What the doors and gates of a level did between two looks: a bullet hit a door or a gate button,
// the runner passed a door or took a gate (a gate's bars also drain between hits, which is none
// of these).
#include <vector>

#include "game/bot/PlayerBot.h"
#include "game/flow/GameManager.h"
#include "game/track/DecisionGate.h"
#include "game/track/SingleDoorScript.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "support/TheLevel.h"

namespace rs::bench {

enum Event { kDoorHit, kDoorPass, kGateHit, kGatePass, kEvents };
const char* const kEventNames[kEvents] = {"door_hit", "door_pass", "gate_hit", "gate_pass"};

struct TrackWatch {
    std::vector<SingleDoorScript*> doors;
    std::vector<DecisionGate*> gates;
    std::vector<float> amounts, counts, powers;
    std::vector<int> locks;
    std::vector<bool> passed, taken;

    explicit TrackWatch(Scene& scene)
        : doors(scene.FindObjectsOfType<SingleDoorScript>(true)),
          gates(scene.FindObjectsOfType<DecisionGate>(true)) {
        amounts.resize(doors.size());
        locks.resize(doors.size());
        passed.resize(doors.size());
        counts.resize(gates.size());
        powers.resize(gates.size());
        taken.resize(gates.size());
        bool events[kEvents];
        Look(events);
    }
    // What happened since the last look.
    void Look(bool (&events)[kEvents]) {
        for (bool& e : events) e = false;
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const SingleDoorScript& d = *doors[i];
            events[kDoorHit] |= d.amount != amounts[i] || d.lockPower != locks[i];
            events[kDoorPass] |= d.Passed() != passed[i];
            amounts[i] = d.amount;
            locks[i] = d.lockPower;
            passed[i] = d.Passed();
        }
        for (std::size_t i = 0; i < gates.size(); ++i) {
            const DecisionGate& g = *gates[i];
            events[kGateHit] |= g.currentCountPower > counts[i] || g.currentPowerPower > powers[i];
            events[kGatePass] |= g.taken != taken[i];
            counts[i] = g.currentCountPower;
            powers[i] = g.currentPowerPower;
            taken[i] = g.taken;
        }
    }
    int Taken() const {
        int n = 0;
        for (const SingleDoorScript* d : doors) n += d->Passed() && !d->locked ? 1 : 0;
        for (const DecisionGate* g : gates) n += g->taken ? 1 : 0;
        return n;
    }
};

// The bot's finger for the frame about to run, as the headless run feeds it; whether it taps the
// start control this frame.
inline bool FeedBotFinger(PlayerBot& bot, double clock) {
    const BotAction a = bot.Act(clock, false);
    if (a.pointer != BotAction::Pointer::Idle)
        Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, 0.3f});
    return a.tap;
}
// The start control's tap, which starts the level.
inline void TapStart() {
    if (GameManager* gm = test::TheManagerOrNull()) gm->StartGame();
}
// The bot's finger and taps for the frame about to run.
inline void FeedBot(PlayerBot& bot, double clock) {
    if (FeedBotFinger(bot, clock)) TapStart();
}

}  // namespace rs::bench
