// Remote tuning against a real HTTP server on 127.0.0.1: when an answer takes effect, what is kept
// between runs, what a bad answer leaves alone, and that a silent server holds nothing up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/FileTuningConfig.h"
#include "platform/services/RemoteTuningConfig.h"
#include "platform/services/Services.h"
#include "platform/services/TuningCache.h"
#include "platform/services/TuningSchema.h"
#include "services/TempFolder.h"
#include "services/TestHttpServer.h"

namespace rs {
namespace {

using std::chrono::milliseconds;
// Passed to WaitForFetches, which comes back as soon as the count is reached, so a passing test
// spends little of these ten seconds.
constexpr milliseconds kPatience{10000};  // only ever waited out when something is broken

// Reads "Speed" as a behaviour does: once when it wakes, and again every frame.
class SpeedReader : public Behaviour {
  public:
    // Set by the latest Awake. Since the scene builds a new reader at each load, the tests see
    // through it only what the newest scene woke with and read.
    static inline SpeedReader* current = nullptr;
    // The extremes start outside any speed used here, so the first Update sets both. If the value
    // changed in the middle of a scene, they would drift apart.
    float woke = 0, lowest = 1e9f, highest = -1e9f;
    void Awake() override {
        current = this;
        woke = Services::Tuning().GetFloat("Speed", 4.0f);
    }
    void Update() override {
        const float now = Services::Tuning().GetFloat("Speed", 4.0f);
        lowest = std::min(lowest, now);
        highest = std::max(highest, now);
    }
};

// A server on 127.0.0.1 that answers every connection with a status line and then headers without
// end, until the client goes.
class HeaderFlood {
  public:
    HeaderFlood() {
        // CLOEXEC keeps the socket out of programs started by the process, which would otherwise
        // hold the port open.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, so the kernel picks a free one. getsockname reads it back for
        // Url().
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        // On failure no thread is started and port_ stays 0; the destructor's joinable() check
        // covers that case.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        // Accepts until accept fails, which the destructor's shutdown brings about.
        thread_ = std::thread([this] {
            for (;;) {
                const int peer = ::accept(listener_, nullptr, nullptr);
                if (peer < 0) break;
                // Each connection gets a thread of its own, so the client's next fetch is answered
                // even while an earlier flood is still running.
                std::lock_guard lock(mutex_);
                peers_.emplace_back([this, peer] { Flood(peer); });
            }
        });
    }
    // On Linux, shutdown on a listening socket wakes a blocked accept with an error. Closing the
    // descriptor alone would leave the accept thread asleep and the join below would hang.
    ~HeaderFlood() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // The accept thread is joined first: after that nothing can append to peers_, so the loop
        // below may walk it without the mutex.
        if (thread_.joinable()) thread_.join();
        for (std::thread& t : peers_) t.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/tuning"; }
    // Total over all connections. It is atomic because the flood threads add to it while the test
    // reads it.
    std::size_t Sent() const { return sent_; }

