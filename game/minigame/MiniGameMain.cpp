/*
 * Turns collected power into a row count, and the count into visible cases, a label and a layout.
 * AddPower is the centre: it picks the count from the thresholds in force, shows or hides cases,
 * then calls SetText and, when the count changed, ArrangeCases. Awake runs it once on the
 * designer's list, and Start then switches to the tuning document's list except on the tutorial
 * level. MiniGameEntered ends the cycle by starting GiveCases, which hands the shown cases to the
 * gun.
 */
#include "game/minigame/MiniGameMain.h"

#include <charconv>

#include "game/flow/PlayEvents.h"
#include "game/level/LevelContext.h"
#include "game/minigame/MiniGameCaseParent.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Text3D.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
constexpr int kTutorialLevel = 1;  // the level that keeps the designer's thresholds and layout
constexpr int kFiveSlotCount = 4;  // from this many shown cases on, the five-slot layout
constexpr float kPopTime = 0.2f;

bool TutorialLevel() {
    return kProgress.level.Get() == kTutorialLevel;
}

// The largest row count a list of thresholds can give.
std::size_t LargestCount(const std::vector<int>& thresholds) {
    // The count is the index of a threshold, so three thresholds give at most 2 rows. The empty
    // test keeps the unsigned subtraction from wrapping.
    return thresholds.empty() ? 0 : thresholds.size() - 1;
}
}  // namespace

void MiniGameMain::Awake() {
    // Adding nothing still applies the starting state: cases above the count are hidden and the
    // label is written before any piece arrives.
    AddPower(0.0f);
}

void MiniGameMain::Start() {
    if (TutorialLevel()) return;
    powerNeededForMiniGame.clear();
    // This points into the level context's specs instead of copying them, so the specs must
    // outlive this object. The row count stays as Awake left it until the next AddPower.
    thresholdsInUse_ = &LevelContext::Of(*this).specs.miniGamePowers;
}

void MiniGameMain::AddPower(float amount) {
    currentPower += amount;
    const std::vector<int>& thresholds = PowerNeeded();
    // The last threshold reached wins, so the list has to ascend. With 0, 10 and 25, a power of 12
    // gives 1 row and 30 gives 2. If none is reached, the count keeps its previous value.
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (currentPower >= static_cast<float>(thresholds[i])) currentLevelNumber = static_cast<int>(i);
    for (std::size_t i = 0; i < bulletCases.size(); ++i) {
        BulletCase* c = bulletCases[i];
        if (!c) continue;
        Object& o = c->object();
        if (static_cast<int>(i) >= currentLevelNumber) {
            o.SetActive(false);
        } else if (!o.ActiveInHierarchy()) {
            // The scale is saved before it is zeroed below, because it is the size the pop grows
            // back to. A case that is already visible skips this branch, so later pieces do not
            // restart its pop.
            const Vec3 scale = o.transform().LocalScale();
            o.SetActive(true);
            if (MiniGameCaseParent* holder = o.GetComponentInParent<MiniGameCaseParent>()) {
                holder->active = true;
            } else {
                Log::Printf("mini game case '%s' has no holder above it; shots on it will not count",
                            o.name().c_str());
            }
            o.transform().SetLocalScale(Vec3(0.0f));
            Tweens::Scale(o.transform(), scale, kPopTime);
        }
    }
    if (currentLevelNumber > static_cast<int>(bulletCases.size()))
        Log::Printf("mini game '%s' reached %d rows but holds only %zu cases", object().name().c_str(),
                    currentLevelNumber, bulletCases.size());
    SetText();
    // The layout tweens start only when the count changes, not on every piece. As oldLevel begins
    // at 0, nothing is arranged until the first row is earned.
    if (oldLevel != currentLevelNumber) ArrangeCases();
    oldLevel = currentLevelNumber;
}

void MiniGameMain::SetText() {
    if (!addAmountText) return;
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, currentLevelNumber);
    text_.assign("+");
    text_.append(digits, r.ptr);
    text_.append(" Row");
    addAmountText->SetText(text_);
}

