#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace rs {

class RenderSettings;

// A level's look, set in its scene file: the sky, fog, light, ambient and the height of the
// ground that blob shadows lie on. On Awake it writes them all to the scene's RenderSettings.
// The sky is either a whole material ("sky") or just its two colours ("skyBottom" at the horizon,
// "skyTop" overhead); when both are given the colours win over the material's own.
class Environment : public Behaviour {
  public:
    Environment();

    Material sky;
    Color fogColor;
    float fogStart;
    float fogEnd;
    Vec3 lightDirection;  // the way the light travels
    Color lightColor;
    Color ambient;
    float groundHeight;
    float shadowStrength;

    void Awake() override { Apply(); }
    // Writes every field to the scene's RenderSettings (again, after fields changed at run time).
    void Apply() const;
    // Swaps the sky now, keeping it for later Apply() calls.
    void SetSky(const Material& material);
};

}  // namespace rs
