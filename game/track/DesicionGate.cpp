/*
 * Two sums, one for power and one for count, decide how strong and how many the bullets waiting in
 * the gate are. A hit adds to a sum, the sum is looked up in a rising threshold list, and the
 * level found there updates the bullets and sets off a short fill of the bar; between hits Update
 * drains the surplus above the level's threshold. The lists belong to the GameManager's specs and
 * are fetched in Start, so levels mean something only after that, and a list lengthened here is
 * longer for every user of it. When the player enters, the bullets are cut loose, passed to the
 * gun if there is one, and the gate stops reacting to hits.
 */
#include "game/track/DesicionGate.h"

#include <cstdint>
#include <limits>

#include "game/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSounds.h"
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
#include "platform/services/Services.h"
#include "platform/tween/AnimationCurveField.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
// The bar's fill lives in this material property, which the fill tween and the drain take turns to
// write.
constexpr const char* kHealth = "_Health";

// The two calls belong together in this order: completing brings position and scale to their end
// values, and only then are the tweens dropped. Reversed, there would be nothing left to complete.
void CompleteAndKill(Transform& t) {
    Tweens::Complete(&t, false);
    Tweens::Kill(&t);
}
}  // namespace

// The last match wins, so in a rising list this is the highest threshold reached. With {0, 5, 15},
// a power of 4.9 gives level 0, 5 gives 1 and 100 gives 2.
int DesicionGate::LevelFor(const std::vector<int>& thresholds, float power) {
    int level = 0;
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (static_cast<float>(thresholds[i]) <= power) level = static_cast<int>(i);
    return level;
}

// Measures power between the threshold of the level and the next one: {0, 5, 15} at level 1 with
// power 7.5 gives 2.5 / 10 = 0.25. A negative level, or one without a successor, gives 0.
float DesicionGate::Fill(const std::vector<int>& thresholds, int level, float power) {
    if (level < 0 || static_cast<std::size_t>(level) + 1 >= thresholds.size()) return 0.0f;
    const float from = static_cast<float>(thresholds[static_cast<std::size_t>(level)]);
    const float to = static_cast<float>(thresholds[static_cast<std::size_t>(level) + 1]);
    // Guards the division when two neighbouring thresholds are the same.
    if (to == from) return 0.0f;
    return (power - from) / (to - from);
}

// The two rates are read once here and used by Drain each frame, scaled by the frame time.
void DesicionGate::Awake() {
    _powerStaminaAmount = Services::Tuning().GetFloat("PowerStamina", 1.0f);
    _countStaminaAmount = Services::Tuning().GetFloat("CountStamina", 1.0f);
    bulletsInside.reserve(16);
}

void DesicionGate::Start() {
    // Emptied while the pointers do not yet lead to the manager's lists; a clear after the lines
    // below would wipe the thresholds for everyone.
    powerPowerNeeded->clear();
    countPowerNeeded->clear();
    // Without a manager both lists stay empty: levels remain 0 under hits, no count hit makes a
    // bullet, and Drain logs once that the level has no threshold.
    if (GameManager* manager = scene().FindObjectOfType<GameManager>()) {
        powerPowerNeeded = &manager->_gameSpecs._collectablePowerPowerNeeded;
        countPowerNeeded = &manager->_gameSpecs._collectableCountPowerNeeded;
    } else {
        Log::Printf("gate '%s': no game manager in the level, so no thresholds", object().name().c_str());
    }
    // Room for a few lengthenings, so that a gate reaching its last threshold in play allocates nothing.
    for (std::vector<int>* list : {powerPowerNeeded, countPowerNeeded})
        list->reserve(list->size() + kReservedLengthenings * static_cast<std::size_t>(kLengthening));
    const std::vector<int>& power = *powerPowerNeeded;
    const std::vector<int>& count = *countPowerNeeded;
    // AddPower expects an amount, not a level, so the threshold itself is added to a sum that has
    // had no hits yet. With {0, 5, 15} and start level 1, adding 5 gives level 1 and a fill of 0.
    if (startPowerLevel >= 0 && static_cast<std::size_t>(startPowerLevel) < power.size()) {
        AddPower(static_cast<float>(power[static_cast<std::size_t>(startPowerLevel)]));
    } else {
        Log::Printf("gate '%s': no power threshold for its start level %d (the list has %zu)",
                    object().name().c_str(), startPowerLevel, power.size());
    }
    // Done after the power, because AddBullet copies the power level of the moment into each new
    // bullet.
    if (startCountLevel >= 0 && static_cast<std::size_t>(startCountLevel) < count.size()) {
        AddCountPower(static_cast<float>(count[static_cast<std::size_t>(startCountLevel)]));
    } else {
        Log::Printf("gate '%s': no count threshold for its start level %d (the list has %zu)",
                    object().name().c_str(), startCountLevel, count.size());
    }
}