  private:
    // Until the client goes, or far more than any cap.
    void Flood(int peer) {
        // One line is 9 + 1000 + 2 = 1011 bytes, so a limit of 65536 bytes is passed within the
        // 65th line, well before a limit of 256 lines could be.
        const std::string line = "X-Flood: " + std::string(1000, 'x') + "\r\n";
        // Once the socket buffers are full, send waits at most 0.2 s and then fails, which ends
        // the loop. Without it, a client that kept the connection open but read nothing would
        // block the destructor's join.
        const timeval patience{0, 200 * 1000};  // a client that stopped reading is given up on
        ::setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        char request[4096];
        // Whatever was asked gets the same answer; 17 is the length of the status line.
        // MSG_NOSIGNAL turns writing to a closed connection into an error, where SIGPIPE would
        // kill the whole test program.
        if (::recv(peer, request, sizeof request, 0) > 0 &&
            ::send(peer, "HTTP/1.1 200 OK\r\n", 17, MSG_NOSIGNAL) == 17)
            for (std::size_t mine = 0; mine < (std::size_t{64} << 20); mine += line.size()) {
                if (::send(peer, line.data(), line.size(), MSG_NOSIGNAL) <= 0) break;
                sent_ += line.size();
            }
        ::close(peer);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<std::size_t> sent_{0};
    std::mutex mutex_;
    std::vector<std::thread> peers_;
    std::thread thread_;
};

// Holds one engine with a single scene and a temporary folder for the tuning file and the cache.
// The tests install a client with Install(), wait for fetches by count, then load a scene or call
// Services::SceneLoading() to let the answer take effect.
class RemoteTuningConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        // Scene 0. Building it anew at each load gives a fresh SpeedReader, whose Awake shows the
        // value in force at that load.
        engine.AddScene({"level", [](Scene& s) {
                             s.CreateObject("reader").AddComponent<SpeedReader>();
                             return true;
                         }});
        Services::FollowSceneLoads(engine);
    }
    // The services are static and would outlive the fixture. Replacing them here ends the remote
    // client while the folder with its cache file still exists.
    void TearDown() override { Services::InstallInMemory(); }

    // Installs remote tuning at `url`, over the local tuning file when there is one.
    RemoteTuningConfig& Install(const HttpUrl& url, RemoteTuningConfig::Options options = Quick()) {
        // Stays null without a tuning.json, and a key missing from the answer then falls straight
        // through to the caller's default.
        std::unique_ptr<TuningConfig> local;
        if (std::filesystem::exists(dir / "tuning.json"))
            local = std::make_unique<FileTuningConfig>(dir / "tuning.json");
        auto remote = std::make_unique<RemoteTuningConfig>(url, std::move(local), CacheFile(), options);
        // Taken before the move, since Install owns the object afterwards. The reference is good
        // only until the next Services::Install or InstallInMemory.
        RemoteTuningConfig& out = *remote;
        Services::Install(nullptr, std::move(remote), nullptr, nullptr);
        return out;
    }
    // Short intervals, so several fetches, good or failed, fit in a fraction of a second.
    static RemoteTuningConfig::Options Quick() {
        RemoteTuningConfig::Options o;
        o.timeout = milliseconds(2000);
        o.firstRetry = milliseconds(5);
        o.refreshEvery = milliseconds(20);
        return o;
    }
    std::filesystem::path CacheFile() const { return dir / "tuning-cache.json"; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Time::kHeadlessFrame);
    }

    test::TempFolder dir;
    Engine engine;
};

