#pragma once
#include "platform/core/Math.h"
#include "platform/core/SceneModule.h"
#include "platform/render/Material.h"

namespace rs {

class Scene;

// The scene's sky, light and fog. The sky is a vertical gradient (the material's color at the
// horizon, its topColor overhead) that meets the fog colour at the horizon. Blob shadows lie on
// the plane y = groundHeight.
class RenderSettings : public SceneModule {
  public:
    RenderSettings();  // the look of a scene nobody has set
    explicit RenderSettings(Scene&) : RenderSettings() {}

    Material sky;
    Color ambient{0.58f, 0.62f, 0.72f, 1};
    Vec3 lightDirection{0.35f, -1.0f, 0.55f};  // the way the light travels
    Color lightColor{0.95f, 0.92f, 0.86f, 1};
    Color fogColor{0.80f, 0.90f, 1.0f, 1};
    float fogStart = 45;
    float fogEnd = 150;
    float groundHeight = 0;
    float shadowStrength = 0.35f;
    // 3D texts farther than this from the camera are not drawn (0: every one is).
    float textDistance = 0;

    // Takes the material as the sky; a material that is not a sky gradient is used as one anyway.
    void SetSky(const Material& m);
};

}  // namespace rs
