#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RecycledBlocks.h"

class btCollisionObject;
class btConvexShape;
class btTransform;

namespace rs {

class PhysicsWorld;
class Rigidbody;

// A collision volume that follows its object's world pose and lossy scale. Without a rigid body on
// its object or an ancestor it is static (still following the transform when code moves it).
// Solid colliders of a body make up the body's shape; triggers never push, they only report.
//
// The Bullet objects are made once and kept: a collider switched off, scaled to nothing or on an
// inactive object leaves the world (or stops pairing) and comes back with the same objects, and a
// change of size resizes its shape in place.
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // in the object's local space
    // Its collision layer ("" the default) and the layers it touches (none listed: every layer):
    // see CollisionLayers.h. The solids of one body touch as its first solid does.
    RecycledString layer;
    RecycledVector<RecycledString> collidesWith;

    Collider();
    ~Collider() override;

    bool enabled() const { return enabled_; }
    // Half the size of the box around the shape, in the object's local units, centred on `center`
    // (what a debug view outlines and a level map draws).
    virtual Vec3 LocalHalfSize() const = 0;
    // The eight corners of that box in the world (the object's world pose and scale).
    std::array<Vec3, 8> WorldCorners() const;
    void SetEnabled(bool enabled);
    // Designer fields changed while the collider is in the world take effect at the next step
    // through these (or the size setters of each kind); a direct write is read at the first step
    // after the collider joins the world (so fields set just after adding it count), and later
    // only when it moves (its size, centre and trigger flag) or never (its layers).
    void SetTrigger(bool trigger);
    void SetCenter(const Vec3& centre);
    void SetLayer(std::string_view name);
    void SetCollidesWith(const RecycledVector<RecycledString>& names);
    // The layer's bit and the bits of the layers it touches, as they were last applied.
    std::uint32_t LayerBit() const { return layerBit_; }
    std::uint32_t LayerMask() const { return layerMask_; }
    // The rigid body on this object or its nearest ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;

    void OnActiveChanged(bool activeInHierarchy) override;
    void OnTriggerListenersChanged() override;

    // Engine side (the physics world, rigid bodies and the trigger contacts).
    // Where the collider's shape is in Bullet.
    enum class Presence : std::uint8_t {
        None,  // nowhere (switched off or sized to nothing while part of a body)
        Own,   // its own collision object (static colliders, and triggers beside a body's shape)
        Body,  // its body's rigid body (a solid in the body's shape, or the one trigger it stands for)
    };
    bool InWorld() const { return world_ != nullptr && enabled_; }  // takes part in the physics
    bool Touchable() const { return InWorld() && sized_; }          // and has a size
    bool IsTriggerInWorld() const { return trigger_; }              // as Bullet knows it
    // Whether a behaviour here, or on the object of its body, takes trigger calls.
    bool Listens() const;
    std::uint32_t Serial() const { return serial_; }
    Rigidbody* Body() const { return body_; }
    Presence presence() const { return presence_; }
    virtual btConvexShape& Shape() = 0;
    float SmallestExtent() const { return smallestExtent_; }
    // World pose of the shape (the object's world rotation at the centre's world position).
    btTransform ShapePose() const;

  protected:
    // Sizes the subclass's shape in place for the object's lossy scale (already made non-negative).
    // False when the scale leaves nothing to touch. Sets `smallestExtent` to the thinnest half size.
    virtual bool FitShape(const Vec3& scale, float& smallestExtent) = 0;
    // The subclass's own size fields, to notice changes made while the game runs.
    virtual Vec4 ShapeKey() const = 0;
    void LogNoSize(const char* what) const;
    void FieldsChanged() { syncWanted_ = true; }  // looked at again at the next step

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    void Refresh();  // joins or leaves the world after a change of activity
    void Join(PhysicsWorld& world);
    void Leave();
    void Fit();                  // sizes the shape for the current scale and fields
    void Bind(Rigidbody* body);  // to a body (or none: static)
    void Unbind();
    void SetPresence(Presence p);  // called by the body for its colliders, and for static ones
    void ApplyTriggerFlag();
    void TouchChanged();    // switched on or off, or grown from or shrunk to nothing
    void ApplyLayers();     // the layer fields to bits, and pairs looked for again if they changed
    void RefreshListens();  // whether a behaviour here or on its body's object takes trigger calls
    void Repair();          // pairs are looked for again (what may pair with it has changed)
    void MoveOwn();         // its own collision object to the object's pose
    void SyncBefore();      // before a step: code moves, changes of size, flag or parent
    void FollowBody();      // after a step: an own object beside a body that moved
    void SetWorldGone();    // the scene is closing
    Rigidbody* FindBody() const;
    btCollisionObject& Own();

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    btCollisionObject* own_ = nullptr;  // made on first need, kept until the collider goes
    std::uint32_t serial_ = 0;
    std::uint32_t layerBit_ = 1;
    std::uint32_t layerMask_ = 0xffffffffu;
    std::size_t slot_ = 0;
    float smallestExtent_ = 0;
    Presence presence_ = Presence::None;
    bool enabled_ = true;
    bool active_ = false;
    bool sized_ = false;
    bool trigger_ = false;  // isTrigger as applied
    bool ownInWorld_ = false;
    bool syncWanted_ = false;     // moved or changed since the last step looked at it
    bool layersPending_ = false;  // the layer fields are read again at the next step
    bool listens_ = false;        // Listens(), kept as listeners and the body change
    Vec3 builtScale_{-1, -1, -1};
    Vec3 builtCenter_{0, 0, 0};
    Vec4 builtKey_{0, 0, 0, 0};
    const void* builtParent_ = nullptr;
    Mat4 syncedMatrix_{0.0f};
    PoseWatch syncedPose_;  // the transform as it was when syncedMatrix_ was last compared
};

}  // namespace rs
