#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneModule.h"
#include "platform/routine/RoutineScheduler.h"

namespace rs {

// A named object tree held outside the live scene; copies of it are made with Scene::Instantiate.
struct ObjectTemplate {
    Object* root = nullptr;
    std::string name;
    explicit operator bool() const { return root != nullptr; }
};

// One loaded scene: its objects in creation order, its templates, its routines and modules.
class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Objects.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of an object tree with every component's registered fields; references inside the
    // copied tree point to the copies. The copy wakes inside this call if it is active.
    Object* Instantiate(const Object& source, Transform* parent = nullptr);
    Object* Instantiate(const ObjectTemplate& source, Transform* parent = nullptr);
    // A copy, and room for `more` copies like it that play may make (its objects, the per-frame
    // calls of its behaviours, the recycled blocks it took), kept when the first frame ends: for
    // a scene's first frame, that knows how many copies play makes at most.
    Object* InstantiateWithRoom(const ObjectTemplate& source, std::size_t more, Transform* parent = nullptr);
    // The copy is put at a world position and rotation before it wakes, so what it reads of its
    // place when waking is where it stands.
    Object* Instantiate(const ObjectTemplate& source, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
    // The one way a tree is copied (Instantiate and placing a template in a scene file both use
    // it): names, tags, own active flags, local transforms, every component with its registered
    // fields and a behaviour's enabled flag; references inside the tree point to the copies, those
    // outside stay. Nothing wakes here. `asTemplate` makes template objects (a template placing
    // another), which never get lifecycle calls.
    // nullptr (with a log line) when the copy would take the scene past its object budget.
    Object* CopyTree(const Object& source, Transform* parent, bool asTemplate);
    // The most objects one scene holds, its templates' own included: templates placed inside
    // templates multiply, and a copy that would go past it is not made.
    static constexpr std::size_t kObjectBudget = 100'000;
    // Whether `more` objects fit in the budget.
    bool CanHold(std::size_t more) const {
        return objects_.size() + templateObjects_.size() + more <= kObjectBudget;
    }
    // Marks the object and its children destroyed; they get no more calls and go at frame end.
    void Destroy(Object& object);
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
    Object* Find(std::string_view name) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* c : o->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }

    // Templates (inactive trees that never get lifecycle calls).
    Object& CreateTemplateObject(std::string name, Transform* parent = nullptr);
    ObjectTemplate* FindTemplate(std::string_view name);
    ObjectTemplate& AddTemplate(std::string name, Object& root);
    const std::vector<std::unique_ptr<ObjectTemplate>>& Templates() const { return templates_; }

    // Routines run by this scene's behaviours.
    RoutineScheduler& Routines() { return routines_; }

    // Per-scene engine systems, made on first use. Found by a slot per class (an array read; a
    // type_index compare of two different classes compares their names as strings).
    template <class M>
    M& Module() {
        if (M* found = FindModule<M>()) return *found;
        auto made = std::make_unique<M>(*this);
        M& ref = *made;
        modules_.push_back(std::move(made));
        const std::size_t slot = ModuleSlot<M>();
        if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
        moduleSlots_[slot] = &ref;
        return ref;
    }
    template <class M>
    M* FindModule() const {
        const std::size_t slot = ModuleSlot<M>();
        return slot < moduleSlots_.size() ? static_cast<M*>(moduleSlots_[slot]) : nullptr;
    }

    // Frame steps, called by the engine in this order.
    void WakeAll();                 // after a load: wakes every active object, in creation order
    void RunFirstFrames();          // step 2 (and again just before step 4)
    void FixedStep(float step);     // step 3
    void UpdateAll();               // step 4
    void StepRoutines(float dt);    // step 5
    void AdvanceModules(float dt);  // step 6
    void LateUpdateAll(float dt);   // step 7
    void Sweep();                   // end of frame: removes destroyed objects and components
    // After the first frame: room in the scene's lists, and its modules', for what play adds.
    void MakeRoomForPlay();
    void MakeRoomForFirstFrame();  // as the scene loads: each module's room for the first frame

