// Analytics delivery against a real HTTP server on 127.0.0.1: every event once, oldest first, only
// marked when acknowledged; failures and restarts lose nothing; quitting is never held up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/SqliteAnalytics.h"
#include "services/TempFolder.h"
#include "services/TestHttpServer.h"

namespace rs {
namespace {

using std::chrono::milliseconds;
// Upper limit for the waits on the delivery thread; they return as soon as their count is reached.
constexpr milliseconds kPatience{10000};  // only ever waited out when something is broken

// What the endpoint was sent, batch by batch, and how it answers each request in turn.
class Endpoint {
  public:
    // Statuses of the answers to the first requests; every later one is 200.
    explicit Endpoint(std::vector<int> firstAnswers = {}) : answers_(std::move(firstAnswers)) {}

    // Called by the server while the test thread reads the results, so it holds the lock
    // throughout. With first answers {503, 500} the first two requests get those and the third
    // gets 200. A batch is filed by the status sent, so one whose 200 reaches the client too late
    // still counts as accepted here.
    void Serve(const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        const int status = next_ < answers_.size() ? answers_[next_] : 200;
        ++next_;
        // With exceptions turned off, a body that is not JSON becomes a discarded value in the
        // list and does not throw inside the handler.
        nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        contentTypes_.insert(request.get_header_value("Content-Type"));
        (status / 100 == 2 ? accepted_ : refused_).push_back(body);
        response.status = status;
        response.set_content("{}", "application/json");
    }
    // The ids of the events in the accepted batches, batch after batch.
    std::vector<std::string> AcceptedIds() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> ids;
        for (const auto& batch : accepted_)
            for (const auto& e : batch["events"]) ids.push_back(e["id"]);
        return ids;
    }
    std::vector<nlohmann::json> Accepted() const {
        // Returned as a copy made under the lock, so the test can go through it while more
        // requests come in.
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    std::vector<nlohmann::json> Refused() const {
        std::lock_guard lock(mutex_);
        return refused_;
    }
    std::set<std::string> ContentTypes() const {
        std::lock_guard lock(mutex_);
        return contentTypes_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<int> answers_;
    std::size_t next_ = 0;
    std::vector<nlohmann::json> accepted_, refused_;
    std::set<std::string> contentTypes_;
};

class AnalyticsDeliveryTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    // Retries begin after 5 ms and stay at 40 ms or less, so a test with several failures ends
    // quickly. Two events to a batch means five events need at least three requests, which makes
    // their order visible.
    static AnalyticsDelivery::Options Quick() {
        AnalyticsDelivery::Options o;
        o.timeout = milliseconds(2000);
        o.firstRetry = milliseconds(5);
        o.longestRetry = milliseconds(40);
        o.quitWait = milliseconds(2000);
        o.batchSize = 2;
        return o;
    }
    // Opens the same folder each time, so a second call stands for the next run of the game. The
    // clock is a counter in the fixture that moves on by one per reading and continues across
    // reopened stores.
    std::unique_ptr<SqliteAnalytics> Open() {
        return std::make_unique<SqliteAnalytics>(ProgressDatabase::OpenIn(dir.path()),
                                                 [this] { return now++; });
    }
    std::unique_ptr<SqliteAnalytics> OpenDelivering(const HttpUrl& url,
                                                    AnalyticsDelivery::Options o = Quick()) {
        auto events = Open();
        EXPECT_TRUE(events->StartDelivery(url, o));
        return events;
    }
    static std::vector<std::string> Ids(const std::vector<QueuedEvent>& queue) {
        std::vector<std::string> ids;
        for (const auto& e : queue) ids.push_back(e.id);
        return ids;
    }
    // A port with no listener, so that connecting fails and no answer ever comes.
    static HttpUrl Nowhere() {
        std::string error;
        return *HttpUrl::Parse(
            "http://127.0.0.1:" + std::to_string(test::TestHttpServer::UnusedPort()) + "/events", error);
    }

    test::TempFolder dir;
    std::int64_t now = 1798009262;
};

TEST_F(AnalyticsDeliveryTest, BatchesGoOnceEachOldestFirstAndAreMarkedDelivered) {
    Endpoint endpoint;
    test::TestHttpServer server([&](const auto& req, auto& res) { endpoint.Serve(req, res); });
    auto events = OpenDelivering(server.Address("/events"));
    for (int level = 1; level <= 5; ++level) events->LevelStarted(level);
    // Sends what is queued now, without waiting for the batch time or a full batch.
    events->SendNow();
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(5, kPatience));

