/*
 * Start measures the full bar and the runner's distance to the finish along z, once; Update turns
 * the runner's z into a share of that distance, and Show turns the share into a width and place
 * for the fill. Show works from the layout that Start kept, so Start has to come first. A null
 * runner_ means there is nothing to measure and switches Update off.
 */
#include "game/flow/LevelProgressBar.h"

#include <algorithm>

#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenText.h"

namespace rs {

void LevelProgressBar::Start() {
    // Kept before Show(0) below shrinks the image; after that size.x no longer tells the full
    // width.
    if (fill) {
        fillAt_ = fill->transform().LocalPosition();
        width_ = fill->size.x;
    }
    const int level = kProgress.level.Get();
    if (levelText) levelText->SetText(std::to_string(level));
    if (nextText) nextText->SetText(std::to_string(SaturatingAdd(level, 1)));
    const PlayerMovement* runner = LevelContext::Of(*this).runner.get();
    runner_ = runner ? &runner->transform() : nullptr;
    const Object* finish = nullptr;
    for (const auto& o : scene().Objects())
        if (!o->IsDestroyed() && o->CompareTag(Tags::Finish)) {
            finish = o.get();
            break;
        }
    if (runner_ && finish) {
        startZ_ = runner_->Position().z;
        finishZ_ = finish->transform().Position().z;
    } else {
        Log::Info("the progress bar has no runner or no finish line to measure; it stays empty");
        runner_ = nullptr;
    }
    Show(0);
}

void LevelProgressBar::Update() {
    if (!runner_) return;
    const float length = finishZ_ - startZ_;
    // With a start at 10, a finish at 110 and the runner at 35 the share is 0.25. A finish level
    // with the start or behind it counts as reached, which also keeps the division away from zero.
    const float share = length > 1e-4f ? Clamp01((runner_->Position().z - startZ_) / length) : 1.0f;
    if (share != progress) Show(share);
}

void LevelProgressBar::Show(float share) {
    progress = share;
    if (!fill) return;
    // A pill from the left end: at the start a dot as wide as the bar is high.
    const float width = std::max(width_ * share, std::min(fill->size.y, width_));
    // For a bar 100 wide and 20 high, a share of 0.1 gives 20 and not 10. The inner minimum keeps
    // a bar that is higher than wide from growing past its full width.
    fill->size.x = width;
    // The centre moves left by half the width taken off, so the left end stays put: 40 of 100
    // shifts it by 30.
    fill->transform().SetLocalPosition({fillAt_.x - 0.5f * (width_ - width), fillAt_.y, fillAt_.z});
}

RS_REGISTER_COMPONENT(LevelProgressBar) {
    type.Field("_fill", &LevelProgressBar::fill)
        .Field("_levelText", &LevelProgressBar::levelText)
        .Field("_nextText", &LevelProgressBar::nextText)
        .Rule([](const LevelProgressBar& b, SetupReport& r) {
            r.Require(b.fill != nullptr, "_fill", "the progress bar needs the image it fills");
        });
}

}  // namespace rs
