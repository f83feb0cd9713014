/*
 * Delegates the listing to FillSceneList and reduces its count to success or failure, logging an
 * empty result.
 */
#include "app/SceneFiles.h"

#include "platform/core/Log.h"
#include "platform/io/SceneList.h"

namespace rs {

bool AddScenesFromFiles(Engine& engine, const AssetPaths& paths) {
    const int added = FillSceneList(engine, paths);
    if (added == 0) Log::Printf("no scenes listed in %s", paths.SceneList().generic_string().c_str());
    return added > 0;
}

}  // namespace rs
