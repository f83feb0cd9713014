// Loading a level-sized scene file: 2,000 objects, most of them from templates (one of them a
// template of templates) with overrides and references.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SceneList.h"
#include "platform/io/SceneLoader.h"

namespace rs {
namespace {

// Measures how long a scene file takes to load and how many heap allocations it needs, for a
// generated level and for each listed scene. Two small component types are registered by field
// name so that the generated JSON can fill them. MakeAssets writes templates and a scene to a
// temporary folder, and LoadEach loads a named scene into a new Scene per iteration. The listed
// scenes go through the same LoadEach, but are registered at run time, which main must do before
// running the benchmarks.
class BenchTarget : public Behaviour {
  public:
    float power = 1.0f;
    int hits = 0;
    std::string label;
    Vec3 offset{0, 0, 0};
    std::vector<float> steps;
};

// Covers three kinds of reference the loader has to resolve: an object, a component on an object,
// and a template.
class BenchLink : public Behaviour {
  public:
    Object* target = nullptr;
    BenchTarget* other = nullptr;
    ObjectTemplate spawn;
};

// The initializer runs the registration before main, so both types are known by the first load.
// The names must match the keys in the JSON written below.
const bool kRegistered = [] {
    RegisterComponentType<BenchTarget>("BenchTarget")
        .Field("power", &BenchTarget::power)
        .Field("hits", &BenchTarget::hits)
        .Field("label", &BenchTarget::label)
        .Field("offset", &BenchTarget::offset)
        .Field("steps", &BenchTarget::steps);
    RegisterComponentType<BenchLink>("BenchLink")
        .Field("target", &BenchLink::target)
        .Field("other", &BenchLink::other)
        .Field("spawn", &BenchLink::spawn);
    return true;
}();

// A row is its root plus two doors of three objects each (door, frame, light), so 1 + 2 * 3 = 7.
// In all 200 * 7 + 599 + 1 = 2,000.
constexpr int kRows = 200;   // 7 objects each
constexpr int kTiles = 599;  // plus the level root: 2,000 objects

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is flushed before the
    // function returns.
    std::ofstream(file) << text;
}

std::filesystem::path MakeAssets() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "runshot_scene_bench";
    Write(root / "templates" / "BenchDoor.json", R"({"name": "Door", "components": [
        {"type": "BenchTarget", "power": 2, "label": "door", "steps": [1, 2, 3]},
        {"type": "BenchLink", "target": "@light", "other": "@light"}],
      "children": [{"name": "Frame", "transform": {"position": [0, 1, 0], "scale": [1, 2, 1]}},
                   {"id": "light", "name": "Light", "components": [{"type": "BenchTarget", "label": "light"}]}]})");
    // The nested case: each row instantiates BenchDoor twice, and the override reaches into the
    // light of the right door only.
    Write(root / "templates" / "BenchRow.json", R"({"name": "Row", "children": [
        {"template": "BenchDoor", "name": "Left", "transform": {"position": [-1.5, 0, 0]}},
        {"template": "BenchDoor", "name": "Right", "transform": {"position": [1.5, 0, 0]},
         "overrides": [{"path": "Light", "type": "BenchTarget", "fields": {"power": 5}}]}]})");
    std::string scene = R"({"objects": [{"id": "level", "name": "Level", "children": [)";
    for (int i = 0; i < kRows; ++i) {
        // Row 3 stands at z = 30 and overrides its left door's power with 3 in place of the
        // template's 2. The comma after every row is valid because tiles follow.
        scene += R"({"template": "BenchRow", "id": "row)" + std::to_string(i) + R"(", "name": "Row )" +
                 std::to_string(i) + R"~(", "transform": {"position": [0, 0, )~" + std::to_string(i * 10) +
                 R"(]}, "overrides": [{"path": "Left", "type": "BenchTarget", "fields": {"power": )" +
                 std::to_string(i) + R"(, "hits": 2}}]},)";
    }
    for (int i = 0; i < kTiles; ++i) {
        // Tile 30 points at row 10's left door (210 % 200) and at the light of row 30's right
        // door. As 7 and 200 share no factor, the first 200 tiles reach every row's left door
        // once.
        scene += R"({"name": "Tile", "transform": {"position": [0, 0, )" + std::to_string(i) +
                 R"(], "rotation": [0, 90, 0]},
            "components": [{"type": "BenchTarget", "label": "tile", "offset": [0, 1, 0]},
                           {"type": "BenchLink", "target": "@row)" +
                 std::to_string((i * 7) % kRows) + R"(/Left", "other": "@row)" + std::to_string(i % kRows) +
                 R"(/Right/Light", "spawn": "BenchDoor"}]})";
        // JSON allows no comma after the last element.
        scene += i + 1 < kTiles ? "," : "";
    }
    scene += "]}]}";
    Write(root / "scenes" / "bench.json", scene);
    return root;
}

// Loads the named scene file into a fresh scene each iteration (tearing the scene down is not
// part of loading) and reports its objects and the heap allocations of one load.
void LoadEach(benchmark::State& state, const AssetPaths& paths, const std::string& name) {
    std::size_t objects = 0;
    long long allocations = 0, loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(name, 0);
        scene->BlockWaking();
        state.ResumeTiming();
        // The counter is read right around the load, so allocations for building the scene or
        // reporting results stay out of the average.
        const long long before = bench::Allocations();
        const LoadResult r = LoadSceneFile(paths.SceneFile(name), *scene, paths);
        allocations += bench::Allocations() - before;
        ++loads;
        if (!r.ok) {
            state.SkipWithError(r.errors.empty() ? "load failed" : r.errors.front().c_str());
            break;
        }
        objects = scene->Objects().size();
        state.PauseTiming();
        // Destroyed here by hand while the clock is stopped; left to the end of the scope, the
        // teardown would be timed.
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["allocations"] =
        loads ? static_cast<double>(allocations) / static_cast<double>(loads) : 0.0;
}

void BM_LoadSceneOf2000ObjectsWithTemplates(benchmark::State& state) {
    // Static, so the files are written once even though the library may call this function several
    // times with different iteration counts.
    static const std::filesystem::path root = MakeAssets();
    LoadEach(state, AssetPaths::At(root), "bench");
}
BENCHMARK(BM_LoadSceneOf2000ObjectsWithTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

// Every shipped scene as the game loads it (BM_LoadShippedScene/NAME): the runner, the screens,
// the pool and the track pieces all come from templates, whose parsed files are kept from one
// load to the next.
void RegisterShippedScenes() {
    const AssetPaths paths = AssetPaths::FromEnvironment();
    std::vector<std::string> errors;
    // The lambda copies paths and name because it runs from main's RunSpecifiedBenchmarks, after
    // this function's locals are gone.
    for (const std::string& name : ReadSceneList(paths, errors))
        benchmark::RegisterBenchmark(("BM_LoadShippedScene/" + name).c_str(), [paths, name](
                                                                                  benchmark::State& state) {
            LoadEach(state, paths, name);
        })->Unit(benchmark::kMillisecond);
}

}  // namespace rs

int main(int argc, char** argv) {
    // Comes before the run so that these benchmarks are listed and filtered like the static one;
    // this extra call is why main is written out.
    rs::RegisterShippedScenes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
