/*
 * Forwards each call to the named tween after looking it up afresh, so a handle may outlive both
 * its tween and its module. A failed lookup turns the call into a no-op.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>

#include "platform/tween/TweenModule.h"

namespace rs {

// Live compares the address and serial with the registered modules before anything is read through
// module_. The generation then rejects a slot that has passed to another tween.
Tween* TweenHandle::Resolve() const {
    TweenModule* m = TweenModule::Live(module_, moduleSerial_);
    return m ? m->Resolve(slot_, generation_) : nullptr;
}

// Negative, infinite and NaN delays become 0. The delay counts from when the tween was made: set
// to 0.5 after 0.2 seconds, it leaves 0.3 to wait.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    Tween* t = Resolve();
    if (t && t->state == TweenState::Waiting)
        t->delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Resolve()) {
        t->ease = ease;
        t->useCurve = false;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    Tween* t = Resolve();
    if (t && !curve.keys.empty()) {
        // The keys are copied as they stand and not sorted again, so `curve` must already be in
        // time order.
        t->curve.keys.assign(curve.keys.begin(), curve.keys.end());  // reuses the record's storage
        t->useCurve = true;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (Tween* t = Resolve()) t->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tween* t = Resolve()) t->onComplete = std::move(callback);
    return *this;
}

bool TweenHandle::IsActive() const {
    return Resolve() != nullptr;
}

void TweenHandle::Complete() {
    if (Tween* t = Resolve()) module_->Complete(*t, true);
}

void TweenHandle::Kill(bool complete) {
    Tween* t = Resolve();
    if (!t) return;
    if (complete)
        module_->Complete(*t, true);
    else
        module_->Kill(*t);
}

bool TweenHandle::RestartIfAlone() {
    Tween* t = Resolve();
    return t && module_->RestartIfAlone(*t);
}

}  // namespace rs
