#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace rs {

class TweenModule;
struct Tween;

// A cheap value that names one tween. Once the tween has ended (finished, completed, killed, its
// owner or its scene destroyed) every call on the handle does nothing and IsActive() is false.
// The setters return the handle so that a tween can be set up in one expression.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenModule* module, std::uint32_t moduleSerial, std::uint32_t slot, std::uint32_t generation)
        : module_(module), moduleSerial_(moduleSerial), slot_(slot), generation_(generation) {}

    // Seconds before the tween starts (and reads its start value). Only before it has started.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // The curve is copied; a curve without keys leaves the ease as it was.
    TweenHandle& SetEase(const AnimationCurve& curve);
    // Called after every step that writes the property, the last (end value) included.
    TweenHandle& OnUpdate(std::function<void()> callback);
    // Called once when the tween reaches its end or is completed with callbacks.
    TweenHandle& OnComplete(std::function<void()> callback);

    // Waiting for its delay or running.
    bool IsActive() const;
    // Jumps to the end and fires the callbacks; the tween is then over.
    void Complete();
    // Removes the tween, leaving the property where it is, or completing it first.
    void Kill(bool complete = false);
    // When this is the only live tween of its target: starts it over, the same as killing the
    // target's tweens and making this one again now (it waits for its delay again and reads its
    // start value at its first step). False, and nothing changes, otherwise.
    bool RestartIfAlone();

  private:
    Tween* Resolve() const;

    TweenModule* module_ = nullptr;
    std::uint32_t moduleSerial_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace rs
