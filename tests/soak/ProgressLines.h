#pragma once
// The lines `runshot simulate --progress` prints as each level starts and is won.
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace rs::test {

// Every progress line of `output` (other lines, the final state among them, are skipped).
inline std::vector<nlohmann::json> ProgressLines(const std::string& output) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event")) lines.push_back(std::move(j));
    }
    return lines;
}

// Whether the sanitizers are built in (this test program is built as the runshot it runs).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace rs::test
