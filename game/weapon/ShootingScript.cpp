#include "game/weapon/ShootingScript.h"

#include <algorithm>

#include "game/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSounds.h"
#include "game/minigame/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ObjectPooler.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/services/Services.h"
#include "platform/tween/AnimationCurveField.h"
#include "platform/tween/Tweens.h"

namespace rs {

ShootingScript* ShootingScript::instance = nullptr;

namespace {
const std::vector<float> kSixPowersOfOne(ShootingScript::kMaxCylinders, 1.0f);
}  // namespace

void ShootingScript::Awake() {
    instance = this;
    TuningConfig& tuning = Services::Tuning();
    PrefsStore& prefs = Services::Prefs();
    fireRate =
        tuning.GetFloat("StartFireRate", 1.0f) + tuning.GetFloat("RateUpgradeIncAmount", 0.01f) *
                                                     static_cast<float>(prefs.GetInt("RateUpgradedAmount"));
    currentRange = tuning.GetFloat("StartFireRange", 20.0f) +
                   tuning.GetFloat("RangeUpgradeIncAmount", 0.25f) *
                       static_cast<float>(prefs.GetInt("RangeUpgradedAmount"));
    rateIncreaseAmount = tuning.GetFloat("RateIncAmount", 0.02f);
    // The range step comes from the same key as the rate step.
    rangeIncreaseAmount = tuning.GetFloat("RateIncAmount", 0.02f);
    if (prefs.GetFloat("StartPower") == 0.0f) prefs.SetFloat("StartPower", 1.0f);
    if (tuning.GetInt("EffectAmountByPower", 1) != 0)
        rateIncreaseAmount *=
            1.0f / (prefs.GetFloat("StartPower") * tuning.GetFloat("RateIncDecreaseAmount", 1.0f));
    canShoot = true;
    stopShooting = true;
    counter = shootInterval = 1.0f / fireRate;
    for (float a : {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f}) anglesToRotate.push_back(a);
    anglesToRotate.erase(anglesToRotate.begin());
    anglesToRotate.push_back(360.0f);
    angleAddAmount = 60.0f;
    currentPowers.reserve(kMaxCylinders);
    basesInside.reserve(kMaxCylinders);
    StartRoutine(GetBase(kSixPowersOfOne, false, {}));
}

void ShootingScript::SetAllBulletPowers(float startPower) {
    for (BulletCase* cylinder : basesInside) {
        if (!cylinder) continue;
        for (Object* bullet : cylinder->bulletsInside)
            if (BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr) {
                s->bulletPower = startPower;
                s->SetBullet();
            }
    }
}

void ShootingScript::Start() {
    SetAllBulletPowers(Services::Prefs().GetFloat("StartPower"));
}

void ShootingScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool ShootingScript::Firing() const {
    return canShoot && GameManager::instance && GameManager::instance->started;
}

void ShootingScript::Update() {
    if (Firing()) {
        counter -= Time::DeltaTime();
        if (counter < 0.0f) counter = shootInterval;
    }
    if (Input::DevKeyDown(Key::G)) StartRoutine(GetBase(kSixPowersOfOne, false, {}));
}

// --- shots ------------------------------------------------------------------------------------

Object* ShootingScript::SpawnBullet() {
    ObjectPooler* pooler = ObjectPooler::instance;
    if (!pooler) {
        Log::Info("shot abandoned: no object pooler");
        return nullptr;
    }
    if (!shootPosition) {
        Log::Info("shot abandoned: the gun has no shoot position");
        return nullptr;
    }
    Object* bullet = pooler->SpawnFromPool(PoolTags::Bullet, shootPosition->Position(), IdentityQuat());
    if (bullet && !bullet->GetComponent<BulletScript>()) {
        Log::Info("shot abandoned: the pooled Bullet has no bullet behaviour");
        return nullptr;
    }
    return bullet;
}

void ShootingScript::ThrowCase() {
    ObjectPooler* pooler = ObjectPooler::instance;
    if (!pooler || !caseThrowPosition) {
        Log::Info("no spent case: no object pooler or no case throw position");
        return;
    }
    Object* thrown =
        pooler->SpawnFromPool(PoolTags::ThrowCase, caseThrowPosition->Position(), IdentityQuat());
    if (!thrown) return;
    thrown->transform().SetEulerAngles(caseThrowPosition->EulerAngles());
    Rigidbody* body = thrown->GetComponent<Rigidbody>();
    if (!body) {
        Log::Info("spent case not thrown: the pooled ThrowCase has no rigid body");
        return;
    }
    body->SetVelocity(Vec3(0.0f));
    body->SetKinematic(true);
    body->SetKinematic(false);
    body->AddForce(caseThrowForce);
    body->AddTorque(Vec3(0.0f, 0.0f, caseThrowForce.x));
}

void ShootingScript::LaunchBullet(Object& bullet, float shootPower) {
    BulletScript& script = *bullet.GetComponent<BulletScript>();
    script.ActivateBullet(shootPower);
    script.zMax = currentRange + transform().Position().z;
    bullet.transform().SetPosition(shootPosition->Position());
    ++shotsFired;
}

void ShootingScript::Shoot(float shootPower) {
    if (!Firing()) return;
    GameSounds::Play(GameSound::Shot);
    if (!SpreadShotUnlocked) {
        Services::Haptic().Light();
        Object* bullet = SpawnBullet();
        if (!bullet) return;
        ThrowCase();
        bullet->transform().SetEulerAngles(Vec3(0.0f));
        bullet->GetComponent<BulletScript>()->ShowBullet = false;
        for (ParticleSystem* p : muzzleParticles)
            if (p) p->Play();
        LaunchBullet(*bullet, shootPower);
        if (Rigidbody* body = bullet->GetComponent<Rigidbody>()) body->AddForce(Vec3(0.0f, 0.0f, shootForce));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        Services::Haptic().Light();
        Object* bullet = SpawnBullet();
        if (!bullet) return;
        bullet->GetComponent<BulletScript>()->ShowBullet = false;
        if (i == 0) ThrowCase();
        for (ParticleSystem* p : muzzleParticles)
            if (p) p->Play();
        LaunchBullet(*bullet, shootPower);
        const float side = i == 0 ? -1.0f : 1.0f;
        bullet->transform().SetEulerAngles(Vec3(0.0f, 3.0f * side, 0.0f));
        if (Rigidbody* body = bullet->GetComponent<Rigidbody>())
            body->AddForce(Vec3(0.05f * side * shootForce, 0.0f, shootForce));
    }
}

// --- stats ------------------------------------------------------------------------------------

void ShootingScript::RateIntervalChanged() {
    shootInterval = 1.0f / fireRate;
    if (counter > shootInterval) counter = shootInterval;
}

void ShootingScript::FireRateUpgrade(float amount) {
    fireRate = std::max(0.5f, fireRate + rateIncreaseAmount * amount);
    RateIntervalChanged();
}

void ShootingScript::FireRangeUpgrade(float amount) {
    currentRange = std::max(2.0f, currentRange + rangeIncreaseAmount * amount);
}

void ShootingScript::FirePowerUpgrade(float amount) {
    power = std::max(0.5f, power + powerIncreaseAmount * amount);
}

void ShootingScript::BulletPowerUpgradeFromUI() {
    PlayUpgradeParticle();
    PrefsStore& prefs = Services::Prefs();
    prefs.SetFloat("StartPower", prefs.GetFloat("StartPower") +
                                     Services::Tuning().GetFloat("PoweUpgradeAmountFromUI", 0.5f));
    SetAllBulletPowers(prefs.GetFloat("StartPower"));
}

void ShootingScript::FireRateUpgradeFromUI() {
    PlayUpgradeParticle();
    fireRate += Services::Tuning().GetFloat("RateUpgradeIncAmount", 0.02f);
    PrefsStore& prefs = Services::Prefs();
    prefs.SetInt("RateUpgradedAmount", prefs.GetInt("RateUpgradedAmount") + 1);
    RateIntervalChanged();
}

void ShootingScript::FireRangeUpgradeFromUI() {
    PlayUpgradeParticle();
    currentRange += Services::Tuning().GetFloat("RangeUpgradeIncAmount", 0.25f);
    PrefsStore& prefs = Services::Prefs();
    prefs.SetInt("RangeUpgradedAmount", prefs.GetInt("RangeUpgradedAmount") + 1);
    if (currentRange < 2.0f) currentRange = 2.0f;
}

void ShootingScript::FirePowerUpgradeFromUI() {
    PlayUpgradeParticle();
    power += 0.1f;
    Services::Prefs().SetFloat("FirePower", power);
}

void ShootingScript::PlayUpgradeParticle() {
    if (upgradeParticle) ParticleSystem::PlayAll(*upgradeParticle);
}

void ShootingScript::FireRateChanged() {
    RateIntervalChanged();
}

void ShootingScript::GameStarted() {
    StartRoutine(RotateToNext());
}

// --- cylinders ----------------------------------------------------------------------------------

namespace {
void CompleteAndKill(Transform& t) {
    Tweens::Complete(&t);
    Tweens::Kill(&t);
}

TweenHandle TextColor(Text3D& text, Color to, float duration) {
    return Tweens::Color(
        &text, &text.object(), [&text] { return text.color; }, [&text](Color c) { text.SetColor(c); }, to,
        duration);
}
}  // namespace

int ShootingScript::RingIndexFor(int slot, int step) const {
    if (slot % 2 == 0) return step;
    return step == 0 ? 0 : kMaxCylinders - step;
}

Routine ShootingScript::RotateToNext() {
    // One pass of the loop is one firing cycle; the cycle that follows is the next pass, on the
    // same runner, so that turning cycle after cycle starts no new routine.
    for (;;) {
        if (stopShooting) co_await NextFrame();

        currentAngleNumber += 1;
        currentAngle += angleAddAmount;
        if (currentAngleNumber >= kMaxCylinders) currentAngleNumber = 0;
        const int n = currentAngleNumber;

        const float turnTime = 0.8f / fireRate;
        for (std::size_t idx = 0; idx < trivaneCylinders.size(); ++idx) {
            Object* cylinder = trivaneCylinders[idx];
            if (!cylinder) continue;
            const float turn = idx % 2 == 0 ? -angleAddAmount : angleAddAmount;
            Tweens::LocalRotate(cylinder->transform(), Vec3(turn, 0.0f, 0.0f), turnTime,
                                RotateMode::LocalAxisAdd)
                .SetEase(rotateAnimCurve);
        }
        co_await Wait(turnTime);

        currentPowers.clear();
        for (std::size_t idx = 0; idx < basesInside.size(); ++idx) {
            const int ring = RingIndexFor(static_cast<int>(idx), n);
            if (idx % 2 == 0) {
                Log::Debug("PlusNumber%d", ring);
            } else {
                Log::Debug("MinusNumber%d", ring);
            }
            Object* bullet = basesInside[idx] ? basesInside[idx]->GetBullet(ring) : nullptr;
            BulletScript* script = bullet ? bullet->GetComponent<BulletScript>() : nullptr;
            if (!script) {
                Log::Printf("cylinder %zu cannot fire ring index %d this cycle", idx, ring);
                continue;
            }
            Tweens::PunchScale(bullet->transform(), bulletPunchAmount * Vec3(1.0f), 0.2f, 10, 1.0f);
            if (Text3D* text = bullet->GetComponentInChildren<Text3D>()) {
                text->color = Colors::Red;
                TextColor(*text, Colors::White, 0.1f).SetDelay(0.1f);
            }
            currentPowers.push_back(script->bulletPower);
        }

        for (std::size_t i = 0; i < currentPowers.size(); ++i) {
            // A merge may have emptied the gun since the pick: slots without a cylinder are skipped.
            if (i >= basesInside.size() || !basesInside[i]) continue;
            Transform& cylinder = basesInside[i]->transform();
            CompleteAndKill(cylinder);
            if (i < basePositions.size() && basePositions[i]) {
                const float restX = basePositions[i]->LocalPosition().x;
                Tweens::LocalMoveX(cylinder, restX + 0.004f, 0.1f);
                Tweens::LocalMoveX(cylinder, restX, 0.1f).SetDelay(0.1f);
            }
            Shoot(currentPowers[i]);
            Services::Haptic().Light();
            co_await Wait(0.15f / fireRate);
        }

        if (Animator* animator = object().GetComponent<Animator>()) {
            animator->Play("ShootAnimation");
            animator->SetFloat("FireRate", fireRate);
        }
        co_await Wait(0.2f / fireRate);
    }
}

Routine ShootingScript::GetBase(std::vector<float> basePowers, bool fromMiniGame,
                                RecycledVector<BulletCase*> basesToGet) {
    stopShooting = true;
    if (!fromMiniGame) {
        if (basesInside.size() <= static_cast<std::size_t>(kMaxCylinders - 1)) {
            Object* made = baseTemplate ? scene().Instantiate(baseTemplate) : nullptr;
            BulletCase* cylinder = made ? made->GetComponent<BulletCase>() : nullptr;
            if (!cylinder) {
                Log::Info("no cylinder loaded: the gun's baseTemplate has no bullet case");
            } else {
                cylinder->miniGameCase = false;
                for (std::size_t i = 0; i < cylinder->bulletsInside.size(); ++i) {
                    if (i >= basePowers.size()) {
                        Log::Printf("new cylinder: no power for ring index %zu, it keeps its own", i);
                        break;
                    }
                    if (BulletScript* s = cylinder->bulletsInside[i]->GetComponent<BulletScript>()) {
                        s->bulletPower = basePowers[i];
                        s->SetBullet();
                    }
                }
                basesInside.push_back(cylinder);
                const std::size_t slot = basesInside.size() - 1;
                if (slot < basePositions.size() && basePositions[slot]) {
                    const Transform& s = *basePositions[slot];
                    Transform& t = cylinder->transform();
                    t.SetParent(s.Parent(), false);
                    t.SetLocalScale(s.LocalScale());
                    t.SetLocalPosition(s.LocalPosition());
                    t.SetLocalEulerAngles(s.LocalEulerAngles());
                } else {
                    Log::Printf("new cylinder: no base position %zu, it stays where it was made", slot);
                }
                SetTrivane();
            }
        }
        co_await Wait(0.1f);
        co_return;
    }

    Log::Debug("%zuGetCounter%zuBaseInsideCounter", basesToGet.size(), basesInside.size());
    if (basesInside.size() + basesToGet.size() <= static_cast<std::size_t>(kMaxCylinders)) {
        Log::Debug("Smaller");
        Services::Haptic().Medium();
        for (BulletCase* incoming : basesToGet) {
            if (!incoming) continue;
            Transform& t = incoming->transform();
            CompleteAndKill(t);
            incoming->miniGameCase = false;
            incoming->CloseBullseye();
            const std::size_t slot = basesInside.size();
            if (slot < basePositions.size() && basePositions[slot]) {
                const Transform& s = *basePositions[slot];
                t.SetParent(s.Parent(), true);
                Tweens::Scale(t, s.LocalScale(), 0.5f);
                Tweens::LocalRotate(t, s.LocalEulerAngles(), 0.5f, RotateMode::Fast);
                Tweens::LocalMove(t, s.LocalPosition(), 0.5f);
            } else {
                Log::Printf("case taken in without a base position %zu", slot);
            }
            basesInside.push_back(incoming);
            SetTrivane();
        }
        co_await Wait(Time::DeltaTime() + 0.5f);
        stopShooting = false;
        co_return;
    }

    Log::Debug("Bigger");
    float sum = 0.0f;
    auto addPowers = [&sum](const BulletCase* c) {
        if (!c) return;
        for (const Object* bullet : c->bulletsInside)
            if (const BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr)
                sum += s->bulletPower;
    };
    for (const BulletCase* c : basesInside) addPowers(c);
    for (const BulletCase* c : basesToGet) addPowers(c);
    const float each = static_cast<float>(static_cast<int>(sum / static_cast<float>(kMaxCylinders)));
    std::vector<float> merged(kMaxCylinders, each);
    for (BulletCase* incoming : basesToGet)
        if (incoming) Tweens::Scale(incoming->transform(), Vec3(0.0f), 0.2f);
    for (std::size_t i = 0; i < basesInside.size(); ++i) {
        if (BulletCase* c = basesInside[i]) {
            if (!basePositions.empty() && basePositions[0])
                Tweens::LocalMove(c->transform(), basePositions[0]->LocalPosition(), 0.2f);
            Tweens::Scale(c->transform(), Vec3(0.0f), 0.05f).SetDelay(0.15f);
        }
        co_await Wait(0.05f);
    }
    PlayUpgradeParticle();
    basesInside.clear();
    StartRoutine(GetBase(std::move(merged), false, {}));
}

Routine ShootingScript::GetBullets(RecycledVector<Object*> bulletsToGet) {
    for (Object* b : bulletsToGet) {
        BulletScript* incoming = b ? b->GetComponent<BulletScript>() : nullptr;
        if (!incoming) {
            Log::Info("gate bullet skipped: it has no bullet behaviour");
            continue;
        }
        Object* t = SmallestEarliestBullet(incoming->bulletPower);
        if (!t) {
            CompleteAndKill(b->transform());
            if (Rigidbody* body = b->GetComponent<Rigidbody>()) body->SetUseGravity(true);
            if (Collider* collider = b->GetComponent<Collider>()) {
                collider->SetEnabled(true);
                collider->isTrigger = false;
            }
            continue;
        }
        CompleteAndKill(b->transform());
        Transform& tt = t->transform();
        Transform* parent = tt.Parent();
        const Vec3 scale = tt.LocalScale();
        const Vec3 position = tt.LocalPosition();
        const Vec3 euler = tt.LocalEulerAngles();

        // The old bullet is thrown out as a loose copy.
        if (Object* thrown = scene().Instantiate(*t)) {
            if (BulletScript* s = thrown->GetComponent<BulletScript>()) {
                s->throwerBulleter = true;
                thrown->RemoveComponent(*s);
            }
            thrown->transform().SetPosition(tt.Position());
            thrown->transform().SetLocalScale(scale);
            thrown->transform().SetLocalEulerAngles(euler);
            // A bullet that already carries a body keeps it, made like a fresh one.
            Rigidbody* body = thrown->GetComponent<Rigidbody>();
            if (body) {
                body->SetKinematic(false);
                body->SetUseGravity(true);
            } else {
                body = &thrown->AddComponent<Rigidbody>();
            }
            body->AddForce(Vec3(0.0f, 200.0f, -400.0f));
            body->AddTorque(Vec3(-200.0f, 200.0f, -400.0f));
            thrown->AddComponent<BoxCollider>();
        }

        // The gun's bullet takes the gate bullet's place and power, then travels home.
        BulletScript* kept = t->GetComponent<BulletScript>();
        kept->throwerBulleter = true;
        Transform* body = b->transform().GetChild(0);
        tt.SetParent(&b->transform(), true);
        if (body) {
            tt.SetLocalScale(body->LocalScale());
            tt.SetLocalEulerAngles(body->LocalEulerAngles());
            tt.SetLocalPosition(body->LocalPosition());
            body->object().SetActive(false);
        } else {
            Log::Info("gate bullet has no visible body to replace");
        }
        kept->bulletPower = incoming->bulletPower;
        kept->SetBullet();
        tt.SetParent(parent, true);
        Tweens::LocalMove(tt, position, 0.5f);
        Tweens::LocalRotate(tt, euler, 0.5f, RotateMode::Fast);
        Tweens::Scale(tt, scale, 0.5f).OnComplete([kept] { kept->throwerBulleter = false; });
    }
    for (std::size_t i = 0; i < bulletsToGet.size(); ++i) {
        Services::Haptic().Light();
        co_await Wait(0.05f);
    }
    co_await Wait(0.1f);
}

Object* ShootingScript::SmallestEarliestBullet(float changePower) const {
    Object* found = nullptr;
    float limit = changePower;
    for (const BulletCase* cylinder : basesInside) {
        if (!cylinder) continue;
        for (Object* bullet : cylinder->bulletsInside) {
            const BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr;
            if (s && s->bulletPower < limit) {
                found = bullet;
                limit = s->bulletPower;
            }
        }
    }
    return found;
}

void ShootingScript::SetTrivane() {
    const std::size_t n = basesInside.size();
    Log::Debug("BaseCounter%zu", n);
    if (n == 0) return;
    if (n <= shootPositions.size() && shootPositions[n - 1]) {
        shootPosition = shootPositions[n - 1];
        if (!muzzleParticles.empty() && muzzleParticles[0])
            muzzleParticles[0]->transform().SetLocalPosition(shootPosition->LocalPosition());
    } else {
        Log::Printf("no muzzle for %zu cylinders; the shoot position stays", n);
    }
    const float settle = Time::DeltaTime() + 0.2f;
    for (std::size_t idx = 0; idx < trivaneCylinders.size(); ++idx) {
        Object* cylinder = trivaneCylinders[idx];
        if (!cylinder) continue;
        cylinder->SetActive(true);
        Transform& t = cylinder->transform();
        if (idx < n) {
            t.SetLocalScale(Vec3(0.0f));
            Tweens::Scale(t, Vec3(120.0f), 0.2f);
            Tweens::Scale(t, Vec3(100.0f), 0.1f).SetDelay(settle);
        } else {
            Tweens::Scale(t, Vec3(0.0f), 0.2f);
        }
    }
    Log::Debug("_BaseCount%zu", n);
    if (!tipObject || n > trivaneTipXScaleByCount.size() || n > trivaneTipXPositionByCount.size()) {
        Log::Printf("no gun tip values for %zu cylinders; the tip stays", n);
        return;
    }
    const float xs = trivaneTipXScaleByCount[n - 1];
    const float xp = trivaneTipXPositionByCount[n - 1];
    Transform& tip = tipObject->transform();
    Tweens::ScaleX(tip, xs * 1.1f, 0.2f);
    Tweens::ScaleX(tip, xs, 0.1f).SetDelay(settle);
    Tweens::LocalMoveX(tip, xp * 1.1f, 0.2f);
    Tweens::LocalMoveX(tip, xp, 0.1f).SetDelay(settle);
}

RS_REGISTER_COMPONENT(ShootingScript) {
    type.Rule([](const ShootingScript& g, SetupReport& r) {
        constexpr std::size_t six = ShootingScript::kMaxCylinders;
        r.RequireCount(g.basePositions.size(), six, "basePositions");
        r.RequireCount(g.shootPositions.size(), six, "shootPositions");
        r.RequireCount(g.trivaneTipXScaleByCount.size(), six, "trivaneTipXScaleByCount");
        r.RequireCount(g.trivaneTipXPositionByCount.size(), six, "trivaneTipXPositionByCount");
        r.RequireCount(g.trivaneCylinders.size(), six, "trivaneCylinders");
        const BulletCase* cylinder =
            g.baseTemplate ? g.baseTemplate.root->GetComponent<BulletCase>() : nullptr;
        if (r.Require(cylinder != nullptr, "baseTemplate", "the cylinder template needs a BulletCase"))
            r.RequireCount(static_cast<std::size_t>(std::max(cylinder->bulletAmount, 0)), six,
                           "baseTemplate.bulletAmount");
    });
    type.Field("shootPosition", &ShootingScript::shootPosition)
        .Field("shootForce", &ShootingScript::shootForce)
        .Field("currentRange", &ShootingScript::currentRange)
        .Field("fireRate", &ShootingScript::fireRate)
        .Field("power", &ShootingScript::power)
        .Field("canShoot", &ShootingScript::canShoot)
        .Field("bulletScale", &ShootingScript::bulletScale)
        .Field("rateIncreaseAmount", &ShootingScript::rateIncreaseAmount)
        .Field("rangeIncreaseAmount", &ShootingScript::rangeIncreaseAmount)
        .Field("powerIncreaseAmount", &ShootingScript::powerIncreaseAmount)
        .Field("basesInside", &ShootingScript::basesInside)
        .Field("rotateAnimCurve", &ShootingScript::rotateAnimCurve)
        .Field("bulletDescendPosition", &ShootingScript::bulletDescendPosition)
        .Field("bulletPunchAmount", &ShootingScript::bulletPunchAmount)
        .Field("muzzleParticles", &ShootingScript::muzzleParticles)
        .Field("trivaneTipXScaleByCount", &ShootingScript::trivaneTipXScaleByCount)
        .Field("trivaneTipXPositionByCount", &ShootingScript::trivaneTipXPositionByCount)
        .Field("trivaneCylinders", &ShootingScript::trivaneCylinders)
        .Field("tipObject", &ShootingScript::tipObject)
        .Field("basePositions", &ShootingScript::basePositions)
        .Field("shootPositions", &ShootingScript::shootPositions)
        .Field("caseThrowPosition", &ShootingScript::caseThrowPosition)
        .Field("baseTemplate", &ShootingScript::baseTemplate)
        .Field("caseThrowForce", &ShootingScript::caseThrowForce)
        .Field("stopShooting", &ShootingScript::stopShooting)
        .Field("SpreadShotUnlocked", &ShootingScript::SpreadShotUnlocked)
        .Field("upgradeParticle", &ShootingScript::upgradeParticle);
}

}  // namespace rs
