/*
 * Holds the per-tween arithmetic: reading a start value, easing the elapsed time and writing the
 * property. Begin must run before Apply, because Apply blends from what Begin stored. Each Apply
 * computes from that start value and not from the previous step, so rounding errors do not build
 * up over frames. Eased progress may leave [0, 1], and the blends then extrapolate.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace rs {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Exactly b at t == 1, so finished tweens land on their end values.
inline Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}
inline Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

// The shortest way from a to b (t outside [0, 1] extrapolates along the same great circle).
Quat SlerpShortest(const Quat& a, Quat b, float t) {
    if (t == 1.0f) return b;
    float d = glm::dot(a, b);
    // q and -q are the same rotation; flipping the sign when the dot product is negative picks the
    // shorter arc.
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    // Nearly equal rotations have a sine close to 0, which the division below could not take; a
    // normalized linear blend is close enough here.
    if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
    const float angle = std::acos(d);
    const float s = std::sin(angle);
    return (a * std::sin((1.0f - t) * angle) + b * std::sin(t * angle)) * (1.0f / s);
}

// Takes only the chosen axes from `value`. With axes = 2 only y changes, while x and z keep their
// current values, so tweens on different axes can share one transform.
Vec3 Masked(const Vec3& current, const Vec3& value, std::uint8_t axes) {
    if (axes == 7) return value;
    Vec3 out = current;
    for (int i = 0; i < 3; ++i)
        if (axes & (1u << i)) out[i] = value[i];
    return out;
}

Quat Turn(const Tween& t, float e) {
    switch (t.rotateMode) {
        case RotateMode::Fast:
            return SlerpShortest(t.fromRotation, t.toRotation, e);
        case RotateMode::FastBeyond360:
            // Blends the angles before converting, since a quaternion cannot hold more than a full
            // turn: 0 to 420 passes through 210 at e = 0.5.
            return EulerToQuat(Mix(Vec3(t.from), Vec3(t.to), e));
        case RotateMode::LocalAxisAdd:
            return e == 1.0f ? t.toRotation : t.fromRotation * EulerToQuat(Vec3(t.to) * e);
    }
    return t.toRotation;
}

// Stores the start in the form that Turn needs for the same mode: a quaternion, or Euler angles
// for FastBeyond360.
void BeginTurn(Tween& t, const Quat& current) {
    switch (t.rotateMode) {
        case RotateMode::Fast:
            t.fromRotation = current;
            break;
        case RotateMode::FastBeyond360:
            t.from = Vec4(QuatToEuler(current), 0.0f);
            t.toRotation = EulerToQuat(Vec3(t.to));
            break;
        case RotateMode::LocalAxisAdd:
            t.fromRotation = current;
            // Multiplying on the right turns about the object's own axes. The result is kept so
            // that e == 1 lands on it exactly.
            t.toRotation = current * EulerToQuat(Vec3(t.to));
            break;
    }
}

}  // namespace

float PunchShape(float e, float vibrato, float elasticity) {
    if (!(e > 0.0f) || e >= 1.0f) return 0.0f;
    float s = std::sin(kTwoPi * vibrato * e);
    if (s < 0.0f) s *= elasticity;
    return s * (1.0f - e);
}

// With 2 hops, e = 0.25 is the middle of the first arc: u = 0.5, f = 0.5, height 1. Progress
// overshooting 1 adds no height.
float JumpArc(float e, float hops) {
    if (!(e > 0.0f) || e >= 1.0f || hops <= 0.0f) return 0.0f;
    const float u = e * hops;
    const float f = u - std::floor(u);
    return 4.0f * f * (1.0f - f);
}

// With delay 0.5, duration 2 and time 1.5, raw is 0.5, which OutQuad eases to 0.75. A zero
// duration counts as finished and avoids the division.
float Tween::Progress() const {
    const float raw = duration > 0.0f ? Clamp01((time - delay) / duration) : 1.0f;
    return useCurve ? curve.Evaluate(raw) : ApplyEase(ease, raw);
}

// Called once the delay is over or on early completion, so changes made to the property while
// waiting are included. `access` must hold the alternative that matches `kind`, or std::get
// throws.
void Tween::Begin() {
    switch (kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            from = Vec4(transform->Position(), 0.0f);
            break;
        case TweenKind::LocalPosition:
        case TweenKind::PunchPosition:
            from = Vec4(transform->LocalPosition(), 0.0f);
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            from = Vec4(transform->LocalScale(), 0.0f);
            break;
        case TweenKind::Rotation:
            BeginTurn(*this, transform->Rotation());
            break;
        case TweenKind::LocalRotation:
            BeginTurn(*this, transform->LocalRotation());
            break;
        case TweenKind::Float:
            from.x = std::get<FloatAccess>(access).get();
            break;
        case TweenKind::Vector:
            from = Vec4(std::get<VectorAccess>(access).get(), 0.0f);
            break;
        case TweenKind::Tint:
            from = std::get<ColorAccess>(access).get();
            break;
    }
}

void Tween::Apply(float e) {
    switch (kind) {
        case TweenKind::Position:
            // The current position is read again on each step, so the unmasked axes follow
            // whatever else moves them.
            transform->SetPosition(Masked(transform->Position(), Mix(Vec3(from), Vec3(to), e), axes));
            break;
        case TweenKind::LocalPosition:
            transform->SetLocalPosition(
                Masked(transform->LocalPosition(), Mix(Vec3(from), Vec3(to), e), axes));
            break;
        case TweenKind::Scale:
            transform->SetLocalScale(Masked(transform->LocalScale(), Mix(Vec3(from), Vec3(to), e), axes));
            break;
        case TweenKind::Rotation:
            transform->SetRotation(Turn(*this, e));
            break;
        case TweenKind::LocalRotation:
            transform->SetLocalRotation(Turn(*this, e));
            break;
        case TweenKind::Jump: {
            Vec3 p = Mix(Vec3(from), Vec3(to), e);
            // The arc is added to the straight blend and is 0 at e = 1, so a jump ends exactly on
            // `to`.
            p.y += shapeA * JumpArc(e, shapeB);
            transform->SetPosition(p);
            break;
        }
        case TweenKind::PunchScale:
            // Adds the offset to the stored start, not to the current scale. At e = 1 the offset
            // is 0 and the start value returns.
            transform->SetLocalScale(Vec3(from) + Vec3(to) * PunchShape(e, shapeA, shapeB));
            break;
        case TweenKind::PunchPosition:
            transform->SetLocalPosition(Vec3(from) + Vec3(to) * PunchShape(e, shapeA, shapeB));
            break;
        case TweenKind::Float:
            std::get<FloatAccess>(access).set(e == 1.0f ? to.x : from.x + (to.x - from.x) * e);
            break;
        case TweenKind::Vector:
            std::get<VectorAccess>(access).set(Mix(Vec3(from), Vec3(to), e));
            break;
        case TweenKind::Tint:
            std::get<ColorAccess>(access).set(Mix(from, to, e));
            break;
    }
}

// Drops the callbacks and accessors, and with them whatever they captured. Slot and generation
// stay: a generation set back could make an old handle match the slot's next tween.
void Tween::Reset() {
    state = TweenState::Free;
    transform = nullptr;
    target = nullptr;
    owner = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    access = std::monostate{};
    curve.keys.clear();
    useCurve = false;
}

}  // namespace rs
