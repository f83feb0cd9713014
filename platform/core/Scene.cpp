/*
 * Owns the objects, templates and modules of a scene and drives their calls through each frame.
 * New objects and copies are woken by WakeBehaviour, which queues them for RunFirstFrames; that
 * calls Start and enters them in the sorted lists that UpdateAll and LateUpdateAll walk.
 * Destroying only marks and notifies: memory is freed in Sweep, after the raw pointers in the
 * queue and the lists are gone. Sweep must therefore not run inside a pass over those lists. The
 * room methods reserve space ahead, so that lists need not grow in play.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    objects_.reserve(1024);
    pendingStart_.reserve(256);
    updaters_.reserve(256);
    lateUpdaters_.reserve(64);
}

// Routines stop first and the modules are told next, while the objects are still whole. The
// modules themselves are deleted after the objects, because components are destroyed while the
// modules still exist.
Scene::~Scene() {
    routines_.StopAll();
    ForEachModule([&](SceneModule& m) { m.OnSceneTeardown(); });
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awake_ && !c->removed_) b->OnDestroy();
    // Children hold their parents' transforms: unlink everything before deleting.
    objects_.clear();
    templateObjects_.clear();
    templates_.clear();
    moduleSlots_.clear();
    modules_.clear();
}

std::size_t Scene::NextModuleSlot() {
    static std::atomic<std::size_t> next{0};
    // One counter serves the whole process, so no two callers share a slot; the first gets 0, the
    // next 1.
    return next++;
}

Object& Scene::MakeObject(std::string name, Transform* parent, bool isTemplate) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *o;
    // Ids rise with creation, which is what AddCaller relies on to order the per-frame calls.
    ref.id_ = nextId_++;
    // Must be set before the active state is computed, since RefreshActive keeps templates
    // inactive.
    ref.isTemplate_ = isTemplate;
    (isTemplate ? templateObjects_ : objects_).push_back(std::move(o));
    if (parent) {
        ref.transform_.SetParent(parent, false);
    } else {
        // The active flag starts as false, so an object without a parent works it out here.
        ref.RefreshActive();
    }
    return ref;
}

Object& Scene::CreateObject(std::string name, Transform* parent) {
    Object& o = MakeObject(std::move(name), parent, false);
    return o;
}

Object& Scene::CreateTemplateObject(std::string name, Transform* parent) {
    return MakeObject(std::move(name), parent, true);
}

ObjectTemplate* Scene::FindTemplate(std::string_view name) {
    for (auto& t : templates_)
        if (t->name == name) return t.get();
    return nullptr;
}

ObjectTemplate& Scene::AddTemplate(std::string name, Object& root) {
    // Names are not checked for duplicates: FindTemplate answers the one added first. Templates
    // are held by pointer, so the reference returned stays valid as the list grows.
    templates_.push_back(std::make_unique<ObjectTemplate>(ObjectTemplate{&root, std::move(name)}));
    return *templates_.back();
}

// Walks the objects in creation order and answers the first active one with exactly this name, or
// null.
Object* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->ActiveInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

// Copies one object and then its children, depth first, adding a pair of source and copy for each.
// References inside the copied components still lead to the source until CopyTree remaps them.
// Removed components, and those the registry cannot clone, are left out.
Object* Scene::CopyObjects(const Object& src, Transform* parent, bool asTemplate,
                           std::vector<std::pair<const Object*, Object*>>& map) {
    Object& dst = MakeObject(src.name(), parent, asTemplate);
    dst.tag_ = src.tag_;
    dst.components_.reserve(src.components_.size());
    // Before any component joins: a copy of an inactive object never shows as active to them.
    dst.SetActive(src.activeSelf_);
    dst.transform_.SetLocalPosition(src.transform_.LocalPosition());
    dst.transform_.SetLocalRotation(src.transform_.LocalRotation());
    dst.transform_.SetLocalScale(src.transform_.LocalScale());
    map.emplace_back(&src, &dst);
    for (const auto& c : src.components_) {
        if (c->removed_) continue;
        std::unique_ptr<Component> copy = TypeRegistry::CloneComponent(*c);
        if (!copy) continue;
        // The flag itself: the copy has not woken, so no enable or disable call is due.
        if (c->isBehaviour_)
            static_cast<Behaviour&>(*copy).enabled_ = static_cast<const Behaviour&>(*c).enabled_;
        dst.Attach(std::move(copy));
    }
    for (Transform* child : src.transform_.Children())
        CopyObjects(child->object(), &dst.transform_, asTemplate, map);
    return &dst;
}

namespace {
// Counts the root as well: a root with two children, one of which has a child, gives 4.
std::size_t TreeSize(const Object& root) {
    std::size_t n = 1;
    for (const Transform* child : root.transform().Children()) n += TreeSize(child->object());
    return n;
}
}  // namespace

Object* Scene::CopyTree(const Object& source, Transform* parent, bool asTemplate) {
    // The whole tree is counted before anything is made, so a refused copy leaves no partial tree
    // behind.
    if (const std::size_t size = TreeSize(source); !CanHold(size)) {
        Log::Printf("'%s' (%zu objects) is not copied: the scene would hold more than its %zu objects",
                    source.name().c_str(), size, kObjectBudget);
        return nullptr;
    }
    // The scene's own list of pairs, kept between copies (a copy made inside a copy has its own).
    std::vector<std::pair<const Object*, Object*>> nested;
    // An outer copy still needs its pairs for remapping, so an inner one must not clear the shared
    // list.
    auto& map = copying_ ? nested : copyPairs_;
    map.clear();
    copying_ = true;
    // No behaviour may wake before the remapping is done, or its Awake would see references into
    // the source tree.
    BlockWaking();
    Object* root = CopyObjects(source, parent, asTemplate, map);
    // Remapping waits for the full list of pairs, since a component may refer to an object that is
    // copied after its own.
    const RemapTable table(map);
    for (auto& [from, to] : map)
        for (std::size_t i = 0; i < to->components_.size(); ++i)
            TypeRegistry::RemapComponent(*to->components_[i], table);
    UnblockWaking();
    // Only the copy that uses the shared list releases it; an inner copy leaves the flag set for
    // the outer one.
    if (&map == &copyPairs_) copying_ = false;
    return root;
}

Object* Scene::Instantiate(const Object& source, Transform* parent) {
    Object* root = CopyTree(source, parent, /*asTemplate=*/false);
    if (!root) return nullptr;
    // If the scene cannot wake objects yet, the copy stays unwoken and WakeAll picks it up later.
    if (CanWake()) root->WakeTree();
    return root;
}

