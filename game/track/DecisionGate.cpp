/*
 * Shots and the runner's touch end up here as a stack of bullets whose number and power follow two
 * running sums. Each sum is held against a rising threshold list: the last threshold reached gives
 * the level, the way to the next one gives the bar's fill, and a per-frame drain takes the surplus
 * away again without lowering the level. Start points both lists at the level's GameSpecs, so hits
 * can raise a level only after it has run, and thresholds appended by one gate are seen by all
 * that share the lists. Power levels are written into the bullets inside, count levels make new
 * ones, and taking the gate detaches the bullets, offers them to the gun and shuts out further
 * hits.
 */
#include "game/track/DecisionGate.h"

#include <cstdint>
#include <limits>

#include "game/flow/PlayEvents.h"
#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/AnimationCurveField.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
// FillBar and Drain write the same property, so a drain goes on from where the fill ended.
constexpr const char* kHealth = "_Health";

// Completing first puts the transform at the end values of its tweens; a kill alone would leave a
// bullet between two slots or half way through a scale punch.
void CompleteAndKill(Transform& t) {
    Tweens::Complete(&t, false);
    Tweens::Kill(&t);
}
}  // namespace

// Equality counts as reached: with {0, 10, 30} a power of 10 or 29.9 gives level 1, and 500 gives
// 2. An empty list also gives 0, so a result of 0 does not prove that a threshold was reached.
int DecisionGate::LevelFor(const std::vector<int>& thresholds, float power) {
    int level = 0;
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (static_cast<float>(thresholds[i]) <= power) level = static_cast<int>(i);
    return level;
}

// With {0, 10, 30}, level 1 and power 15 the fill is (15 - 10) / 20 = 0.25. The last level has no
// next threshold and gives 0, which is why AddPower and AddCountPower lengthen the list before
// they fill the bar.
float DecisionGate::Fill(const std::vector<int>& thresholds, int level, float power) {
    if (level < 0 || static_cast<std::size_t>(level) + 1 >= thresholds.size()) return 0.0f;
    const float from = static_cast<float>(thresholds[static_cast<std::size_t>(level)]);
    const float to = static_cast<float>(thresholds[static_cast<std::size_t>(level) + 1]);
    // Two equal thresholds leave no span to divide by.
    if (to == from) return 0.0f;
    return (power - from) / (to - from);
}

// Both rates are multiplied by the frame time in Drain, so they are amounts per second.
void DecisionGate::Awake() {
    powerStaminaAmount = Tuning::Float(TuningKeys::PowerStamina);
    countStaminaAmount = Tuning::Float(TuningKeys::CountStamina);
    bulletsInside.reserve(16);
}

void DecisionGate::Start() {
    // The clears have to come before the pointers move: afterwards they would empty the lists that
    // every gate shares.
    powerPowerNeeded->clear();
    countPowerNeeded->clear();
    GameSpecs& specs = LevelContext::Of(*this).specs;
    powerPowerNeeded = &specs.collectablePowerPowerNeeded;
    countPowerNeeded = &specs.collectableCountPowerNeeded;
    // Room for a few lengthenings, so that a gate reaching its last threshold in play allocates nothing.
    for (std::vector<int>* list : {powerPowerNeeded, countPowerNeeded})
        list->reserve(list->size() + kReservedLengthenings * static_cast<std::size_t>(kLengthening));
    const std::vector<int>& power = *powerPowerNeeded;
    const std::vector<int>& count = *countPowerNeeded;
    // The sum is still 0 here, so adding the threshold of the start level lands on that level with
    // an empty bar. With {0, 10, 30} and start level 2, AddPower(30) gives level 2 and, as that is
    // the last one, lengthens the list at once.
    if (startPowerLevel >= 0 && static_cast<std::size_t>(startPowerLevel) < power.size()) {
        AddPower(static_cast<float>(power[static_cast<std::size_t>(startPowerLevel)]));
    } else {
        Log::Printf("gate '%s': no power threshold for its start level %d (the list has %zu)",
                    object().name().c_str(), startPowerLevel, power.size());
    }
    // Count follows power so that the bullets made here already carry the start power level. Start
    // level 3 makes three bullets, start level 0 makes none.
    if (startCountLevel >= 0 && static_cast<std::size_t>(startCountLevel) < count.size()) {
        AddCountPower(static_cast<float>(count[static_cast<std::size_t>(startCountLevel)]));
    } else {
        Log::Printf("gate '%s': no count threshold for its start level %d (the list has %zu)",
                    object().name().c_str(), startCountLevel, count.size());
    }
}

