/*
 * Builds a block of layers from a template and wears it down hit by hit. A bullet goes through
 * OnTriggerEnter to GetHit, which takes its power from the current layer, throws parts off through
 * ThrowPart and moves on to the next layer, or calls UseUp after the last. A thrown part later
 * jumps to the conveyor and becomes a mini game piece. The label, the throwing and the pulse all
 * depend on currentLayerNumber, so the point at which GetHit advances it matters.
 */
#include "game/track/CollectablePosition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "game/level/Tags.h"
#include "game/minigame/SingleCollectablePiece.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
constexpr float kDropHeight = 2.0f;    // a layer drops into place from this far above
constexpr float kDropTime = 0.1f;      // and takes this long, one layer after the other
constexpr float kBlastRadius = 10.0f;  // the blast that throws a part
constexpr float kSendDelay = 1.0f;     // a thrown part flies this long before it jumps
constexpr float kJumpAhead = 5.0f;     // and lands this far ahead on the conveyor line
constexpr float kJumpTime = 0.5f;
constexpr float kSendGap = 0.05f;
constexpr float kShrinkTime = 0.2f;

bool HasText(const std::string& name, const char* what) {
    return name.find(what) != std::string::npos;
}
}  // namespace

void CollectablePosition::Start() {
    layerPowers.clear();
    miniGameAddAmounts.clear();
    const GameSpecs& specs = LevelContext::Of(*this).specs;
    // These pointers refer to the level's own lists and not to copies, so the lists must outlive
    // the block. They are set before the layers are built, because building reads the layer
    // powers.
    layerPowersInUse_ = &specs.collectableLayerPowers;
    addAmountsInUse_ = &specs.collectableMiniGameAddAmounts;
    SetCollectableLength();
}

void CollectablePosition::SetCollectableLength() {
    const std::vector<int>& powers = LayerPowers();
    for (int i = 0; i < collectableLength; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Building stops at the first layer that lacks something instead of skipping it. The
        // layers therefore have no gaps, and one index fits the layer, its reference, its material
        // and its power.
        if (!singleCollectableTemplate || at >= collectableReferences.size() || !collectableReferences[at] ||
            at >= collectableMaterials.size() || at >= powers.size()) {
            Log::Printf(
                "block '%s' cannot build layer %d (template, reference, material or layer power "
                "missing); it keeps %d layers",
                object().name().c_str(), i, i);
            break;
        }
        const Transform& reference = *collectableReferences[at];
        Object* copy = scene().Instantiate(singleCollectableTemplate);
        if (!copy) break;
        Transform& t = copy->transform();
        // The copy joins the reference's parent first, so that the local rotation, scale and
        // position taken from the reference mean the same for both.
        t.SetParent(reference.Parent(), false);
        t.SetLocalEulerAngles(reference.LocalEulerAngles());
        t.SetLocalScale(reference.LocalScale());
        t.SetLocalPosition(reference.LocalPosition() + Vec3(0.0f, kDropHeight, 0.0f));
        // The delay makes the layers land in turn: layer 2 waits 0.2 seconds and lands at 0.3.
        Tweens::LocalMove(t, reference.LocalPosition(), kDropTime)
            .SetDelay(static_cast<float>(i) * kDropTime);

        CollectableLayer layer;
        layer.power = static_cast<float>(powers[at]);
        layer.mainObject = copy;
        const float children = static_cast<float>(t.ChildCount());
        // Parts loosened per unit of power, counted over all children, texts included: 10 children
        // and a power of 20 give 0.5. A layer with no power gets infinity in place of a division
        // by zero; its first hit breaks it before the figure is used.
        layer.addAmountOnHit =
            layer.power != 0.0f ? children / layer.power : std::numeric_limits<float>::infinity();
        for (Transform* child : t.Children()) {
            Object& c = child->object();
            // "PowerText" contains "Text" as well, so this test catches both kinds of label and
            // keeps them out of the parts that can be thrown.
            if (HasText(c.name(), "Text")) {
                if (HasText(c.name(), "PowerText")) {
                    layer.powerText = c.GetComponent<Text3D>();
                    // The layer's own power text stays hidden; GetHit uses only its position, as
                    // the place the block's label moves to.
                    c.SetActive(false);
                } else {
                    c.SetActive(i == kCaptionLayer);
                }
                continue;
            }
            layer.layerParts.push_back(&c);
            layer.partLocalPositions.push_back(child->LocalPosition());
            if (MeshRenderer* r = c.GetComponent<MeshRenderer>())
                r->GetMaterial(0) = collectableMaterials[at];
        }
        collectableLayers.push_back(std::move(layer));
    }
    // This runs after an early stop too, so the label counts just the layers that were built.
    SetPowerText();
}