    const std::vector<QueuedEvent> queue = events->Queue();
    ASSERT_EQ(queue.size(), 5u);
    for (const QueuedEvent& e : queue) EXPECT_TRUE(e.delivered);
    const std::vector<std::string> ids = Ids(queue);
    // Equal lists prove three things together: nothing was lost, nothing was sent twice, and the
    // order is the queue's.
    EXPECT_EQ(endpoint.AcceptedIds(), ids);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u);  // ids of their own
    const std::vector<nlohmann::json> batches = endpoint.Accepted();
    // Only the upper limit is checked, since how the events fall into batches can depend on when
    // the delivery thread looks.
    for (const auto& batch : batches) EXPECT_LE(batch["events"].size(), 2u);
    EXPECT_EQ(batches[0]["events"][0]["id"], queue[0].id);
    EXPECT_EQ(batches[0]["events"][0]["kind"], "level_started");
    EXPECT_EQ(batches[0]["events"][0]["level"], 1);
    EXPECT_EQ(batches[0]["events"][0]["time"], 1798009262);
    EXPECT_EQ(batches[0]["client"]["game"], "runshot");
    EXPECT_TRUE(batches[0]["client"]["sent"].is_number_integer());
    EXPECT_EQ(endpoint.ContentTypes(), std::set<std::string>{"application/json"});

    // Delivered events are not sent again, in this run or the next.
    events.reset();
    // The old store has to be closed by the reset above: the right side of an assignment runs
    // first, so without it two stores would have the file open at once.
    events = OpenDelivering(server.Address("/events"));
    events->LevelCompleted(5);
    events->SendNow();
    // The delivered count starts again with each delivery, so this waits for 1 and not for 6.
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(1, kPatience));
    events.reset();
    // Five from the first run and one from the second; sending the old ones again would make 11.
    EXPECT_EQ(endpoint.AcceptedIds().size(), 6u);
}

