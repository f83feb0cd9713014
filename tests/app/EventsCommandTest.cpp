// `runshot events`: the analytics queue as the player's data folder holds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/services/SqliteAnalytics.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

using nlohmann::json;

// Fills a data folder through SqliteAnalytics in this process, then runs the runshot binary on
// that folder and compares what its events command prints. Each writer lives in a block of its
// own, so that it is destroyed before the command reads the store. The first test gives the writer
// a clock that starts at this constant and moves on one second with each reading, which makes the
// printed times exact. RunShot joins stderr to stdout, so an exact match also shows that no
// warning was printed.
constexpr std::int64_t k20261223T070102 = 1798009262;

// Returns all the text and hands the exit code back through exitCode. If popen fails, the text is
// empty and the code is -1, the same code as for a process ended by a signal.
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
        // The clock holds now by reference, so now is declared first and outlives the writer. The
        // session, version and platform given here are looked for again in the JSON listing below.
        SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; },
                               StoreWriter::DefaultThreading(), {"", std::string(32, 'e'), "1.0.0", "linux"});
        events.LevelStarted(1);
        events.Report(AnalyticsEvent(kLevelCompleted, 1, 1).With("row", 3));
        events.LevelStarted(2);
    }
    int rc = -1;
    {  // the endpoint has acknowledged the first one
        test::OtherConnection other(dir / ProgressDatabase::kFileName);
        // Both conditions are needed: level 1 has a level_completed event too, and that one must
        // stay pending.
        other.Exec("UPDATE events SET delivered = 1798009300 WHERE level = 1 AND name = 'level_started'");
    }
    // The clock gave the three events 07:01:02, 07:01:03 and 07:01:04. Only the second was
    // reported with a scene and data, so only its line shows them.
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events", &rc),
              "2026-12-23T07:01:02Z level_started 1 delivered\n"
              "2026-12-23T07:01:03Z level_completed 1 scene 1 {\"row\":3} pending\n"
              "2026-12-23T07:01:04Z level_started 2 pending\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events --last 1", &rc),
              "2026-12-23T07:01:04Z level_started 2 pending\n");
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events --pending", &rc),
              "2026-12-23T07:01:03Z level_completed 1 scene 1 {\"row\":3} pending\n"
              "2026-12-23T07:01:04Z level_started 2 pending\n");

    // The last 2 of 3 events leave out the delivered one: index 0 is level_completed and index 1
    // is the start of level 2, whose time is two seconds after the first.
    const json listed =
        json::parse(RunShot("--data-dir " + dir.path().string() + " events --json --last 2", &rc));
    EXPECT_EQ(listed["events"].size(), 2u);
    EXPECT_EQ(listed["events"][1]["event"], "level_started");
    EXPECT_EQ(listed["events"][1]["level"], 2);
    EXPECT_EQ(listed["events"][1]["time"], k20261223T070102 + 2);
    EXPECT_EQ(listed["events"][1]["delivered"], false);
    // The id differs from event to event, so only its length is checked.
    EXPECT_EQ(listed["events"][1]["id"].get<std::string>().size(), 32u);
    EXPECT_EQ(listed["events"][1]["scene"], nullptr);
    EXPECT_EQ(listed["events"][0]["scene"], 1);
    EXPECT_EQ(listed["events"][0]["data"], json({{"row", 3}}));
    EXPECT_EQ(listed["events"][0]["session"], std::string(32, 'e'));
    EXPECT_EQ(listed["events"][0]["version"], "1.0.0");
    EXPECT_EQ(listed["events"][0]["platform"], "linux");
    EXPECT_EQ(listed["waitingInJournal"], false);

    // A tuning file that is not there is an unusable option; a data folder that cannot be one has
    // no events in it to show.
    const std::string missing = RunShot(
        "--data-dir " + dir.path().string() + " --tuning " + (dir / "nope.json").string() + " events", &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(missing.find("--tuning"), std::string::npos);
    dir.Write("file", "x");
    // A path below a regular file can never become a folder, yet listing it is no error: the
    // answer is that nothing was recorded.
    const std::string unwritable = RunShot("--data-dir " + (dir / "file").string() + "/runshot events", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(unwritable, "events: none recorded in " + (dir / "file").string() + "/runshot\n");
}

TEST(EventsCommandTest, OnAFreshFolderItSaysThereAreNoneAndLeavesTheFolderEmpty) {
    test::TempFolder dir;
    int rc = -1;
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events", &rc),
              "events: none recorded in " + dir.path().string() + "\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(json::parse(RunShot("--data-dir " + dir.path().string() + " events --json", &rc)),
              json::parse(R"({"events": [], "waitingInJournal": false})"));
    // Checked after both the plain and the JSON listing, so neither of them may create a file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a listing makes no store and no journal";

    // A run that ended early left an event in the journal only: it is said to wait, and the store
    // the listing reads is not changed to take it.
    {
        SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()));
        events.LevelStarted(1);
    }
    // Taken once the writer is gone, so that a later change of the time could only come from the
    // listing.
    const auto before = std::filesystem::last_write_time(dir / ProgressDatabase::kFileName);
    // The journal holds 64 filler bytes and no real event, so the notice below does not depend on
    // an event that can be read from it.
    dir.Write(std::string(ProgressDatabase::kFileName) + "-events0", std::string(64, 'x'));
    const std::string listed = RunShot("--data-dir " + dir.path().string() + " events", &rc);
    EXPECT_NE(listed.find("level_started 1 pending"), std::string::npos) << listed;
    EXPECT_NE(listed.find("more from a run that ended early wait in its journal"), std::string::npos)
        << listed;
    EXPECT_EQ(std::filesystem::last_write_time(dir / ProgressDatabase::kFileName), before);
}

}  // namespace
}  // namespace rs
