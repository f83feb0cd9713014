#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RecycledBlocks.h"

namespace rs {

// Named states and float parameters. Play switches the current state and restarts its clock;
// the render world advances the clock each frame by dt times the float named `speedParameter`
// (1 when that float is unset). With `punchScale`, the object's local scale swells by that share
// at the start of every state and settles back over `punchTime` (a recoil kick).
class Animator : public Component {
  public:
    ~Animator() override;

    std::vector<std::string> states;
    std::string defaultState;
    std::string speedParameter;
    float punchScale = 0;
    float punchTime = 0.15f;

    // An unknown state is logged and changes nothing.
    void Play(std::string_view state);
    void SetFloat(std::string_view name, float v);
    // 0 for a float never set.
    float GetFloat(std::string_view name) const;
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return stateTime_; }
    int PlayCount() const { return plays_; }

    void Tick(float dt);
    void OnAttached() override;

  private:
    std::string current_;
    RecycledVector<std::pair<RecycledString, float>> floats_;  // set in play: recycled blocks
    float stateTime_ = 0;
    int plays_ = 0;
    Vec3 restScale_{1, 1, 1};
    bool punching_ = false;
    bool listed_ = false;
};

}  // namespace rs