TEST_F(RemoteTuningConfigTest, AGoodAnswerIsKeptAndTakesEffectAtTheNextSceneLoadOnly) {
    // Without the declaration GameSpecs would be an unknown key. A document is read back through
    // GetString as JSON text.
    TuningSchema::Declare("GameSpecs", {TuningKind::Document, std::nullopt});  // as the game does
    dir.Write("tuning.json", R"({"Speed": 3, "Sensitivity": 7})");
    // Optional, so the server can be taken down in the middle of the test.
    std::optional<test::TestHttpServer> service;
    service.emplace([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Speed": 6.5, "Sped": 9, "GameSpecs": {"miniGamePowers": [1]}})",
                        "application/json");
    });
    test::TestHttpServer& server = *service;
    server.Hold();  // the first scene wakes before the answer
    RemoteTuningConfig& tuning = Install(server.Address("/tuning"));
    engine.LoadSceneNow(0);
    Frames(2);
    EXPECT_EQ(SpeedReader::current->woke, 3.0f);  // the local file's, with no answer yet

    server.Release();
    ASSERT_TRUE(tuning.WaitForFetches(1, kPatience));
    Frames(60);  // the answer is in; the running scene still reads what it woke with
    EXPECT_EQ(SpeedReader::current->lowest, 3.0f);
    EXPECT_EQ(SpeedReader::current->highest, 3.0f);

    // The load happens at the end of the first frame. The second frame runs the new reader's
    // Update, without which `lowest` would still be 1e9.
    engine.LoadScene(0);
    Frames(2);
    EXPECT_EQ(SpeedReader::current->woke, 6.5f);  // the service's value wins ...
    EXPECT_EQ(SpeedReader::current->lowest, 6.5f);
    EXPECT_EQ(tuning.GetFloat("Sensitivity", 5.0f), 7.0f);       // ... a key it lacks is the file's ...
    EXPECT_EQ(tuning.GetFloat("StartFireRange", 20.0f), 20.0f);  // ... then the caller's default
    // Compact JSON: the space after the colon in the answer is gone.
    EXPECT_EQ(tuning.GetString("GameSpecs", "shipped"), R"({"miniGamePowers":[1]})");
    EXPECT_TRUE(Log::Contains("new values from '" + server.Url("/tuning") + "'"));
    // A misspelt key of the answer is said once, when the answer takes effect.
    EXPECT_EQ(Log::CountContaining("tuning: " + server.Url("/tuning") + ": Sped: not a tuning key"), 1u)
        << testing::PrintToString(Log::Lines());

    // Kept whole, beside nothing half-written.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files.push_back(e.path().filename());
    // A directory is listed in no particular order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"tuning-cache.json", "tuning.json"}));
    std::string problem;
    const auto kept = TuningCache::Read(CacheFile(), server.Address("/tuning"), problem);
    ASSERT_TRUE(kept) << problem;
    EXPECT_EQ((*kept)["Speed"], 6.5);

    // The next start has the answer before any network, even with the service gone.
    const HttpUrl url = server.Address("/tuning");
    // The client goes before the server it talks to. The `server` reference dangles after the
    // reset, which is why the address was copied out first.
    Services::InstallInMemory();
    service.reset();
    RemoteTuningConfig& restarted = Install(url);
    // No fetch is waited for and no scene loaded: the kept answer is in force as soon as the
    // client is built.
    EXPECT_EQ(restarted.GetFloat("Speed", 4.0f), 6.5f);
    engine.LoadScene(0);
    // One frame is enough here, as only `woke` is checked and Awake runs with the load.
    Frames(1);
    EXPECT_EQ(SpeedReader::current->woke, 6.5f);
}