    // A paused scene's frames run none of steps 2 to 7: no first frames, no physics step, no
    // per-frame or after-movement call, no routine or tween advance; frame time reads 0. Input is
    // still sampled and the modules' WhilePaused runs (a click still presses a button, so a
    // resume control works). A scene starts unpaused and the pause dies with it.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // Where the scene is seen from: the camera that draws it, placed each frame by the camera rig
    // (headless too). Engine systems that may change things only out of sight ask it.
    struct Viewpoint {
        Vec3 position{0, 0, 0};
        Vec3 forward{0, 0, 1};
        bool placed = false;
        // Behind the plane through the eye across its view, by more than `margin` metres.
        bool Behind(const Vec3& p, float margin) const {
            return placed && glm::dot(p - position, forward) < -margin;
        }
    };
    void SetViewpoint(const Vec3& position, const Vec3& forward) { viewpoint_ = {position, forward, true}; }
    const Viewpoint& GetViewpoint() const { return viewpoint_; }
    void RunPausedFrame();

    bool CanWake() const { return wakeBlock_ == 0; }
    std::size_t BehaviourCount() const { return static_cast<std::size_t>(behaviourCount_); }

    // Engine side.
    void BlockWaking() { ++wakeBlock_; }
    void UnblockWaking() { --wakeBlock_; }
    void WakeBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    void MarkNeedsSweep() { needsSweep_ = true; }

  private:
    friend class Object;
    Object& MakeObject(std::string name, Transform* parent, bool isTemplate);
    Object* CopyObjects(const Object& source, Transform* parent, bool asTemplate,
                        std::vector<std::pair<const Object*, Object*>>& map);
    void MarkDestroyed(Object& o);
    // A started behaviour whose class has something to do in a pass, with where it stands in the
    // scene's order (its object's creation, then its place among the object's components).
    struct Caller {
        std::uint64_t object;
        std::uint64_t order;
        Behaviour* behaviour;
    };
    void AddCaller(std::vector<Caller>& callers, Behaviour& b);
    void MergeLateCallers();
    static std::size_t NextModuleSlot();
    template <class M>
    static std::size_t ModuleSlot() {
        static const std::size_t slot = NextModuleSlot();
        return slot;
    }
    template <class Call>
    void ForEachRunningBehaviour(const std::vector<Caller>& callers, Call call);
    // Each module made before the pass began, in the order made. A module made during the pass (a
    // trigger callback's first tween makes the tween module) joins the next one: the list may grow
    // under the pass, so it is walked by position.
    template <class Call>
    void ForEachModule(Call call) {
        const std::size_t count = modules_.size();
        for (std::size_t i = 0; i < count; ++i) call(*modules_[i]);
    }

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::unique_ptr<Object>> templateObjects_;
    std::vector<std::unique_ptr<ObjectTemplate>> templates_;
    std::vector<Behaviour*> pendingStart_;
    // Only behaviours that override Update or LateUpdate are walked each frame; a behaviour joins
    // when it starts and leaves at the sweep after it goes.
    std::vector<Caller> updaters_;
    std::vector<Caller> lateUpdaters_;
    std::vector<std::pair<std::vector<Caller>*, Behaviour*>> lateCallers_;  // started during a pass
    // Room asked for by InstantiateWithRoom, beyond what MakeRoomForPlay gives anyway.
    std::size_t moreObjects_ = 0, moreUpdaters_ = 0, moreLateUpdaters_ = 0;
    std::uint64_t nextAttachOrder_ = 1;
    bool inPass_ = false;
    std::vector<std::unique_ptr<SceneModule>> modules_;  // in the order made
    std::vector<SceneModule*> moduleSlots_;              // by ModuleSlot
    RoutineScheduler routines_;
    std::uint64_t nextId_ = 1;
    int wakeBlock_ = 0;
    long behaviourCount_ = 0;
    bool needsSweep_ = false;
    bool paused_ = false;
    Viewpoint viewpoint_;
    std::vector<std::pair<const Object*, Object*>> copyPairs_;  // CopyTree's originals and copies
    bool copying_ = false;
};

}  // namespace rs
