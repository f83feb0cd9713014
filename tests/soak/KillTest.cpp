// The game killed (SIGKILL) while it autoplays, twenty times, each time started again on the same
// stored progress: no acknowledged coin is lost and progress never goes back.
//
// Acknowledged: what a `--progress` line printed before the kill says was stored. The game prints
// such a line as each level starts and is won, after the store's write calls returned; the store
// promises that a write survives a killed process once the call returns. To make every kill count,
// another program holds the store's write lock (BEGIN IMMEDIATE) before the line the kill follows:
// the values that line acknowledges are then only in the journal, never in the store, and only
// the journal's replay at the next start can keep them. Each kill is followed by a start that is
// itself killed a moment in (a crash while it replays), before the one that is checked. The shop's
// prices are out of reach in this run, so coins only ever grow and any fall is a loss.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "soak/ProgressLines.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

constexpr int kKills = 20;

// `runshot ARGS...` with stderr to `errors` and stdout dropped; answers its pid. The file is emptied
// before the game starts, so that no line of the run before is taken for one of this run.
pid_t Start(const std::vector<std::string>& args, const std::string& errors) {
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0) return -1;
    const pid_t pid = fork();
    if (pid != 0) {
        close(err);
        return pid;
    }
    const int null = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(RUNSHOT_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RUNSHOT_BINARY, argv.data());
    _exit(127);
}

// Returns as soon as the file has a line more than it had, or after `patience`; false when the
// game ended or no line came.
bool WaitForNextLine(pid_t pid, const std::string& file, std::chrono::seconds patience) {
    const std::size_t had = test::TempFolder::Read(file).size();
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until && waitpid(pid, nullptr, WNOHANG) == 0) {
        const std::string now = test::TempFolder::Read(file);
        if (now.size() > had && now.back() == '\n') return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Another program's hold on the store's write lock.
class WriteLock {
  public:
    explicit WriteLock(const std::filesystem::path& store) {
        if (sqlite3_open(store.c_str(), &db_) == SQLITE_OK) sqlite3_busy_timeout(db_, 5000);
    }
    ~WriteLock() {
        Release();
        sqlite3_close(db_);
    }
    bool Take() {
        return held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void Release() {
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

struct Progress {
    double coin = 0;
    int level = 0, levelPref = 0;
};

Progress Of(const json& j) {
    return {j["Coin"].get<double>(), j["Level"].get<int>(), j["LevelPref"].get<int>()};
}

TEST(KillTest, KillsWhileTheStoreIsHeldLoseNoAcknowledgedCoinAndNeverMoveProgressBack) {
    const auto data = test::FreshDataDir("kills");
    const std::string tuning = test::WriteFile(data, "tuning.json", R"({"UpgradePrices": {
        "ratePrices": [1000000000], "rangePrices": [1000000000], "powerPrices": [1000000000],
        "incomePrices": [1000000000]}})");
    const std::string errors = (data / "stderr.txt").string();
    const std::string crashErrors = (data / "crash-stderr.txt").string();
    const auto store = data / "progress.db";
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    // Release plays a level in a fraction of a second, the sanitizer build far slower.
    const std::chrono::seconds patience(test::kSanitized ? 60 : 10);
    std::uniform_int_distribution<int> playMs(0, test::kSanitized ? 3000 : 600);
    std::uniform_int_distribution<int> crashMs(0, test::kSanitized ? 1500 : 60);

    Progress stored;  // read after the last restart
    int lockedLines = 0;
    for (int k = 0; k < kKills; ++k) {
        const int ms = playMs(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(ms) + " ms (random seed " +
                     std::to_string(seed) + ")");
        const pid_t pid = Start({"--data-dir", data.string(), "--tuning", tuning, "simulate", "--autoplay",
                                 "--levels", "10000", "--progress"},
                                errors);
        ASSERT_GT(pid, 0);
        // The store is open and written once the first line is out; play goes on a while.
        ASSERT_TRUE(WaitForNextLine(pid, errors, patience)) << test::TempFolder::Read(errors);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        {
            WriteLock lock(store);
            ASSERT_TRUE(lock.Take());
            const bool acknowledged = WaitForNextLine(pid, errors, patience);
            Kill(pid);
            ASSERT_TRUE(acknowledged)
                << "no progress line while the store was held: " << test::TempFolder::Read(errors);
            ++lockedLines;
        }
        const auto lines = test::ProgressLines(test::TempFolder::Read(errors));
        ASSERT_FALSE(lines.empty());
        const Progress acknowledged = Of(lines.back());

        // A start killed while it puts the journal in the store, before it flushes.
        const pid_t crash = Start(
            {"--data-dir", data.string(), "--tuning", tuning, "simulate", "--seconds", "60"}, crashErrors);
        ASSERT_GT(crash, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(crashMs(random)));
        Kill(crash);

        // Started again on the same store: what it holds now.
        const auto r = test::RunRunshot("--data-dir " + data.string() + " --tuning " + tuning +
                                        " simulate --seconds 0.1");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json state = json::parse(r.output, nullptr, false);
        ASSERT_TRUE(state.is_object()) << r.output;
        const Progress now = Of(state["prefs"]);
        EXPECT_GE(now.coin, acknowledged.coin) << "an acknowledged coin was lost";
        EXPECT_GE(now.level, acknowledged.level) << "the level went back";
        if (now.level == acknowledged.level) {
            EXPECT_EQ(now.levelPref, acknowledged.levelPref) << "the scene of the stored level changed";
        }
        EXPECT_GE(now.coin, stored.coin) << "coins fell from one restart to the next";
        EXPECT_GE(now.level, stored.level) << "the level fell from one restart to the next";
        stored = now;
    }
    EXPECT_EQ(lockedLines, kKills);
    EXPECT_GT(stored.level, 2);
    EXPECT_GT(stored.coin, 0);
    std::printf("after %d kills: level %d, %g coins\n", kKills, stored.level, stored.coin);
}

}  // namespace
}  // namespace rs