void MiniGameMain::ArrangeCases() {
    if (TutorialLevel()) return;
    const int n = currentLevelNumber;
    if (n <= 0) return;
    // Three rows use the triple slots; four or more use the five-slot list.
    const std::vector<Transform*>& slots = n >= kFiveSlotCount ? fivePositions : triplePositions;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Holders before the gap have already been sent to their slots when the layout stops.
        if (at >= caseParents.size() || at >= slots.size() || !caseParents[at] || !slots[at]) {
            Log::Printf("mini game '%s' has no holder or slot %d for %d rows; the layout stops there",
                        object().name().c_str(), i, n);
            return;
        }
        // The layout moves and scales the holder while the pop scales the case itself, so the two
        // tweens work on different transforms.
        Transform& holder = *caseParents[at];
        // Local values are copied, so a holder matches its slot only if both have parents with the
        // same frame.
        Tweens::LocalMove(holder, slots[at]->LocalPosition(), 0.2f);
        Tweens::Scale(holder, slots[at]->LocalScale(), 0.2f);
    }
}

void MiniGameMain::MiniGameEntered() {
    // From here on the bot's mini game sense skips this game and stops offering its cases as
    // targets.
    entered_ = true;
    PlayEvents::MiniGameEntered();
    for (Object* o : closeObjects)
        if (o) Tweens::Scale(o->transform(), Vec3(0.0f), 0.2f);
    StartRoutine(GiveCases());
}

Routine MiniGameMain::GiveCases() {
    co_await Wait(0.1f);
    RecycledVector<BulletCase*> cases;
    // The count is read after the wait, so a piece collected in that tenth of a second can still
    // add a case. It is capped because thresholds may allow more rows than there are cases.
    const int n = std::min(currentLevelNumber, static_cast<int>(bulletCases.size()));
    cases.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        BulletCase* c = bulletCases[static_cast<std::size_t>(i)];
        if (!c) continue;
        // A case shown just before entry may still be popping, since the pop lasts 0.2 seconds and
        // the wait only 0.1. Completing the tween first brings the case to full scale; killing it
        // alone would leave it at a partial size.
        Tweens::Complete(&c->transform());
        Tweens::Kill(&c->transform());
        cases.push_back(c);
    }
    if (ShootingScript* gun = LevelContext::Of(*this).gun.get()) {
        StartRoutine(gun->cylinders.LoadCylinders({}, true, std::move(cases)));
    } else {
        Log::Printf("mini game '%s': no gun to hand %zu cases to", object().name().c_str(), cases.size());
    }
}

RS_REGISTER_COMPONENT(MiniGameMain) {
    type.Rule([](const MiniGameMain& m, SetupReport& r) {
        // The largest count: of the designer's thresholds (level 1) and of the shipped document's.
        std::size_t largest = LargestCount(m.powerNeededForMiniGame);
        // Both lists count because the level decides which one is in force. If the shipped
        // document cannot be read, only the designer's list sets the size.
        if (GameSpecs specs; GameSpecs::ReadShipped(r.scene(), specs))
            largest = std::max(largest, LargestCount(specs.miniGamePowers));
        r.RequireCount(m.bulletCases.size(), largest, "_basesInside");
        r.RequireCount(m.caseParents.size(), largest, "caseParents");
        // The triple layout serves at most three rows, while the five-slot layout needs a slot for
        // every row. A largest count of 5 therefore asks for 5 cases, 5 holders, 3 triple slots
        // and 5 five-slot positions.
        r.RequireCount(m.triplePositions.size(), std::min<std::size_t>(largest, 3), "triplePositions");
        if (largest >= static_cast<std::size_t>(kFiveSlotCount))
            r.RequireCount(m.fivePositions.size(), largest, "fivePositions");
        for (std::size_t i = 0; i < m.bulletCases.size(); ++i) {
            const BulletCase* c = m.bulletCases[i];
            // An unset case is reported and skipped, as the checks below dereference it.
            if (!r.Require(c != nullptr, "_basesInside", "every case must be set")) continue;
            r.Require(c->miniGameCase, "_basesInside", "a mini game case needs miniGameCase set");
            r.Require(c->object().GetComponentInParent<MiniGameCaseParent>() != nullptr, "_basesInside",
                      "every case needs a holder (MiniGameCaseParent) above it");
        }
        r.Require(m.addAmountText != nullptr, "_addAmountText", "the mini game needs a label for its rows");
    });
    type.Field("triplePositions", &MiniGameMain::triplePositions)
        .Field("fivePositions", &MiniGameMain::fivePositions)
        .Field("caseParents", &MiniGameMain::caseParents)
        .Field("_basesInside", &MiniGameMain::bulletCases)
        .Field("closeObjects", &MiniGameMain::closeObjects)
        .Field("powerNeededForMiniGame", &MiniGameMain::powerNeededForMiniGame, FieldRange{0, 1e9})
        .Field("_addAmountText", &MiniGameMain::addAmountText);
}

}  // namespace rs
