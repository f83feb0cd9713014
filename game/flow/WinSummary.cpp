/*
 * Waits for the level to be won, takes the row and the coins once, and then lets a tween count the
 * coins up. Update watches the phase each frame, and counted_ closes it after the first pass, so
 * later changes to the balance do not alter the figure. The tween drives ShowCoins through shown_.
 */
#include "game/flow/WinSummary.h"

#include "game/finale/FinishManager.h"
#include "game/level/LevelContext.h"
#include "platform/core/NumberFormat.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/ScreenText.h"
#include "platform/tween/Tweens.h"

namespace rs {

void WinSummary::Awake() {
    // With this room taken in advance, the count-up can rebuild its text over and over without
    // allocating, as long as the text fits.
    number_.reserve(24);
    text_.reserve(32);
    if (rowLine && finaleRow < 0) rowLine->SetActive(false);
}

void WinSummary::Update() {
    const LevelContext& level = LevelContext::Of(*this);
    if (counted_ || level.Phase() != GamePhase::Won) return;
    counted_ = true;
    // The finale's row the run reached: the barrel that stopped the runner, or the row past the last
    // after a full clear (a win at the hard finish with rows standing has none).
    if (finaleRow < 0 && level.finish)
        if (const int row = level.finish->ReachedRow(); row >= 0) ShowRow(row);
    // A balance of 500 at the start and 620 now gives 120. Coins spent during the level lower the
    // figure, which can then fall below zero.
    coinsEarned = kProgress.coins.Get() - level.coinsAtStart;
    // Drawn now so that the text reads zero while the tween waits out its delay.
    ShowCoins(0);
    shown_ = 0;
    Tweens::Float(
        &shown_, &object(), [this] { return shown_; },
        [this](float v) {
            shown_ = v;
            ShowCoins(v);
        },
        coinsEarned, countUpTime)
        .SetDelay(countUpDelay)
        .SetEase(Ease::OutCubic);
}

void WinSummary::ShowCoins(float shown) {
    if (!coinsText) return;
    FormatWhole(shown, number_);
    // Only zero and above get the plus sign: 120 becomes "+120".
    text_.assign(shown < 0 ? "" : "+");
    text_ += number_;
    coinsText->SetText(text_);
}

void WinSummary::ShowRow(int row) {
    finaleRow = row;
    if (rowText) {
        text_.assign("ROW ");
        text_ += std::to_string(row);
        rowText->SetText(text_);
    }
    // The line was hidden in Awake, so it appears only once there is a row to show.
    if (rowLine) rowLine->SetActive(true);
}

RS_REGISTER_COMPONENT(WinSummary) {
    type.Field("_coinsText", &WinSummary::coinsText)
        .Field("_rowText", &WinSummary::rowText)
        .Field("_rowLine", &WinSummary::rowLine)
        .Field("countUpDelay", &WinSummary::countUpDelay)
        .Field("countUpTime", &WinSummary::countUpTime)
        .Rule([](const WinSummary& w, SetupReport& r) {
            r.Require(w.coinsText != nullptr, "_coinsText",
                      "the win screen needs a text for the coins earned");
            r.Require(w.rowText != nullptr, "_rowText", "the win screen needs a text for the finale row");
            // A delay of zero is allowed and starts the count at the win; a time of zero is not.
            r.Require(w.countUpDelay >= 0 && w.countUpTime > 0, "countUpTime",
                      "the count-up needs a delay of zero or more and a time above zero");
        });
}

}  // namespace rs
