#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rs {

// One track segment: when it wakes it places its conveyor strip beside the ground, fits the
// ground's and the conveyor's textures to the segment's length, and (by remote tuning) whitens the
// ground's top.
class SinglePlatform : public Behaviour {
  public:
    static constexpr float kConveyorX = -6.8f;        // the strip's local x beside the ground
    static constexpr float kConveyorLength = 130.6f;  // and its local scale y, along the track

    Object* platformObject = nullptr;
    Object* conveyorObject = nullptr;
    Vec3 defaultScalePlatform{1, 1, 1};
    Vec2 defaultTilingPlatform{1, 1};
    Vec2 defaultTilingConveyor{1, 1};
    Color whiteColor{1, 1, 1, 1};

    void Awake() override;
};

}  // namespace rs
