#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace rs {

class Collider;

// A level's scenery beside the track: copies of its prop templates laid out along +z from its own
// place, a row on either side, when it wakes. Spacing, distance from the middle, jitter, size and
// the kinds of prop are the level's data (a palm beach, a pine forest, an ice field); the layout
// draws from random numbers of its own, so it is the same on every run and moves none of the
// game's. Props are only looked at: they touch nothing.
class PropRow : public Behaviour {
  public:
    std::vector<ObjectTemplate> props;  // the kinds, each placed in turn at random
    float length = 200;                 // metres along +z
    float spacing = 8;                  // metres between two props of one side
    float sideOffset = 7;               // the nearest a prop stands to the middle, either side
    float spread = 4;                   // props stand up to this much farther out
    Vec2 scaleRange{0.8f, 1.2f};        // each prop's size, at random within
    int seed = 1;

    // More than a level could show: a typo in `length` must not make millions of props.
    static constexpr int kMostProps = 400;

    void Awake() override;

    int PropsMade() const { return made_; }

  private:
    float Next();  // 0..1, the row's own generator

    std::uint32_t state_ = 0;
    int made_ = 0;
};

}  // namespace rs
