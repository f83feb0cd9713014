#include "app/GameState.h"

#include <algorithm>
#include <cmath>

#include "app/FinaleState.h"
#include "app/TrackState.h"
#include "game/flow/GameManager.h"
#include "game/level/Progress.h"
#include "game/player/CameraRigManager.h"
#include "game/player/PlayerMovement.h"
#include "game/shop/UpgradeManager.h"
#include "game/track/DecisionGate.h"
#include "game/track/SingleDoorScript.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Math.h"
#include "platform/render/ScreenText.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/Services.h"

namespace rs {
namespace {
// The unit sets the decimals kept: 1000 keeps three and 10000 four. It also hides float noise,
// since 0.1f widened to double is about 0.1000000015 and comes out as 0.1.
double Round(double v, double unit = 1000.0) {
    return std::round(v * unit) / unit;
}

nlohmann::json GunSummary(const ShootingScript& gun) {
    nlohmann::json g;
    g["fireRate"] = Round(gun.stats.fireRate, 10000.0);
    g["currentRange"] = Round(gun.stats.currentRange, 10000.0);
    g["power"] = Round(gun.stats.power, 10000.0);
    g["rateIncreaseAmount"] = Round(gun.stats.rateIncreaseAmount, 100000.0);
    g["rangeIncreaseAmount"] = Round(gun.stats.rangeIncreaseAmount, 100000.0);
    g["spreadShot"] = gun.stats.spreadShotUnlocked;
    g["stopShooting"] = gun.firing.stopShooting;
    nlohmann::json cylinders = nlohmann::json::array();
    for (const BulletCase* c : gun.cylinders.loaded) {
        nlohmann::json ring = nlohmann::json::array();
        if (c)
            for (const Object* b : c->bulletsInside)
                if (const BulletScript* s = b ? b->GetComponent<BulletScript>() : nullptr)
                    ring.push_back(Round(s->bulletPower, 1000.0));
        cylinders.push_back(std::move(ring));
    }
    g["cylinders"] = std::move(cylinders);
    g["shots"] = gun.firing.shotsFired;
    return g;
}

// Each slot as the player sees it: its name, the level shown (purchases + 1), the next price
// (null without one) and whether the coins pay for it.
nlohmann::json ShopSummary(const UpgradeManager& shop) {
    nlohmann::json slots = nlohmann::json::array();
    for (int i = 0; i < static_cast<int>(shop.upgrades.size()); ++i) {
        const int price = shop.PriceOf(i);
        slots.push_back({{"name", shop.upgrades[static_cast<std::size_t>(i)].upgradeName},
                         {"level", SaturatingAdd(shop.PurchasesOf(i), 1)},
                         {"price", price >= 0 ? nlohmann::json(price) : nlohmann::json(nullptr)},
                         {"affordable", shop.CanAfford(i)}});
    }
    return slots;
}

// The level's doors and gates, in scene order.
nlohmann::json DoorsSummary(const Scene& scene) {
    nlohmann::json doors = nlohmann::json::array();
    for (const SingleDoorScript* d : scene.FindObjectsOfType<SingleDoorScript>(true)) {
        const Vec3 p = d->transform().Position();
        doors.push_back({{"x", Round(p.x)},
                         {"z", Round(p.z)},
                         {"kind", DoorTypeName(d->doorType)},
                         {"amount", Round(d->amount)},
                         {"locked", d->locked},
                         {"lockPower", d->lockPower},
                         {"passed", d->Passed()}});
    }
    return doors;
}

nlohmann::json GatesSummary(const Scene& scene) {
    nlohmann::json gates = nlohmann::json::array();
    for (const DecisionGate* g : scene.FindObjectsOfType<DecisionGate>(true)) {
        const Vec3 p = g->transform().Position();
        gates.push_back({{"x", Round(p.x)},
                         {"z", Round(p.z)},
                         {"powerLevel", g->currentPowerLevel},
                         {"countLevel", g->currentCountLevel},
                         {"power", Round(g->currentPowerPower)},
                         {"countPower", Round(g->currentCountPower)},
                         {"bullets", g->bulletsInside.size()},
                         {"taken", g->taken}});
    }
    return gates;
}
}  // namespace

const char* PhaseOf(const Engine& engine) {
    const LevelContext* level = LevelContext::Find(engine.ActiveScene());
    return level && level->flow ? PhaseName(level->Phase()) : "none";
}

nlohmann::json GameStateSummary(const Engine& engine) {
    nlohmann::json s;
    s["scene"] = engine.ActiveSceneIndex();
    s["phase"] = PhaseOf(engine);
    s["paused"] = engine.ActiveScene() && engine.ActiveScene()->Paused();
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& e : Services::Prefs().All()) {
        if (e.kind == PrefKind::Float) {
            prefs[e.key] = Round(e.floatValue, 10000.0);
        } else {
            prefs[e.key] = e.intValue;
        }
    }
    s["prefs"] = prefs;
    const LevelContext* level = LevelContext::Find(engine.ActiveScene());
    const auto* gm = level ? dynamic_cast<const GameManager*>(level->flow.get()) : nullptr;
    s["levelText"] = gm && gm->levelText ? gm->levelText->text : "";
    s["coinText"] = gm && gm->coinText ? gm->coinText->text : "";
    if (const PlayerMovement* p = level ? level->runner.get() : nullptr) {
        const Vec3 pos = p->transform().Position();
        s["player"] = {{"x", Round(pos.x)}, {"y", Round(pos.y)}, {"z", Round(pos.z)}};
    } else {
        s["player"] = nullptr;
    }
    nlohmann::json cams = nlohmann::json::array();
    if (const CameraRigManager* rig = level ? level->cameras.get() : nullptr)
        for (VirtualCamera* c : rig->cameras) cams.push_back(c ? c->priority : 0);
    s["cameraPriorities"] = cams;
    if (const ShootingScript* gun = level ? level->gun.get() : nullptr) s["gun"] = GunSummary(*gun);
    const Scene* scene = engine.ActiveScene();
    const UpgradeManager* shop = scene ? scene->FindObjectOfType<UpgradeManager>(true) : nullptr;
    s["shop"] = shop ? ShopSummary(*shop) : nlohmann::json::array();
    s["doors"] = scene ? DoorsSummary(*scene) : nlohmann::json::array();
    s["gates"] = scene ? GatesSummary(*scene) : nlohmann::json::array();
    if (scene) {
        s["blocks"] = BlocksSummary(*scene);
        // All of them in z order; "miniGame" stays the first, as readers of one mini game expect.
        nlohmann::json games = MiniGamesSummary(*scene);
        s["miniGame"] = games.empty() ? nlohmann::json(nullptr) : games.front();
        s["miniGames"] = std::move(games);
    }
    AddFinaleState(scene, s);
    return s;
}

