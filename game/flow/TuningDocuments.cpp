#include "game/flow/TuningDocuments.h"

#include <string>

#include "game/finale/FinalBarrelPowers.h"
#include "game/level/GameSpecs.h"
#include "game/level/TuningKeys.h"
#include "game/shop/UpgradePrices.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/JsonFile.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"

namespace rs {
namespace {

template <class Record>
void CheckDocument(const std::filesystem::path& folder, const TuningKey& key, SetupReport& report) {
    const std::string name(key.name);
    const std::string label = std::string(key.shipped);
    std::string text, error;
    nlohmann::json doc;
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
    for (const auto& member : doc.items())
        if (!type->FindField(member.key()))
            report.AddLine(label + ": " + member.key() + ": not a member of " + name);
    Record record;
    const RecordResult read = ReadPlainRecord(text, record);
    if (!read.ok) report.AddLine(label + ": " + read.error);
}

}  // namespace

void CheckShippedTuningDocuments(const std::filesystem::path& folder, SetupReport& report) {
    for (const TuningKey& key : Tuning::Table()) {
        if (key.kind != TuningKind::Document) continue;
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

}  // namespace rs
