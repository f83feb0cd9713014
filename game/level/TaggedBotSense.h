#pragma once
#include <string>
#include <vector>

#include "game/level/BotSense.h"

namespace rs {

class BoxCollider;
class Collider;
class Object;

// The common sense: every object with a tag is a target of one weight, as wide as its box
// collider (plus a margin), for as long as it is active and its collider is on (a taken pickup
// switches its collider off).
class TaggedBotSense : public BotSense {
  public:
    TaggedBotSense(std::string tag, float weight, float margin)
        : tag_(std::move(tag)), weight_(weight), margin_(margin) {}

    void Find(Scene& scene) override;
    void Report(const BotView& view, std::vector<BotTarget>& out) const override;

  private:
    struct Found {
        Object* object;
        Collider* collider;
        const BoxCollider* box;  // gives the width, when the collider is a box
    };
    std::string tag_;
    float weight_;
    float margin_;
    std::vector<Found> found_;
};

}  // namespace rs
