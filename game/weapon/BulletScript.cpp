#include "game/weapon/BulletScript.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "game/level/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
constexpr float kFiredScale = 0.2f;
constexpr float kGoneScale = 1e-6f;  // smaller than this, a shrinking bullet is nothing
}  // namespace

TweenHandle TextColor(Text3D& text, Color to, float duration) {
    return Tweens::Color(
        &text, &text.object(), [&text] { return text.color; }, [&text](Color c) { text.SetColor(c); }, to,
        duration);
}

void BulletScript::Awake() {
    text_.reserve(15);  // within the string itself: a bullet copied in play allocates nothing here
    SetBullet();
}

// The loop runs to the end and the last match wins, so the order of thresholds matters. With {1,
// 5, 10} a power of 7 gives 1 and a power of 10 gives 2; an empty list gives 0.
int BulletScript::TipIndex(float power, const std::vector<int>& thresholds) {
    int index = 0;
    for (std::size_t b = 0; b < thresholds.size(); ++b)
        if (power >= static_cast<float>(thresholds[b])) index = static_cast<int>(b);
    return index;
}

void BulletScript::ColorTip(MeshRenderer& renderer, const char* which) {
    const LevelFlow* flow = LevelContext::Of(*this).flow.get();
    if (!flow) {
        Log::Printf("%s: tip colour skipped, no game manager in the scene", which);
        return;
    }
    const int index = TipIndex(bulletPower, flow->TipThresholds());
    if (index >= static_cast<int>(flow->TipColors().size())) {
        Log::Printf("%s: tip colour skipped, no bulletTipColors entry %d", which, index);
        return;
    }
    if (renderer.materials.size() < 2) {
        Log::Printf("%s: tip colour skipped, the renderer has no second material", which);
        return;
    }
    renderer.GetMaterial(1).color = flow->TipColors()[static_cast<std::size_t>(index)].color;
}

const std::string& BulletScript::PowerText() {
    // The last power written, kept for the next bullet: a gate hit sets one power on every bullet
    // of its column. Frame thread only; a power's text fits inside the string (no heap block).
    static float lastPower = 0.0f;
    static bool written = false;
    static std::string lastText;
    if (!written || std::memcmp(&lastPower, &bulletPower, sizeof bulletPower) != 0) {
        FormatPower(bulletPower, lastText);
        lastPower = bulletPower;
        written = true;
    }
    text_.assign(lastText);
    return text_;
}

void BulletScript::SetBullet() {
    if (Text3D* text = object().GetComponentInChildren<Text3D>()) {
        text->SetText(PowerText());
        text->color = Colors::Green;
        TextColor(*text, Colors::White, 0.1f).SetDelay(0.2f);
    }
    MeshRenderer* renderer = object().GetComponent<MeshRenderer>();
    if (renderer && renderer->enabled) ColorTip(*renderer, "bullet");
    if (decisionGateBullet) {
        Transform* first = transform().GetChild(0);
        MeshRenderer* tip = first ? first->object().GetComponent<MeshRenderer>() : nullptr;
        if (tip) {
            ColorTip(*tip, "gate bullet");
        } else {
            Log::Info("gate bullet: tip colour skipped, no renderer on the first child");
        }
    }
}

void BulletScript::ActivateBullet(float power) {
    bulletPower = power;
    Tweens::Complete(&transform());
    Tweens::Kill(&transform());
    SetPerFrameCalls(true);  // flying again: its range is looked at each frame
    // A recycled bullet was ended with its trail off: the new flight shows a trail of its own.
    if (TrailRenderer* trail = object().GetComponent<TrailRenderer>()) {
        trail->Clear();
        trail->enabled = true;
    }
    SetBullet();
    if (Rigidbody* body = object().GetComponent<Rigidbody>()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetKinematic(true);
        body->SetKinematic(false);
    }
    if (Collider* collider = object().GetComponent<Collider>()) collider->SetEnabled(true);
    transform().SetLocalScale(Vec3(kFiredScale));
}

