// `runshot events`: the analytics queue as the player's data folder holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/services/SqliteAnalytics.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

constexpr std::int64_t k20261223T070102 = 1798009262;

std::string RunShot(const std::string& args, int* exitCode) {
    std::string out;
    FILE* p = popen((std::string(RUNSHOT_BINARY) + " " + args + " 2>&1").c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = p ? pclose(p) : -1;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(EventsCommandTest, PrintsTheStoredEventsNewestLast) {
    test::TempFolder dir;
    {
        std::int64_t now = k20261223T070102;
        SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; });
        events.LevelStarted(1);
        events.LevelCompleted(1);
        events.LevelStarted(2);
    }
    int rc = -1;
    {  // the endpoint has acknowledged the first one
        test::OtherConnection other(dir / ProgressDatabase::kFileName);
        other.Exec("UPDATE events SET delivered = 1798009300 WHERE level = 1 AND name = 'level_started'");
    }
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events", &rc),
              "2026-12-23T07:01:02Z level_started 1 delivered\n"
              "2026-12-23T07:01:03Z level_completed 1 pending\n"
              "2026-12-23T07:01:04Z level_started 2 pending\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events --last 1", &rc),
              "2026-12-23T07:01:04Z level_started 2 pending\n");
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events --pending", &rc),
              "2026-12-23T07:01:03Z level_completed 1 pending\n"
              "2026-12-23T07:01:04Z level_started 2 pending\n");

    // A tuning file that is not there is an unusable option; an unwritable data folder is not: the
    // player is told once, without -v, and the command goes on.
    const std::string missing = RunShot(
        "--data-dir " + dir.path().string() + " --tuning " + (dir / "nope.json").string() + " events", &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(missing.find("--tuning"), std::string::npos);
    dir.Write("file", "x");
    const std::string unwritable = RunShot("--data-dir " + (dir / "file").string() + "/runshot events", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(unwritable.find("progress is kept in memory for this run"), std::string::npos) << unwritable;
    EXPECT_EQ(std::count(unwritable.begin(), unwritable.end(), '\n'), 1) << unwritable;
}

}  // namespace
}  // namespace rs