void DesicionGate::Update() {
    // The development keys exclude each other within a frame. P and C add one unit of power and
    // may leave the level as it is; L always adds a level unless the gate is taken.
    if (Input::DevKeyDown(Key::L)) {
        AddBullet(1);
    } else if (Input::DevKeyDown(Key::P)) {
        AddPower(1.0f);
    } else if (Input::DevKeyDown(Key::C)) {
        AddCountPower(1.0f);
    }
    Drain(_currentPowerPower, *powerPowerNeeded, currentPowerLevel, powerFillin, _powerStaminaAmount,
          _powerHealthBar);
    Drain(_currentCountPower, *countPowerNeeded, currentCountLevel, countFillin, _countStaminaAmount,
          _countHealthBar);
}

// The level is passed by value and the power by reference: only the sum sinks. With {0, 5, 15},
// power 9 and a rate of 2 a second, the surplus of 4 is gone after 2 seconds, and the bullets won
// stay.
void DesicionGate::Drain(float& power, const std::vector<int>& thresholds, int level, bool filling,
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
    // Does nothing at or below the threshold, and waits while the fill tween is still moving the
    // bar.
    if (!(power > static_cast<float>(thresholds[static_cast<std::size_t>(level)])) || filling) return;
    power -= rate * Time::DeltaTime();
    if (bar) bar->GetMaterial(0).SetFloat(kHealth, Fill(thresholds, level, power));
}

// Brings bullets already in the gate up to the current power level; later ones get it in
// AddBullet. SetBullet comes after the new power is stored, so that it can work with it.
void DesicionGate::SetBulletPowers() {
    for (Object* bullet : bulletsInside)
        if (BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr) {
            s->bulletPower = static_cast<float>(currentPowerLevel);
            s->SetBullet();
        }
}

// Keeps a next threshold available once the last level is reached. The step is the difference of
// the last two entries: {0, 5, 15} goes on with 25, 35, 45. A single entry or a step of 0 or less
// leaves the list as it is.
void DesicionGate::Lengthen(std::vector<int>& thresholds, int level) {
    if (thresholds.empty() || level < static_cast<int>(thresholds.size()) - 1) return;
    if (thresholds.size() < 2) {
        Log::Printf("gate '%s': one threshold is too few to go on from", object().name().c_str());
        return;
    }
    // Taken before the loop, as each push_back moves the end of the list; every new entry is
    // worked out from the old last one.
    const std::int64_t a = thresholds.back();
    const std::int64_t s = a - thresholds[thresholds.size() - 2];
    if (s <= 0) {
        Log::Printf("gate '%s': thresholds that do not rise cannot be lengthened", object().name().c_str());
        return;
    }
    for (int k = 1; k <= kLengthening; ++k) {
        // The 64-bit sum can exceed an int without overflowing, so the test below sees the true
        // value. What was appended before the limit is kept.
        const std::int64_t next = a + s * k;
        if (next > std::numeric_limits<int>::max()) {
            Log::Printf("gate '%s': thresholds beyond the largest int are not added",
                        object().name().c_str());
            return;
        }
        thresholds.push_back(static_cast<int>(next));
    }
}