// With layers of 10, 20 and 30, a hit of 4 leaves 56 on the label. A hit of 15 instead breaks the
// first layer and leaves 50, not 45. A whole sum is shown without a decimal, any other with one.
void CollectablePosition::SetPowerText() {
    // What is left to break: the standing layers' powers. A broken layer keeps what a hit took
    // beyond it as negative power, but that is never passed on, so it is not subtracted here.
    float sum = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(currentLayerNumber, 0));
         i < collectableLayers.size(); ++i)
        sum += std::max(collectableLayers[i].power, 0.0f);
    if (!powerText) return;
    if (sum != std::floor(sum)) {
        FormatOneDecimal(sum, text_);
    } else {
        FormatWhole(sum, text_);
    }
    powerText->SetText(text_);
}

void CollectablePosition::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.CompareTag(Tags::Bullet)) return;
    BulletScript* bullet = o.GetComponent<BulletScript>();
    if (!bullet) return;
    GetHit(bullet->bulletPower);
    bullet->Deactivate(true, true);
}

void CollectablePosition::GetHit(float hitPower) {
    // After the last layer breaks, the number equals the layer count, so a late hit ends here and
    // the block cannot be used up twice.
    if (currentLayerNumber < 0 || currentLayerNumber >= static_cast<int>(collectableLayers.size())) {
        Log::Printf("block '%s' has no layer %d to hit (it has %zu)", object().name().c_str(),
                    currentLayerNumber, collectableLayers.size());
        return;
    }
    CollectableLayer& layer = collectableLayers[static_cast<std::size_t>(currentLayerNumber)];
    // Power beyond what the layer has left is lost: one hit breaks one layer at most, however
    // strong it is.
    layer.power -= hitPower;
    if (layer.power <= 0.0f) {
        // A Rigidbody marks a part as already thrown, because ThrowPart adds it; the test keeps
        // earlier parts from being thrown again.
        for (Object* part : layer.layerParts)
            if (part && !part->GetComponent<Rigidbody>()) ThrowPart(*part);
        // The number advances only after the parts are thrown, since ThrowPart reads it for the
        // blast centre and for the layer that sets a piece's worth.
        currentLayerNumber += 1;
        if (currentLayerNumber == static_cast<int>(collectableLayers.size())) {
            UseUp();
        } else if (powerText) {
            const Text3D* next = collectableLayers[static_cast<std::size_t>(currentLayerNumber)].powerText;
            if (next) {
                Tweens::Move(powerText->object().transform(), next->object().transform().Position(),
                             kShrinkTime);
            } else {
                Log::Printf("block '%s': layer %d has no PowerText; the label stays", object().name().c_str(),
                            currentLayerNumber);
            }
        }
    } else {
        // The running amount carries fractions from hit to hit. At 0.5 parts per unit, a hit of 3
        // gives 1.5 and throws parts 0 and 1; a further hit of 1 gives 2.0 and throws nothing, as
        // part 2 is not below 2.0.
        layer.currentAmount += layer.addAmountOnHit * hitPower;
        for (std::size_t k = 0; k < layer.layerParts.size(); ++k) {
            Object* part = layer.layerParts[k];
            if (static_cast<float>(k) < layer.currentAmount && part && !part->GetComponent<Rigidbody>())
                ThrowPart(*part);
        }
    }
    SetPowerText();
    // One pulse runs at a time; hits during it still take power but start no second one.
    if (!pulsing) {
        pulsing = true;
        StartRoutine(Pulse());
    }
}

void CollectablePosition::UseUp() {
    // The number now equals the count of layers built, so only a block with exactly this many
    // layers unlocks the spread shot.
    if (currentLayerNumber == kSpreadShotLayers) {
        if (ShootingScript* gun = LevelContext::Of(*this).gun.get()) {
            gun->stats.spreadShotUnlocked = true;
        } else {
            Log::Printf("block '%s': no gun to unlock the spread shot on", object().name().c_str());
        }
    }
    Tweens::Scale(transform(), Vec3(0.0f), kShrinkTime);
    RecycledVector<Collider*> colliders;
    // The colliders go off at once so that nothing hits the block while it shrinks. Thrown parts
    // have already left the tree, so they keep their colliders and do not shrink with it.
    object().GetComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) c->SetEnabled(false);
    finished = true;
}

