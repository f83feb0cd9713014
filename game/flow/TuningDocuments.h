#pragma once
#include <filesystem>

namespace rs {

class SetupReport;

// Checks the tuning documents the game ships (every document of the tuning table, in `folder`)
// against their records: a JSON object that the game reads, carrying every member, each of its
// type, and no member the record does not know (a misspelt name would be ignored in play).
void CheckShippedTuningDocuments(const std::filesystem::path& folder, SetupReport& report);

}  // namespace rs
