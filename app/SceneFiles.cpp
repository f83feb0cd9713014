#include "app/SceneFiles.h"

#include "platform/core/Log.h"
#include "platform/io/SceneList.h"

namespace rs {

bool AddScenesFromFiles(Engine& engine, const AssetPaths& paths) {
    std::vector<std::string> errors;
    const std::vector<std::string> names = ReadSceneList(paths, errors);
    for (const auto& e : errors) Log::Printf("%s", e.c_str());
    for (const auto& name : names) engine.AddScene(MakeSceneEntry(name, paths));
    return !names.empty();
}

}  // namespace rs