// Each case keeps 5.5 in the cache and serves something unusable. 5.5 differs from the default 4,
// the bad answers' 6 and the other server's 9, so the value read tells which source won.
TEST_F(RemoteTuningConfigTest, EachBadAnswerIsSaidOnceAndLeavesTheValuesAndTheCache) {
    test::TestHttpServer elsewhere([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Speed": 9})", "application/json");
    });
    std::string deep;
    // 300 levels pass the depth limit of 256 in about 600 bytes, so the size cap of 4096 can't be
    // what refuses it.
    for (int i = 0; i < 300; ++i) deep += "[";
    for (int i = 0; i < 300; ++i) deep += "]";
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> answer;  // null: no server at all (or the flood)
        const char* said;
        bool flood = false;
    };
    const Case cases[] = {
        {"not JSON", [](auto& r) { r.set_content("Speed = 6", "text/plain"); }, "malformed JSON"},
        {"not an object", [](auto& r) { r.set_content("[6]", "application/json"); },
         "a JSON array, not an object"},
        {"too large",
         [](auto& r) {
             r.set_content(R"({"Speed": 6, "pad": ")" + std::string(5000, 'x') + "\"}", "application/json");
         },
         "longer than 4096 bytes"},
        {"nested too deep", [&](auto& r) { r.set_content(R"({"Speed": )" + deep + "}", "application/json"); },
         "nested deeper than 256"},
        {"an HTTP error",
         [](auto& r) {
             r.status = 500;
             r.set_content(R"({"Speed": 6})", "application/json");
         },
         "answered HTTP 500"},
        {"a redirect to elsewhere", [&](auto& r) { r.set_redirect(elsewhere.Url("/tuning")); },
         "a redirect, which is not followed"},
        {"a timeout",
         [](auto& r) {
             // Longer than the 150 ms timeout set below, so the valid body comes too late.
             std::this_thread::sleep_for(milliseconds(400));
             r.set_content(R"({"Speed": 6})", "application/json");
         },
         "no complete answer within 150 ms"},
        {"no server", nullptr, "could not connect"},
        {"too many header lines",
         [](auto& r) {
             // 300 lines of at most 15 bytes stay under 4500 bytes, so it is the line limit that
             // is hit.
             for (int i = 0; i < 300; ++i) r.set_header("X-Line-" + std::to_string(i), "1");
             r.set_content(R"({"Speed": 6})", "application/json");
         },
         "headers are longer than 65536 bytes or 256 lines"},
        {"headers too long",
         [](auto& r) {
             // The reverse: only 20 lines, but 140000 bytes of padding against a limit of 65536.
             for (int i = 0; i < 20; ++i) r.set_header("X-Pad-" + std::to_string(i), std::string(7000, 'x'));
             r.set_content(R"({"Speed": 6})", "application/json");
         },
         "headers are longer than 65536 bytes or 256 lines"},
        {"headers without end", nullptr, "headers are longer than 65536 bytes or 256 lines", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        std::optional<test::TestHttpServer> server;
        std::optional<HeaderFlood> flood;
        if (c.answer) server.emplace([&](const httplib::Request&, httplib::Response& res) { c.answer(res); });
        if (c.flood) flood.emplace();
        // With neither a server nor a flood, the address names a port nobody listens on, so
        // connecting fails.
        const std::string address =
            server  ? server->Url("/tuning")
            : flood ? flood->Url()
                    : "http://127.0.0.1:" + std::to_string(test::TestHttpServer::UnusedPort()) + "/tuning";
        std::string error;
        const HttpUrl url = *HttpUrl::Parse(address, error);
        // Written before Install, because the client reads the cache when it is built. It must
        // carry the same address, or it would be ignored.
        ASSERT_TRUE(TuningCache::Write(CacheFile(), url, {{"Speed", 5.5}}, 1798009262, error)) << error;
        const std::string cacheBefore = test::TempFolder::Read(CacheFile());

        RemoteTuningConfig::Options options = Quick();
        // The expected messages above quote this timeout and the size cap below, so they have to
        // change together.
        options.timeout = milliseconds(150);
        options.maxAnswerBytes = 4096;
        RemoteTuningConfig& tuning = Install(url, options);
        // WaitForFetches takes a running total, hence n. Loading after each fetch would bring a
        // wrongly accepted answer into force.
        for (std::uint64_t n = 1; n <= 3; ++n) {  // the same trouble three times over
            ASSERT_TRUE(tuning.WaitForFetches(n, kPatience));
            // Said from the client's own thread, before the game loads a scene.
            if (n == 1) {
                EXPECT_TRUE(Log::Contains(c.said)) << testing::PrintToString(Log::Lines());
            }
            Services::SceneLoading();
        }
        EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 5.5f);
        // Compared byte for byte, so even a rewrite with the same values but a new time would
        // show.
        EXPECT_EQ(test::TempFolder::Read(CacheFile()), cacheBefore);
        // Three failures, yet only one line naming this address.
        EXPECT_EQ(Log::CountContaining(address), 1u) << testing::PrintToString(Log::Lines());
        EXPECT_TRUE(Log::Contains(c.said)) << testing::PrintToString(Log::Lines());
        // Ends the client before the server or the flood goes out of scope.
        Services::InstallInMemory();
        // Cut off as they came: a few times the cap, not what the server could send in the time.
        if (flood) {
            // 48 MiB over all fetches of the case, while a single connection could be sent 64 MiB.
            EXPECT_LT(flood->Sent(), std::size_t{3 * 16} << 20);
        }
    }
    // The redirect's target was never contacted.
    EXPECT_EQ(elsewhere.Requests(), 0);
}

