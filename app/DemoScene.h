#pragma once
#include "platform/core/Engine.h"

namespace rs {

// A stretch of track built in code that shows every kind of drawing: the runner with its gun,
// flying bullets with trails and power numbers, two upgrade doors, a layered block, a morphing
// final collectable, barrels, coins, particle bursts, the sky and fog, and the in-run screen with
// buttons. `extraProps` adds that many scenery props beside the track (for measuring).
bool BuildDemoScene(Scene& scene, int extraProps = 0);
SceneEntry DemoSceneEntry(int extraProps = 0);

}  // namespace rs
