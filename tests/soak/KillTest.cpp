// The game killed (SIGKILL) at random moments while it autoplays, twenty times, each time started
// again on the same stored progress: no acknowledged coin is lost and progress never goes back.
//
// Acknowledged: what a `--progress` line printed before the kill says was stored. The game prints
// such a line as each level starts and is won, after the store's write calls returned; the store
// promises that a write survives a killed process once the call returns. The shop's prices are
// out of reach in this run, so coins only ever grow and any fall is a loss.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

// `runshot --data-dir D ARGS...` with stderr to `errors` and stdout dropped; answers its pid.
pid_t Start(const std::vector<std::string>& args, const std::string& errors) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(RUNSHOT_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RUNSHOT_BINARY, argv.data());
    _exit(127);
}

// Returns as soon as the file has a line more than it had (or after a few seconds).
void KillAfterNextLine(pid_t pid, const std::string& file) {
    const std::size_t had = test::TempFolder::Read(file).size();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && waitpid(pid, nullptr, WNOHANG) == 0) {
        const std::string now = test::TempFolder::Read(file);
        if (now.size() > had && now.back() == '\n') return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

struct Progress {
    double coin = 0;
    int level = 0, levelPref = 0;
};

Progress Of(const json& j) {
    return {j["Coin"].get<double>(), j["Level"].get<int>(), j["LevelPref"].get<int>()};
}

TEST(KillTest, TwentyKillsDuringAutoplayLoseNoAcknowledgedCoinAndNeverMoveProgressBack) {
    const auto data = test::FreshDataDir("kills");
    const std::string tuning = test::WriteFile(data, "tuning.json", R"({"UpgradePrices": {
        "ratePrices": [1000000000], "rangePrices": [1000000000], "powerPrices": [1000000000],
        "incomePrices": [1000000000]}})");
    const std::string errors = (data / "stderr.txt").string();
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    // Release plays a level in about a tenth of a second, the sanitizer build far slower: kills
    // fall from the start-up to several levels in.
    std::uniform_int_distribution<int> waitMs(test::kSanitized ? 300 : 20, test::kSanitized ? 6000 : 1500);

    Progress stored;  // read after the last restart
    int acknowledgedLines = 0;
    for (int k = 0; k < kKills; ++k) {
        const int ms = waitMs(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(ms) + " ms (random seed " +
                     std::to_string(seed) + ")");
        const pid_t pid = Start({"--data-dir", data.string(), "--tuning", tuning, "simulate", "--autoplay",
                                 "--levels", "10000", "--progress"},
                                errors);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // Every other kill waits for the next line and falls right after it, while the values it
        // acknowledges were only just stored.
        if (k % 2 == 1) KillAfterNextLine(pid, errors);
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the run ended before the kill: " << test::TempFolder::Read(errors);

        // The last line printed before the kill, or what the last restart read.
        Progress acknowledged = stored;
        const auto lines = test::ProgressLines(test::TempFolder::Read(errors));
        acknowledgedLines += static_cast<int>(lines.size());
        if (!lines.empty()) acknowledged = Of(lines.back());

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
    // The kills fell while the game played and stored progress, not only at its start.
    EXPECT_GT(acknowledgedLines, kKills);
    EXPECT_GT(stored.level, 2);
    EXPECT_GT(stored.coin, 0);
    std::printf("after %d kills: level %d, %g coins, %d progress lines acknowledged\n", kKills, stored.level,
                stored.coin, acknowledgedLines);
}

}  // namespace
}  // namespace rs
