// Feeds arbitrary bytes to the scene loader as a level file, with the shipped templates and the
// game's real components (seeded with the shipped levels). Every input must either load or be
// refused with messages, and leave nothing behind when refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rs::AssetPaths paths = rs::AssetPaths::At(RUNSHOT_SOURCE_DIR "/assets");
    rs::Scene scene("fuzz", 1);
    scene.BlockWaking();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rs::LoadResult r = rs::LoadSceneText(text, "fuzz.json", scene, paths);
    if (!r.ok && !scene.Objects().empty()) __builtin_trap();  // a refused file left objects behind
    if (!r.ok && r.errors.empty()) __builtin_trap();          // refused without saying why
    return 0;
}