void BulletScript::Update() {
    if (travelling) return;
    if (showBullet) {
        static const Quat kShown = EulerToQuat(Vec3(-90.0f, 0.0f, 90.0f));  // the world Euler angles
        transform().SetRotation(kShown);
        return;
    }
    // Only a bullet with a collider ends by range (a bullet standing in a case has none).
    Collider* collider = object().GetComponent<Collider>();
    if (!collider || transform().Position().z <= zMax) return;
    collider->SetEnabled(false);
    // The shrink starts anew from the current scale every frame beyond the range; the previous
    // frame's shrink is dropped so that one bullet never piles up tweens (while it is the only tween
    // of the bullet, it is simply started over). Started over each frame it would take ten seconds
    // to reach zero; a bullet a millionth of its size is nothing already, so it becomes nothing, and
    // a bullet shrunk to nothing starts no new shrink.
    const Vec3 scale = transform().LocalScale();
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (largest > 0.0f && largest < kGoneScale) {
        Tweens::Kill(&transform());
        transform().SetLocalScale(Vec3(0.0f));
    } else if (largest > 0.0f && !shrink_.RestartIfAlone()) {
        Tweens::Kill(&transform());
        shrink_ = Tweens::Scale(transform(), Vec3(0.0f), 0.2f);
    }
    if (TrailRenderer* trail = object().GetComponent<TrailRenderer>()) trail->enabled = false;
    if (transform().LocalScale() == Vec3(0.0f)) Spend();
}

void BulletScript::Spend() {
    // Ended and shrunk to nothing: what is left is invisible and touches nothing, and the pool puts
    // it back in place when it hands it out again. It rests where it is instead of drifting on, and
    // its frames have nothing more to do until it is activated again.
    SetPerFrameCalls(false);
    if (Rigidbody* body = object().GetComponent<Rigidbody>()) body->Sleep();
}

void BulletScript::Deactivate(bool showPower, bool particledHit) {
    const Vec3 p = transform().Position();
    const LevelContext& level = LevelContext::Of(*this);
    if (particledHit || showPower) level.sounds.Play(GameSound::Hit);
    if (particledHit) {
        if (Object* hit = level.Spawn(PoolTags::BulletHit, p, IdentityQuat())) ParticleSystem::PlayAll(*hit);
    }
    if (showPower) {
        if (Object* texter =
                level.Spawn(PoolTags::HitPowerTexter, Vec3(p.x, p.y, p.z - 1.0f), IdentityQuat())) {
            Transform& t = texter->transform();
            Tweens::Kill(&t);
            const float r = Random::Range(-0.2f, 0.2f);
            t.SetPosition(Vec3(p.x - r, p.y, p.z - 1.0f));
            const float dx = Random::Range(-1.0f, 1.0f);
            const float dy = Random::Range(1.0f, 1.5f);
            Tweens::Move(t, Vec3(p.x - r + dx, p.y + dy, p.z - 1.0f), 0.3f);
            if (Text3D* text = texter->GetComponent<Text3D>()) {
                text->SetText(PowerText());
                text->color = Colors::White;
                TextColor(*text, Colors::Clear, 0.2f).SetDelay(0.5f);
            } else {
                Log::Info("bullet end: the HitPowerTexter object has no 3D text");
            }
        }
    }
    Tweens::Complete(&transform());
    Tweens::Kill(&transform());
    Tweens::Scale(transform(), Vec3(0.0f), 0.1f).OnComplete([this] { Spend(); });
    if (Collider* collider = object().GetComponent<Collider>()) collider->SetEnabled(false);
    if (TrailRenderer* trail = object().GetComponent<TrailRenderer>()) {
        trail->enabled = false;
        trail->Clear();
    }
}

void BulletScript::TipColorsRule(const LevelFlow& flow, SetupReport& report) {
    report.RequireCount(flow.TipColors().size(), std::max<std::size_t>(1, flow.TipThresholds().size()),
                        "bulletTipColors");
}

namespace {
void RequireTip(const Object& o, SetupReport& report, const char* field) {
    const MeshRenderer* renderer = o.GetComponent<MeshRenderer>();
    report.Require(renderer && renderer->materials.size() >= 2, field,
                   "a bullet needs a renderer with at least two materials (the second is the tip)");
}
}  // namespace

RS_REGISTER_COMPONENT(BulletScript) {
    type.Rule([](const BulletScript& b, SetupReport& r) {
        RequireTip(b.object(), r, "");
        if (b.decisionGateBullet) {
            const Transform* first = b.transform().GetChild(0);
            if (r.Require(first != nullptr, "decisionGateBullet",
                          "a gate bullet needs a first child carrying its tip"))
                RequireTip(first->object(), r, "decisionGateBullet");
        }
    });
    type.Field("zMax", &BulletScript::zMax)
        .Field("bulletPower", &BulletScript::bulletPower)
        .Field("ShowBullet", &BulletScript::showBullet)
        .Field("throwerBulleter", &BulletScript::travelling)
        .Field("_bulletTipMaterials", &BulletScript::bulletTipMaterials)
        .Field("decisionGateBullet", &BulletScript::decisionGateBullet);
}

}  // namespace rs
