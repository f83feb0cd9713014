#pragma once
#include <cstddef>
#include <cstdint>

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

    // Components come from recycled blocks (RecycledBlocks): those of a scene that went away serve
    // the next, so that adding or copying one in play takes nothing from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    Object& object() const { return *object_; }
    inline Transform& transform() const;  // defined in Object.h
    Scene& scene() const;
    bool IsRemoved() const { return removed_; }

    // Engine hooks, for components that keep state outside the object (physics bodies, renderers).
    // Called when the component joins an object, and whenever the object's activity in the
    // hierarchy changes.
    virtual void OnAttached() {}
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}
    // The object gained its first or lost its last component that takes trigger calls.
    virtual void OnTriggerListenersChanged() {}

    bool IsBehaviour() const { return isBehaviour_; }
    // The dense id of this component's class (ComponentTypes), set when it is attached.
    std::uint32_t TypeId() const { return typeId_; }

  private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    std::uint32_t typeId_ = 0;
    std::uint64_t attachOrder_ = 0;  // the scene's count of components attached, at this one's attach
    bool removed_ = false;
    bool takesTriggerCalls_ = false;
    bool takesUpdate_ = false;
    bool takesLateUpdate_ = false;
    bool isBehaviour_ = false;
};

}  // namespace rs
