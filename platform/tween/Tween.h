#pragma once
#include <cstdint>
#include <functional>
#include <variant>

#include "platform/core/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/RotateMode.h"

namespace rs {

class Object;
class Transform;

enum class TweenKind : std::uint8_t {
    Position,       // world position (all axes or some)
    LocalPosition,  // local position (all axes or some)
    Rotation,       // world rotation
    LocalRotation,  // local rotation
    Scale,          // local scale (all axes or some)
    Jump,           // world position along hops
    PunchScale,     // local scale, back to the start
    PunchPosition,  // local position, back to the start
    Float,          // through a getter and setter
    Vector,
    Tint  // a colour through a getter and setter
};

enum class TweenState : std::uint8_t {
    Free,       // in the pool's free list
    Waiting,    // made, its delay not yet over (its start value is unread)
    Running,    // started: the start value has been read
    Finishing,  // at its end, its completion callbacks running
    Dead        // killed or finished; the record goes back to the pool at the end of the frame
};

struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
};
struct VectorAccess {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
};
struct ColorAccess {
    std::function<Color()> get;
    std::function<void(Color)> set;
};

// One tween, a record in TweenModule's pool. Game code holds TweenHandles, never records.
struct Tween {
    // Advanced every frame (kept together at the front).
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Float;
    Ease ease = kDefaultEase;
    RotateMode rotateMode = RotateMode::Fast;
    std::uint8_t axes = 7;  // components a move or scale writes: bit 0 x, bit 1 y, bit 2 z
    bool useCurve = false;
    float delay = 0.0f;
    float duration = 0.0f;
    float time = 0.0f;  // since the tween was made, delay included
    Transform* transform = nullptr;
    Vec4 from{0.0f};  // read when the tween starts
    Vec4 to{0.0f};    // target value; for punches the punch, for additive rotations the amount
    Quat fromRotation{1, 0, 0, 0};
    Quat toRotation{1, 0, 0, 0};
    float shapeA = 0.0f;  // jump: height of a hop; punch: vibrato
    float shapeB = 0.0f;  // jump: number of hops; punch: elasticity

    // Identity.
    const void* target = nullptr;  // the key of Complete/Kill by target
    Object* owner = nullptr;       // its destruction kills the tween
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;  // bumped when the tween ends, so old handles go stale
    // The live tweens of one target bucket, in the order made (TweenModule's lookups by target).
    std::uint32_t prevOfTarget = 0;
    std::uint32_t nextOfTarget = 0;
    std::uint64_t made = 0;  // the module's count of tweens made when this one was

    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::variant<std::monostate, FloatAccess, VectorAccess, ColorAccess> access;
    AnimationCurve curve;

    bool Live() const { return state == TweenState::Waiting || state == TweenState::Running; }
    // Eased progress for the current time.
    float Progress() const;
    // Reads the start value from the property.
    void Begin();
    // Writes the property for eased progress e; Apply(1) writes the exact end value.
    void Apply(float e);
    // Back to a free record; the curve's key storage is kept for the next user.
    void Reset();
};

// Offset of a punch at eased progress e, as a fraction of the punch: a sine of `vibrato` full
// oscillations decaying linearly to 0 at the end; the swings back past the start are scaled by
// `elasticity` (0..1).
float PunchShape(float e, float vibrato, float elasticity);
// Height of a jump's arc at eased progress e, as a fraction of the jump power: `hops` parabolic
// arcs, each peaking at 1 in its middle and 0 at its ends.
float JumpArc(float e, float hops);

}  // namespace rs
