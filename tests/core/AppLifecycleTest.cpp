// What happens to the app reaches whoever listens, in order, and the services act on it: losing
// focus or going to the background pauses the sound and saves the progress (waiting for the disk
// where the system may end the app), coming back lets the sound go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Engine.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// Each test here posts to, or installs into, state reached through static calls, so what one test
// leaves behind would meet the next. Teardown therefore resets the lifecycle and puts in-memory
// services in place of the counting stores a test installed.
class AppLifecycleTest : public ::testing::Test {
  protected:
    void TearDown() override {
        AppLifecycle::Reset();
        Services::InstallInMemory();
    }
};

TEST_F(AppLifecycleTest, ListenersHearInOrderAndThoseThatStopOrStartMeanwhileFromTheNextEventOn) {
    // The listeners hold references to these locals. Locals go in reverse order, so the
    // subscriptions end before the list they write to, and `late` and `second` outlive the
    // listener of `first`, which uses both.
    std::vector<std::string> heard;
    AppLifecycle::Subscription late;
    AppLifecycle::Subscription second;
    AppLifecycle::Subscription first = AppLifecycle::Listen([&](AppEvent e) {
        heard.push_back(std::string("first ") + AppEventName(e));
        second.Cancel();  // the one after it stops while the event goes round
        // Runs inside the first event, so the new listener joins too late to hear it. The check on
        // Active keeps the second event from subscribing again: Back gives "first back" and then
        // one "late".
        if (!late.Active()) late = AppLifecycle::Listen([&](AppEvent) { heard.push_back("late"); });
    });
    // Subscribed after `first`, so its turn would come next; the cancel in that listener gets
    // there before it, and "second" is not heard even once.
    second = AppLifecycle::Listen([&](AppEvent) { heard.push_back("second"); });
    AppLifecycle::Post(AppEvent::FocusLost);
    EXPECT_EQ(heard, (std::vector<std::string>{"first focus-lost"}));
    heard.clear();
    AppLifecycle::Post(AppEvent::Back);
    EXPECT_EQ(heard, (std::vector<std::string>{"first back", "late"}));

    AppLifecycle::Subscription moved = std::move(first);
    heard.clear();
    { const AppLifecycle::Subscription gone = std::move(moved); }  // listening ends with the last owner
    // With this one gone too, an empty list after the next event proves that the moved
    // subscription ended with its scope.
    late.Cancel();
    AppLifecycle::Post(AppEvent::Back);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AppLifecycleTest, TheBackgroundAndAQuitAreKeptUntilTheWayBack) {
    EXPECT_FALSE(AppLifecycle::InBackground());
    AppLifecycle::Post(AppEvent::Background);
    EXPECT_TRUE(AppLifecycle::InBackground());
    // Focus alone does not end the background; only the Foreground event below does.
    AppLifecycle::Post(AppEvent::FocusGained);
    EXPECT_TRUE(AppLifecycle::InBackground());
    AppLifecycle::Post(AppEvent::Foreground);
    EXPECT_FALSE(AppLifecycle::InBackground());
    EXPECT_FALSE(AppLifecycle::QuitRequested());
    AppLifecycle::RequestQuit();
    EXPECT_TRUE(AppLifecycle::QuitRequested());
    // Each name must turn into an event and back into the same text, so the two directions of the
    // mapping cannot drift apart.
    for (const char* name : {"focus-lost", "focus-gained", "background", "foreground", "terminating",
                             "low-memory", "back", "graphics-reset"}) {
        AppEvent e;
        ASSERT_TRUE(AppEventNamed(name, e)) << name;
        EXPECT_STREQ(AppEventName(e), name);
    }
    AppEvent e;
    EXPECT_FALSE(AppEventNamed("nap", e));
}

TEST_F(AppLifecycleTest, TheServicesSaveAndPauseTheSoundAsTheAppGoesAndComesBack) {
    // Counts the two ways to save apart: Sync asks for a save, SyncNow waits for it and reports
    // success.
    struct Prefs : MemoryPrefsStore {
        void Sync() override { ++syncs; }
        bool SyncNow() override {
            ++waits;
            return true;
        }
        int syncs = 0, waits = 0;
    };
    struct Events : MemoryAnalytics {
        void Sync() override { ++syncs; }
        bool SyncNow() override {
            ++waits;
            return true;
        }
        void SendNow() override { ++sends; }
        int syncs = 0, waits = 0, sends = 0;
    };
    auto prefs = std::make_unique<Prefs>();
    auto events = std::make_unique<Events>();
    // Taken before the move below, which empties the pointers; the objects live on inside the
    // services, so the counts stay readable.
    Prefs& p = *prefs;
    Events& ev = *events;
    Services::Install(std::move(prefs), nullptr, std::move(events), nullptr);
    Services::FollowAppLifecycle();
    // Were it to subscribe a second time, the first FocusLost would count two saves where the
    // table expects one.
    Services::FollowAppLifecycle();  // once is enough; twice changes nothing
    // The counts are running totals. Background after FocusLost leaves syncs at 2 but takes waits
    // from 0 to 1 and sends from 2 to 3. LowMemory saves without sending, and Terminating waits
    // and sends once more.
    const struct {
        AppEvent event;
        int syncs, waits;  // of the stored progress, so far
        bool soundPaused;
        int sends;  // of the events waiting for their batch
    } steps[] = {
        {AppEvent::FocusLost, 1, 0, true, 1},   {AppEvent::FocusGained, 1, 0, false, 1},
        {AppEvent::FocusLost, 2, 0, true, 2},   {AppEvent::Background, 2, 1, true, 3},
        {AppEvent::FocusGained, 2, 1, true, 3},  // still in the background
        {AppEvent::Foreground, 2, 1, false, 3}, {AppEvent::LowMemory, 3, 1, false, 3},
        {AppEvent::Back, 3, 1, false, 3},       {AppEvent::Terminating, 3, 2, false, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(AppEventName(s.event));
        AppLifecycle::Post(s.event);
        EXPECT_EQ(p.syncs, s.syncs);
        EXPECT_EQ(p.waits, s.waits);
        EXPECT_EQ(ev.syncs, s.syncs) << "the events are saved whenever the progress is";
        EXPECT_EQ(ev.waits, s.waits);
        EXPECT_EQ(Services::Sound().Paused(), s.soundPaused);
        EXPECT_EQ(ev.sends, s.sends) << "a pause and a quit send what waits";
    }
}

TEST_F(AppLifecycleTest, TheEventsBatchTimerRunsOnTheFrames) {
    struct Events : MemoryAnalytics {
        // Keeps the time of each call in place of the base's handling, so the test can count the
        // calls and compare their order.
        void Tick(Steady::time_point now) override { ticks.push_back(now); }
        std::vector<Steady::time_point> ticks;
    };
    auto events = std::make_unique<Events>();
    Events& ev = *events;
    Services::Install(nullptr, nullptr, std::move(events), nullptr);
    Engine engine;
    Services::FollowSceneLoads(engine);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    ASSERT_EQ(ev.ticks.size(), 2u);
    // Equal times are allowed, since two quick frames may read the same clock value.
    EXPECT_LE(ev.ticks[0], ev.ticks[1]);
}

}  // namespace
}  // namespace rs