// Runs for 0.1 seconds from the value now on the bar to the new fill. The lambdas keep references
// to the bar and the flag, so both must outlive the tween.
void DesicionGate::FillBar(MeshRenderer* bar, bool& filling, const std::vector<int>& thresholds, int level,
                           float power) {
    if (!bar) return;
    const float from = bar->GetMaterial(0).GetFloat(kHealth);
    Tweens::Float(
        bar, &object(), [from] { return from; },
        [bar, &filling](float v) {
            bar->GetMaterial(0).SetFloat(kHealth, v);
            // Raised on each step and lowered on completion, which is what holds Drain off in
            // between.
            filling = true;
        },
        Fill(thresholds, level, power), 0.1f)
        .OnComplete([&filling] { filling = false; });
}

// Ignored once the gate is taken. Otherwise the new level is found and given to the bullets, and
// the list is lengthened before FillBar, because Fill would return 0 for a level at the end of the
// list.
void DesicionGate::AddPower(float powerAddAmount) {
    if (got) return;
    // Hits during a running Noink do not start another, so punches from several hits do not pile
    // up on a bullet.
    if (!noinking) {
        StartRoutine(Noink());
        noinking = true;
    }
    _currentPowerPower += powerAddAmount;
    std::vector<int>& thresholds = *powerPowerNeeded;
    currentPowerLevel = LevelFor(thresholds, _currentPowerPower);
    SetBulletPowers();
    Lengthen(thresholds, currentPowerLevel);
    FillBar(_powerHealthBar, powerFillin, thresholds, currentPowerLevel, _currentPowerPower);
}

// A single hit can gain several levels: with {0, 5, 15}, a first hit of 20 goes from 0 to 2 and
// adds two bullets. The level is looked up before lengthening, so one hit goes no further than the
// end of the list as it stood.
void DesicionGate::AddCountPower(float countPowerAddAmount) {
    if (got) return;
    if (!noinking) {
        StartRoutine(Noink());
        noinking = true;
    }
    _currentCountPower += countPowerAddAmount;
    std::vector<int>& thresholds = *countPowerNeeded;
    const int n = LevelFor(thresholds, _currentCountPower);
    if (n > currentCountLevel) {
        // AddBullet increases currentCountLevel on every call, so the number of passes has to be
        // settled beforehand.
        const int gained = n - currentCountLevel;
        for (int i = 0; i < gained; ++i) AddBullet(1);
    }
    // Makes the level agree with the sum again, also when L had raised it beyond what the sum
    // gives. Bullets are not removed then.
    currentCountLevel = n;
    Lengthen(thresholds, currentCountLevel);
    FillBar(_countHealthBar, countFillin, thresholds, currentCountLevel, _currentCountPower);
}

// Adds a level and a bullet whatever the argument says. The level goes up first, so it counts even
// when the template or the start position is missing.
void DesicionGate::AddBullet(int /*addAmount*/) {
    if (got) return;
    currentCountLevel += 1;
    if (!_bulletTemplate || !startBulletPosition) {
        Log::Printf("gate '%s': no bullet template or start position; the bullet is not added",
                    object().name().c_str());
        return;
    }
    Object* bullet = scene().Instantiate(_bulletTemplate);
    if (!bullet) return;
    // Appended before it is placed: the count below includes this bullet, and the arranging at the
    // end finds it as the newest.
    bulletsInside.push_back(bullet);
    Transform& t = bullet->transform();
    // Set ahead of position and scale, which are both relative to the parent.
    t.SetParent(startBulletPosition->Parent(), false);
    const std::size_t count = bulletsInside.size();
    // With four slots, the first three bullets start at slots 0, 1 and 2, and from the fourth on
    // they start one spacing below the start position. ArrangeBulletsInside then gives each its
    // real slot.
    if (count < _bulletPositions.size() && _bulletPositions[count - 1]) {
        t.SetLocalPosition(_bulletPositions[count - 1]->LocalPosition());
    } else {
        t.SetLocalPosition(startBulletPosition->LocalPosition() - Vec3(0.0f, bulletYDiference, 0.0f));
    }
    t.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(t, startBulletPosition->LocalScale(), 0.2f).SetEase(_scaleCurve);
    if (BulletScript* s = bullet->GetComponent<BulletScript>()) {
        s->bulletPower = static_cast<float>(currentPowerLevel);
        s->SetBullet();
    } else {
        Log::Printf("gate '%s': its bullet template has no bullet behaviour", object().name().c_str());
    }
    // Every bullet moves up by one when a new one arrives, so the whole stack is arranged again
    // and not just the newcomer.
    ArrangeBulletsInside();
}

