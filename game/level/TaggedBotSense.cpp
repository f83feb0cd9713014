/*
 * Find caches each object carrying the tag together with its collider, and Report reads that
 * cache, so an object tagged later stays unknown until Find runs again. State that changes during
 * play (destroyed, active, collider on) is tested afresh on every Report.
 */
#include "game/level/TaggedBotSense.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace rs {

void TaggedBotSense::Find(Scene& scene) {
    found_.clear();
    for (const auto& o : scene.Objects())
        if (o->CompareTag(tag_)) {
            Collider* c = o->GetComponent<Collider>();
            found_.push_back({o.get(), c, dynamic_cast<const BoxCollider*>(c)});
        }
}

void TaggedBotSense::Report(const BotView& view, std::vector<BotTarget>& out) const {
    for (const Found& f : found_) {
        if (f.object->IsDestroyed() || !f.object->ActiveInHierarchy()) continue;
        if (f.collider && !f.collider->enabled()) continue;
        const Vec3 p = f.object->transform().Position();
        if (!view.Sees(p)) continue;
        float half = 0.5f;
        // The absolute value keeps a mirrored object's width positive: size 2 at scale -1.5 gives
        // a half width of 1.5.
        if (f.box) half = 0.5f * std::abs(f.box->size.x * f.object->transform().LossyScale().x);
        out.push_back({p, half + margin_, weight_});
    }
}

}  // namespace rs
