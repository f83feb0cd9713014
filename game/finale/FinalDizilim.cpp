/*
 * Builds a grid of collectables as the component wakes. Diz takes each place from
 * FinalVarilParent::MakeInRow, so both finale layouts share one geometry, then gives every copy
 * its row's power and lets SetPower take it as the start. The running power and step live in the
 * registered fields themselves, so a second call to Diz would go on from the last row's values.
 */
#include "game/finale/FinalDizilim.h"

#include <cmath>

#include "game/finale/FinalCollectable.h"
#include "game/finale/FinalVarilParent.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"

namespace rs {

void FinalDizilim::Awake() {
    Diz();
}

void FinalDizilim::Diz() {
    const Vec3 p = transform().Position();
    const float rows = std::min(zetAmount, FinalVarilParent::kMostRows);
    for (int r = 0; static_cast<float>(r) < rows; ++r) {
        for (int c = 0; c < FinalVarilParent::kColumns; ++c) {
            Object* made = FinalVarilParent::MakeInRow(scene(), finalObjectTemplate, p, xDife, zDif, r, c);
            FinalCollectable* collectable = made ? made->GetComponent<FinalCollectable>() : nullptr;
            if (!collectable) {
                Log::Printf("the collectable template '%s' made no FinalCollectable",
                            finalObjectTemplate.name.c_str());
                return;
            }
            collectable->power = startAmount;
            collectable->SetPower();
        }
        // The power grows before the step does, so a larger step shows one row late. With
        // startAmount 100, amountIncrease 10, amountIncreaseIncreaseAmount 5 and carpan 2, rows 0
        // to 5 get 100, 110, 120, 130, 145 and 160. A carpan of 0 makes fmod return NaN, which
        // leaves the step constant.
        startAmount += amountIncrease;
        if (r != 0 && std::fmod(static_cast<float>(r), carpan) == 0.0f)
            amountIncrease += amountIncreaseIncreaseAmount;
    }
}

RS_REGISTER_COMPONENT(FinalDizilim) {
    type.Field("zDif", &FinalDizilim::zDif)
        .Field("xDife", &FinalDizilim::xDife)
        .Field("zetAmount", &FinalDizilim::zetAmount)
        .Field("finalObjectTemplate", &FinalDizilim::finalObjectTemplate)
        .Field("amountIncrease", &FinalDizilim::amountIncrease)
        .Field("amountIncreaseIncreaseAmount", &FinalDizilim::amountIncreaseIncreaseAmount)
        .Field("carpan", &FinalDizilim::carpan)
        .Field("startAmount", &FinalDizilim::startAmount)
        .Rule([](const FinalDizilim& f, SetupReport& r) {
            r.Require(f.finalObjectTemplate && f.finalObjectTemplate.root->GetComponent<FinalCollectable>(),
                      "finalObjectTemplate", "the template must carry a FinalCollectable");
            r.Require(f.zetAmount <= FinalVarilParent::kMostRows, "zetAmount",
                      "at most " + std::to_string(static_cast<int>(FinalVarilParent::kMostRows)) + " rows");
        });
}

}  // namespace rs
