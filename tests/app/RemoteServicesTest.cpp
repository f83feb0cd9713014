// The runshot command with a tuning service and an analytics endpoint: real HTTP servers on
// 127.0.0.1, started by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "platform/services/DataDirectory.h"
#include "platform/services/TuningCache.h"
#include "services/TestHttpServer.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

TEST(RemoteServicesTest, TheServiceOptionsTakeOnlyHttpAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"--tuning-url ftp://example.com/tuning", "--tuning-url: only http:// and https:// addresses"},
        {"--analytics-url file:///tmp/events", "--analytics-url: only http:// and https:// addresses"},
        {"--tuning-url http://me:secret@example.com/", "user name or password"},
        {"--analytics-url 'http://example.com/a b'", "space"},
    };
    const auto data = test::FreshDataDir("urls");
    for (const auto& [option, said] : cases) {
        const auto r = test::RunRunshot("--data-dir " + data.string() + " " + option + " events", true);
        EXPECT_NE(r.exitCode, 0) << option;
        EXPECT_NE(r.output.find(said), std::string::npos) << option << ": " << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(data / "progress.db")) << "refused before anything ran";
}

TEST(RemoteServicesTest, PlayedLevelsReachTheEndpointAndThoseWhileItWasDownFollowLater) {
    std::mutex mutex;
    std::vector<std::string> got;  // "kind level" of the level events, in the order received
    test::TestHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        const json body = json::parse(req.body, nullptr, false);
        std::lock_guard lock(mutex);
        if (body.is_object())
            for (const json& e : body["events"])
                if (e["kind"].get<std::string>().starts_with("level_"))
                    got.push_back(e["kind"].get<std::string>() + " " + std::to_string(e["level"].get<int>()));
        res.set_content("{}", "application/json");
    });
    const auto data = test::FreshDataDir("delivery");
    const std::string dir = "--data-dir " + data.string();
    const auto played =
        test::RunRunshot(dir + " --analytics-url " + server.Url("/events") + " simulate --autoplay --seed 3");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(got, (std::vector<std::string>{"level_started 1", "level_completed 1"}));
    }
    auto events = test::RunRunshot(dir + " events");
    EXPECT_NE(events.output.find("level_started 1 scene 1 delivered"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("level_completed 1 scene 1 {"), std::string::npos) << events.output;
    EXPECT_EQ(events.output.find("pending"), std::string::npos) << events.output;
    // The level's own moments, with their values, on the shipped level as the bot plays it.
    for (const char* moment : {"door_taken 1 scene 1 {\"door\":\"Fire",
                               "minigame_entered 1 scene 1 delivered", "{\"row\":", ",\"seconds\":"})
        EXPECT_NE(events.output.find(moment), std::string::npos) << moment << "\n" << events.output;

    // The level is played again with the endpoint out of reach: its events wait, and go with the
    // next run that reaches it.
    const std::string down =
        "http://127.0.0.1:" + std::to_string(test::TestHttpServer::UnusedPort()) + "/events";
    ASSERT_EQ(test::RunRunshot(dir + " --analytics-url " + down + " simulate --autoplay --seed 3").exitCode,
              0);
    events = test::RunRunshot(dir + " events --pending");
    EXPECT_EQ(events.output.find("delivered"), std::string::npos) << events.output;
    // The coins of the first win buy before the second start.
    EXPECT_NE(events.output.find("purchase 1 scene 1 {\"slot\":"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("level_started 1 scene 1 pending"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("level_completed 1 scene 1 {"), std::string::npos) << events.output;
    ASSERT_EQ(test::RunRunshot(dir + " --analytics-url " + server.Url("/events") + " simulate --seconds 1")
                  .exitCode,
              0);
    EXPECT_EQ(test::RunRunshot(dir + " events --pending").output,
              "events: none pending in " + data.string() + "\n");
    std::lock_guard lock(mutex);
    EXPECT_EQ(got, (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 1",
                                             "level_completed 1"}));
}

TEST(RemoteServicesTest, TheTuningServiceIsKeptAndTunesTheNextStartOverTheTuningFile) {
    const auto data = test::FreshDataDir("tuning");
    std::optional<test::TestHttpServer> service;
    service.emplace([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"StartFireRange": 33})", "application/json");
    });
    const std::string url = service->Url("/tuning");
    const auto played = test::RunRunshot("--data-dir " + data.string() + " --tuning-url " + url +
                                         " simulate --autoplay --levels 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_GE(service->Requests(), 1);
    std::string problem;
    const auto kept =
        TuningCache::Read(data / DataDirectory::kTuningCacheFileName, service->Address("/tuning"), problem);
    ASSERT_TRUE(kept) << problem;
    EXPECT_EQ(*kept, json({{"StartFireRange", 33}}));

    // A fresh player's first start after that, with the service gone, is tuned by the kept answer
    // from its first scene on; the tuning file still gives what the service does not.
    service.reset();
    const auto fresh = test::FreshDataDir("tuning-next");
    std::filesystem::copy_file(data / DataDirectory::kTuningCacheFileName,
                               fresh / DataDirectory::kTuningCacheFileName);
    test::WriteFile(fresh.path(), "tuning.json", R"({"StartFireRange": 25, "StartFireRate": 2})");
    const std::string dir = "--data-dir " + fresh.string();
    json s = json::parse(test::RunRunshot(dir + " --tuning-url " + url + " simulate --seconds 1").output,
                         nullptr, false);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["gun"]["currentRange"], 33.0) << "the service's value wins over the tuning file's";
    EXPECT_EQ(s["gun"]["fireRate"], 2.0) << "a key the service lacks comes from the tuning file";
    // Without the service the tuning file is all there is.
    s = json::parse(test::RunRunshot(dir + " simulate --seconds 1").output, nullptr, false);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["gun"]["currentRange"], 25.0);
}

}  // namespace
}  // namespace rs