void DecisionGate::Update() {
    // One key is handled per frame. L raises the count level without adding to the count power,
    // unlike C, which goes through the thresholds as a shot does.
    if (Input::DevKeyDown(Key::L)) {
        AddBullet(1);
    } else if (Input::DevKeyDown(Key::P)) {
        AddPower(1.0f);
    } else if (Input::DevKeyDown(Key::C)) {
        AddCountPower(1.0f);
    }
    Drain(currentPowerPower, *powerPowerNeeded, currentPowerLevel, powerFilling, powerStaminaAmount,
          powerHealthBar);
    Drain(currentCountPower, *countPowerNeeded, currentCountLevel, countFilling, countStaminaAmount,
          countHealthBar);
}

void DecisionGate::Drain(float& power, const std::vector<int>& thresholds, int level, bool filling,
                         float rate, MeshRenderer* bar) {
    if (level < 0 || static_cast<std::size_t>(level) >= thresholds.size()) {
        // A level past the list (raised by the development key, or a list too short) has no
        // threshold to drain to; said once, not every frame.
        if (!warnedLevel_)
            Log::Printf("gate '%s': level %d has no threshold; its bar does not drain",
                        object().name().c_str(), level);
        warnedLevel_ = true;
        return;
    }
    // While a fill tween runs it owns the bar; draining at the same time would have two writers on
    // one property.
    if (!(power > static_cast<float>(thresholds[static_cast<std::size_t>(level)])) || filling) return;
    power -= rate * Time::DeltaTime();
    if (bar) bar->GetMaterial(0).SetFloat(kHealth, Fill(thresholds, level, power));
}

// The power is set before SetBullet, which is called anew after each change. Empty entries and
// objects without the behaviour are passed over.
void DecisionGate::SetBulletPowers() {
    for (Object* bullet : bulletsInside)
        if (BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr) {
            s->bulletPower = static_cast<float>(currentPowerLevel);
            s->SetBullet();
        }
}

// Acts only when the level is the last of the list or past it, and goes on with the last step: {0,
// 10, 30} at level 2 has a step of 20 and gains 50, 70 and so on up to 230.
void DecisionGate::Lengthen(std::vector<int>& thresholds, int level) {
    if (thresholds.empty() || level < static_cast<int>(thresholds.size()) - 1) return;
    if (thresholds.size() < 2) {
        Log::Printf("gate '%s': one threshold is too few to go on from", object().name().c_str());
        return;
    }
    // Both values are read before the first append, since back() changes with each one. They are
    // 64-bit so that the sum below can pass the int range and be caught there.
    const std::int64_t a = thresholds.back();
    const std::int64_t s = a - thresholds[thresholds.size() - 2];
    if (s <= 0) {
        Log::Printf("gate '%s': thresholds that do not rise cannot be lengthened", object().name().c_str());
        return;
    }
    for (int k = 1; k <= kLengthening; ++k) {
        const std::int64_t next = a + s * k;
        // Thresholds already appended stay. From 2000000000 with a step of 100000000, 2100000000
        // still fits and the next one does not, so the list grows by one.
        if (next > std::numeric_limits<int>::max()) {
            Log::Printf("gate '%s': thresholds beyond the largest int are not added",
                        object().name().c_str());
            return;
        }
        thresholds.push_back(static_cast<int>(next));
    }
}

