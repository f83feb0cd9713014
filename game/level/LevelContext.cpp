/*
 * Ties a level's behaviours to what they share through their scene, and checks that a scene holds
 * what it needs to be played. Spawns and camera shakes are passed on from here to the joined pool
 * and the scene's camera rig. Component sources add their roles to one list during static
 * initialisation; the set-up rule walks that list later, once per scene it checks.
 */
#include "game/level/LevelContext.h"

#include <string>
#include <typeindex>
#include <vector>

#include "game/level/LevelFlow.h"
#include "game/level/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "platform/render/CameraRig.h"

namespace rs {

const char* PhaseName(GamePhase phase) {
    switch (phase) {
        case GamePhase::Running:
            return "running";
        case GamePhase::Won:
            return "won";
        case GamePhase::Failed:
            return "failed";
        // Waiting leaves the switch for the last return, which also names a value outside the
        // enum.
        case GamePhase::Waiting:
            break;
    }
    return "waiting";
}

LevelContext& LevelContext::Of(const Component& component) {
    return Of(component.object().scene());
}

void LevelContext::Shake(CameraShake kind) const {
    const CameraShakeSize size = SizeOf(kind);
    scene_.Module<CameraRig>().Shake(size.amplitude, size.duration);
}

Object* LevelContext::Spawn(std::string_view tag, const Vec3& position, const Quat& rotation) const {
    // The pool is null until a pooler has woken, and again once it is destroyed.
    if (!pool) {
        Log::Printf("spawn abandoned: the level has no object pool for '%.*s'", static_cast<int>(tag.size()),
                    tag.data());
        return nullptr;
    }
    return pool->SpawnFromPool(tag, position, rotation);
}

namespace {

// A local static is built on first use, so roles can register from other sources whatever order
// their initialisers run in.
std::vector<LevelRole>& Roles() {
    static std::vector<LevelRole> roles;
    return roles;
}

std::string TypeName(const LevelRole& role) {
    const TypeInfo* type = TypeRegistry::Of(std::type_index(role.type));
    return type ? type->name : role.what;
}

// The level's references: at most one of each, and a level with a runner holds every one it plays
// with (a level without one, the boot scene, needs none).
void CheckRoles(Scene& scene, SetupReport& report) {
    // Roles come in no fixed order, so the runner is looked for in a pass of its own before a
    // missing role is judged.
    bool hasRunner = false;
    for (const LevelRole& role : Roles())
        if (role.need == LevelRole::Runner && role.count(scene) > 0) hasRunner = true;
    for (const LevelRole& role : Roles()) {
        const std::size_t count = role.count(scene);
        const std::string name = TypeName(role);
        // Two guns are a fault in any scene; no gun is one only beside a runner.
        if (count > 1)
            report.Fault("", "a level holds at most one " + name + " (" + role.what + "); this one holds " +
                                 std::to_string(count));
        if (count == 0 && hasRunner && role.need == LevelRole::ToPlay)
            report.Fault("", std::string("a level with a runner needs ") + role.what + " (" + name + ")");
    }
}

const bool kRuleRegistered = (RegisterSceneRule(&CheckRoles), true);

}  // namespace

// LevelFlow is not a Component, so each component is cross-cast to it; the first match not removed
// wins.
const LevelFlow* LevelFlow::FindIn(const Scene& scene) {
    for (const auto& o : scene.Objects())
        for (const auto& c : o->Components())
            if (const auto* flow = dynamic_cast<const LevelFlow*>(c.get()); flow && !c->IsRemoved())
                return flow;
    return nullptr;
}

void RegisterLevelRole(const LevelRole& role) {
    Roles().push_back(role);
}

}  // namespace rs
