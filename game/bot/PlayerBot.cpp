#include "game/bot/PlayerBot.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelContext.h"
#include "game/player/PlayerMovement.h"
#include "game/shop/UpgradeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace rs {
namespace {
constexpr float kLaneStep = 0.4f;  // world units between candidate lanes
constexpr float kRunnerHalfWidth = 0.45f;
constexpr float kMovePenalty = 0.15f;    // per world unit away from where the runner is
constexpr float kEdge = 0.08f;           // a finger this near the screen's edge is lifted and set again
constexpr float kBesideSeconds = 0.15f;  // a target beside the runner counts where it will be this soon
}  // namespace

bool BotSteeringNamed(const std::string& name, BotSteering& out) {
    if (name == "bot") {
        out = BotSteering::Senses;
    } else if (name == "idle") {
        out = BotSteering::Idle;
    } else if (name == "wander") {
        out = BotSteering::Wander;
    } else {
        return false;
    }
    return true;
}

PlayerBot::PlayerBot(Engine& engine, BotSteering steering, std::uint64_t seed)
    : engine_(engine), steering_(steering), random_(seed) {
    targets_.reserve(64);
    lanes_.reserve(32);
}

void PlayerBot::Lanes(Vec2 clamp, std::vector<float>& out) {
    out.clear();
    const float lo = std::min(clamp.x, clamp.y), hi = std::max(clamp.x, clamp.y);
    const float mid = 0.5f * (lo + hi);
    out.push_back(mid);
    for (float d = kLaneStep; mid + d < hi - 1e-4f; d += kLaneStep) {
        out.push_back(mid - d);
        out.push_back(mid + d);
    }
    if (hi - lo > 1e-4f) {
        out.push_back(lo);
        out.push_back(hi);
    }
}

void PlayerBot::Refresh() {
    if (engine_.LoadCount() == load_) return;
    load_ = engine_.LoadCount();
    senses_.clear();
    shop_ = nullptr;
    if (Scene* scene = engine_.ActiveScene()) {
        for (const BotSenseEntry& e : BotSenses()) {
            senses_.push_back(e.make());
            senses_.back()->Find(*scene);
        }
        shop_ = scene->FindObjectOfType<UpgradeManager>(true);
    }
    pointerDown_ = false;
    wanderUntil_ = -1;
    hadPhase_ = false;
    shopping_ = true;
    boughtLast_ = false;
}

