#pragma once
// Runs the runshot command as a player or a designer would, and reads what it printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "services/TempFolder.h"

namespace rs::test {

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// What the command printed on stdout, and with `withErrors` on stderr too. `environment`: variables
// set for the command alone ("XDG_DATA_HOME=/tmp/x").
inline CommandResult RunRunshot(const std::string& args, bool withErrors = false,
                                const std::string& environment = "") {
    CommandResult r;
    const std::string prefix = environment.empty() ? "" : "env " + environment + " ";
    FILE* p =
        popen((prefix + RUNSHOT_BINARY + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs `runshot --data-dir DATA ARGS` and reads the JSON it printed (null, with a test failure,
// when it fails or prints something else).
inline nlohmann::json RunForState(const std::filesystem::path& data, const std::string& args) {
    const CommandResult r = RunRunshot("--data-dir " + data.string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json state = nlohmann::json::parse(r.output, nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << r.output;
    return state.is_discarded() ? nlohmann::json() : state;
}

// A fresh, empty data folder for one test, removed with everything in it when the test ends
// (pass or fail).
inline TempFolder FreshDataDir(const std::string& name) {
    return TempFolder("test-" + name);
}

inline std::string WriteFile(const std::filesystem::path& dir, const std::string& name,
                             const std::string& text) {
    const auto file = dir / name;
    FILE* f = fopen(file.c_str(), "w");
    if (f) {
        fputs(text.c_str(), f);
        fclose(f);
    }
    return file.string();
}

}  // namespace rs::test
