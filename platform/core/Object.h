#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/Transform.h"

namespace rs {

class Scene;

// A scene object: name, tag, own active flag, transform and components.
class Object {
  public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // From recycled blocks, as components are.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    // Tags are kept once for the process: setting or copying one allocates nothing after its first use.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    std::uint64_t id() const { return id_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsTemplate() const { return isTemplate_; }
    bool IsDestroyed() const { return destroyed_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static const bool described = (ComponentTypes::Describe<T>(), true);
        (void)described;
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    // Removes at the end of the frame; the component gets no calls from now on.
    void RemoveComponent(Component& component);
    const RecycledVector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsRemoved() && ComponentTypes::Is<T>(*c)) return ComponentTypes::Cast<T>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsRemoved() && ComponentTypes::Is<T>(*c)) out.push_back(ComponentTypes::Cast<T>(c.get()));
        return out;
    }
    // On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->object().template GetComponent<T>()) return c;
        return nullptr;
    }
    // On this object or its descendants, first in depth-first order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : transform_.Children())
            if (T* c = child->object().template GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    // Into any list of T* (a RecycledVector for one filled in play).
    template <class T, class A>
    void GetComponentsInChildren(std::vector<T*, A>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
        for (const auto& c : components_)
            if (!c->IsRemoved() && ComponentTypes::Is<T>(*c)) out.push_back(ComponentTypes::Cast<T>(c.get()));
        for (Transform* child : transform_.Children())
            child->object().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Whether a component here takes trigger calls (a behaviour that overrides OnTriggerEnter).
    bool TakesTriggerCalls() const { return triggerListeners_ > 0; }

    // Engine side.
    void HierarchyChanged(bool wasActiveInHierarchy);

  private:
    friend class Scene;
    Component& Attach(std::unique_ptr<Component> component);
    void RefreshActive();
    void WakeTree();
    void SweepRemovedComponents();
    void CountTriggerListener(Component& c, int change);

    Scene& scene_;
    std::string name_;
    const std::string* tag_;
    Transform transform_;
    RecycledVector<std::unique_ptr<Component>> components_;
    std::uint64_t id_ = 0;
    int triggerListeners_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool woken_ = false;  // the object has been through its first activation
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool hasRemovedComponents_ = false;
};

inline Transform& Component::transform() const {
    return object_->transform();
}

}  // namespace rs