std::int64_t UpgradesBought(const Engine& engine) {
    const Scene* scene = engine.ActiveScene();
    const UpgradeManager* shop = scene ? scene->FindObjectOfType<UpgradeManager>(true) : nullptr;
    std::int64_t bought = 0;  // stored counts, each up to the largest int
    if (shop)
        for (int i = 0; i < static_cast<int>(shop->upgrades.size()); ++i) bought += shop->PurchasesOf(i);
    return bought;
}

nlohmann::json LevelSummary(const Engine& engine, float coinsAtStart) {
    nlohmann::json l;
    l["scene"] = engine.ActiveSceneIndex();
    l["level"] = kProgress.level.Get();
    l["phase"] = PhaseOf(engine);
    const float coins = kProgress.coins.Get();
    l["coins"] = Round(coins, 100.0);
    l["coinsEarned"] = Round(coins - coinsAtStart, 100.0);
    int doorsTaken = 0;
    if (const Scene* scene = engine.ActiveScene())
        for (const SingleDoorScript* d : scene->FindObjectsOfType<SingleDoorScript>(true))
            doorsTaken += d->Passed() && !d->locked;
    l["doorsTaken"] = doorsTaken;
    const LevelContext* level = LevelContext::Find(engine.ActiveScene());
    if (const ShootingScript* gun = level ? level->gun.get() : nullptr) {
        l["shots"] = gun->firing.shotsFired;
        l["cylinders"] = std::count_if(gun->cylinders.loaded.begin(), gun->cylinders.loaded.end(),
                                       [](const BulletCase* c) { return c != nullptr; });
    }
    if (const PlayerMovement* p = level ? level->runner.get() : nullptr)
        l["z"] = Round(p->transform().Position().z, 100.0);
    l["finaleRow"] = FinaleRowReached(engine.ActiveScene());
    l["highScore"] = kProgress.highScore.Get();
    return l;
}

nlohmann::json StoredProgress(const Engine& engine) {
    return {{"scene", engine.ActiveSceneIndex()},
            {"Coin", Round(kProgress.coins.Get(), 10000.0)},
            {"Level", kProgress.level.Get()},
            {"LevelPref", kProgress.levelScene.Get()}};
}

}  // namespace rs
