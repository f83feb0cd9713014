#include "support/SceneFixture.h"

#include "platform/core/NumberFormat.h"

namespace rs::test {

void SceneFixture::SetUp() {
    Time::Reset();
    Input::Reset();
    Input::SetScreenSize({1080, 1920});
    Log::Clear();
    Random::InitState(1234);
    SetDecimalSeparator('.');  // texts read the same whatever locale runs the tests
    engine.AddScene(SceneEntry{"test", [this](Scene& s) {
                                   if (build) build(s);
                                   return true;
                               }});
    engine.LoadSceneNow(0);
    // Objects made by the test before Wake() must not wake one by one.
    scene().BlockWaking();
}

void SceneFixture::TearDown() {}

void SceneFixture::Wake() {
    if (woken_) return;
    woken_ = true;
    scene().UnblockWaking();
    scene().WakeAll();
}

void SceneFixture::Reload() {
    engine.LoadSceneNow(0);
    scene().BlockWaking();
    woken_ = false;
}

void SceneFixture::Step(int frames) {
    Wake();
    for (int i = 0; i < frames; ++i) engine.Frame(Time::kHeadlessFrame);
}

void SceneFixture::StepSeconds(double seconds) {
    Step(static_cast<int>(seconds / Time::kHeadlessFrame + 0.5));
}

}  // namespace rs::test