float PlayerBot::ChooseLane(const PlayerMovement& runner) {
    Refresh();
    BotView view;
    view.runner = runner.transform().Position();
    targets_.clear();
    for (const auto& s : senses_) s->Report(view, targets_);
    Lanes(runner.xClamp, lanes_);
    float best = view.runner.x;
    float bestScore = -1e30f;
    // Heading for a lane, the runner gets there at its sideways pace: a target counts where the
    // runner will be when it reaches the target's z, so a lane past an obstacle close ahead is not
    // taken through it. Of two things to keep clear of, the nearer matters more: the bot can still
    // steer round the farther one once the nearer is behind.
    const float forward = runner.forwardMovementSpeed;
    const float sideways = kMaxWorldStep / Time::kHeadlessFrame;
    for (const float lane : lanes_) {
        float score = -kMovePenalty * std::abs(lane - view.runner.x);
        for (const BotTarget& t : targets_) {
            const float ahead = t.position.z - view.runner.z;
            const float seconds = forward > 1e-4f ? std::max(ahead / forward, kBesideSeconds) : 1e4f;
            const float reach = sideways * seconds;
            const float x = view.runner.x + Clamp(lane - view.runner.x, -reach, reach);
            if (std::abs(t.position.x - x) >= t.halfWidth + kRunnerHalfWidth) continue;
            const float nearness = 1.0f - Clamp(ahead / view.lookAhead, 0.0f, 1.0f);
            score += t.weight < 0.0f ? t.weight * (1.0f + nearness) : t.weight;
        }
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    return best;
}

BotAction PlayerBot::Lift() {
    BotAction a;
    if (pointerDown_) {
        a.pointer = BotAction::Pointer::Up;
        a.x = pointerX_;
        pointerDown_ = false;
    }
    return a;
}

BotAction PlayerBot::Steer(const PlayerMovement& runner, float targetX) {
    // Like a player: press, then move the finger toward the wanted x by the runner's own
    // sensitivity; lift and press again near the middle when the finger nears the screen's edge.
    if (pointerDown_ && (pointerX_ < kEdge || pointerX_ > 1.0f - kEdge)) return Lift();
    BotAction a;
    a.pointer = BotAction::Pointer::Down;
    if (!pointerDown_) {
        pointerX_ = 0.5f;
        pointerDown_ = true;
        a.x = pointerX_;
        return a;
    }
    const float sensitivity = runner.sensitivity;
    if (std::abs(sensitivity) > 1e-4f) {
        const float world = Clamp(targetX - runner.transform().Position().x, -kMaxWorldStep, kMaxWorldStep);
        pointerX_ += Clamp(world / sensitivity, -kMaxViewportStep, kMaxViewportStep);
    }
    a.x = pointerX_;
    return a;
}

BotAction PlayerBot::Act(double time, bool goOn) {
    Refresh();
    Scene* scene = engine_.ActiveScene();
    const LevelContext* level = scene ? &LevelContext::Of(*scene) : nullptr;
    const GamePhase phase = level ? level->Phase() : GamePhase::Waiting;
    if (!hadPhase_ || phase != phase_) {
        phase_ = phase;
        phaseSince_ = time;
        hadPhase_ = true;
    }
    // On the start screen and after a win the finger is off; the control is tapped after a pause
    // (and again after another, should a tap do nothing).
    if (phase == GamePhase::Running) {
        const PlayerMovement* runner = level->runner.get();
        if (!runner || steering_ == BotSteering::Idle) return Lift();
        return Steer(*runner,
                     steering_ == BotSteering::Wander ? WanderTarget(*runner, time) : ChooseLane(*runner));
    }
    BotAction a = Lift();
    const double startDelay = boughtLast_ ? kBuyDelay : kStartDelay;
    const bool tapStart =
        phase == GamePhase::Waiting && level && level->flow && time - phaseSince_ >= startDelay;
    const bool tapNext = phase == GamePhase::Won && goOn && time - phaseSince_ >= kNextDelay;
    if (tapStart || tapNext) {
        a.tap = tapStart ? StartScreenTap() : "next";
        phaseSince_ = time;
    }
    return a;
}

float PlayerBot::NextRandom() {
    // splitmix64: the wanderer's own sequence, so the game's random numbers are the same in every style.
    std::uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float PlayerBot::WanderTarget(const PlayerMovement& runner, double time) {
    if (time >= wanderUntil_) {
        const float lo = std::min(runner.xClamp.x, runner.xClamp.y);
        const float hi = std::max(runner.xClamp.x, runner.xClamp.y);
        wanderX_ = lo + (hi - lo) * NextRandom();
        wanderUntil_ = time + kWanderShortest + (kWanderLongest - kWanderShortest) * NextRandom();
    }
    return wanderX_;
}

const char* PlayerBot::StartScreenTap() {
    const float coins = kProgress.coins.Get();
    // A buy that took no coins was refused: the bot stops shopping in this level.
    if (boughtLast_ && coins == coinsBeforeBuy_) shopping_ = false;
    boughtLast_ = false;
    const int slot =
        shopping_ && shop_ && shop_->object().ActiveInHierarchy() ? shop_->CheapestAffordable() : -1;
    if (slot < 0) return "start";
    boughtLast_ = true;
    coinsBeforeBuy_ = coins;
    return UpgradeManager::BuyAction(slot);
}

}  // namespace rs
