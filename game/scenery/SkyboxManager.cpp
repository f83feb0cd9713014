/*
 * Changes the sky on a timer: Start launches one endless routine, which waits, advances the index
 * and hands the next material to the level's look or, without one, to the render settings.
 */
#include "game/scenery/SkyboxManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Environment.h"
#include "platform/render/RenderSettings.h"

namespace rs {

void SkyboxManager::Start() {
    if (materials.empty()) {
        Log::Printf("sky cycler '%s' has no sky materials; the sky stays", object().name().c_str());
        return;
    }
    StartRoutine(Cycle());
}

Routine SkyboxManager::Cycle() {
    for (;;) {
        // The wait comes first, so the designed sky stays up for one full delay before the first
        // change.
        co_await Wait(delay);
        // The list is public and may have been emptied during the wait; the modulo below needs a
        // size above zero.
        if (materials.empty()) co_return;
        // Advancing before use makes three materials show in the order 1, 2, 0, 1; entry 0 comes
        // last in the first round.
        skyboxIndex += 1;
        const Material& sky = materials[static_cast<std::size_t>(skyboxIndex) % materials.size()];
        // Through the level's look when it has one, so that a later refresh of it keeps this sky.
        if (Environment* look = scene().FindObjectOfType<Environment>()) {
            look->SetSky(sky);
        } else {
            scene().Module<RenderSettings>().SetSky(sky);
        }
    }
}

RS_REGISTER_COMPONENT(SkyboxManager) {
    type.Rule(
        [](const SkyboxManager& m, SetupReport& r) { r.RequireCount(m.materials.size(), 1, "materials"); });
    type.Field("materials", &SkyboxManager::materials).Field("delay", &SkyboxManager::delay);
}

}  // namespace rs
