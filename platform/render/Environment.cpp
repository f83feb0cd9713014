/*
 * Keeps a level's look in plain fields, which start from the RenderSettings defaults, and copies
 * them to the scene's RenderSettings. Changing a field does nothing on screen until Apply runs
 * again; SetSky is the exception, as it writes through at once. The registration at the end names
 * the fields and the rules for their values.
 */
#include "platform/render/Environment.h"

#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/RenderSettings.h"

namespace rs {

namespace {

// Starts from the look a scene has without an Environment, so a file sets only what it changes.
const RenderSettings& Defaults() {
    // Made once, on first use, and shared by all Environments.
    static const RenderSettings settings;
    return settings;
}

}  // namespace

Environment::Environment()
    : sky(Defaults().sky),
      fogColor(Defaults().fogColor),
      fogStart(Defaults().fogStart),
      fogEnd(Defaults().fogEnd),
      lightDirection(Defaults().lightDirection),
      lightColor(Defaults().lightColor),
      ambient(Defaults().ambient),
      groundHeight(Defaults().groundHeight),
      shadowStrength(Defaults().shadowStrength) {}

void Environment::Apply() const {
    RenderSettings& s = scene().Module<RenderSettings>();
    s.SetSky(sky);
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.lightDirection = lightDirection;
    s.lightColor = lightColor;
    s.ambient = ambient;
    s.groundHeight = groundHeight;
    s.shadowStrength = shadowStrength;
}

void Environment::SetSky(const Material& material) {
    sky = material;
    // Set on the kept copy whatever the given material's shading, so a later Apply passes on the
    // same sky.
    sky.shading = Shading::Sky;
    scene().Module<RenderSettings>().SetSky(sky);
}

namespace {

// "skyBottom" and "skyTop" are the sky material's two colours, read in place.
template <Color Material::*C>
void SkyColorField(TypeBuilder<Environment>& type, const char* name) {
    FieldInfo f;
    f.name = name;
    // Points inside the owner's sky material. C is a template argument, so these lambdas capture
    // nothing, and `read` may cast the address back to Color.
    f.address = [](void* owner) -> void* { return &(static_cast<Environment*>(owner)->sky.*C); };
    f.copy = [](const void* from, void* to) {
        static_cast<Environment*>(to)->sky.*C = static_cast<const Environment*>(from)->sky.*C;
    };
    f.read = [](void* member, const nlohmann::json& j, ReadContext& ctx) {
        return FieldCodec<Color>::Read(*static_cast<Color*>(member), j, ctx);
    };
    type.info().fields.push_back(std::move(f));
}

}  // namespace

RS_REGISTER_COMPONENT(Environment) {
    type.Field("sky", &Environment::sky)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd)
        .Field("lightDirection", &Environment::lightDirection)
        .Field("lightColor", &Environment::lightColor)
        .Field("ambient", &Environment::ambient)
        .Field("groundHeight", &Environment::groundHeight)
        .Field("shadowStrength", &Environment::shadowStrength);
    // Added after "sky", whose material they write into: read in this order, the colours win when
    // both are given.
    SkyColorField<&Material::color>(type, "skyBottom");
    SkyColorField<&Material::topColor>(type, "skyTop");
    type.Rule([](const Environment& e, SetupReport& r) {
        r.Require(e.fogEnd > e.fogStart, "fogEnd", "must be beyond fogStart");
        r.Require(e.fogStart >= 0, "fogStart", "must not be negative");
        // Stricter than the 1e-6 in DrawList::Build, so a direction that passes here is never
        // swapped for straight down there.
        r.Require(glm::length(e.lightDirection) > 1e-4f, "lightDirection", "must not be zero");
        r.Require(e.shadowStrength >= 0 && e.shadowStrength <= 1, "shadowStrength", "must be from 0 to 1");
    });
}

}  // namespace rs