Object* Scene::Instantiate(const ObjectTemplate& source, Transform* parent) {
    if (!source.root) {
        Log::Printf("cannot copy template '%s': it holds no object", source.name.c_str());
        return nullptr;
    }
    Object* copy = Instantiate(*source.root, parent);
    return copy;
}

// Makes one copy and uses it to measure what `more` further copies would take. If it used 3 blocks
// of some size and `more` is 10, the next top-up keeps 30 extra blocks of that size.
Object* Scene::InstantiateWithRoom(const ObjectTemplate& source, std::size_t more, Transform* parent) {
    const RecycledBlocks::BlockCount before = RecycledBlocks::Count();
    Object* copy = Instantiate(source, parent);
    if (!copy || more == 0) return copy;
    RecycledBlocks::ExpectMore(before, RecycledBlocks::Count(), more);
    std::vector<const Object*> tree{copy};
    while (!tree.empty()) {
        const Object& o = *tree.back();
        tree.pop_back();
        // Added once for each object of the tree: 4 objects with `more` at 10 make room for 40.
        // MakeRoomForPlay uses these sums and resets them.
        moreObjects_ += more;
        for (const auto& c : o.Components()) {
            if (c->takesUpdate_) moreUpdaters_ += more;
            if (c->takesLateUpdate_) moreLateUpdaters_ += more;
        }
        for (const Transform* child : o.transform().Children()) tree.push_back(&child->object());
    }
    return copy;
}

Object* Scene::Instantiate(const ObjectTemplate& source, const Vec3& position, const Quat& rotation,
                           Transform* parent) {
    if (!source.root) {
        Log::Printf("cannot copy template '%s': it holds no object", source.name.c_str());
        return nullptr;
    }
    Object* root = CopyTree(*source.root, parent, /*asTemplate=*/false);
    if (!root) return nullptr;
    // Placed before waking, so Awake and OnEnable already see the final position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    if (CanWake()) root->WakeTree();
    return root;
}

