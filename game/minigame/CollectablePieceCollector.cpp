/*
 * Takes a piece off the conveyor when it touches the collector's trigger. The contact handler
 * picks a random landing spot, switches the piece's collider off, animates it away and passes its
 * amount to the MiniGameMain that Awake found among the parents. That AddPower call is what may
 * raise the number of shown cases.
 */
#include "game/minigame/CollectablePieceCollector.h"

#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/minigame/MiniGameMain.h"
#include "game/minigame/SingleCollectablePiece.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace rs {

void CollectablePieceCollector::Awake() {
    miniGame_ = object().GetComponentInParent<MiniGameMain>();
}

void CollectablePieceCollector::OnTriggerEnter(Collider& other) {
    Object& piece = other.object();
    if (!piece.CompareTag(Tags::SingleCollectablePiece)) return;
    // A piece whose collider is already off has been collected (a second contact in the same step).
    if (!other.enabled()) return;
    // Tested before the collider is switched off, so a piece that finds no spot stays uncollected
    // and keeps moving.
    if (collectPositions.empty()) {
        Log::Printf("collector '%s' has no landing spots; the piece rides on", object().name().c_str());
        return;
    }
    const int k = Random::Range(0, static_cast<int>(collectPositions.size()));
    // One index serves both lists, so a particle system belongs to the spot at the same position.
    const auto at = static_cast<std::size_t>(k);
    // This marks the piece as collected; the enabled test above relies on it to count each piece
    // once.
    other.SetEnabled(false);
    if (at < collectParticle.size() && collectParticle[at]) collectParticle[at]->Play();
    SingleCollectablePiece* travelling = piece.GetComponent<SingleCollectablePiece>();
    if (travelling) travelling->move = false;
    Transform& t = piece.transform();
    if (collectPositions[at]) Tweens::Jump(t, collectPositions[at]->Position(), 0.1f, 1, 0.3f);
    // The shrink starts 0.2 seconds in, while the jump is still under way, and ends at 0.7
    // seconds.
    Tweens::Scale(t, Vec3(0.0f), 0.5f).SetDelay(0.2f);
    LevelContext::Of(*this).sounds.Play(GameSound::PieceCollected);
    if (miniGame_) {
        // A tagged object without the piece component still lands and plays its sound, but adds
        // zero power.
        miniGame_->AddPower(travelling ? travelling->addAmount : 0.0f);
    } else {
        Log::Printf("collector '%s' has no mini game above it; the piece counts for nothing",
                    object().name().c_str());
    }
}

RS_REGISTER_COMPONENT(CollectablePieceCollector) {
    type.Rule([](const CollectablePieceCollector& c, SetupReport& r) {
        r.RequireCount(c.collectPositions.size(), 1, "collectPositions");
        r.RequireCount(c.collectParticle.size(), c.collectPositions.size(), "collectParticle");
        r.Require(c.object().GetComponentInParent<MiniGameMain>() != nullptr, "",
                  "a collector belongs inside a mini game");
    });
    type.Field("collectPositions", &CollectablePieceCollector::collectPositions)
        .Field("collectParticle", &CollectablePieceCollector::collectParticle);
}

}  // namespace rs