void CollectablePosition::ThrowPart(Object& part) {
    Transform& t = part.transform();
    // Running tweens on the part are ended first, so that they do not go on moving it against the
    // physics body.
    Tweens::Kill(&t, false);
    Tweens::Complete(&t, false);
    // Leaving the tree with its world placement kept frees the part from the scaling of its layer
    // and block.
    t.SetParent(nullptr, true);
    auto& body = part.AddComponent<Rigidbody>();
    const auto layer = static_cast<std::size_t>(currentLayerNumber);
    // The blast starts at the layer's reference, or at the block itself when that reference is
    // missing.
    const Vec3 centre = layer < collectableReferences.size() && collectableReferences[layer]
                            ? collectableReferences[layer]->Position()
                            : transform().Position();
    body.AddExplosionForce(explosionForce, centre, kBlastRadius, 0.0f, ForceMode::Force);
    body.AddTorque(explosionForce * Vec3(1.0f));
    part.AddComponent<BoxCollider>();
    // The layer number is passed along now because the routine sleeps for a second, and by then
    // the block may be on a later layer.
    StartRoutine(SendPiecesToConveyor(RecycledVector<Object*>{&part}, currentLayerNumber));
}

// The list is taken by value so that the routine owns it: the caller's temporary is gone by the
// time the wait ends.
Routine CollectablePosition::SendPiecesToConveyor(RecycledVector<Object*> cells, int layerNumber) {
    co_await Wait(kSendDelay);
    for (Object* cell : cells) {
        if (!cell) continue;
        const LevelFlow* flow = LevelContext::Of(*this).flow.get();
        const Transform* conveyor = flow ? flow->ConveyorLine() : nullptr;
        if (!conveyor) {
            Log::Printf("block '%s': no conveyor position on the game manager; the part stays where it fell",
                        object().name().c_str());
            co_return;
        }
        Transform& t = cell->transform();
        t.SetParent(nullptr, true);
        // The body becomes kinematic so that gravity and collisions do not fight the jump.
        if (Rigidbody* body = cell->GetComponent<Rigidbody>()) body->SetKinematic(true);
        const Vec3 line = conveyor->Position();
        // The amount is read now: nothing changes the list in play, and a callback this small is
        // kept without a heap allocation.
        const std::vector<float>& amounts = MiniGameAddAmounts();
        const auto at = static_cast<std::size_t>(layerNumber);
        if (at >= amounts.size())
            Log::Printf("block '%s': no mini game amount for layer %d; its pieces are worth 0",
                        object().name().c_str(), layerNumber);
        const float amount = at < amounts.size() ? amounts[at] : 0.0f;
        // The part takes x and y from the conveyor line but keeps its own progress along z: one
        // lying at z 12 lands at 17. It becomes a piece, with its tag, only on landing. The
        // callback holds just the part and the amount, so it does not reach back into the block or
        // this routine.
        Tweens::Jump(t, Vec3(line.x, line.y, t.Position().z + kJumpAhead), 1.0f, 1, kJumpTime)
            .OnComplete([cell, amount] {
                auto& piece = cell->AddComponent<SingleCollectablePiece>();
                piece.move = true;
                piece.addAmount = amount;
                cell->SetTag(Tags::SingleCollectablePiece);
            });
        co_await Wait(kSendGap);
    }
}

Routine CollectablePosition::Pulse() {
    // The first reference's scale serves as the resting scale of all the layers.
    const Vec3 rest = !collectableReferences.empty() && collectableReferences[0]
                          ? collectableReferences[0]->LocalScale()
                          : Vec3(1.0f);
    // The loop starts at the layer now standing, so broken ones are left out. After the last layer
    // it has nothing to do, and the pulse does not disturb the shrinking block.
    for (std::size_t i = static_cast<std::size_t>(std::max(currentLayerNumber, 0));
         i < collectableLayers.size(); ++i) {
        if (Object* layer = collectableLayers[i].mainObject) {
            Transform& t = layer->transform();
            Tweens::Scale(t, rest * pulseAmount, 0.2f);
            Tweens::Scale(t, rest, 0.1f).SetDelay(0.1f);
        }
        // The short wait sends the pulse through the layers as a wave. Three standing layers take
        // 0.15 seconds before the flag below lets another pulse start.
        co_await Wait(0.05f);
    }
    pulsing = false;
}