// The vector runs from oldest to newest and the slots the other way, hence n - 1 - j. With four
// bullets and two slots, bullets 3 and 2 take slots 0 and 1, and bullets 1 and 0 stand one and two
// spacings above slot 1.
void DesicionGate::ArrangeBulletsInside() {
    if (got) return;
    const std::size_t n = bulletsInside.size();
    const std::size_t slots = _bulletPositions.size();
    for (std::size_t j = 0; j < n; ++j) {
        Object* bullet = bulletsInside[n - 1 - j];
        if (!bullet) continue;
        Transform& t = bullet->transform();
        CompleteAndKill(t);
        Vec3 target;
        if (j < slots) {
            if (!_bulletPositions[j]) continue;
            target = _bulletPositions[j]->LocalPosition();
        } else {
            if (!_bulletPositions.back()) continue;
            // Counts from 1 at the first bullet past the slots, so it does not share the place of
            // the one in the last slot.
            const float m = static_cast<float>(j - slots + 1);
            target = _bulletPositions.back()->LocalPosition() + Vec3(0.0f, bulletYDiference * m, 0.0f);
        }
        Tweens::LocalMove(t, target, 0.2f).SetEase(_scaleCurve);
    }
}

// Sends a ripple of scale punches through the stack, 0.05 seconds apart. Bullets appended during
// the ripple are reached too, because size() is read again after each wait.
Routine DesicionGate::Noink() {
    for (std::size_t i = 0; i < bulletsInside.size(); ++i) {
        if (Object* bullet = bulletsInside[i])
            Tweens::PunchScale(bullet->transform(), Vec3(bulletScalePunchAmount), 0.2f, 10, 10.0f);
        co_await Wait(0.05f);
    }
    // The last punch lasts 0.2 seconds, 0.05 of which have passed in the loop; the flag falls when
    // it is over. An empty gate just waits this long.
    co_await Wait(0.15f);
    noinking = false;
}

// Reacts to the player alone. Bullets and start position are detached before the scale tween, so
// that they do not shrink to nothing with the gate.
void DesicionGate::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(Tags::Player)) return;
    if (startBulletPosition) startBulletPosition->SetParent(nullptr, true);
    // Keeps the same player from triggering the gate again.
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
    for (Object* bullet : bulletsInside) {
        if (!bullet) continue;
        // Ends slides and punches first; a slide still running would go on towards a local
        // position that means something else without the parent.
        CompleteAndKill(bullet->transform());
        bullet->transform().SetParent(nullptr, true);
    }
    Tweens::Scale(transform(), Vec3(0.0f), 0.2f);
    GameSounds::Play(GameSound::GateTaken);
    if (ShootingScript* gun = other.object().GetComponentInParent<ShootingScript>()) {
        StartRoutine(gun->GetBullets(bulletsInside));
    } else {
        Log::Printf("gate '%s': what passed it carries no gun; its bullets stay", object().name().c_str());
    }
    // Closes the gate: later hits add no power or bullets, and no arranging competes with the gun
    // for the ones handed over.
    got = true;
}

