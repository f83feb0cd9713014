#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneModule.h"
#include "platform/core/Transform.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
struct btDbvtNode;

namespace rs {

class Collider;
class Object;
class Rigidbody;
class Scene;
class TriggerContacts;

// The scene's physics: one Bullet world for solid bodies and trigger volumes. Each fixed step: code
// moves go into Bullet (as teleports), Bullet steps, dynamic bodies write their pose back and their
// motion is swept, and the trigger contacts that began are reported.
//
// Each step looks only at what may have changed: colliders and bodies whose transforms were marked
// moved (the world listens to their poses), whose settings were changed through their setters, and
// bodies that are awake. Designer fields written directly while a component is in the world are
// read when it next moves or is changed through a setter.
class PhysicsWorld : public SceneModule, public PoseListener {
  public:
    Vec3 gravity{0, -9.81f, 0};
    // A dynamic body that falls below this height has left the world: it comes to rest there
    // (asleep, its motion dropped as Bullet drops a sleeping body's) until code moves it or pushes
    // it again. Things thrown off the track would otherwise fall, and cost a step each, until the
    // level ends. The track runs at height 0; 20 m below it a falling thing has been out of every
    // camera's view for a while (it takes 2 s to fall that far, and the runner is 20 m on).
    float fallLimit = -20.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float step) override;
    void OnSceneTeardown() override;
    void MakeRoomForPlay() override;

    Scene& scene() const { return scene_; }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }
    // Pairs touching after the last step (trigger pairs only).
    std::size_t TouchingPairCount() const;
    float StepLength() const { return stepLength_; }

    // Engine side.
    btDiscreteDynamicsWorld& Dynamics();
    TriggerContacts& Contacts() { return *contacts_; }
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    std::uint32_t NextSerial();
    bool TearingDown() const { return tearingDown_; }
    void PoseMarked(Transform& t) override;
    // Whether a collider of these layers can meet a trigger at all (a solid that nothing listens
    // to need not be swept otherwise).
    bool MayMeetTriggers(std::uint32_t layer, std::uint32_t touches);
    void TriggersChanged() { triggerLayersDirty_ = true; }
    // Listens to the pose of an object with a collider or body in this world (or stops, when the
    // last of them leaves).
    void FollowPose(Object& o);
    void UnfollowPose(Object& o);

  private:
    struct Parts;
    void ResolveBodiesBelow(Object& root);
    static bool Moving(const Rigidbody& rb);
    void SettleUnseen();  // resting debris the camera has passed leaves Bullet's world
    // A body that has fallen below everything else in the world can touch nothing: it moves on
    // its own, as Bullet would move it, out of Bullet's world, and comes back the moment anything
    // could reach it (something below its top, another body beside it down there) or code moves it.
    void CheckReach();
    bool NothingBelow(const btCollisionObject* self, float top);

    Scene& scene_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<TriggerContacts> contacts_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> resting_;       // debris at rest, not yet out of sight
    Rigidbody* writingBack_ = nullptr;      // the body writing its pose back after the step
    std::vector<Rigidbody*> unreached_;     // bodies below everything else, moving on their own
    std::vector<const btDbvtNode*> below_;  // the walk of a tree below a height
    std::uint32_t triggerLayers_ = 0;       // layers of the touchable triggers
    std::uint32_t triggerTouches_ = 0;      // and the layers they take
    bool triggerLayersDirty_ = true;
    std::uint32_t nextSerial_ = 1;
    float stepLength_ = 0.02f;
    bool tearingDown_ = false;
};

}  // namespace rs