TEST_F(RemoteTuningConfigTest, AServerThatNeverAnswersHoldsUpNoFrameNoSceneLoadAndNoQuit) {
    test::TestHttpServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Speed": 6})", "application/json");
    });
    server.Hold();
    RemoteTuningConfig::Options options = Quick();
    // Far longer than the frames below take, so the request can't end by timing out while they
    // run.
    options.timeout = milliseconds(20000);
    RemoteTuningConfig& tuning = Install(server.Address("/tuning"), options);
    engine.LoadSceneNow(0);
    // Without this wait the frames might all run before the request had even left.
    ASSERT_TRUE(server.WaitForRequests(1));
    for (int frame = 1; frame <= 300; ++frame) {
        if (frame % 100 == 0) engine.LoadScene(0);  // at the end of this frame
        engine.Frame(Time::kHeadlessFrame);
    }
    // All of that ran while the one request was still out, unanswered.
    EXPECT_EQ(engine.LoadCount(), 4);
    EXPECT_EQ(tuning.Fetches(), 0u);
    EXPECT_EQ(server.Waiting(), 1);
    Services::InstallInMemory();  // quitting does not wait for the answer either
    EXPECT_EQ(server.Waiting(), 1);
}

TEST_F(RemoteTuningConfigTest, HttpsAnswersOnlyWithACertificateItTrusts) {
    // The address is put in subjectAltName as an IP, because a client checks an IP address against
    // that entry. The test needs the openssl program on the path.
    const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    test::TestHttpServer server(cert, key, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Speed": 6.5})", "application/json");
    });
    ASSERT_TRUE(server.Running());
    struct Case {
        const char* name;
        std::string trusted;
        float speed;
    };
    // Server and certificate are the same in both cases; only the client's trusted file differs.
    // The second ends at the caller's default, 4.
    for (const Case& c : {Case{"trusted", cert, 6.5f}, Case{"self-signed, unknown", "", 4.0f}}) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // Otherwise the 6.5 kept by the first case would be read in the second and hide the
        // refusal.
        std::filesystem::remove(CacheFile());
        RemoteTuningConfig::Options options = Quick();
        options.caCertFile = c.trusted;
        RemoteTuningConfig& tuning = Install(server.Address("/tuning"), options);
        ASSERT_TRUE(tuning.WaitForFetches(1, kPatience));
        Services::SceneLoading();
        EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), c.speed);
        // Only an accepted answer is written to the cache.
        EXPECT_EQ(std::filesystem::exists(CacheFile()), c.trusted.size() > 0);
        if (c.trusted.empty()) {
            EXPECT_TRUE(Log::Contains("certificate was refused")) << Log::Last();
        }
        Services::InstallInMemory();
    }
}

TEST_F(RemoteTuningConfigTest, AKeptAnswerFromAnotherServiceOrDamagedIsNotUsed) {
    std::string error;
    // Nobody listens there, so any value but the default could only have come from the cache file.
    const HttpUrl mine = *HttpUrl::Parse(
        "http://127.0.0.1:" + std::to_string(test::TestHttpServer::UnusedPort()) + "/t", error);
    const HttpUrl other = *HttpUrl::Parse("http://tuning.example.com/t", error);
    // A well-formed file, but kept for another address.
    ASSERT_TRUE(TuningCache::Write(CacheFile(), other, {{"Speed", 9}}, 1, error));
    EXPECT_EQ(Install(mine).GetFloat("Speed", 4.0f), 4.0f);
    Services::InstallInMemory();

    // The last brace is missing, as in a file cut short. It has to be reported as well as ignored.
    dir.Write("tuning-cache.json", R"({"url": "http://127.0.0.1/t", "values": {"Speed": 9)");
    EXPECT_EQ(Install(mine).GetFloat("Speed", 4.0f), 4.0f);
    EXPECT_TRUE(Log::Contains("the kept answer")) << Log::Last();
}

}  // namespace
}  // namespace rs