// The flag is captured by reference and written for as long as the tween runs, so it must be a
// member of the gate and not a local of the caller.
void DecisionGate::FillBar(MeshRenderer* bar, bool& filling, const std::vector<int>& thresholds, int level,
                           float power) {
    if (!bar) return;
    // Starting from the shown value lets a hit that comes during a fill go on from there without a
    // jump. After a level-up the target can be lower, and the bar then runs backwards.
    const float from = bar->GetMaterial(0).GetFloat(kHealth);
    Tweens::Float(
        bar, &object(), [from] { return from; },
        [bar, &filling](float v) {
            bar->GetMaterial(0).SetFloat(kHealth, v);
            filling = true;
        },
        Fill(thresholds, level, power), 0.1f)
        .OnComplete([&filling] { filling = false; });
}

// The order matters: the level comes from the new sum, the bullets take the level, and the list is
// lengthened before the bar asks for the next threshold.
void DecisionGate::AddPower(float powerAddAmount) {
    if (taken) return;
    // A burst of shots shares one pulse; the flag stays up until Pulse clears it at its end.
    if (!pulsing) {
        StartRoutine(Pulse());
        pulsing = true;
    }
    currentPowerPower += powerAddAmount;
    std::vector<int>& thresholds = *powerPowerNeeded;
    currentPowerLevel = LevelFor(thresholds, currentPowerPower);
    SetBulletPowers();
    Lengthen(thresholds, currentPowerLevel);
    FillBar(powerHealthBar, powerFilling, thresholds, currentPowerLevel, currentPowerPower);
}

// Works like AddPower, but a higher level makes bullets instead of strengthening them. The pulse
// is started first, and it still reaches bullets added while it runs.
void DecisionGate::AddCountPower(float countPowerAddAmount) {
    if (taken) return;
    if (!pulsing) {
        StartRoutine(Pulse());
        pulsing = true;
    }
    currentCountPower += countPowerAddAmount;
    std::vector<int>& thresholds = *countPowerNeeded;
    const int n = LevelFor(thresholds, currentCountPower);
    if (n > currentCountLevel) {
        // The bullets gained in one hit slide to their slots together: arranging them after each
        // one started a tween per bullet inside per bullet gained, thousands for a strong gun's
        // hit of hundreds of levels.
        const int gained = n - currentCountLevel;
        for (int i = 0; i < gained; ++i) PutBulletInside();
        ArrangeBulletsInside();
    }
    // The sum has the last word on the level. If AddBullet raised it without adding power, the
    // next hit sets it back to what the sum gives; the bullet stays.
    currentCountLevel = n;
    Lengthen(thresholds, currentCountLevel);
    FillBar(countHealthBar, countFilling, thresholds, currentCountLevel, currentCountPower);
}

void DecisionGate::AddBullet(int /*addAmount*/) {
    if (taken) return;
    PutBulletInside();
    ArrangeBulletsInside();
}

void DecisionGate::PutBulletInside() {
    // Counted before the checks below, so the level rises even when no bullet can be made.
    currentCountLevel += 1;
    if (!bulletTemplate || !startBulletPosition) {
        Log::Printf("gate '%s': no bullet template or start position; the bullet is not added",
                    object().name().c_str());
        return;
    }
    // A gate at level 70 reached from 0 thus holds 64 bullets.
    if (bulletsInside.size() >= kMostBullets) return;
    // With its first copy, room for the rest of the column and for the bullets its taking throws
    // out of the gun (one a cylinder at most): the copies made in play take nothing from the heap.
    const std::size_t more =
        roomMade_ ? 0 : kMostBullets - 1 + static_cast<std::size_t>(ShootingScript::kMaxCylinders);
    // Set before the copy is made, so the extra room is asked for once, whether or not that copy
    // succeeds.
    roomMade_ = true;
    Object* bullet = scene().InstantiateWithRoom(bulletTemplate, more);
    if (!bullet) return;
    bulletsInside.push_back(bullet);
    Transform& t = bullet->transform();
    // The parent goes first because the position and scale set below are local to it.
    t.SetParent(startBulletPosition->Parent(), false);
    const std::size_t count = bulletsInside.size();
    // Only a starting place, as the arranging that follows sends the newest bullet to slot 0. With
    // three slots the first bullet starts at slot 0, the second at slot 1, and later ones one
    // spacing below the start position.
    if (count < bulletPositions.size() && bulletPositions[count - 1]) {
        t.SetLocalPosition(bulletPositions[count - 1]->LocalPosition());
    } else {
        t.SetLocalPosition(startBulletPosition->LocalPosition() - Vec3(0.0f, bulletYSpacing, 0.0f));
    }
    t.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(t, startBulletPosition->LocalScale(), 0.2f).SetEase(scaleCurve);
    if (BulletScript* s = bullet->GetComponent<BulletScript>()) {
        s->bulletPower = static_cast<float>(currentPowerLevel);
        s->SetBullet();
    } else {
        Log::Printf("gate '%s': its bullet template has no bullet behaviour", object().name().c_str());
    }
}

