#include "app/GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DemoScene.h"
#include "app/SceneFiles.h"
#include "app/ServiceSetup.h"
#include "game/flow/GameManager.h"
#include "game/flow/TuningDocuments.h"
#include "game/level/GameSounds.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

void SayWhereAssetsWereLookedFor() {
    const AssetPaths paths = AssetPaths::FromEnvironment();
    if (const char* env = std::getenv("RUNSHOT_ASSETS"); env && *env) {
        std::fprintf(stderr, "runshot: no scene could be listed from %s (RUNSHOT_ASSETS)\n",
                     paths.SceneList().string().c_str());
        return;
    }
    std::string places;
    for (const auto& place : AssetPaths::BesideExecutable())
        places += (places.empty() ? "" : " and ") + (place / "assets").string();
    std::fprintf(stderr,
                 "runshot: no scene could be listed: no assets/scenes.json in %s; set RUNSHOT_ASSETS to "
                 "the assets folder\n",
                 places.empty() ? "the executable's folder" : places.c_str());
}

}  // namespace

GameSetup::GameSetup(Engine& engine, const AppOptions& options, WithoutLevels without) : engine_(engine) {
    if (!InstallServices(options)) {
        ready_ = false;
        return;
    }
    // Remote tuning that arrived meanwhile takes effect as each scene loads, before it wakes.
    Services::FollowSceneLoads(engine_);
    // Focus lost, the background, the end of the app: the progress is saved and the sound paused.
    Services::FollowAppLifecycle();
    auto sound = std::make_unique<MixerAudio>();  // plays to no device until the window attaches one
    GameSounds::LoadInto(*sound);
    Services::InstallSound(std::move(sound));
    if (!AddScenesFromFiles(engine_)) {
        if (without == WithoutLevels::PlayDemo) {
            std::fprintf(stderr, "runshot: no level list; playing the demo scene\n");
            engine_.AddScene(DemoSceneEntry());
            demo_ = true;
            return;
        }
        SayWhereAssetsWereLookedFor();
        ready_ = false;
        return;
    }
    Input::SetScreenSize({540, 960});
    // A misspelt member of a shipped document would be ignored in play: said at once.
    WarnAboutShippedDocumentTypos(AssetPaths::FromEnvironment().root / "tuning");
    // A level file that does not load leaves an empty scene (its faults are said on stderr): the
    // game goes on to the next one, or under --strict the run ends.
    if (options.strict) {
        engine_.OnSceneFailed([this](int index) {
            ++failedLoads_;
            std::fprintf(stderr, "runshot: scene %d did not load; --strict ends the run\n", index);
        });
    } else {
        engine_.OnSceneFailed(&GameManager::SkipFailedLevel);
    }
}

bool GameSetup::StartFirstScene() {
    if (engine_.SceneCount() == 0) {
        std::fprintf(stderr, "the scene list is empty\n");
        return false;
    }
    return StartScene(0);
}

bool GameSetup::StartScene(int index) {
    if (index < 0 || index >= engine_.SceneCount()) {
        std::fprintf(stderr, "runshot: scene %d is not in the scene list (0 to %d)\n", index,
                     engine_.SceneCount() - 1);
        return false;
    }
    if (engine_.LoadSceneNow(index)) return true;
    // The loader has said why, line by line; this says that nothing could start.
    std::fprintf(stderr, "runshot: scene %d ('%s') could not be loaded\n", index,
                 engine_.SceneAt(index) ? engine_.SceneAt(index)->name.c_str() : "");
    return false;
}

}  // namespace rs