// Makes the closing calls for an object and then its descendants, without freeing anything. Every
// running behaviour of the object gets OnDisable before the first OnDestroy, so none is disabled
// after a sibling has been destroyed. A second call for the same object does nothing.
void Scene::MarkDestroyed(Object& o) {
    if (o.destroyed_) return;
    const bool was = o.activeInHierarchy_;
    for (auto& c : o.components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || c->removed_) continue;
        if (was && b->awake_ && b->enabled_) b->OnDisable();
        routines_.StopAllOf(b);
    }
    for (auto& c : o.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awake_ && !c->removed_) b->OnDestroy();
    // From here RefreshActive always answers inactive, so unlinking the object in Sweep cannot
    // switch it on again.
    o.destroyed_ = true;
    if (was) {
        // Written directly and not through RefreshActive, which would go down the tree: the
        // children keep their own flag until their turn below and so still get their OnDisable.
        o.activeInHierarchy_ = false;
        for (auto& c : o.components_)
            if (!c->removed_) c->OnActiveChanged(false);
    }
    ForEachModule([&](SceneModule& m) { m.OnObjectDestroyed(o); });
    for (Transform* child : o.transform_.Children()) MarkDestroyed(child->object());
}

void Scene::Destroy(Object& object) {
    if (object.destroyed_ || object.isTemplate_) return;
    MarkDestroyed(object);
    needsSweep_ = true;
}

void Scene::WakeBehaviour(Behaviour& b) {
    if (b.removed_) return;
    if (!b.awake_) {
        // Set before the call, so that waking the behaviour again from within Awake does not
        // repeat it.
        b.awake_ = true;
        b.Awake();
        // Awake may have removed the behaviour or switched its object off. Then neither OnEnable
        // nor Start is due; a later activation comes through here again.
        if (b.removed_ || !b.object().ActiveInHierarchy()) return;
    }
    if (b.enabled_) b.OnEnable();
    // A disabled behaviour is queued too; RunFirstFrames keeps it waiting until it is enabled.
    QueueStart(b);
}

void Scene::QueueStart(Behaviour& b) {
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.push_back(&b);
    }
}

void Scene::WakeAll() {
    // Objects made by the calls below lie beyond n and are not visited in this pass.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        if (o.woken_ || !o.activeInHierarchy_ || o.destroyed_) continue;
        o.woken_ = true;
        for (std::size_t k = 0; k < o.components_.size(); ++k) {
            if (auto* b = dynamic_cast<Behaviour*>(o.components_[k].get())) WakeBehaviour(*b);
            if (!o.activeInHierarchy_) break;
        }
    }
}

void Scene::RunFirstFrames() {
    if (pendingStart_.empty()) return;
    const std::size_t n = pendingStart_.size();
    std::size_t keep = 0;
    // Goes by index because Start may queue more behaviours and move the list's storage. Entries
    // that still wait are packed to the front; `keep` never passes `i`, so no unread entry is
    // overwritten.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStart_[i];
        if (b->removed_ || b->object().destroyed_ || b->started_) {
            b->startQueued_ = false;
            continue;
        }
        if (b->enabled_ && b->object().ActiveInHierarchy()) {
            b->started_ = true;
            b->startQueued_ = false;
            // Only behaviours that take the call enter a list, so the others cost nothing per
            // frame.
            if (b->takesUpdate_) AddCaller(updaters_, *b);
            if (b->takesLateUpdate_) AddCaller(lateUpdaters_, *b);
            b->Start();
        } else {
            pendingStart_[keep++] = b;
        }
    }
    // Behaviours queued while the first frames ran stay behind the kept ones.
    std::move(pendingStart_.begin() + static_cast<long>(n), pendingStart_.end(),
              pendingStart_.begin() + static_cast<long>(keep));
    // With 3 entries at the start, 1 kept and 1 queued meanwhile, the new one moves from index 3
    // to 1 and the size becomes 1 + (4 - 3) = 2.
    pendingStart_.resize(keep + (pendingStart_.size() - n));
}

void Scene::FixedStep(float step) {
    ForEachModule([&](SceneModule& m) { m.FixedStep(step); });
}

void Scene::AddCaller(std::vector<Caller>& callers, Behaviour& b) {
    if (inPass_) {
        // A pass walks the list as it was; the behaviour joins once it is done.
        lateCallers_.emplace_back(&callers, &b);
        return;
    }
    // The sort key is the object's id, then the attach order within the object.
    const Caller caller{b.object().id_, b.attachOrder_, &b};
    const auto before = [](const Caller& x, const Caller& y) {
        return x.object != y.object ? x.object < y.object : x.order < y.order;
    };
    // A caller that sorts last is simply appended. Otherwise its place is searched: with (5, 2)
    // and (7, 3) in the list, (5, 9) goes between them.
    if (callers.empty() || before(callers.back(), caller)) {
        callers.push_back(caller);
    } else {
        callers.insert(std::upper_bound(callers.begin(), callers.end(), caller, before), caller);
    }
}