TEST_F(AnalyticsDeliveryTest, ABatchWaitsForItsTimeOrItsSizeAndCarriesTheRunAndTheKey) {
    std::mutex mutex;
    std::vector<nlohmann::json> batches;
    std::set<std::string> encodings, keys;
    test::TestHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        batches.push_back(nlohmann::json::parse(req.body, nullptr, false));
        // The header still says gzip although the body has already been unpacked by the time the
        // handler parses it.
        encodings.insert(req.get_header_value("Content-Encoding"));
        keys.insert(req.get_header_value("Authorization"));
        res.set_content("{}", "application/json");
    });
    const AnalyticsClient run{std::string(32, 'a'), std::string(32, 'b'), "1.2.3", "linux"};
    auto events = std::make_unique<SqliteAnalytics>(
        ProgressDatabase::OpenIn(dir.path()), [this] { return now++; }, StoreWriter::DefaultThreading(), run);
    AnalyticsDelivery::Options options = Quick();
    // Large enough for a full batch to travel in one request; with the two of Quick() it would be
    // split.
    options.batchSize = Analytics::kBatchEvents;
    options.install = run.install;
    options.key = "key-7f3e";
    ASSERT_TRUE(events->StartDelivery(server.Address("/events"), options));

    // Read before the events are reported, so they are never older than this. A tick one second
    // short of the batch time is therefore surely early, and the 100 ms added to the later tick
    // cover the time that reporting took.
    const auto reported = Analytics::Steady::now();
    events->LevelStarted(2, 5);
    events->Report(AnalyticsEvent("purchase", 2, 5).With("slot", 1).With("price", 50).With("level", 0));
    events->Tick(reported + Analytics::kBatchEvery - std::chrono::seconds(1));
    // Gives the delivery thread real time to send by mistake; a count of 0 read straight after the
    // tick would prove nothing.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(server.Requests(), 0) << "sent before its time";
    events->Tick(reported + Analytics::kBatchEvery + std::chrono::milliseconds(100));
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(2, kPatience));

    // A full batch goes at once, without waiting for its time.
    for (std::size_t i = 0; i < Analytics::kBatchEvents; ++i) events->LevelStarted(3, 6);
    // No Tick or SendNow comes before this wait, so the number of events alone has set the batch
    // off. The count includes the two delivered earlier.
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(2 + Analytics::kBatchEvents, kPatience));

    // Declared last and so released first, before the store and the server are taken down.
    std::lock_guard lock(mutex);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0]["client"]["install"], run.install);
    const nlohmann::json& bought = batches[0]["events"][1];
    EXPECT_EQ(bought["kind"], "purchase");
    EXPECT_EQ(bought["level"], 2);
    EXPECT_EQ(bought["scene"], 5);
    EXPECT_EQ(bought["install"], run.install);
    EXPECT_EQ(bought["session"], run.session);
    EXPECT_EQ(bought["version"], "1.2.3");
    EXPECT_EQ(bought["platform"], "linux");
    // Extra values stay under "data", so the "level" of 0 given there does not overwrite the
    // event's own level of 2.
    EXPECT_EQ(bought["data"], (nlohmann::json{{"slot", 1}, {"price", 50}, {"level", 0}}));
    // An event without extra values carries an empty object, not null.
    EXPECT_EQ(batches[0]["events"][0]["data"], nlohmann::json::object());
    EXPECT_EQ(batches[1]["events"].size(), Analytics::kBatchEvents);
    EXPECT_EQ(encodings, std::set<std::string>{"gzip"});
    EXPECT_EQ(keys, std::set<std::string>{"Bearer key-7f3e"});
    // The key goes out in the request header but must not turn up in the log.
    EXPECT_EQ(Log::CountContaining("key-7f3e"), 0u);
}

TEST_F(AnalyticsDeliveryTest, FailuresAreTriedAgainAndNoLaterBatchGoesFirst) {
    // Refused twice, then acknowledged, but too late, then refused again.
    Endpoint endpoint({503, 500, 200, 429});
    bool slowOnce = true;
    std::mutex slow;
    test::TestHttpServer server([&](const auto& req, auto& res) {
        endpoint.Serve(req, res);
        std::lock_guard lock(slow);
        // The flag is looked at only for a 200, so the refusals before it don't use it up, and
        // exchange clears it in the same step. The 600 ms are well past the client's 200 ms
        // timeout, so this one acknowledgement counts as a failure.
        if (res.status == 200 && std::exchange(slowOnce, false))
            std::this_thread::sleep_for(milliseconds(600));
    });
    AnalyticsDelivery::Options options = Quick();
    options.timeout = milliseconds(200);
    auto events = OpenDelivering(server.Address("/events"), options);
    for (int level = 1; level <= 5; ++level) events->LevelCompleted(level);
    events->SendNow();
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(5, kPatience));
    const std::vector<std::string> ids = Ids(events->Queue());

    // Every refusal, and the answer that came too late, was the first batch again.
    const std::vector<nlohmann::json> refused = endpoint.Refused();
    ASSERT_EQ(refused.size(), 3u);
    for (const auto& batch : refused) EXPECT_EQ(batch["events"][0]["id"], ids[0]);
    // The endpoint got the first batch twice (it drops the copy by its ids), then the rest in order.
    std::vector<std::string> accepted = endpoint.AcceptedIds();
    // Two events from the late 200, then all five again in batches of 2, 2 and 1. The late batch
    // was never marked as delivered, so it had to be repeated before anything newer could go.
    ASSERT_EQ(accepted.size(), 7u);
    EXPECT_EQ(accepted[0], ids[0]);
    EXPECT_EQ(accepted[1], ids[1]);
    accepted.erase(accepted.begin(), accepted.begin() + 2);
    EXPECT_EQ(accepted, ids);
    // Said from the delivery's own thread as the failures began, not when the game next reports.
    EXPECT_EQ(Log::CountContaining("tried again"), 1u) << testing::PrintToString(Log::Lines());
    events.reset();
    EXPECT_EQ(Log::CountContaining("tried again"), 1u) << testing::PrintToString(Log::Lines());
}

