/*
 * Fits a track segment's conveyor and textures when it wakes. The conveyor first gets its fixed x
 * and length, then the texture scales of ground and belt are adjusted to how far the ground is
 * stretched from its default length. A tuning value can also recolour the ground's second
 * material. The set-up rules check the same objects and material counts that Awake relies on.
 */
#include "game/scenery/SinglePlatform.h"

#include "game/level/TuningKeys.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/MeshRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void SinglePlatform::Awake() {
    if (!platformObject || !conveyorObject) {
        Log::Printf("segment '%s' has no ground or no conveyor; its textures stay as designed",
                    object().name().c_str());
        return;
    }
    Transform& conveyor = conveyorObject->transform();
    Vec3 p = conveyor.LocalPosition();
    // Only x is set; the strip keeps its designed y and z.
    p.x = kConveyorX;
    conveyor.SetLocalPosition(p);
    Vec3 s = conveyor.LocalScale();
    // The belt's length runs along its local y, so the other two scales stay as designed.
    s.y = kConveyorLength;
    conveyor.SetLocalScale(s);

    // Guards the division below. The conveyor has already been placed by now, so only the textures
    // and the white ground are skipped.
    if (defaultScalePlatform.x == 0.0f) {
        Log::Printf("segment '%s': defaultScalePlatform.x is 0; its textures stay as designed",
                    object().name().c_str());
        return;
    }
    // A ground with x scale 20 and a default of 10 gives 2. The texture scale doubles with it, so
    // the pattern repeats more often instead of being drawn out.
    const float stretch = platformObject->transform().LocalScale().x / defaultScalePlatform.x;
    MeshRenderer* ground = platformObject->GetComponent<MeshRenderer>();
    MeshRenderer* belt = conveyorObject->GetComponent<MeshRenderer>();
    if (ground) {
        // Both ground materials get the same scale, so the pattern on the sides and on the deck
        // stays in step.
        ground->GetMaterial(0).SetTextureScale(defaultTilingPlatform * stretch);
        ground->GetMaterial(1).SetTextureScale(defaultTilingPlatform * stretch);
    }
    if (belt) belt->GetMaterial(0).SetTextureScale(defaultTilingConveyor * stretch);
    // Any value but 0 turns this on. Material 1 is the deck; the sides and base keep their colour.
    if (ground && Tuning::Float(TuningKeys::WhiteGround) != 0.0f) ground->GetMaterial(1).SetColor(whiteColor);
}

RS_REGISTER_COMPONENT(SinglePlatform) {
    type.Rule([](const SinglePlatform& p, SetupReport& r) {
        r.Require(p.defaultScalePlatform.x != 0.0f, "defaultScalePlatform",
                  "x must not be 0 (it divides the length)");
        // Require's answer guards the nested checks, so a missing object or renderer is reported
        // and not dereferenced.
        if (r.Require(p.platformObject != nullptr, "platformObject", "a segment needs its ground")) {
            const MeshRenderer* ground = p.platformObject->GetComponent<MeshRenderer>();
            // Awake indexes materials 0 and 1 without checking, so the ground has to bring both.
            if (r.Require(ground != nullptr, "platformObject", "the ground needs a renderer"))
                r.RequireCount(ground->MaterialCount(), 2, "platformObject materials");
        }
        if (r.Require(p.conveyorObject != nullptr, "conveyorObject", "a segment needs its conveyor strip")) {
            const MeshRenderer* belt = p.conveyorObject->GetComponent<MeshRenderer>();
            if (r.Require(belt != nullptr, "conveyorObject", "the conveyor strip needs a renderer"))
                r.RequireCount(belt->MaterialCount(), 1, "conveyorObject materials");
        }
    });
    type.Field("platformObject", &SinglePlatform::platformObject)
        .Field("conveyorObject", &SinglePlatform::conveyorObject)
        .Field("defaultScalePlatform", &SinglePlatform::defaultScalePlatform)
        .Field("defaultTilingPlatform", &SinglePlatform::defaultTilingPlatform)
        .Field("defaultTilingConveyor", &SinglePlatform::defaultTilingConveyor)
        .Field("whiteColor", &SinglePlatform::whiteColor);
}

}  // namespace rs
