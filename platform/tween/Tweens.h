#pragma once
// Starting tweens. Transform tweens target the Transform (complete or kill them with
// Tweens::Complete(&transform) / Tweens::Kill(&transform)) and die with its object. They run
// whether or not the object is active. Every tween starts with the default ease (ease-out-quad),
// no delay and no callbacks, and reads its start value when it starts, after its delay.
//
// Tweens of other properties go through a getter and setter, e.g. the colour of a text:
//   Tweens::Color(&text, &text.object(), [&text] { return text.color; },
//                  [&text](Color c) { text.SetColor(c); }, to, duration);
#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

class Object;
class Scene;
class Transform;

namespace Tweens {

// World position.
TweenHandle Move(Transform& t, Vec3 to, float duration);
TweenHandle MoveX(Transform& t, float to, float duration);
TweenHandle MoveY(Transform& t, float to, float duration);
TweenHandle MoveZ(Transform& t, float to, float duration);
// Local position.
TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
TweenHandle LocalMoveX(Transform& t, float to, float duration);
TweenHandle LocalMoveY(Transform& t, float to, float duration);
TweenHandle LocalMoveZ(Transform& t, float to, float duration);
// Rotation to Euler angles in degrees; with LocalAxisAdd `eulerTo` is the amount added about the
// object's own axes (the end is start * EulerToQuat(amount)).
TweenHandle Rotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
TweenHandle Scale(Transform& t, Vec3 to, float duration);
TweenHandle Scale(Transform& t, float uniform, float duration);
TweenHandle ScaleX(Transform& t, float to, float duration);
TweenHandle ScaleY(Transform& t, float to, float duration);
TweenHandle ScaleZ(Transform& t, float to, float duration);
// World position from the start to `endWorld` along the straight line, plus `numJumps` hops
// whose arcs rise `jumpPower` above the line at their middles.
TweenHandle Jump(Transform& t, Vec3 endWorld, float jumpPower, int numJumps, float duration);
// A decaying oscillation of the local scale or position by `punch` that ends on the start value:
// `vibrato` oscillations over the duration; `elasticity` (0..1) is how far each swing goes back
// past the start. A punch started while one of the same kind runs on the transform completes
// the running one first, so punches never drift.
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);

// Values through a getter and setter. `target` is the key of Complete/Kill by target; `owner`,
// if not null, is the object whose destruction kills the tween, and picks the scene (the active
// scene otherwise).
TweenHandle Float(const void* target, Object* owner, std::function<float()> get,
                  std::function<void(float)> set, float to, float duration);
TweenHandle Vector(const void* target, Object* owner, std::function<Vec3()> get,
                   std::function<void(Vec3)> set, Vec3 to, float duration);
TweenHandle Color(const void* target, Object* owner, std::function<rs::Color()> get,
                  std::function<void(rs::Color)> set, rs::Color to, float duration);

// Every live tween of the target jumps to its end (callbacks optional); returns how many.
int Complete(const void* target, bool withCallbacks = true);
// Removes every live tween of the target, optionally completing each first; returns how many.
int Kill(const void* target, bool complete = false);
// Live tweens (waiting or running) of the scene.
int RunningCount(Scene& scene);

}  // namespace Tweens
}  // namespace rs