// Drops the layers above the first into place again, 0.1 seconds apart, while layer 0 stays where
// it is. Each falls for 0.2 seconds as it swells, then settles for 0.1; with four layers the last
// starts at 0.2 seconds and is at rest at 0.5.
Routine CollectablePosition::Open() {
    for (std::size_t i = 1; i < collectableLayers.size(); ++i) {
        Object* layer = collectableLayers[i].mainObject;
        const Transform* reference = i < collectableReferences.size() ? collectableReferences[i] : nullptr;
        if (layer && reference) {
            Transform& t = layer->transform();
            Tweens::Scale(t, reference->LocalScale() * 1.2f, 0.2f);
            Tweens::Scale(t, reference->LocalScale(), 0.1f).SetDelay(0.2f);
            t.SetLocalPosition(reference->LocalPosition() + Vec3(0.0f, 3.0f, 0.0f));
            Tweens::LocalMove(t, reference->LocalPosition(), 0.2f);
            Tweens::LocalRotate(t, reference->LocalEulerAngles(), 0.2f);
        }
        co_await Wait(0.1f);
    }
}

RS_REGISTER_COMPONENT(CollectablePosition) {
    type.Rule([](const CollectablePosition& b, SetupReport& r) {
        // A negative length counts as 0 here, because the cast to an unsigned size would make it
        // huge.
        const auto layers = static_cast<std::size_t>(std::max(b.collectableLength, 0));
        r.Require(b.collectableLength > 0, "collectableLength", "a block needs at least one layer");
        r.Require(static_cast<bool>(b.singleCollectableTemplate), "singleCollectableTemplate",
                  "a block needs a layer template");
        r.RequireCount(b.collectableReferences.size(), layers, "collectableReferences");
        r.RequireCount(b.collectableMaterials.size(), layers, "collectableMaterials");
        for (std::size_t i = 0; i < b.collectableReferences.size() && i < layers; ++i)
            r.Require(b.collectableReferences[i] != nullptr, "collectableReferences",
                      "every layer's reference must be set");
        r.Require(b.powerText != nullptr, "_powerText", "a block needs a label for its power");
        if (const Object* layer = b.singleCollectableTemplate.root) {
            int powerTexts = 0;
            for (const Transform* child : layer->transform().Children())
                powerTexts += HasText(child->object().name(), "PowerText") ? 1 : 0;
            r.Require(powerTexts == 1, "singleCollectableTemplate",
                      "the layer template needs exactly one child named ...PowerText (where the label goes)");
            // The power text is a child too, so the template needs more children than that.
            r.Require(layer->transform().ChildCount() > static_cast<std::size_t>(powerTexts),
                      "singleCollectableTemplate", "the layer template has no parts");
        }
        // The conveyor and the level's lists are checked only in a scene that has a level flow, so
        // a block can also be set up without one.
        if (const LevelFlow* flow = LevelFlow::FindIn(r.scene())) {
            r.Require(
                flow->ConveyorLine() != nullptr, "",
                "the game manager's coveyorPosition must be set for the block's parts to reach the conveyor");
            GameSpecs specs;
            if (GameSpecs::ReadShipped(r.scene(), specs)) {
                r.RequireCount(specs.collectableLayerPowers.size(), layers,
                               "GameSpecs collectableLayerPowers");
                r.RequireCount(specs.collectableMiniGameAddAmounts.size(), layers,
                               "GameSpecs collectableMiniGameAddAmoount");
            }
        }
    });
    // Some of these names are spelled differently from their members. They are the keys the stored
    // fields go by, so renaming a member must leave them as they are.
    type.Field("singleCollectableTemplate", &CollectablePosition::singleCollectableTemplate)
        .Field("collectableMaterials", &CollectablePosition::collectableMaterials)
        .Field("collectableLength", &CollectablePosition::collectableLength, FieldRange{0, 32})
        .Field("collectableReferences", &CollectablePosition::collectableReferences)
        .Field("layerPowers", &CollectablePosition::layerPowers, FieldRange{0, 1e9})
        .Field("miniGameAddAmoount", &CollectablePosition::miniGameAddAmounts)
        .Field("explosionForce", &CollectablePosition::explosionForce)
        .Field("noinkAmount", &CollectablePosition::pulseAmount)
        .Field("_powerText", &CollectablePosition::powerText)
        .Field("questionMark", &CollectablePosition::questionMark);
}

}  // namespace rs
