#pragma once
#include "game/weapon/GunCylinders.h"
#include "game/weapon/GunFiring.h"
#include "game/weapon/GunStats.h"
#include "game/weapon/GunTip.h"
#include "platform/core/Object.h"

namespace rs {

// The gun the runner carries, one behaviour made of four parts: its stats and their upgrades, the
// firing cycle, the cylinders with their loading and merging, and the tip that fits them. Scene
// files set the parts' fields as the gun's own.
class ShootingScript : public Behaviour {
  public:
    static constexpr int kMaxCylinders = 6;

    GunStats stats{*this};
    GunFiring firing{*this};
    GunCylinders cylinders{*this};
    GunTip tip{*this};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The level has started: the firing cycle runs, on the gun.
    void GameStarted();
};

}  // namespace rs