// With five bullets and three slots, bullets 4, 3 and 2 go to slots 0, 1 and 2, while bullets 1
// and 0 go one and two spacings above the last slot. Older moves are ended first, so a bullet has
// one target at a time.
void DecisionGate::ArrangeBulletsInside() {
    if (taken) return;
    const std::size_t n = bulletsInside.size();
    const std::size_t slots = bulletPositions.size();
    for (std::size_t j = 0; j < n; ++j) {
        Object* bullet = bulletsInside[n - 1 - j];
        if (!bullet) continue;
        Transform& t = bullet->transform();
        CompleteAndKill(t);
        Vec3 target;
        if (j < slots) {
            if (!bulletPositions[j]) continue;
            target = bulletPositions[j]->LocalPosition();
        } else {
            if (!bulletPositions.back()) continue;
            const float m = static_cast<float>(j - slots + 1);
            target = bulletPositions.back()->LocalPosition() + Vec3(0.0f, bulletYSpacing * m, 0.0f);
        }
        Tweens::LocalMove(t, target, 0.2f).SetEase(scaleCurve);
    }
}

Routine DecisionGate::Pulse() {
    // The index and the fresh size() are needed: a hit during a wait can append to the vector,
    // which would invalidate iterators.
    for (std::size_t i = 0; i < bulletsInside.size(); ++i) {
        if (Object* bullet = bulletsInside[i])
            Tweens::PunchScale(bullet->transform(), Vec3(bulletScalePunchAmount), 0.2f, 10, 10.0f);
        co_await Wait(0.05f);
    }
    // Together with the last 0.05 this makes up the 0.2 seconds of the last punch, so a new pulse
    // does not start over it.
    co_await Wait(0.15f);
    pulsing = false;
}

// Hands the stack over once. The bullets are detached, with their moves finished, before the gate
// shrinks, since children of the gate would shrink along with it.
void DecisionGate::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(Tags::Player)) return;
    if (startBulletPosition) startBulletPosition->SetParent(nullptr, true);
    // With its collider off the gate cannot be entered a second time while it shrinks.
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
    for (Object* bullet : bulletsInside) {
        if (!bullet) continue;
        CompleteAndKill(bullet->transform());
        bullet->transform().SetParent(nullptr, true);
    }
    Tweens::Scale(transform(), Vec3(0.0f), 0.2f);
    const LevelContext& level = LevelContext::Of(*this);
    level.sounds.Play(GameSound::GateTaken);
    level.Shake(CameraShake::GatePassed);
    PlayEvents::GateTaken(currentCountLevel, currentPowerLevel);
    if (ShootingScript* gun = other.object().GetComponentInParent<ShootingScript>()) {
        // The routine comes from the gun but is started on the gate.
        StartRoutine(gun->cylinders.TakeGateBullets(bulletsInside));
    } else {
        Log::Printf("gate '%s': what passed it carries no gun; its bullets stay", object().name().c_str());
    }
    // From here on AddPower, AddCountPower, AddBullet and ArrangeBulletsInside return at once, so
    // nothing pulls the bullets back to their slots.
    taken = true;
}

