#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionObject;
class btConvexShape;

namespace rs {

class PhysicsWorld;
class Rigidbody;

// A collision volume that follows its object's world pose and lossy scale. Without a rigid body on
// its object or an ancestor it is static (still following the transform when code moves it).
// Solid colliders of a body make up the body's shape; triggers never push, they only report.
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // in the object's local space

    Collider();
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The rigid body on this object or its nearest ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;

    void OnActiveChanged(bool activeInHierarchy) override;

    // Engine side (PhysicsWorld and Rigidbody).
    bool InWorld() const { return world_ != nullptr; }
    bool Touchable() const { return shape_ != nullptr; }  // in the world and not scaled to nothing
    std::uint32_t Serial() const { return serial_; }
    Rigidbody* Body() const { return body_; }
    btConvexShape* Shape() const { return shape_.get(); }
    btCollisionObject* QueryObject() const { return query_.get(); }
    float SmallestExtent() const { return smallestExtent_; }

  protected:
    // The shape in world units for the object's lossy scale (already made non-negative); nullptr
    // when the scale leaves nothing to touch. Sets `smallestExtent` to the thinnest half size.
    virtual std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale, float& smallestExtent) const = 0;
    // The subclass's own size fields, to notice changes made while the game runs.
    virtual Vec4 ShapeKey() const = 0;
    void LogNoSize(const char* what) const;

  private:
    friend class PhysicsWorld;
    void Refresh();  // joins or leaves the world after a change of state
    void Build();    // makes the shape and its Bullet objects at the current pose
    void Unbuild();  // takes them out of Bullet
    void Rebuild();
    void Rebind(Rigidbody* body);  // moves to another body (or none)
    void SyncBefore();             // before a step: rebuild after changes, move a static solid
    void SyncAfter();              // after a step: move the contact volume
    void SetWorldGone();           // the scene is closing
    Rigidbody* FindBody() const;
    void WorldPose(Vec3& position, Quat& rotation) const;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btConvexShape> shape_;
    std::unique_ptr<btCollisionObject> query_;  // in the contact world, every touchable collider
    std::unique_ptr<btCollisionObject> solid_;  // in the dynamics world, static solids only
    std::uint32_t serial_ = 0;
    std::size_t slot_ = 0;
    float smallestExtent_ = 0;
    bool enabled_ = true;
    bool active_ = false;
    bool builtTrigger_ = false;
    bool inCompound_ = false;
    Vec3 builtScale_{0, 0, 0};
    Vec3 builtCenter_{0, 0, 0};
    Vec4 builtKey_{0, 0, 0, 0};
    const void* builtParent_ = nullptr;
    Mat4 solidMatrix_{0.0f};
    Mat4 queryMatrix_{0.0f};
};

}  // namespace rs
