/*
 * Checks the shipped tuning documents against the registered fields of their records, and
 * registers the fields of GameSpecs. Names are compared in both directions first, then the text is
 * read into a record to test its values. Each finding becomes a report line, and a document that
 * fails does not keep the next from being checked.
 */
#include "game/flow/GameSpecs.h"

#include "game/finale/FinalVarilPowers.h"
#include "game/shop/UpgradePrices.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/JsonFile.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"

namespace rs {
namespace {

template <class Record>
void CheckDocument(const std::filesystem::path& folder, const char* name, SetupReport& report) {
    const std::string label = "tuning/" + std::string(name) + ".json";
    std::string text, error;
    nlohmann::json doc;
    // Parsing runs only if the read succeeded, so the error reported belongs to the step that
    // failed.
    if (!AssetFiles::Read(folder / (std::string(name) + ".json"), text, error) ||
        !JsonFile::Parse(text, doc, error)) {
        report.AddLine(label + ": " + error);
        return;
    }
    // Without this return, an array would be reported as lacking every field and its indices as
    // unknown members.
    if (!doc.is_object()) {
        report.AddLine(label + ": expected a JSON object of the " + name + " members, found " +
                       doc.type_name());
        return;
    }
    const TypeInfo* type = TypeRegistry::Of<Record>();
    // A misspelled member gives two lines: its field missing here, its own name unknown in the
    // next loop.
    for (const FieldInfo& field : type->fields)
        if (!doc.contains(field.name)) report.AddLine(label + ": " + field.name + ": missing");
    for (const auto& member : doc.items())
        if (!type->FindField(member.key()))
            report.AddLine(label + ": " + member.key() + ": not a member of " + name);
    // Filled only to learn whether the read succeeds, then dropped.
    Record record;
    const RecordResult read = ReadPlainRecord(text, record);
    if (!read.ok) report.AddLine(label + ": " + read.error);
}

}  // namespace

void CheckShippedTuningDocuments(const std::filesystem::path& folder, SetupReport& report) {
    CheckDocument<GameSpecs>(folder, "GameSpecs", report);
    CheckDocument<UpgradePrices>(folder, "UpgradePrices", report);
    CheckDocument<FinalVarilPowers>(folder, "VarilPowers", report);
}

RS_REGISTER_RECORD(GameSpecs) {
    // These strings are the JSON member names the check compares, so a rename here must be made in
    // the document too.
    type.Field("miniGamePowers", &GameSpecs::miniGamePowers)
        .Field("_collectableCountPowerNeeded", &GameSpecs::_collectableCountPowerNeeded)
        .Field("_collectablePowerPowerNeeded", &GameSpecs::_collectablePowerPowerNeeded)
        .Field("collectableLayerPowers", &GameSpecs::collectableLayerPowers)
        .Field("collectableMiniGameAddAmoount", &GameSpecs::collectableMiniGameAddAmoount);
}

}  // namespace rs