namespace {
// The gate lists of the level's shipped GameSpecs, for the set-up rule (nothing has woken then).
bool ShippedGateLists(SetupReport& r, GameSpecs& specs) {
    const GameManager* manager = r.scene().FindObjectOfType<GameManager>(true);
    // False here means there is nothing to check, not that the lists are wrong; the caller then
    // skips the threshold rules.
    if (!manager || manager->_defaultGameSpecs.text.empty()) return false;
    return ReadPlainRecord(manager->_defaultGameSpecs.text, specs).ok;
}

void RequireThresholds(SetupReport& r, const std::vector<int>& list, int startLevel, const char* listName,
                       const char* startField) {
    // Start level 0 still asks for two entries, since a step needs a pair; start level 6 asks for
    // seven. The clamp to 0 comes before the unsigned cast, where -1 would turn into an enormous
    // number.
    const std::size_t need = std::max<std::size_t>(2, static_cast<std::size_t>(std::max(startLevel, 0)) + 1);
    if (list.size() < need)
        r.Fault(startField, std::string("the GameSpecs list ") + listName + " needs at least " +
                                std::to_string(need) + " thresholds, it has " + std::to_string(list.size()));
    // Starts at 1 to compare each entry with the one before. {0, 5, 5} is faulted at entry 2, and
    // the break leaves it at one report per list.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] <= list[i - 1]) {
            r.Fault(startField, std::string("the GameSpecs list ") + listName + " must rise, entry " +
                                    std::to_string(i) + " does not");
            break;
        }
}
}  // namespace

// The rule checks a gate against what its methods rely on at play time, and the field list ties
// each registered name to its member.
RS_REGISTER_COMPONENT(DesicionGate) {
    type.Rule([](const DesicionGate& g, SetupReport& r) {
        // Bullets beyond the column are stacked from the last slot, so there has to be one; a hole
        // in the list would keep a bullet from sliding to its place.
        r.RequireCount(g._bulletPositions.size(), 1, "_bulletPositions");
        for (std::size_t i = 0; i < g._bulletPositions.size(); ++i)
            r.Require(g._bulletPositions[i] != nullptr, "_bulletPositions",
                      "slot " + std::to_string(i) + " is missing");
        r.Require(g.startBulletPosition != nullptr, "startBulletPosition",
                  "the gate needs the reference its bullets are made at");
        const bool bullet = g._bulletTemplate && g._bulletTemplate.root->GetComponent<BulletScript>();
        r.Require(bullet, "_bulletTemplate", "the gate's bullet template needs a bullet behaviour");
        r.Require(g._countHealthBar != nullptr, "_countHealthBar", "the gate needs its count bar");
        r.Require(g._powerHealthBar != nullptr, "_powerHealthBar", "the gate needs its power bar");
        r.Require(g.startCountLevel >= 0, "startCountLevel", "a level is 0 or more");
        r.Require(g.startPowerLevel >= 0, "startPowerLevel", "a level is 0 or more");
        // The gate is taken through OnTriggerEnter, so a collider that is not a trigger is
        // reported like a missing one.
        const Collider* trigger = g.object().GetComponent<Collider>();
        r.Require(trigger && trigger->isTrigger, "", "the gate needs a trigger collider for the runner");
        GameSpecs specs;
        if (ShippedGateLists(r, specs)) {
            RequireThresholds(r, specs._collectablePowerPowerNeeded, g.startPowerLevel,
                              "_collectablePowerPowerNeeded", "startPowerLevel");
            RequireThresholds(r, specs._collectableCountPowerNeeded, g.startCountLevel,
                              "_collectableCountPowerNeeded", "startCountLevel");
        }
    });
    type.Field("bulletYDiference", &DesicionGate::bulletYDiference)
        .Field("startBulletPosition", &DesicionGate::startBulletPosition)
        .Field("_bulletTemplate", &DesicionGate::_bulletTemplate)
        .Field("_scaleCurve", &DesicionGate::_scaleCurve)
        .Field("_bulletPositions", &DesicionGate::_bulletPositions)
        .Field("startCountLevel", &DesicionGate::startCountLevel)
        .Field("startPowerLevel", &DesicionGate::startPowerLevel)
        .Field("_countHealthBar", &DesicionGate::_countHealthBar)
        .Field("_powerHealthBar", &DesicionGate::_powerHealthBar)
        .Field("bulletScalePunchAmount", &DesicionGate::bulletScalePunchAmount);
}

}  // namespace rs
