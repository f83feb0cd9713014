#pragma once
// What every behaviour of a level reaches through its scene: the level's phase, the stored
// progress, the tuning, the GameSpecs document, the sounds, the object pool, and the level's one
// game flow, gun, runner, finish and camera rig. One per scene, made on first use and gone with
// the scene; nothing of it outlives the level.
//
//   LevelContext& level = LevelContext::Of(*this);
//   if (ShootingScript* gun = level.gun.get()) gun->stats.FireRateUpgrade(amount);
//
// Each of the references is joined by its behaviour as it wakes and left as it goes. `runshot
// validate` checks that a level holds at most one of each and that a level with a runner holds
// the rest it plays with (RS_LEVEL_ROLE).
#include <cstddef>
#include <string_view>
#include <typeinfo>

#include "game/level/CameraShakes.h"
#include "game/level/FinaleColumns.h"
#include "game/level/GameSounds.h"
#include "game/level/GameSpecs.h"
#include "game/level/Progress.h"
#include "game/level/TuningKeys.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneModule.h"

namespace rs {

class CameraRigManager;
class Component;
class FinishManager;
class LevelFlow;
class Object;
class ObjectPooler;
class PlayerMovement;
class ShootingScript;

// Where a level stands: on the start screen, running, or ended by a win or a failure.
enum class GamePhase { Waiting, Running, Won, Failed };
// "waiting", "running", "won", "failed": the names the headless summary prints.
const char* PhaseName(GamePhase phase);

// One of the level's references: the behaviour that joined last, until it leaves.
template <class T>
class LevelRef {
  public:
    T* get() const { return who_; }
    T* operator->() const { return who_; }
    T& operator*() const { return *who_; }
    explicit operator bool() const { return who_ != nullptr; }
    void Join(T& who) { who_ = &who; }
    void Leave(const T& who) {
        if (who_ == &who) who_ = nullptr;
    }

  private:
    T* who_ = nullptr;
};

class LevelContext : public SceneModule {
  public:
    explicit LevelContext(Scene& scene) : scene_(scene) {}

    static LevelContext& Of(Scene& scene) { return scene.Module<LevelContext>(); }
    static LevelContext& Of(const Component& component);
    // For those who only look (the app's summaries): the scene's context, or null where nothing of
    // the scene has made one.
    static const LevelContext* Find(const Scene* scene) {
        return scene ? scene->FindModule<LevelContext>() : nullptr;
    }

    Scene& scene() const { return scene_; }

    // The phase, which the game flow sets.
    GamePhase Phase() const { return phase_; }
    bool Running() const { return phase_ == GamePhase::Running; }
    void SetPhase(GamePhase phase) { phase_ = phase; }
    // The stored coin balance when the level started (after the start screen's purchases): what
    // the level has earned is the balance now less this.
    float coinsAtStart = 0;
    // When the level started (Time::TimeSinceStart), for the seconds its win took.
    double startedAt = 0;

    const Progress& progress = kProgress;
    const Tuning tuning{};
    // The GameSpecs document, read by the game flow as it wakes; gates, blocks and the mini game
    // take its very lists on their first frame.
    GameSpecs specs;
    const GameSounds sounds{};

    // The finale's columns, laid out by its row builder on the first frame (none without a finale).
    FinaleColumns finaleColumns;

    LevelRef<LevelFlow> flow;
    LevelRef<ShootingScript> gun;
    LevelRef<PlayerMovement> runner;
    LevelRef<FinishManager> finish;
    LevelRef<CameraRigManager> cameras;
    LevelRef<ObjectPooler> pool;

    // Shakes the view (the main camera about where the camera rig puts it).
    void Shake(CameraShake kind) const;

    // The oldest copy of the pool tag, active, at the place; nullptr (and a log line) without a
    // pool or a copy of the tag.
    Object* Spawn(std::string_view tag, const Vec3& position, const Quat& rotation) const;

  private:
    Scene& scene_;
    GamePhase phase_ = GamePhase::Waiting;
};

// What the level's set-up rule knows of one of its references: a level holds at most one, and a
// level with a runner needs one of each reference it plays with.
struct LevelRole {
    const std::type_info& type;  // the component type
    const char* what;            // "the gun"
    enum Need { Optional, ToPlay, Runner } need;
    std::size_t (*count)(const Scene& scene);  // of the type, inactive objects included
};
void RegisterLevelRole(const LevelRole& role);

}  // namespace rs

// Declares a component type one of the level's references, from its own .cpp:
//   RS_LEVEL_ROLE(ShootingScript, "the gun", ToPlay);
#define RS_LEVEL_ROLE(T, what, need)                                                                     \
    static const bool rsLevelRole_##T =                                                                  \
        (::rs::RegisterLevelRole(                                                                        \
             ::rs::LevelRole{typeid(T), what, ::rs::LevelRole::need,                                     \
                             [](const ::rs::Scene& s) { return s.FindObjectsOfType<T>(true).size(); }}), \
         true)
