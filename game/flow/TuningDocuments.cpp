/*
 * Compares tuning documents with the records they are read into. UnknownMembers finds the misspelt
 * names for three users: the full check of the shipped files, which adds lines to a report; the
 * pass at the game's start, which only logs; and a check handed to TuningSchema for documents from
 * elsewhere. The tuning table says which keys are documents and which record each one fills.
 */
#include "game/flow/TuningDocuments.h"

#include <string>
#include <vector>

#include "game/finale/FinalBarrelPowers.h"
#include "game/level/GameSpecs.h"
#include "game/level/TuningKeys.h"
#include "game/shop/UpgradePrices.h"
#include "platform/core/ClosestName.h"
#include "platform/core/Log.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/JsonFile.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"

namespace rs {
namespace {

// The record a document of the table is read into.
const TypeInfo* RecordOf(const TuningKey& key) {
    // A record new to the table needs a line here as well as a branch in
    // CheckShippedTuningDocuments. Without this line its unknown members go unmentioned by the
    // start-up warning and the schema's check, because both take null as nothing to compare.
    if (key.record == "GameSpecs") return TypeRegistry::Of<GameSpecs>();
    if (key.record == "UpgradePrices") return TypeRegistry::Of<UpgradePrices>();
    // The text has to match the table's spelling, which differs from the name of the type.
    if (key.record == "FinalVarilPowers") return TypeRegistry::Of<FinalBarrelPowers>();
    return nullptr;
}

const TuningKey* DocumentRow(std::string_view name) {
    for (const TuningKey& key : Tuning::Table())
        if (key.kind == TuningKind::Document && key.name == name) return &key;
    return nullptr;
}

// "miniGamePower: not a member of GameSpecs (did you mean 'miniGamePowers'?)", one per member the
// record does not have.
std::vector<std::string> UnknownMembers(const TypeInfo& type, std::string_view record,
                                        const nlohmann::json& doc) {
    std::vector<std::string> names, lines;
    // Gathered only for the "did you mean" hint; the test itself asks the type.
    for (const FieldInfo& field : type.fields) names.push_back(field.name);
    for (const auto& member : doc.items())
        if (!type.FindField(member.key()))
            lines.push_back(member.key() + ": not a member of " + std::string(record) +
                            DidYouMean(member.key(), names));
    return lines;
}

std::vector<std::string> CheckTunedDocument(std::string_view key, const nlohmann::json& doc) {
    const TuningKey* row = DocumentRow(key);
    const TypeInfo* type = row ? RecordOf(*row) : nullptr;
    // A key that is no document, or whose record is not known here, gets no complaints.
    if (!type) return {};
    return UnknownMembers(*type, row->record, doc);
}

// A document given by a tuning file or service is checked like the shipped ones.
const bool kDocumentsChecked = [] {
    // Runs while the program's statics are set up; the bool exists only to make that happen.
    TuningSchema::SetDocumentCheck(&CheckTunedDocument);
    return true;
}();

// A file that cannot be read, parsed or taken as an object gives one line and ends the check,
// since it has no members to compare. After that, missing members, unknown members and a failed
// read are all reported, so one pass can list several problems.
template <class Record>
void CheckDocument(const std::filesystem::path& folder, const TuningKey& key, SetupReport& report) {
    const std::string name(key.name);
    const std::string label = std::string(key.shipped);
    std::string text, error;
    nlohmann::json doc;
    // Only the file name of the shipped path is used: "a/b.json" is read as b.json in `folder`, so
    // two documents cannot share a file name. `error` comes from whichever step failed.
    if (!AssetFiles::Read(folder / std::filesystem::path(key.shipped).filename(), text, error) ||
        !JsonFile::Parse(text, doc, error)) {
        report.AddLine(label + ": " + error);
        return;
    }
    if (!doc.is_object()) {
        report.AddLine(label + ": expected a JSON object of the " + name + " members, found " +
                       doc.type_name());
        return;
    }
    const TypeInfo* type = TypeRegistry::Of<Record>();
    for (const FieldInfo& field : type->fields)
        if (!doc.contains(field.name)) report.AddLine(label + ": " + field.name + ": missing");
    // A misspelt member shows up twice: its proper name as missing above, and the name as written
    // here as unknown.
    for (const std::string& line : UnknownMembers(*type, key.record, doc))
        report.AddLine(label + ": " + line);
    Record record;
    // The record is filled only to see whether the read succeeds, and is then dropped.
    const RecordResult read = ReadPlainRecord(text, record);
    if (!read.ok) report.AddLine(label + ": " + read.error);
}

}  // namespace

void CheckShippedTuningDocuments(const std::filesystem::path& folder, SetupReport& report) {
    for (const TuningKey& key : Tuning::Table()) {
        if (key.kind != TuningKind::Document) continue;
        // CheckDocument needs its record type at compile time, hence a branch for each name. A
        // name without one is reported, so a new record cannot slip by unchecked.
        if (key.record == "GameSpecs") {
            CheckDocument<GameSpecs>(folder, key, report);
        } else if (key.record == "UpgradePrices") {
            CheckDocument<UpgradePrices>(folder, key, report);
        } else if (key.record == "FinalVarilPowers") {
            CheckDocument<FinalBarrelPowers>(folder, key, report);
        } else {
            report.AddLine(std::string(key.shipped) + ": the game has no check for the record " +
                           std::string(key.record));
        }
    }
}

void WarnAboutShippedDocumentTypos(const std::filesystem::path& folder) {
    for (const TuningKey& key : Tuning::Table()) {
        const TypeInfo* type = key.kind == TuningKind::Document ? RecordOf(key) : nullptr;
        if (!type) continue;
        std::string text, error;
        nlohmann::json doc;
        if (!AssetFiles::Read(folder / std::filesystem::path(key.shipped).filename(), text, error) ||
            !JsonFile::Parse(text, doc, error) || !doc.is_object())
            continue;
        for (const std::string& line : UnknownMembers(*type, key.record, doc))
            Log::Warn("tuning: %s: %s; it is ignored", std::string(key.shipped).c_str(), line.c_str());
    }
}

}  // namespace rs
