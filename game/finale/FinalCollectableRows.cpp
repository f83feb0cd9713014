/*
 * Fills the finale with a grid of collectables cloned from one template, with one power per row.
 * Waking triggers the layout, which has FinalBarrelRows place each clone and then gives the clone
 * its row's power. The running power and its step are kept in the set-up fields themselves, so a
 * second layout would carry on from the raised values.
 */
#include "game/finale/FinalCollectableRows.h"

#include <cmath>

#include "game/finale/FinalBarrelRows.h"
#include "game/finale/FinalCollectable.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"

namespace rs {

void FinalCollectableRows::Awake() {
    LayOutRows();
}

void FinalCollectableRows::LayOutRows() {
    const Vec3 p = transform().Position();
    const float rows = std::min(rowCount, FinalBarrelRows::kMostRows);
    // The comparison is between floats, so a fraction adds a row: a rowCount of 2.5 gives rows 0,
    // 1 and 2.
    for (int r = 0; static_cast<float>(r) < rows; ++r) {
        for (int c = 0; c < FinalBarrelRows::kColumns; ++c) {
            Object* made =
                FinalBarrelRows::MakeInRow(scene(), finalObjectTemplate, p, columnSpacing, rowSpacing, r, c);
            FinalCollectable* collectable = made ? made->GetComponent<FinalCollectable>() : nullptr;
            if (!collectable) {
                Log::Printf("the collectable template '%s' made no FinalCollectable",
                            finalObjectTemplate.name.c_str());
                return;
            }
            collectable->power = startAmount;
            // SetPower takes the power of the moment as the start, so the assignment has to come
            // first.
            collectable->SetPower();
        }
        startAmount += amountIncrease;
        // The step grows after it has been added, so the change shows one row later: start 10,
        // step 5, growth 2 and growEvery 2 give 10, 15, 20, 25, 32. A growEvery of 0 makes fmod
        // return NaN, which equals nothing, and the step stays constant.
        if (r != 0 && std::fmod(static_cast<float>(r), growEvery) == 0.0f)
            amountIncrease += amountIncreaseGrowth;
    }
}

RS_REGISTER_COMPONENT_AS(FinalCollectableRows, "FinalDizilim") {
    type.Field("zDif", &FinalCollectableRows::rowSpacing)
        .Field("xDife", &FinalCollectableRows::columnSpacing)
        .Field("zetAmount", &FinalCollectableRows::rowCount)
        .Field("finalObjectTemplate", &FinalCollectableRows::finalObjectTemplate)
        .Field("amountIncrease", &FinalCollectableRows::amountIncrease)
        .Field("amountIncreaseIncreaseAmount", &FinalCollectableRows::amountIncreaseGrowth)
        .Field("carpan", &FinalCollectableRows::growEvery)
        .Field("startAmount", &FinalCollectableRows::startAmount)
        .Rule([](const FinalCollectableRows& f, SetupReport& r) {
            r.Require(f.finalObjectTemplate && f.finalObjectTemplate.root->GetComponent<FinalCollectable>(),
                      "finalObjectTemplate", "the template must carry a FinalCollectable");
            r.Require(f.rowCount <= FinalBarrelRows::kMostRows, "zetAmount",
                      "at most " + std::to_string(static_cast<int>(FinalBarrelRows::kMostRows)) + " rows");
        });
}

}  // namespace rs