void Scene::MergeLateCallers() {
    // Runs only after inPass_ is cleared; otherwise AddCaller would append to the very list being
    // walked here.
    for (auto& [callers, b] : lateCallers_) AddCaller(*callers, *b);
    lateCallers_.clear();
}

template <class Call>
void Scene::ForEachRunningBehaviour(const std::vector<Caller>& callers, Call call) {
    // In creation order; behaviours started during the pass wait for the next frame.
    inPass_ = true;
    const std::size_t n = callers.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour& b = *callers[i].behaviour;
        // Checked just before each call, so a behaviour that an earlier one disabled or removed in
        // this pass is skipped. Its pointer is still good, as memory is freed only in Sweep.
        if (!b.perFrame_ || b.removed_ || !b.enabled_ || !b.object().activeInHierarchy_) continue;
        call(b);
    }
    inPass_ = false;
    if (!lateCallers_.empty()) MergeLateCallers();
}

void Scene::UpdateAll() {
    ForEachRunningBehaviour(updaters_, [](Behaviour& b) { b.Update(); });
}

void Scene::StepRoutines(float dt) {
    routines_.Step(dt, Time::FrameCount());
}

void Scene::AdvanceModules(float dt) {
    ForEachModule([&](SceneModule& m) { m.Advance(dt); });
}

void Scene::LateUpdateAll(float dt) {
    ForEachRunningBehaviour(lateUpdaters_, [](Behaviour& b) { b.LateUpdate(); });
    // Modules come last and so see what the behaviours changed in LateUpdate.
    ForEachModule([&](SceneModule& m) { m.AfterLateUpdate(dt); });
}

namespace {
// Room for half as much again as a list holds after the first frame, and some.
template <class V>
void MakeRoom(V& list, std::size_t more = 0) {
    // A list of 100 with 40 more expected gets room for 100 + 50 + 64 + 40 = 254.
    list.reserve(list.size() + list.size() / 2 + 64 + more);
}
}  // namespace

void Scene::MakeRoomForPlay() {
    // Behaviours that have not run yet (a pool's inactive copies) join the per-frame calls when
    // they first run, in play: their places are kept too.
    std::size_t waitingUpdaters = 0, waitingLateUpdaters = 0;
    for (const auto& o : objects_)
        for (const auto& c : o->Components()) {
            // Behaviours that have started are skipped because they already count in the size of
            // the caller lists.
            if (!c->isBehaviour_ || c->removed_ || static_cast<const Behaviour&>(*c).started_) continue;
            waitingUpdaters += c->takesUpdate_ ? 1 : 0;
            waitingLateUpdaters += c->takesLateUpdate_ ? 1 : 0;
        }
    MakeRoom(objects_, moreObjects_);
    MakeRoom(pendingStart_);
    MakeRoom(updaters_, moreUpdaters_ + waitingUpdaters);
    MakeRoom(lateUpdaters_, moreLateUpdaters_ + waitingLateUpdaters);
    // Cleared once used, so a later call does not reserve for the same copies again.
    moreObjects_ = moreUpdaters_ = moreLateUpdaters_ = 0;
    for (auto& m : modules_) m->MakeRoomForPlay();
}

void Scene::MakeRoomForFirstFrame() {
    for (auto& m : modules_) m->MakeRoomForFirstFrame();
}

void Scene::RunPausedFrame() {
    ForEachModule([&](SceneModule& m) { m.WhilePaused(); });
}

void Scene::Sweep() {
    if (!needsSweep_) return;
    // Cleared first, so a request made while sweeping is kept for the next sweep.
    needsSweep_ = false;
    // Forget queued first frames of what goes away.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Behaviour* b) { return b->removed_ || b->object().destroyed_; }),
                        pendingStart_.end());
    const auto gone = [](const Caller& c) {
        return c.behaviour->removed_ || c.behaviour->object().destroyed_;
    };
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
    lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(), gone),
                        lateUpdaters_.end());
    for (auto& o : objects_) {
        if (o->destroyed_) {
            // Takes the object out of its parent's list of children, since that parent may live
            // on.
            o->transform_.SetParent(nullptr, false);
            // Walks a copy of the list, because unlinking a child changes the original.
            for (Transform* child :
                 std::vector<Transform*>(o->transform_.Children().begin(), o->transform_.Children().end()))
                child->SetParent(nullptr, false);
        } else {
            o->SweepRemovedComponents();
        }
    }
    // The remaining objects keep their creation order, which Find depends on.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& o) { return o->destroyed_; }),
                   objects_.end());
}

}  // namespace rs
