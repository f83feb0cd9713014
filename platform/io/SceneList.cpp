/*
 * Turns the scene list file into engine scene entries. ReadSceneList checks the names, and each
 * one that passes becomes an entry from MakeSceneEntry, which reads nothing itself: the scene's
 * file is opened when the entry's build function is called. Faults in the list are logged and do
 * not stop the good names from being added.
 */
#include "platform/io/SceneList.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/SceneLoader.h"

namespace rs {

std::vector<std::string> ReadSceneList(const AssetPaths& paths, std::vector<std::string>& errors) {
    std::vector<std::string> names;
    const std::string label = paths.Label(paths.SceneList());
    nlohmann::json doc;
    std::string error;
    if (!AssetFiles::ReadJson(paths.SceneList(), doc, error)) {
        errors.push_back(label + ": " + error + " (assets folder " + paths.root.generic_string() + ")");
        return names;
    }
    // A document that is not an object takes doc.end(), so the single test below covers both a
    // wrong top level and a missing key.
    auto list = doc.is_object() ? doc.find("scenes") : doc.end();
    if (list == doc.end() || !list->is_array()) {
        errors.push_back(label + ": expected {\"scenes\": [\"name\", ...]}");
        return names;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& n = (*list)[i];
        const std::string where = label + ": scenes[" + std::to_string(i) + "]: ";
        // is_string() has to come first, as get_ref throws on any other JSON type.
        if (!n.is_string() || !AssetPaths::IsPlainName(n.get_ref<const std::string&>())) {
            errors.push_back(where + "expected a scene name of letters, digits, '_' and '-', found " +
                             n.dump());
            continue;
        }
        if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end()) {
            errors.push_back(where + "'" + n.get<std::string>() + "' is listed twice");
            continue;
        }
        // A skipped name leaves no gap, so later scenes move down: in ["a", "b!", "c"] the last
        // one gets position 1, not 2.
        names.push_back(n.get<std::string>());
    }
    return names;
}

int FillSceneList(Engine& engine, const AssetPaths& paths) {
    std::vector<std::string> errors;
    const std::vector<std::string> names = ReadSceneList(paths, errors);
    for (const auto& e : errors) Log::Printf("%s", e.c_str());
    for (const auto& name : names) engine.AddScene(MakeSceneEntry(name, paths));
    return static_cast<int>(names.size());
}

SceneEntry MakeSceneEntry(const std::string& name, const AssetPaths& paths) {
    // Name and paths are captured by value, because the function may run long after the caller's
    // references are gone.
    return SceneEntry{name, [name, paths](Scene& scene) {
                          if (!AssetPaths::IsPlainName(name)) {
                              Log::Printf("scene '%s' is not a plain name; nothing loaded", name.c_str());
                              return false;
                          }
                          const LoadResult r = LoadSceneFile(paths.SceneFile(name), scene, paths);
                          // A designer who broke a level hears of it every time it is met.
                          for (const auto& e : r.errors) Log::Warn("%s", e.c_str());
                          return r.ok;
                      }};
}

}  // namespace rs
