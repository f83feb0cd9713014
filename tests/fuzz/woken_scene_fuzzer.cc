// Feeds arbitrary bytes to the game as a level file (the shipped templates, the game's real
// components; seeded with the shipped levels), and plays what loads: the scene wakes, gets its
// first frames and a few more, as a level does when it starts. What the objects make when they
// wake (pools, rings of bullets, particles, rows of barrels) is fuzzed with it. Every input must
// load and play, or be refused, without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/io/SceneLoader.h"
#include "platform/services/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rs::AssetPaths paths = rs::AssetPaths::At(RUNSHOT_SOURCE_DIR "/assets");
    const std::string text(reinterpret_cast<const char*>(data), size);
    rs::Services::InstallInMemory();  // every input starts on fresh progress
    rs::Time::Reset();
    rs::Input::Reset();
    rs::Input::SetScreenSize({1080, 1920});
    rs::Random::InitState(1);
    rs::Engine engine;
    bool loaded = false;
    engine.AddScene(rs::SceneEntry{"fuzz", [&](rs::Scene& scene) {
                                       loaded = rs::LoadSceneText(text, "fuzz.json", scene, paths).ok;
                                       return loaded;
                                   }});
    engine.LoadSceneNow(0);
    if (!loaded) return 0;
    rs::Input::FeedPointerViewport(true, {0.5f, 0.3f});
    for (int frame = 0; frame < 4; ++frame) engine.Frame(rs::Time::kHeadlessFrame);
    return 0;
}
