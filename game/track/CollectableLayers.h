#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace rs {

class Object;
class Text3D;

// One layer of a layered block: its parts, how many of them each unit of hit power knocks loose,
// and the power it has left (zero or below once broken).
struct CollectableLayer {
    std::vector<Object*> layerParts;
    std::vector<Vec3> partLocalPositions;
    float addAmountOnHit = 0;
    float currentAmount = 0;
    float power = 0;
    int singleAddAmount = 0;
    Object* mainObject = nullptr;
    Text3D* powerText = nullptr;
};

}  // namespace rs
