/*
 * Builds the finale's grid of barrels from a list of powers, one number per row. Start reads the
 * list from the tuning document, falls back to the level's own copy if that one is unreadable or
 * too short, and hands over to Diz. Diz clones the barrels row by row, gives each its row number
 * and power, and adds it to the FinishManager's list before asking for the high score sign to be
 * placed. The FinishManager must have joined the level context by then, or the barrels go
 * unlisted.
 */
#include "game/finale/FinalVarilParent.h"

#include <cmath>

#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/level/LevelContext.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"
#include "platform/services/Services.h"

namespace rs {

// Rounds up to match the loop in Diz, which compares a whole row index with the float: 2.5 means 3
// rows in both. The negated test also turns NaN into 0, and clamping before the cast keeps the
// value within an int.
int FinalVarilParent::RowCount(float zetAmount) {
    if (!(zetAmount > 0.0f)) return 0;
    return static_cast<int>(std::ceil(std::min(zetAmount, kMostRows)));
}

// Columns are not centred on the start but run from it: with an xDife of 2, columns 0, 1 and 2
// stand at x, x + 2 and x + 4. Rows advance along z in the same way.
Object* FinalVarilParent::MakeInRow(Scene& scene, const ObjectTemplate& source, const Vec3& start,
                                    float xDife, float zDif, int row, int column) {
    const Vec3 at(start.x + xDife * static_cast<float>(column), start.y,
                  start.z + static_cast<float>(row) * zDif);
    return scene.Instantiate(source, at, IdentityQuat());
}

void FinalVarilParent::Start() {
    varilPowers.clear();
    const std::string text = Tuning::Document(TuningKeys::VarilPowers, varilPowersTextAsset.text);
    const RecordResult read = ReadPlainRecord(text, fvp);
    const std::size_t rows = static_cast<std::size_t>(RowCount(zetAmount));
    // A short list is replaced whole, not topped up: with 8 powers for 10 rows, all ten come from
    // the shipped copy. A longer list passes, and its extra powers go unused.
    if (!read.ok || fvp.varilPowers.size() < rows) {
        // A remote document that does not serve this level's rows: the shipped one does.
        if (read.ok) {
            Log::Printf("VarilPowers from tuning has %zu powers for %zu rows; using the shipped copy",
                        fvp.varilPowers.size(), rows);
        } else {
            Log::Printf("VarilPowers from tuning unreadable (%s); using the shipped copy",
                        read.error.c_str());
        }
        const RecordResult shipped = ReadPlainRecord(varilPowersTextAsset.text, fvp);
        if (!shipped.ok) Log::Printf("the shipped VarilPowers is unreadable too: %s", shipped.error.c_str());
    }
    for (const int p : fvp.varilPowers) varilPowers.push_back(p);
    Diz();
}

void FinalVarilParent::Diz() {
    if (kProgress.highScore.Get() == 0 && highScoreSign) highScoreSign->SetActive(false);
    FinishManager* finish = LevelContext::Of(*this).finish.get();
    if (!finish) Log::Info("the finale has no FinishManager: its barrels record no high score");
    const Vec3 p = transform().Position();
    for (int r = 0; static_cast<float>(r) < zetAmount; ++r) {
        // Running out of powers still reaches the placing of the sign after the loop, while the
        // return further down, for a template without a barrel, skips it along with the remaining
        // barrels.
        if (r >= static_cast<int>(varilPowers.size())) {
            Log::Printf("finale row %d has no power (the barrel powers list has %zu); rows end there", r,
                        varilPowers.size());
            break;
        }
        for (int c = 0; c < kColumns; ++c) {
            Object* barrel = MakeInRow(scene(), finalObjectTemplate, p, xDife, zDif, r, c);
            FinalObject* v = barrel ? barrel->GetComponent<FinalObject>() : nullptr;
            if (!v) {
                Log::Printf("the finale barrel template '%s' made no barrel",
                            finalObjectTemplate.name.c_str());
                return;
            }
            // If the list starts empty, the barrel in row r and column c ends up at index r *
            // kColumns + c.
            if (finish) finish->varils.push_back(barrel);
            v->zNum = r;
            v->power = static_cast<float>(varilPowers[static_cast<std::size_t>(r)]);
            // Writes the label from the power just set; the barrel's own Awake does so for track
            // barrels only.
            v->SetPower();
        }
    }
    if (finish) finish->PlaceHighScoreTabela();
}

RS_REGISTER_COMPONENT(FinalVarilParent) {
    type.Field("zDif", &FinalVarilParent::zDif)
        .Field("xDife", &FinalVarilParent::xDife)
        .Field("zetAmount", &FinalVarilParent::zetAmount)
        .Field("finalObjectTemplate", &FinalVarilParent::finalObjectTemplate)
        .Field("highScoreSign", &FinalVarilParent::highScoreSign)
        .Field("varilPowersTextAsset", &FinalVarilParent::varilPowersTextAsset)
        .Rule([](const FinalVarilParent& f, SetupReport& r) {
            const FinalObject* barrel =
                f.finalObjectTemplate ? f.finalObjectTemplate.root->GetComponent<FinalObject>() : nullptr;
            if (r.Require(barrel != nullptr, "finalObjectTemplate", "the template must carry a FinalObject"))
                r.Require(!barrel->inGameVaril, "finalObjectTemplate",
                          "a finale barrel wins the level: its template must not be a track barrel");
            r.Require(f.zetAmount <= FinalVarilParent::kMostRows, "zetAmount",
                      "at most " + std::to_string(static_cast<int>(FinalVarilParent::kMostRows)) + " rows");
            r.Require(f.highScoreSign != nullptr, "highScoreSign", "the finale needs its high score sign");
            r.Require(r.scene().FindObjectOfType<FinishManager>(true) != nullptr, "",
                      "the finale's barrels need a FinishManager in the level");
            // Tests the shipped copy, since Start falls back on it when the tuning document will
            // not do. The count comes from RowCount, so a zetAmount of 9.5 asks for 10 powers.
            FinalVarilPowers doc;
            const RecordResult read = ReadPlainRecord(f.varilPowersTextAsset.text, doc);
            if (r.Require(read.ok, "varilPowersTextAsset", "the barrel powers document: " + read.error))
                r.Require(doc.varilPowers.size() >=
                              static_cast<std::size_t>(FinalVarilParent::RowCount(f.zetAmount)),
                          "varilPowersTextAsset",
                          "the barrel powers document has " + std::to_string(doc.varilPowers.size()) +
                              " powers for " + std::to_string(FinalVarilParent::RowCount(f.zetAmount)) +
                              " rows");
        });
}

}  // namespace rs
