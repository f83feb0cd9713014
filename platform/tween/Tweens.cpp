/*
 * Starts tweens on transforms and on values behind a getter and setter, and completes, kills or
 * counts those that run. A start goes to the TweenModule of a scene, which creates the tween; the
 * helpers here then fill in the fields its kind needs and turn it into a handle. Transform
 * functions take the scene of the transform's object, value functions that of the owner or else
 * the active scene. When no tween can be created, the caller gets an empty handle. Complete and
 * Kill go through the live modules instead, as a target key does not say which scene its tweens
 * are in.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenModule.h"

namespace rs::Tweens {
namespace {

// One bit per axis, so kAll is 1 | 2 | 4 = 7. A single-axis call leaves zeros in the other
// components of `to`, and the mask tells those fillers from a real target of 0.
constexpr std::uint8_t kX = 1, kY = 2, kZ = 4, kAll = 7;

TweenModule& ModuleOf(Transform& t) {
    return t.object().scene().Module<TweenModule>();
}

// The transform's address is the key for Complete and Kill, and its object is the owner. Callers
// must check for null before they set further fields.
Tween* StartOnTransform(Transform& t, TweenKind kind, std::uint8_t axes, const Vec3& to, float duration) {
    Tween* tw = ModuleOf(t).Create(kind, &t, &t.object(), duration);
    if (!tw) return nullptr;
    tw->transform = &t;
    tw->axes = axes;
    tw->to = Vec4(to, 0.0f);
    return tw;
}

// Must ask the module that created the tween; both calls get there through ModuleOf with the same
// transform.
TweenHandle Handle(Transform& t, Tween* tw) {
    return tw ? ModuleOf(t).HandleOf(*tw) : TweenHandle();
}

TweenHandle Start(Transform& t, TweenKind kind, std::uint8_t axes, const Vec3& to, float duration) {
    return Handle(t, StartOnTransform(t, kind, axes, to, duration));
}

TweenHandle StartRotation(Transform& t, TweenKind kind, const Vec3& eulerTo, float duration,
                          RotateMode mode) {
    Tween* tw = StartOnTransform(t, kind, kAll, eulerTo, duration);
    if (tw) {
        tw->rotateMode = mode;
        // In Fast mode the end depends on the target angles alone, so it can be fixed now. An
        // added rotation builds on the start value, which is not read until the delay is over.
        if (mode == RotateMode::Fast) tw->toRotation = EulerToQuat(eulerTo);
    }
    return Handle(t, tw);
}

TweenHandle StartPunch(Transform& t, TweenKind kind, const Vec3& punch, float duration, int vibrato,
                       float elasticity) {
    // Has to come before the new tween exists, or it would complete that one too. A punch begun in
    // mid-swing, say at scale 1.2 on the way back to 1, would otherwise take 1.2 as the value to
    // end on.
    ModuleOf(t).CompleteKind(&t, kind);
    Tween* tw = StartOnTransform(t, kind, kAll, punch, duration);
    if (tw) {
        // A vibrato of 0 or less becomes 1, and an elasticity of 1.5 becomes 1. Jump uses the same
        // two shape fields for its height and hop count.
        tw->shapeA = static_cast<float>(std::max(1, vibrato));
        tw->shapeB = Clamp(elasticity, 0.0f, 1.0f);
    }
    return Handle(t, tw);
}

TweenModule* ModuleFor(Object* owner, const char* what) {
    if (owner) return &owner->scene().Module<TweenModule>();
    if (Scene* s = SceneManager::ActiveScene()) return &s->Module<TweenModule>();
    Log::Printf("%s tween not started: no scene is running", what);
    return nullptr;
}

template <class Access, class V>
TweenHandle StartValue(TweenKind kind, const char* what, const void* target, Object* owner, Access access,
                       const V& to, float duration) {
    // Checked before anything is created, since calling an empty std::function throws, and a tween
    // that lacks one of the two could not do its work.
    if (!access.get || !access.set) {
        Log::Printf("%s tween not started: it needs both a getter and a setter", what);
        return {};
    }
    TweenModule* m = ModuleFor(owner, what);
    Tween* tw = m ? m->Create(kind, target, owner, duration) : nullptr;
    if (!tw) return {};
    tw->access.template emplace<Access>(std::move(access));
    // The end value is packed by type into one four-component field: a float of 0.5 becomes (0.5,
    // 0, 0, 0) and a Vec3 gets 0 as its fourth component.
    if constexpr (std::is_same_v<V, float>)
        tw->to = Vec4(to, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, Vec3>)
        tw->to = Vec4(to, 0.0f);
    else
        tw->to = to;
    return m->HandleOf(*tw);
}

}  // namespace

TweenHandle Move(Transform& t, Vec3 to, float duration) {
    return Start(t, TweenKind::Position, kAll, to, duration);
}
TweenHandle MoveX(Transform& t, float to, float duration) {
    return Start(t, TweenKind::Position, kX, {to, 0, 0}, duration);
}
TweenHandle MoveY(Transform& t, float to, float duration) {
    return Start(t, TweenKind::Position, kY, {0, to, 0}, duration);
}
TweenHandle MoveZ(Transform& t, float to, float duration) {
    return Start(t, TweenKind::Position, kZ, {0, 0, to}, duration);
}

TweenHandle LocalMove(Transform& t, Vec3 to, float duration) {
    return Start(t, TweenKind::LocalPosition, kAll, to, duration);
}
TweenHandle LocalMoveX(Transform& t, float to, float duration) {
    return Start(t, TweenKind::LocalPosition, kX, {to, 0, 0}, duration);
}
TweenHandle LocalMoveY(Transform& t, float to, float duration) {
    return Start(t, TweenKind::LocalPosition, kY, {0, to, 0}, duration);
}
TweenHandle LocalMoveZ(Transform& t, float to, float duration) {
    return Start(t, TweenKind::LocalPosition, kZ, {0, 0, to}, duration);
}

TweenHandle Rotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode) {
    return StartRotation(t, TweenKind::Rotation, eulerTo, duration, mode);
}
TweenHandle LocalRotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode) {
    return StartRotation(t, TweenKind::LocalRotation, eulerTo, duration, mode);
}

TweenHandle Scale(Transform& t, Vec3 to, float duration) {
    return Start(t, TweenKind::Scale, kAll, to, duration);
}
TweenHandle Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vec3(uniform), duration);
}
TweenHandle ScaleX(Transform& t, float to, float duration) {
    return Start(t, TweenKind::Scale, kX, {to, 0, 0}, duration);
}
TweenHandle ScaleY(Transform& t, float to, float duration) {
    return Start(t, TweenKind::Scale, kY, {0, to, 0}, duration);
}
TweenHandle ScaleZ(Transform& t, float to, float duration) {
    return Start(t, TweenKind::Scale, kZ, {0, 0, to}, duration);
}

TweenHandle Jump(Transform& t, Vec3 endWorld, float jumpPower, int numJumps, float duration) {
    Tween* tw = StartOnTransform(t, TweenKind::Jump, kAll, endWorld, duration);
    if (tw) {
        tw->shapeA = jumpPower;
        // A negative count becomes 0, which leaves the straight line without hops. The jump power
        // is passed on as given.
        tw->shapeB = static_cast<float>(std::max(0, numJumps));
    }
    return Handle(t, tw);
}

TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return StartPunch(t, TweenKind::PunchScale, punch, duration, vibrato, elasticity);
}
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return StartPunch(t, TweenKind::PunchPosition, punch, duration, vibrato, elasticity);
}

TweenHandle Float(const void* target, Object* owner, std::function<float()> get,
                  std::function<void(float)> set, float to, float duration) {
    return StartValue(TweenKind::Float, "float", target, owner, FloatAccess{std::move(get), std::move(set)},
                      to, duration);
}
TweenHandle Vector(const void* target, Object* owner, std::function<Vec3()> get,
                   std::function<void(Vec3)> set, Vec3 to, float duration) {
    return StartValue(TweenKind::Vector, "vector", target, owner,
                      VectorAccess{std::move(get), std::move(set)}, to, duration);
}
// The type is written rs::Color because plain Color names this function inside the namespace.
TweenHandle Color(const void* target, Object* owner, std::function<rs::Color()> get,
                  std::function<void(rs::Color)> set, rs::Color to, float duration) {
    return StartValue(TweenKind::Tint, "colour", target, owner, ColorAccess{std::move(get), std::move(set)},
                      to, duration);
}

int Complete(const void* target, bool withCallbacks) {
    int count = 0;
    const auto& modules = TweenModule::LiveModules();  // by index: a callback may add a module
    // The size is read again on each pass, so a module added by a callback is visited as well.
    for (std::size_t i = 0; i < modules.size(); ++i)
        count += modules[i]->CompleteTarget(target, withCallbacks);
    return count;
}

int Kill(const void* target, bool complete) {
    int count = 0;
    const auto& modules = TweenModule::LiveModules();
    for (std::size_t i = 0; i < modules.size(); ++i) count += modules[i]->KillTarget(target, complete);
    return count;
}

int RunningCount(Scene& scene) {
    // A scene without a TweenModule gives null and counts as 0.
    const TweenModule* m = scene.FindModule<TweenModule>();
    return m ? m->RunningCount() : 0;
}

}  // namespace rs::Tweens
