/*
 * Turns the live state of a scene into JSON: the layered blocks, and the mini games with the power
 * of the bullets in their cases. Both summaries collect objects of one type from the scene, read
 * them without changing them, and return an array that stays empty when none is found. Positions
 * and powers pass through one rounding helper, which keeps the reports short and easy to compare.
 */
#include "app/TrackState.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/minigame/MiniGameMain.h"
#include "game/track/CollectablePosition.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "platform/core/Scene.h"

namespace rs {
namespace {
// Keeps three decimals: 1.23456 becomes 1235 / 1000 = 1.235. A float 0.1 widened to double would
// otherwise print as 0.10000000149.
double Round(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
}  // namespace

nlohmann::json BlocksSummary(const Scene& scene) {
    nlohmann::json blocks = nlohmann::json::array();
    for (const CollectablePosition* b : scene.FindObjectsOfType<CollectablePosition>(true)) {
        const Vec3 p = b->transform().Position();
        nlohmann::json powers = nlohmann::json::array();
        for (const CollectableLayer& l : b->collectableLayers) powers.push_back(Round(l.power));
        blocks.push_back({{"x", Round(p.x)},
                          {"z", Round(p.z)},
                          {"layers", b->collectableLayers.size()},
                          {"currentLayer", b->CurrentLayerNumber()},
                          {"layerPowers", std::move(powers)},
                          {"finished", b->Finished()}});
    }
    return blocks;
}

namespace {
nlohmann::json OneMiniGame(const MiniGameMain& m) {
    nlohmann::json cases = nlohmann::json::array();
    // The level number may exceed the cases there are: level 5 with 3 cases lists 3, level 2 lists
    // the first two, and zero lists none.
    const int shown = std::min(m.currentLevelNumber, static_cast<int>(m.bulletCases.size()));
    for (int i = 0; i < shown; ++i) {
        // A null case still adds an empty ring, so an index in "cases" matches the one in
        // bulletCases. Null bullets and those without a BulletScript are left out of the ring.
        nlohmann::json ring = nlohmann::json::array();
        if (const BulletCase* c = m.bulletCases[static_cast<std::size_t>(i)])
            for (const Object* bullet : c->bulletsInside)
                if (const BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr)
                    ring.push_back(Round(s->bulletPower));
        cases.push_back(std::move(ring));
    }
    return {{"z", Round(m.transform().Position().z)},
            {"currentPower", Round(m.currentPower)},
            {"currentLevelNumber", m.currentLevelNumber},
            {"cases", std::move(cases)},
            {"entered", m.Entered()}};
}
}  // namespace

nlohmann::json MiniGamesSummary(const Scene& scene) {
    std::vector<MiniGameMain*> games = scene.FindObjectsOfType<MiniGameMain>(true);
    // Stable, so mini games at the same z keep their scene order.
    std::stable_sort(games.begin(), games.end(), [](const MiniGameMain* a, const MiniGameMain* b) {
        return a->transform().Position().z < b->transform().Position().z;
    });
    nlohmann::json all = nlohmann::json::array();
    for (const MiniGameMain* m : games) all.push_back(OneMiniGame(*m));
    return all;
}

}  // namespace rs
