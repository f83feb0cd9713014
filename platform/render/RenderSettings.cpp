/*
 * Gives the sky its default gradient and forces Sky shading on whatever material SetSky copies in.
 */
#include "platform/render/RenderSettings.h"

namespace rs {

RenderSettings::RenderSettings() {
    sky.name = "Sky";
    sky.shading = Shading::Sky;
    sky.color = Color(0.80f, 0.90f, 1.0f, 1);
    sky.topColor = Color(0.22f, 0.52f, 0.96f, 1);
}

void RenderSettings::SetSky(const Material& m) {
    sky = m;
    sky.shading = Shading::Sky;
}

}  // namespace rs
