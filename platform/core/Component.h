#pragma once
#include "platform/core/Transform.h"

namespace rs {

class Object;
class Scene;

// Anything attached to an object. Components are made by their object (Object::AddComponent) and
// live as long as it does, unless removed.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    bool IsRemoved() const { return removed_; }

    // Engine hooks, for components that keep state outside the object (physics bodies, renderers).
    // Called when the component joins an object, and whenever the object's activity in the
    // hierarchy changes.
    virtual void OnAttached() {}
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}

    bool IsBehaviour() const { return isBehaviour_; }

  private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool removed_ = false;
    bool isBehaviour_ = false;
};

}  // namespace rs
