// The runshot command's own surface: its version, one scheme of exit codes stated in its help,
// and what it does when there is nothing to show a window on.
#include <gtest/gtest.h>

#include <regex>

#include "support/RunCommand.h"

namespace rs {
namespace {

TEST(CommandLineTest, TheVersionIsTheProjectsWithTheCommitItWasBuiltFrom) {
    for (const char* flag : {"--version", "-V"}) {
        SCOPED_TRACE(flag);
        const test::CommandResult r = test::RunRunshot(flag, true);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(
            r.output, std::regex(R"(runshot \d+\.\d+\.\d+( \(commit [0-9a-f]{12}(\+changes)?\))?\n)")))
            << r.output;
    }
}

TEST(CommandLineTest, EveryWayOfGettingTheCommandWrongIsExitCodeTwoAndTheHelpSaysSo) {
    const auto data = test::FreshDataDir("usage");
    const std::string in = "--data-dir " + data.string() + " ";
    const struct {
        std::string args;
        int code;
    } cases[] = {
        {"--bogus", 2},
        {"nosuchcommand", 2},
        {"simulate --levels x", 2},
        {"simulate --seconds", 2},                      // a value missing
        {"simulate --script /no/such/script.json", 2},  // a file that is not there
        {"simulate --autoplay --replay /no/such.json", 2},
        {"validate /no/such/level.json", 1},  // the command ran: the asset is at fault
        {"simulate --seconds 0.5", 0},
        {"--help", 0},
        {"simulate --help", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const test::CommandResult r = test::RunRunshot(in + c.args, true);
        EXPECT_EQ(r.exitCode, c.code) << r.output.substr(0, 400);
    }
    for (const char* help : {"--help", "simulate --help", "validate --help"})
        EXPECT_NE(test::RunRunshot(help).output.find("Exit codes: 0 done, 1 a run or asset failure, 2 bad "
                                                     "usage, 3 a headless run that got stuck."),
                  std::string::npos)
            << help;
}

TEST(CommandLineTest, WithoutADisplayTheGameSaysWhatToDoInsteadAndEndsAtOnce) {
    const auto data = test::FreshDataDir("no-display");
    for (const char* args : {"", "play"}) {
        SCOPED_TRACE(args);
        // An invisible window that runs for ever would be killed by the timeout (124).
        const test::CommandResult r =
            test::RunRunshot(std::string("--data-dir ") + data.string() + " " + args, true,
                             "-u DISPLAY -u WAYLAND_DISPLAY timeout 20");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("there is no display to play on"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("runshot simulate --autoplay"), std::string::npos) << r.output;
    }
    EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "nothing was opened to play with";
}

}  // namespace
}  // namespace rs
