#pragma once
#include <filesystem>

namespace rs {

class SetupReport;

// Checks the tuning documents the game ships (every document of the tuning table, in `folder`)
// against their records: a JSON object that the game reads, carrying every member, each of its
// type, and no member the record does not know (a misspelt name would be ignored in play).
void CheckShippedTuningDocuments(const std::filesystem::path& folder, SetupReport& report);

// At the game's start: says (as a warning) each member of a shipped document in `folder` that its
// record does not know, with the closest member it has. A document that is not there, or not
// JSON, is said where it is read.
void WarnAboutShippedDocumentTypos(const std::filesystem::path& folder);

}  // namespace rs