namespace {
void RequireThresholds(SetupReport& r, const std::vector<int>& list, int startLevel, const char* listName,
                       const char* startField) {
    // Two is the least from which Lengthen can take a step, and start level 4 needs five entries.
    // A negative level is raised to 0 before the cast, which would otherwise wrap to a huge size.
    const std::size_t need = std::max<std::size_t>(2, static_cast<std::size_t>(std::max(startLevel, 0)) + 1);
    if (list.size() < need)
        r.Fault(startField, std::string("the GameSpecs list ") + listName + " needs at least " +
                                std::to_string(need) + " thresholds, it has " + std::to_string(list.size()));
    // Equal neighbours are faults too, as they give Fill no span and Lengthen no step. The first
    // one found ends the scan, so a list reports this once.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] <= list[i - 1]) {
            r.Fault(startField, std::string("the GameSpecs list ") + listName + " must rise, entry " +
                                    std::to_string(i) + " does not");
            break;
        }
}
}  // namespace

// The registered names are strings of their own and differ from the members in places, as
// "bulletYDiference" does from bulletYSpacing. A member can be renamed freely; its string has to
// stay as the data spells it.
RS_REGISTER_COMPONENT_AS(DecisionGate, "DesicionGate") {
    type.Rule([](const DecisionGate& g, SetupReport& r) {
        // ArrangeBulletsInside reads the last slot for bullets that find no slot of their own, so
        // the list needs an entry, and a missing slot would leave its bullet where it is.
        r.RequireCount(g.bulletPositions.size(), 1, "_bulletPositions");
        for (std::size_t i = 0; i < g.bulletPositions.size(); ++i)
            r.Require(g.bulletPositions[i] != nullptr, "_bulletPositions",
                      "slot " + std::to_string(i) + " is missing");
        r.Require(g.startBulletPosition != nullptr, "startBulletPosition",
                  "the gate needs the reference its bullets are made at");
        const bool bullet = g.bulletTemplate && g.bulletTemplate.root->GetComponent<BulletScript>();
        r.Require(bullet, "_bulletTemplate", "the gate's bullet template needs a bullet behaviour");
        r.Require(g.countHealthBar != nullptr, "_countHealthBar", "the gate needs its count bar");
        r.Require(g.powerHealthBar != nullptr, "_powerHealthBar", "the gate needs its power bar");
        r.Require(g.startCountLevel >= 0, "startCountLevel", "a level is 0 or more");
        r.Require(g.startPowerLevel >= 0, "startPowerLevel", "a level is 0 or more");
        const Collider* trigger = g.object().GetComponent<Collider>();
        r.Require(trigger && trigger->isTrigger, "", "the gate needs a trigger collider for the runner");
        GameSpecs specs;
        // When the specs cannot be read, only the threshold checks are left out; the rules above
        // have already run.
        if (GameSpecs::ReadShipped(r.scene(), specs)) {
            RequireThresholds(r, specs.collectablePowerPowerNeeded, g.startPowerLevel,
                              "_collectablePowerPowerNeeded", "startPowerLevel");
            RequireThresholds(r, specs.collectableCountPowerNeeded, g.startCountLevel,
                              "_collectableCountPowerNeeded", "startCountLevel");
        }
    });
    type.Field("bulletYDiference", &DecisionGate::bulletYSpacing)
        .Field("startBulletPosition", &DecisionGate::startBulletPosition)
        .Field("_bulletTemplate", &DecisionGate::bulletTemplate)
        .Field("_scaleCurve", &DecisionGate::scaleCurve)
        .Field("_bulletPositions", &DecisionGate::bulletPositions)
        .Field("startCountLevel", &DecisionGate::startCountLevel, FieldRange{0, 1000})
        .Field("startPowerLevel", &DecisionGate::startPowerLevel, FieldRange{0, 1000})
        .Field("_countHealthBar", &DecisionGate::countHealthBar)
        .Field("_powerHealthBar", &DecisionGate::powerHealthBar)
        .Field("bulletScalePunchAmount", &DecisionGate::bulletScalePunchAmount);
}

}  // namespace rs
