/*
 * Reports a scene's finale and its collectable objects as JSON, reading the game's objects through
 * const pointers. AddFinaleState fills in the members of the state and takes the stopping row from
 * FinaleRowReached, so both give the same answer. What cannot be found becomes null or an empty
 * list, so the members are present in every report.
 */
#include "app/FinaleState.h"

#include <cmath>

#include "game/finale/FinalCollectable.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/level/LevelContext.h"
#include "platform/core/Scene.h"

namespace rs {
namespace {
// Keeps three decimals, so 1.23456 becomes 1.235.
double Round(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

nlohmann::json Rows(const FinishManager& finish) {
    nlohmann::json rows = nlohmann::json::array();
    int row = -1;
    for (const Object* o : finish.barrels) {
        const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
        if (!barrel) continue;
        // A new list starts whenever the row number changes, so barrels of one row must stand
        // together in finish.barrels: rows 0, 0, 1 give two lists, but 0, 1, 0 would give three.
        // Testing for empty first covers a first barrel whose row is -1.
        if (rows.empty() || barrel->row != row) {
            rows.push_back(nlohmann::json::array());
            row = barrel->row;
        }
        rows.back().push_back(Round(barrel->power));
    }
    return rows;
}
}  // namespace

nlohmann::json FinaleRowReached(const Scene* scene) {
    const LevelContext* level = LevelContext::Find(scene);
    const FinishManager* finish = level ? level->finish.get() : nullptr;
    const int row = finish ? finish->ReachedRow() : -1;
    // Row 0 is a real row, so only a negative number becomes null.
    return row >= 0 ? nlohmann::json(row) : nlohmann::json(nullptr);
}

void AddFinaleState(const Scene* scene, nlohmann::json& state) {
    const LevelContext* level = LevelContext::Find(scene);
    if (const FinishManager* finish = level ? level->finish.get() : nullptr) {
        state["finale"] = {{"rows", Rows(*finish)}, {"stoppedRow", FinaleRowReached(scene)}};
    } else {
        state["finale"] = nullptr;
    }
    nlohmann::json barrels = nlohmann::json::array();
    nlohmann::json collectables = nlohmann::json::array();
    if (scene) {
        for (const FinalObject* b : scene->FindObjectsOfType<FinalObject>()) {
            if (!b->onTrack) continue;
            const Vec3 p = b->transform().Position();
            barrels.push_back({{"x", Round(p.x)}, {"z", Round(p.z)}, {"power", Round(b->power)}});
        }
        for (const FinalCollectable* c : scene->FindObjectsOfType<FinalCollectable>()) {
            const Vec3 p = c->transform().Position();
            collectables.push_back(
                {{"x", Round(p.x)}, {"z", Round(p.z)}, {"power", Round(c->power)}, {"stage", c->Stage()}});
        }
    }
    state["trackBarrels"] = std::move(barrels);
    state["collectables"] = std::move(collectables);
}

}  // namespace rs
