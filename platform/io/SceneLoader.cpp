/*
 * Loads a scene as one all-or-nothing step. The text is parsed, a SceneFileReader makes the
 * objects while waking is blocked, and then either the roots are handed back or the reader
 * discards what it made. LoadSceneFile only puts the file read and the label in front of
 * LoadSceneText.
 */
#include "platform/io/SceneLoader.h"

#include "platform/core/Scene.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/JsonFile.h"
#include "platform/io/SceneFileReader.h"
#include "platform/io/TemplateLibrary.h"

namespace rs {

LoadResult LoadSceneFile(const std::filesystem::path& file, Scene& scene, const AssetPaths& paths) {
    std::string text;
    std::string error;
    if (!AssetFiles::Read(file, text, error)) {
        LoadResult r;
        r.errors.push_back(paths.Label(file) + ": " + error);
        return r;
    }
    return LoadSceneText(text, paths.Label(file), scene, paths);
}

LoadResult LoadSceneText(std::string_view text, const std::string& fileLabel, Scene& scene,
                         const AssetPaths& paths) {
    LoadResult r;
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Parse(text, doc, error)) {
        r.errors.push_back(fileLabel + ": " + error);
        return r;
    }
    // Taken before the block below, so it tells whether the caller had already blocked waking; if
    // so, waking the objects is left to the caller.
    const bool wakeAfter = scene.CanWake();
    scene.BlockWaking();
    TemplateLibrary library(scene, paths);
    SceneFileReader reader(library, fileLabel, /*templateFile=*/false);
    r.ok = reader.ReadSceneDocument(doc);
    if (r.ok) {
        r.roots = reader.Roots();
    } else {
        r.errors = reader.Errors();
        reader.Discard();
    }
    // Unblocked only after Discard, so no object of a faulty file is left to wake.
    scene.UnblockWaking();
    if (r.ok && wakeAfter) scene.WakeAll();
    return r;
}

}  // namespace rs
