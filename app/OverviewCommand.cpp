// runshot overview: a level seen whole from above, as a PNG: the track, coins, obstacles, doors
// with their kind and amount, gates, blocks with their layers, the mini game and the finale's rows
// with their powers, at 1 px per 5 cm. Headless: the level wakes on fresh progress (in a folder of
// its own unless --data-dir is given) and runs its first frames, so what the picture shows is what
// a player meets on the start screen.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppCommand.h"
#include "app/GameSetup.h"
#include "app/LevelMap.h"
#include "app/ThrowawayFolder.h"
#include "game/level/Progress.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"

namespace rs {
namespace {

struct OverviewOptions {
    int scene = 1;
    std::string out = "overview.png";
    float pixelsPerMetre = 20;
    float columnMetres = 60;
};

int DrawOverview(const OverviewOptions& o, const AppOptions& given) {
    AppOptions shared = given;
    std::unique_ptr<ThrowawayFolder> throwaway;
    if (!UseFreshDataFolder(shared, throwaway, "runshot-overview")) return kExitFailed;
    Engine engine;
    GameSetup setup(engine, shared);
    if (!setup.Ready()) return kExitFailed;
    if (o.scene >= engine.SceneCount()) {
        std::fprintf(stderr, "runshot: no scene %d (the list has %d)\n", o.scene, engine.SceneCount());
        return kExitUsage;
    }
    // A level's game manager goes on to the stored level: to show scene N, N is the stored one.
    if (o.scene > 0) kProgress.levelScene.Set(o.scene);
    if (!engine.LoadSceneNow(o.scene)) {
        std::fprintf(stderr, "runshot: scene %d could not be loaded\n", o.scene);
        return kExitFailed;
    }
    // The first frames lay out what is made then (the finale's rows); the level waits meanwhile.
    for (int i = 0; i < 3; ++i) engine.Frame(Time::kHeadlessFrame);
    const Scene* scene = engine.ActiveScene();
    if (!scene || scene->buildIndex() != o.scene) {
        std::fprintf(stderr, "runshot: scene %d did not stay loaded\n", o.scene);
        return kExitFailed;
    }
    const LevelMap map = CollectLevelMap(*scene);
    PictureFont font;
    font.LoadShipped("runshot");
    std::string error;
    const Picture picture = DrawLevelMap(map, font, {o.pixelsPerMetre, o.columnMetres});
    if (!picture.WritePng(o.out, error)) {
        std::fprintf(stderr, "runshot: %s\n", error.c_str());
        return kExitFailed;
    }
    using Kind = MapMark::Kind;
    const nlohmann::json summary = {{"out", o.out},
                                    {"scene", map.index},
                                    {"name", map.scene},
                                    {"width", picture.Width()},
                                    {"height", picture.Height()},
                                    {"metres", map.length},
                                    {"coins", map.Count(Kind::Coin)},
                                    {"coinValue", map.CoinTotal()},
                                    {"obstacles", map.Count(Kind::Obstacle)},
                                    {"doors", map.Count(Kind::Door)},
                                    {"gates", map.Count(Kind::Gate)},
                                    {"blocks", map.Count(Kind::Block)},
                                    {"miniGames", map.Count(Kind::MiniGame)},
                                    {"finaleBarrels", map.Count(Kind::Barrel)},
                                    {"trackBarrels", map.Count(Kind::TrackBarrel)},
                                    {"collectables", map.Count(Kind::Collectable)}};
    std::printf("%s\n", summary.dump().c_str());
    return kExitDone;
}

const AppCommandRegistration kOverview{AppCommand{
    "overview", "Draw a level whole, seen from above, as a PNG (1 px per 5 cm)",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<OverviewOptions>();
        sub.add_option("--scene", opts->scene, "Scene index of the level")->check(CLI::NonNegativeNumber);
        sub.add_option("--out", opts->out, "PNG file to write")->capture_default_str();
        sub.add_option("--scale", opts->pixelsPerMetre, "Pixels per metre")
            ->check(CLI::Range(2.0f, 100.0f))
            ->capture_default_str();
        sub.add_option("--column", opts->columnMetres, "Metres of track in each column of the picture")
            ->check(CLI::Range(10.0f, 1000.0f))
            ->capture_default_str();
        return [opts, &shared]() -> int { return DrawOverview(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
