#pragma once
// Small components used by the scene file tests, the fuzzers and the loading benchmark.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace rs::fixture {

enum class Lane { Left, Middle, Right };

struct Wave {
    int count = 1;
    float delay = 0.5f;
};

class Health : public Behaviour {
  public:
    float amount = 10.0f;
    int lives = 3;
    bool armoured = false;
    std::string label = "health";
    Vec3 offset{0, 0, 0};
    Lane lane = Lane::Middle;
};

class Spawner : public Behaviour {
  public:
    ObjectTemplate shot;
    std::vector<ObjectTemplate> extras;
    Object* target = nullptr;
    Transform* muzzle = nullptr;
    Health* victim = nullptr;
    std::vector<Object*> waypoints;
    std::vector<Wave> waves;
    std::vector<float> delays;
    Color tint{1, 1, 1, 1};
};

// A plain component (no lifecycle) with a reference to a component type's base.
class Marker : public Component {
  public:
    std::string note;
    Behaviour* watched = nullptr;
    std::vector<std::string> words;
};

}  // namespace rs::fixture