TEST_F(AnalyticsDeliveryTest, EventsWaitThroughARestartWhileTheEndpointIsDown) {
    std::vector<std::string> ids;
    {
        auto events = OpenDelivering(Nowhere());
        events->LevelStarted(1);
        events->LevelCompleted(1);
        events->SendNow();
        // A second attempt shows that the first one failed and was retried, so the events are
        // known to be undelivered when the store closes.
        ASSERT_TRUE(events->Delivery()->WaitForAttempts(2, kPatience));
        EXPECT_EQ(events->Delivery()->Delivered(), 0u);
        ids = Ids(events->Queue());
    }
    // Opened without starting delivery, so the stored marks can be read while nothing is being
    // sent.
    auto stored = Open();
    for (const QueuedEvent& e : stored->Queue()) EXPECT_FALSE(e.delivered);
    stored.reset();

    Endpoint endpoint;
    test::TestHttpServer server([&](const auto& req, auto& res) { endpoint.Serve(req, res); });
    auto events = OpenDelivering(server.Address("/events"));
    // Neither a new event nor SendNow is needed: starting the delivery is enough to send what an
    // earlier run left behind.
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(2, kPatience));
    // The ids are stored with the events and survive the restart, which lets an endpoint recognise
    // a copy.
    EXPECT_EQ(endpoint.AcceptedIds(), ids);
}

TEST_F(AnalyticsDeliveryTest, QuittingWithAnEndpointThatNeverAnswersIsNotHeldUp) {
    test::TestHttpServer server([](const auto&, auto& res) { res.status = 200; });
    server.Hold();
    AnalyticsDelivery::Options options = Quick();
    // The request may take 20 s but quitting waits just 50 ms, so closing must give up on the
    // request long before its timeout.
    options.timeout = milliseconds(20000);
    options.quitWait = milliseconds(50);
    auto events = OpenDelivering(server.Address("/events"), options);
    events->LevelStarted(3);
    events->SendNow();
    // Makes sure the request is under way, so that the store is closed in the middle of it.
    ASSERT_TRUE(server.WaitForRequests(1));
    events.reset();
    EXPECT_EQ(server.Waiting(), 1);  // gone while the request was still unanswered
    // Without an acknowledgement the event stays in the file as undelivered, ready for the next
    // run.
    const std::vector<QueuedEvent> queue = Open()->Queue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_FALSE(queue[0].delivered);
}

TEST_F(AnalyticsDeliveryTest, AFileFromBeforeDeliveryKeepsItsEventsAndSendsThem) {
    {
        // Builds the older table by hand, with no text id, scene or delivered mark, and closes it
        // before the store opens the same file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / ProgressDatabase::kFileName).c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
                     "name TEXT NOT NULL, level INTEGER NOT NULL);"
                     "INSERT INTO events(time, name, level) VALUES (100, 'level_started', 1), "
                     "(160, 'level_completed', 1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Endpoint endpoint;
    test::TestHttpServer server([&](const auto& req, auto& res) { endpoint.Serve(req, res); });
    auto events = OpenDelivering(server.Address("/events"));
    ASSERT_TRUE(events->Delivery()->WaitForDelivered(2, kPatience));
    const std::vector<QueuedEvent> queue = events->Queue();
    ASSERT_EQ(queue.size(), 2u);
    // The old row keeps its time, name and level; the scene it never had reads as -1.
    EXPECT_EQ(queue[0].event, (AnalyticsEvent(kLevelStarted, 1, -1, 100)));
    // Rows from the old table get a 32-character id each, different from one another, and the
    // endpoint receives those same ids.
    EXPECT_EQ(queue[0].id.size(), 32u);
    EXPECT_NE(queue[0].id, queue[1].id);
    EXPECT_EQ(endpoint.AcceptedIds(), Ids(queue));
}

}  // namespace
}  // namespace rs
