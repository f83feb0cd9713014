/*
 * Builds the finale's barrels when the component starts. Start settles which powers document
 * serves the level, the tuned one or the shipped copy, and copies its powers into barrelPowers.
 * LayOutRows then reads only that list, so it must be filled first. Each barrel made gets its row
 * and power and is handed to the level's FinishManager, while the column positions go to the level
 * context. The set-up rule counts rows with the same RowCount as Start, so both ask the same
 * length of the document.
 */
#include "game/finale/FinalBarrelRows.h"

#include <cmath>

#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/level/LevelContext.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"

namespace rs {

int FinalBarrelRows::RowCount(float rowCount) {
    // Written as a negated test so that NaN gives no rows, as zero and negative counts do. The cap
    // is applied before the cast, which keeps the value within an int: 2.5 gives 3 rows, 250 gives
    // 100.
    if (!(rowCount > 0.0f)) return 0;
    return static_cast<int>(std::ceil(std::min(rowCount, kMostRows)));
}

Object* FinalBarrelRows::MakeInRow(Scene& scene, const ObjectTemplate& source, const Vec3& start,
                                   float columnSpacing, float rowSpacing, int row, int column) {
    // Column 0 stands at start.x itself, so the row is not centred on it. From start (-1, 0, 50)
    // with columns 1 apart and rows 2 apart, row 3, column 2 is at (1, 0, 56).
    const Vec3 at(start.x + columnSpacing * static_cast<float>(column), start.y,
                  start.z + static_cast<float>(row) * rowSpacing);
    return scene.Instantiate(source, at, IdentityQuat());
}

void FinalBarrelRows::Start() {
    barrelPowers.clear();
    const std::string text = Tuning::Document(TuningKeys::BarrelPowers, shippedBarrelPowers.text);
    const RecordResult read = ReadPlainRecord(text, document);
    const std::size_t rows = static_cast<std::size_t>(RowCount(rowCount));
    // A list longer than needed is accepted, a shorter one is not: a rowCount of 4.2 needs 5
    // powers, so a list of 4 falls back to the shipped copy.
    if (!read.ok || document.barrelPowers.size() < rows) {
        // A remote document that does not serve this level's rows: the shipped one does.
        if (read.ok) {
            Log::Printf("VarilPowers from tuning has %zu powers for %zu rows; using the shipped copy",
                        document.barrelPowers.size(), rows);
        } else {
            Log::Printf("VarilPowers from tuning unreadable (%s); using the shipped copy",
                        read.error.c_str());
        }
        // Reads into the same document, so the copy loop below serves both sources. A failure here
        // is only logged, because LayOutRows ends the rows where the powers end.
        const RecordResult shipped = ReadPlainRecord(shippedBarrelPowers.text, document);
        if (!shipped.ok) Log::Printf("the shipped VarilPowers is unreadable too: %s", shipped.error.c_str());
    }
    for (const int p : document.barrelPowers) barrelPowers.push_back(p);
    LayOutRows();
}

void FinalBarrelRows::LayOutRows() {
    if (kProgress.highScore.Get() == 0 && highScoreSign) highScoreSign->SetActive(false);
    FinishManager* finish = LevelContext::Of(*this).finish.get();
    if (!finish) Log::Info("the finale has no FinishManager: its barrels record no high score");
    const Vec3 p = transform().Position();
    FinaleColumns& columns = LevelContext::Of(*this).finaleColumns;
    // Cleared first so that another layout does not add the same columns again. The positions use
    // the same formula as MakeInRow, so they match the barrels' x.
    columns.Clear();
    for (int c = 0; c < kColumns; ++c) columns.Add(p.x + columnSpacing * static_cast<float>(c));
    // The index is compared as a float, so a fraction still earns a row: 2.5 makes rows 0, 1 and
    // 2, in step with RowCount.
    for (int r = 0; static_cast<float>(r) < rowCount; ++r) {
        if (r >= static_cast<int>(barrelPowers.size())) {
            Log::Printf("finale row %d has no power (the barrel powers list has %zu); rows end there", r,
                        barrelPowers.size());
            break;
        }
        for (int c = 0; c < kColumns; ++c) {
            Object* barrel = MakeInRow(scene(), finalObjectTemplate, p, columnSpacing, rowSpacing, r, c);
            FinalObject* v = barrel ? barrel->GetComponent<FinalObject>() : nullptr;
            if (!v) {
                Log::Printf("the finale barrel template '%s' made no barrel",
                            finalObjectTemplate.name.c_str());
                // Later barrels would come from the same template, so the whole layout stops,
                // before the row spacing is handed over and the sign placed.
                return;
            }
            // Added row by row, left to right in column order, so each full row adds three
            // neighbouring entries.
            if (finish) finish->barrels.push_back(barrel);
            v->row = r;
            v->power = static_cast<float>(barrelPowers[static_cast<std::size_t>(r)]);
            v->SetPower();
        }
    }
    if (finish) {
        finish->rowSpacing = rowSpacing;
        finish->PlaceHighScoreSign();
    }
}

RS_REGISTER_COMPONENT_AS(FinalBarrelRows, "FinalVarilParent") {
    type.Field("zDif", &FinalBarrelRows::rowSpacing)
        .Field("xDife", &FinalBarrelRows::columnSpacing)
        .Field("zetAmount", &FinalBarrelRows::rowCount)
        .Field("finalObjectTemplate", &FinalBarrelRows::finalObjectTemplate)
        .Field("highScoreSign", &FinalBarrelRows::highScoreSign)
        .Field("varilPowersTextAsset", &FinalBarrelRows::shippedBarrelPowers)
        .Rule([](const FinalBarrelRows& f, SetupReport& r) {
            const FinalObject* barrel =
                f.finalObjectTemplate ? f.finalObjectTemplate.root->GetComponent<FinalObject>() : nullptr;
            // The second check reads through barrel, so it runs only when the first has found one.
            if (r.Require(barrel != nullptr, "finalObjectTemplate", "the template must carry a FinalObject"))
                r.Require(!barrel->onTrack, "finalObjectTemplate",
                          "a finale barrel wins the level: its template must not be a track barrel");
            r.Require(f.rowCount <= FinalBarrelRows::kMostRows, "zetAmount",
                      "at most " + std::to_string(static_cast<int>(FinalBarrelRows::kMostRows)) + " rows");
            r.Require(f.highScoreSign != nullptr, "highScoreSign", "the finale needs its high score sign");
            r.Require(r.scene().FindObjectOfType<FinishManager>(true) != nullptr, "",
                      "the finale's barrels need a FinishManager in the level");
            FinalBarrelPowers doc;
            const RecordResult read = ReadPlainRecord(f.shippedBarrelPowers.text, doc);
            if (r.Require(read.ok, "varilPowersTextAsset", "the barrel powers document: " + read.error))
                r.Require(doc.barrelPowers.size() >=
                              static_cast<std::size_t>(FinalBarrelRows::RowCount(f.rowCount)),
                          "varilPowersTextAsset",
                          "the barrel powers document has " + std::to_string(doc.barrelPowers.size()) +
                              " powers for " + std::to_string(FinalBarrelRows::RowCount(f.rowCount)) +
                              " rows");
        });
}

}  // namespace rs
