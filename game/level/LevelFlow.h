#pragma once
// The game flow (the game manager) as the rest of a level sees it from below: what it does for the
// level's objects (the win, coin rewards with their popups, the coin text) and the level-wide
// designer data it holds (the conveyor line, the bullets' tip colours, the shipped GameSpecs).
// The game manager joins the level context as its flow when it wakes.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace rs {

class Behaviour;
class Scene;
struct TextAsset;
class Transform;

class LevelFlow {
  public:
    virtual ~LevelFlow() = default;

    // The level is won (the runner reached the end of the track or stopped at a finale barrel).
    virtual void WinGame() = 0;
    // Credits a coin reward of `price` times the income factor, earned at `at`: the balance rises
    // at once, the coin text counts up and a popup floats up from there, run by `runner`.
    virtual void PayCoins(const Vec3& at, float price, Behaviour& runner) = 0;
    // The coin balance changed another way (a purchase): the coin text shows it.
    virtual void RefreshCoinText() = 0;

    // Where the conveyor line stands (null: none) and how fast its pieces ride, metres a second.
    virtual Transform* ConveyorLine() const = 0;
    virtual float ConveyorSpeed() const = 0;
    // The power from which a bullet's tip takes each colour, and the colours.
    virtual const std::vector<int>& TipThresholds() const = 0;
    virtual const std::vector<Material>& TipColors() const = 0;
    // The shipped copy of the GameSpecs document.
    virtual const TextAsset& ShippedGameSpecs() const = 0;

    // The flow in `scene`, found on its objects (inactive ones too, nothing needs to have woken):
    // for set-up rules, which run on a level nobody plays.
    static const LevelFlow* FindIn(const Scene& scene);
};

}  // namespace rs
