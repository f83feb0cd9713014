// A player's game is one session: it starts with the game and ends once, at the end of the game
// or when the system ends the app, whichever comes first.
#include <gtest/gtest.h>

#include "app/PlaySession.h"

namespace rs {
namespace {

TEST(PlaySessionTest, ASessionEndsOnceAtTheSystemsEndOrTheGamesWithTheStoredLevel) {
    for (const bool systemEnds : {true, false}) {
        SCOPED_TRACE(systemEnds ? "the system ends the app" : "the game ends");
        Services::InstallInMemory();
        Services::Prefs().SetInt("Level", 7);
        Services::Prefs().SetInt("LevelPref", 3);
        {
            const PlaySession session;
            if (systemEnds) {
                AppLifecycle::Post(AppEvent::Terminating);
                EXPECT_EQ(Services::Events().Events().size(), 2u) << "ended there, nothing may run after";
            }
        }
        const std::vector<AnalyticsEvent> events = Services::Events().Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].Kind(), "session_start");
        EXPECT_EQ(events[0].Data(), "");
        EXPECT_EQ(events[1].Kind(), "session_end");
        EXPECT_EQ(events[1].Data().substr(0, 11), R"({"seconds":)");
        for (const AnalyticsEvent& e : events) {
            EXPECT_EQ(e.level, 7);
            EXPECT_EQ(e.scene, 3);
        }
        AppLifecycle::Reset();
    }
    Services::InstallInMemory();
}

}  // namespace
}  // namespace rs
