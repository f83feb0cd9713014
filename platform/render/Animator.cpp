/*
 * Keeps a current state with its clock, a small list of named floats, and a scale kick that runs
 * on the same clock. Play resets the clock and arms the kick; Tick moves the clock on and writes
 * the scale. The scale at rest is saved when a kick starts and put back when it ends.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"

namespace rs {

Animator::~Animator() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::animators, this);
}

void Animator::OnAttached() {
    scene().Module<RenderWorld>().animators.Add(this);
    listed_ = true;
    current_.reserve(32);
}

void Animator::Play(std::string_view state) {
    bool known = false;
    for (const auto& s : states) known = known || s == state;
    if (!known) {
        Log::Printf("animator on '%s' has no state '%.*s'", object().name().c_str(),
                    static_cast<int>(state.size()), state.data());
        return;
    }
    current_.assign(state.data(), state.size());
    stateTime_ = 0;
    ++plays_;
    if (punchScale > 0) {
        // A Play during a kick keeps the saved scale. Reading it again would take the swollen size
        // as the new rest and let the object grow with each shot.
        if (!punching_) restScale_ = transform().LocalScale();
        punching_ = true;
    }
}

void Animator::SetFloat(std::string_view name, float v) {
    for (auto& [k, value] : floats_)
        if (k == name) {
            value = v;
            return;
        }
    floats_.emplace_back(RecycledString(name), v);
}

float Animator::GetFloat(std::string_view name) const {
    for (const auto& [k, value] : floats_)
        if (k == name) return value;
    return 0.0f;
}

void Animator::Tick(float dt) {
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
    float speed = 1.0f;
    if (!speedParameter.empty())
        for (const auto& [k, value] : floats_)
            if (std::string_view(k) == speedParameter) speed = value;
    stateTime_ += dt * speed;
    if (punching_) {
        // The kick runs on the state's clock, so the speed parameter stretches or shortens it too.
        // A punchTime of 0 ends it at once.
        const float t = punchTime > 0 ? stateTime_ / punchTime : 1.0f;
        if (t >= 1.0f) {
            transform().SetLocalScale(restScale_);
            punching_ = false;
        } else {
            // The sine rises and falls while (1 - t) damps it, so the factor is 1 at both ends.
            // With punchScale 0.2, t = 0.5 gives 1 + 0.2 * 1 * 0.5 = 1.1.
            const float k = 1.0f + punchScale * std::sin(t * 3.14159265f) * (1.0f - t);
            transform().SetLocalScale(restScale_ * k);
        }
    }
}

RS_REGISTER_COMPONENT(Animator) {
    type.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speedParameter", &Animator::speedParameter)
        .Field("punchScale", &Animator::punchScale)
        .Field("punchTime", &Animator::punchTime);
}

}  // namespace rs
