#pragma once

namespace rs {

class Object;

// A per-scene engine system (physics world, tweens, drawing). Made on demand by Scene::Module<T>()
// and destroyed with the scene, after its objects.
class SceneModule {
  public:
    virtual ~SceneModule() = default;
    virtual void FixedStep(float /*step*/) {}      // frame step 3, once per fixed step
    virtual void Advance(float /*dt*/) {}          // frame step 6 (tweens)
    virtual void AfterLateUpdate(float /*dt*/) {}  // after frame step 7 (camera rig)
    // A frame of a paused scene: none of the steps above run; only what lets the player act on
    // the screen (a button under a click) does.
    virtual void WhilePaused() {}
    virtual void OnObjectDestroyed(Object& /*object*/) {}
    virtual void OnSceneTeardown() {}  // before the objects are destroyed
    // After the scene's first frame (its pools filled, its rows laid out): room in the module's
    // lists for what play adds, so that no later frame grows one.
    virtual void MakeRoomForPlay() {}
    // As the scene loads, after its objects woke: room for what the first frame fills (a pool's
    // records), so that the first frame and the room made after it grow nothing in the common case.
    virtual void MakeRoomForFirstFrame() {}
};

}  // namespace rs
