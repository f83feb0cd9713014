/*
 * Handles a coin being taken: burst, shrink and payment, all placed where the coin stood.
 */
#include "game/player/CoinPickup.h"

#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "game/level/Tags.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace rs {

void CoinPickup::TakenBy(Behaviour& runner, Collider& touched) {
    LevelContext& level = LevelContext::Of(*this);
    const Vec3 at = transform().Position();
    if (Object* burst = level.Spawn(PoolTags::MoneyExplosion, at, IdentityQuat()))
        ParticleSystem::PlayAll(*burst);
    // Switched off at once because the coin is still there for the 0.2 s of shrinking, and a
    // further contact would pay again.
    touched.SetEnabled(false);
    Tweens::Scale(transform(), Vec3(0.0f), 0.2f);
    // Paid even if no burst was spawned; without a level flow the coin vanishes unpaid.
    if (LevelFlow* flow = level.flow.get()) flow->PayCoins(at, coins, runner);
}

RS_REGISTER_COMPONENT(CoinPickup) {
    type.Base<Pickup>().Field("coins", &CoinPickup::coins).Rule([](const CoinPickup& p, SetupReport& r) {
        r.Require(p.coins >= 0, "coins", "a coin pays 0 or more");
    });
}

}  // namespace rs
