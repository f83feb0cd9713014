/*
 * Keeps a scene object's components and active state, and turns changes to either into calls on
 * the components. Attach caches what a component's type can do, tells it about the object and
 * wakes it if the object is already awake. RemoveComponent makes the closing calls but leaves the
 * component in the list until the scene sweeps, so raw pointers to it hold until then. SetActive
 * recomputes the state down the tree through RefreshActive, while WakeTree gives a fresh copy its
 * first calls. Those calls may add components or flip the state, so the loops check again as they
 * go.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <new>

#include "platform/core/NameSet.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/core/Scene.h"

namespace rs {

namespace {
// Under the address sanitizer, the heap: it then sees every use of a freed component or object.
void* TakeBlock(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(size);
#else
    void* block = RecycledBlocks::Allocate(size);
    // Allocate answers null when memory runs out, but a throwing operator new must not return
    // null.
    if (!block) throw std::bad_alloc();
    return block;
#endif
}
void GiveBack(void* block) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(block);
#else
    // The word before the payload names the block's size class, so no size has to be passed.
    RecycledBlocks::Free(block);
#endif
}
}  // namespace

void* Component::operator new(std::size_t size) {
    return TakeBlock(size);
}
void Component::operator delete(void* block) {
    GiveBack(block);
}
void* Object::operator new(std::size_t size) {
    return TakeBlock(size);
}
void Object::operator delete(void* block) {
    GiveBack(block);
}

Scene& Component::scene() const {
    return object_->scene();
}

namespace {
// Every tag ever set, each kept once for the process (a level uses a handful). The registered tags
// (TagNames) are kept from the first call, so an object given one of them in play allocates nothing.
const std::string* InternTag(std::string_view tag) {
    static std::vector<std::unique_ptr<const std::string>> tags = [] {
        std::vector<std::unique_ptr<const std::string>> known;
        for (const std::string& name : TagNames().Names())
            known.push_back(std::make_unique<const std::string>(name));
        return known;
    }();
    for (const auto& t : tags)
        if (*t == tag) return t.get();
    // The strings are held by pointer, so growing the list leaves the addresses already given to
    // objects valid.
    tags.push_back(std::make_unique<const std::string>(tag));
    return tags.back().get();
}
}  // namespace

Object::Object(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), tag_(InternTag("Untagged")), transform_(*this) {}

void Object::SetTag(std::string_view tag) {
    tag_ = InternTag(tag);
}

Object::~Object() {
    // Components go first, newest first, while the scene's modules still exist.
    while (!components_.empty()) components_.pop_back();
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.typeId_ = ComponentTypes::IdOf(typeid(c));
    c.isBehaviour_ = ComponentTypes::Is<Behaviour>(c);
    c.takesTriggerCalls_ = ComponentTypes::TakesTriggerCalls(c);
    c.takesUpdate_ = c.isBehaviour_ && ComponentTypes::TakesUpdate(c);
    c.takesLateUpdate_ = c.isBehaviour_ && ComponentTypes::TakesLateUpdate(c);
    // Scene::AddCaller sorts by this number within one object, so the component attached first is
    // called first.
    c.attachOrder_ = scene_.nextAttachOrder_++;
    components_.push_back(std::move(component));
    c.OnAttached();
    if (c.takesTriggerCalls_) CountTriggerListener(c, +1);
    if (activeInHierarchy_) c.OnActiveChanged(true);
    if (c.isBehaviour_) {
        scene_.behaviourCount_++;
        // Behaviours of an object that has not woken yet are left to the pass that wakes the whole
        // object.
        if (activeInHierarchy_ && woken_ && scene_.CanWake())
            scene_.WakeBehaviour(static_cast<Behaviour&>(c));
    }
    return c;
}

void Object::CountTriggerListener(Component& changed, int change) {
    const bool had = triggerListeners_ > 0;
    triggerListeners_ += change;
    // Only a crossing of zero is news: 0 to 1 and 1 to 0 tell the other components, 1 to 2 does
    // not.
    if (had == (triggerListeners_ > 0)) return;
    // By index: a hook may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c != &changed && !c->removed_) c->OnTriggerListenersChanged();
    }
}

void Object::RemoveComponent(Component& component) {
    if (component.removed_ || component.object_ != this) return;
    if (component.isBehaviour_) {
        auto* b = static_cast<Behaviour*>(&component);
        // OnDisable is due only if the behaviour is running now; one that never woke gets neither
        // this nor OnDestroy.
        if (activeInHierarchy_ && b->awake_ && b->enabled_) b->OnDisable();
        b->StopAllRoutines();
        if (b->awake_) b->OnDestroy();
        scene_.behaviourCount_--;
    }
    if (activeInHierarchy_) component.OnActiveChanged(false);
    component.removed_ = true;
    if (component.takesTriggerCalls_) CountTriggerListener(component, -1);
    hasRemovedComponents_ = true;
    scene_.MarkNeedsSweep();
}

// Frees the components, so the scene's raw pointers to them must be dropped first, as Scene::Sweep
// does.
void Object::SweepRemovedComponents() {
    if (!hasRemovedComponents_) return;
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::unique_ptr<Component>& c) { return c->removed_; }),
                      components_.end());
    hasRemovedComponents_ = false;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    HierarchyChanged(was);
}

void Object::HierarchyChanged(bool /*wasActiveInHierarchy*/) {
    RefreshActive();
}

void Object::RefreshActive() {
    const Transform* p = transform_.Parent();
    const bool parentActive = p ? p->object().activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive && !isTemplate_ && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Components added by the calls below lie beyond n; Attach has already told them the new
        // state.
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->removed_) continue;
            c->OnActiveChanged(now);
            if (!c->isBehaviour_) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (now) {
                if (scene_.CanWake()) {
                    // Set before the call, so that Attach wakes a behaviour added during Awake,
                    // which this loop will not reach.
                    woken_ = true;
                    scene_.WakeBehaviour(*b);
                }
            } else {
                if (b->awake_ && b->enabled_) b->OnDisable();
                scene_.Routines().StopAllOf(b);
            }
            if (activeInHierarchy_ != now) return;  // a call changed the state again; it has handled the rest
        }
        // An object without behaviours counts as woken too, so one added later wakes at once in
        // Attach.
        if (now && scene_.CanWake()) woken_ = true;
    }
    // Children are visited even when this object's state stayed the same; each one compares for
    // itself.
    const auto& children = transform_.Children();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->object().RefreshActive();
}

void Object::WakeTree() {
    // Nothing below an inactive object is active, so the whole branch waits for RefreshActive to
    // wake it.
    if (!activeInHierarchy_) return;
    woken_ = true;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        if (components_[i]->removed_) continue;
        if (components_[i]->isBehaviour_) scene_.WakeBehaviour(static_cast<Behaviour&>(*components_[i]));
        if (!activeInHierarchy_) return;
    }
    const auto& children = transform_.Children();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->object().WakeTree();
}

}  // namespace rs
