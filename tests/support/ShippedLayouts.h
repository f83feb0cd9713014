#pragma once
// The shipped levels as their files lay them out: each loaded with waking blocked, so nothing runs
// and every object stands where the designer put it. For tests that check the shipped content.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/io/SceneLoader.h"
#include "platform/services/Services.h"

namespace rs::test {

struct LevelLayout {
    std::string name;
    std::unique_ptr<Scene> scene;
};

// Every level of the shipped scene list after the boot scene (which has no track), with in-memory
// services installed. An unreadable list or a level that does not load fails the test, and the
// list ends before it.
inline std::vector<LevelLayout> ShippedLevelLayouts() {
    Services::InstallInMemory();
    const AssetPaths paths = AssetPaths::FromEnvironment();
    std::vector<std::string> errors;
    const std::vector<std::string> names = ReadSceneList(paths, errors);
    std::vector<LevelLayout> levels;
    if (!errors.empty()) {
        ADD_FAILURE() << errors.front();
        return levels;
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
        auto scene = std::make_unique<Scene>(names[i], -1);
        scene->BlockWaking();
        const LoadResult r = LoadSceneFile(paths.SceneFile(names[i]), *scene, paths);
        if (!r.ok) {
            ADD_FAILURE() << names[i] << ": " << (r.errors.empty() ? "does not load" : r.errors.front());
            return levels;
        }
        levels.push_back({names[i], std::move(scene)});
    }
    return levels;
}

}  // namespace rs::test
