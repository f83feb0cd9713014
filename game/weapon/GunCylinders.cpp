/*
 * Changes which cylinders and bullets the gun carries. A new cylinder is made from the template
 * and put in the next slot; the mini game's cases glide into the following slots, or, when they
 * would not fit, every power is summed and shared out over one fresh cylinder by running the load
 * again. A gate's bullets pass their power to the weakest bullets the search finds. A cylinder's
 * index in loaded is also its index in slots, so the order of the list decides where it sits.
 * Loading and taking are routines with waits, so other code can run between their steps.
 */
#include "game/weapon/GunCylinders.h"

#include "game/level/LevelContext.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
// Completing comes first: it brings running tweens to their end values, and after a kill there
// would be nothing left to complete. New tweens then start from a settled pose.
void CompleteAndKill(Transform& t) {
    Tweens::Complete(&t);
    Tweens::Kill(&t);
}
// Of a gate's bullets that no bullet of the gun takes, the lowest this many (its seven slots and
// the start of the column above them: what the view shows as the runner takes the gate) drop out
// as solid boxes; the rest stand above the view and shrink away.
constexpr std::size_t kMostSolidDrops = 24;
}  // namespace

void GunCylinders::Joined() {
    // The one the gun wakes with (on the start screen) comes in silently.
    const LevelContext& level = LevelContext::Of(gun_);
    if (level.Running()) level.sounds.Play(GameSound::NewCylinder);
}

// Null cylinders, null bullets and objects without a BulletScript are passed over. The power is
// stored before SetBullet because that call gets no argument and can only work from what the
// bullet already holds.
void GunCylinders::SetAllBulletPowers(float startPower) {
    for (BulletCase* cylinder : loaded) {
        if (!cylinder) continue;
        for (Object* bullet : cylinder->bulletsInside)
            if (BulletScript* s = bullet ? bullet->GetComponent<BulletScript>() : nullptr) {
                s->bulletPower = startPower;
                s->SetBullet();
            }
    }
}

// Uses powers only when fromMiniGame is false and cases only when it is true. Both are taken by
// value because the routine lives on across its waits, after the caller's own arguments may be
// gone.
Routine GunCylinders::LoadCylinders(std::vector<float> powers, bool fromMiniGame,
                                    RecycledVector<BulletCase*> cases) {
    // The firing cycle looks at this at the start of a pass, so a pass already under way goes on
    // with its shots while the cylinders change.
    gun_.firing.stopShooting = true;
    if (!fromMiniGame) {
        // Room for one more is needed: with a limit of six, five loaded cylinders still pass. A
        // full gun loads nothing and only waits.
        if (loaded.size() <= static_cast<std::size_t>(ShootingScript::kMaxCylinders - 1)) {
            Object* made = cylinderTemplate ? gun_.scene().Instantiate(cylinderTemplate) : nullptr;
            BulletCase* cylinder = made ? made->GetComponent<BulletCase>() : nullptr;
            if (!cylinder) {
                Log::Info("no cylinder loaded: the gun's baseTemplate has no bullet case");
            } else {
                cylinder->miniGameCase = false;
                // Powers go by ring index. Four powers for a ring of six set indexes 0 to 3, then
                // index 4 is logged and the loop ends; surplus powers are ignored.
                for (std::size_t i = 0; i < cylinder->bulletsInside.size(); ++i) {
                    if (i >= powers.size()) {
                        Log::Printf("new cylinder: no power for ring index %zu, it keeps its own", i);
                        break;
                    }
                    if (BulletScript* s = cylinder->bulletsInside[i]->GetComponent<BulletScript>()) {
                        s->bulletPower = powers[i];
                        s->SetBullet();
                    }
                }
                loaded.push_back(cylinder);
                Joined();
                // Read after the push, so it is the index of the cylinder just added: the third
                // one gets slot 2.
                const std::size_t slot = loaded.size() - 1;
                if (slot < slots.size() && slots[slot]) {
                    const Transform& s = *slots[slot];
                    Transform& t = cylinder->transform();
                    // As a sibling of the slot's transform, the cylinder can take over its local
                    // values unchanged.
                    t.SetParent(s.Parent(), false);
                    t.SetLocalScale(s.LocalScale());
                    t.SetLocalPosition(s.LocalPosition());
                    t.SetLocalEulerAngles(s.LocalEulerAngles());
                } else {
                    Log::Printf("new cylinder: no base position %zu, it stays where it was made", slot);
                }
                // Has to follow the push, since the tip reads the size of loaded to choose the
                // muzzle and its own width.
                gun_.tip.FitToCylinders();
            }
        }
        co_await Wait(0.1f);
        co_return;
    }

    Log::Debug("%zuGetCounter%zuBaseInsideCounter", cases.size(), loaded.size());
    // The batch is taken whole or not at all. Four loaded and two cases make six and fit; four and
    // three make seven and are merged. Null entries in cases count here too.
    if (loaded.size() + cases.size() <= static_cast<std::size_t>(ShootingScript::kMaxCylinders)) {
        Log::Debug("Smaller");
        Services::Haptic().Medium();
        for (BulletCase* incoming : cases) {
            if (!incoming) continue;
            Transform& t = incoming->transform();
            // Tweens still running on the case would pull against the three started below.
            CompleteAndKill(t);
            incoming->miniGameCase = false;
            incoming->CloseBullseye();
            // Read before the push here, so the size is already the index this case is about to
            // get.
            const std::size_t slot = loaded.size();
            if (slot < slots.size() && slots[slot]) {
                const Transform& s = *slots[slot];
                // Keeping the world pose leaves the case where the player sees it, and the tweens
                // carry it to the slot from there.
                t.SetParent(s.Parent(), true);
                Tweens::Scale(t, s.LocalScale(), 0.5f);
                Tweens::LocalRotate(t, s.LocalEulerAngles(), 0.5f, RotateMode::Fast);
                Tweens::LocalMove(t, s.LocalPosition(), 0.5f);
            } else {
                Log::Printf("case taken in without a base position %zu", slot);
            }
            loaded.push_back(incoming);
            Joined();
            gun_.tip.FitToCylinders();
        }
        // One frame longer than the half-second tweens, so shooting is allowed again only once the
        // cases sit in their slots.
        co_await Wait(Time::DeltaTime() + 0.5f);
        gun_.firing.stopShooting = false;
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
    for (const BulletCase* c : loaded) addPowers(c);
    for (const BulletCase* c : cases) addPowers(c);
    // One share for each entry of the new ring, with the fraction cut off: a sum of 100 over six
    // gives 16, not 16.67.
    const float each =
        static_cast<float>(static_cast<int>(sum / static_cast<float>(ShootingScript::kMaxCylinders)));
    std::vector<float> merged(ShootingScript::kMaxCylinders, each);
    for (BulletCase* incoming : cases)
        if (incoming) Tweens::Scale(incoming->transform(), Vec3(0.0f), 0.2f);
    // Cylinders start 0.05 s apart. Each moves to the first slot in 0.2 s and shrinks in the last
    // 0.05 s of that move (0.15 + 0.05).
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (BulletCase* c = loaded[i]) {
            if (!slots.empty() && slots[0])
                Tweens::LocalMove(c->transform(), slots[0]->LocalPosition(), 0.2f);
            Tweens::Scale(c->transform(), Vec3(0.0f), 0.05f).SetDelay(0.15f);
        }
        co_await Wait(0.05f);
    }
    gun_.stats.PlayUpgradeParticle();
    // Must come before the new load, which checks for room and takes its slot from the size: on an
    // empty list the merged cylinder gets slot 0. The load is started on the gun and not awaited,
    // so this routine ends without waiting for it.
    loaded.clear();
    gun_.StartRoutine(LoadCylinders(std::move(merged), false, {}));
}

// All exchanges happen in the first loop, which has no waits. Each one raises a bullet's power
// before the next search, so gate bullets of 3 and 3 against a gun holding 1, 2, 2 replace the 1
// and then the first 2.
Routine GunCylinders::TakeGateBullets(RecycledVector<Object*> bulletsToGet) {
    for (std::size_t i = 0; i < bulletsToGet.size(); ++i) {
        Object* b = bulletsToGet[i];
        BulletScript* incoming = b ? b->GetComponent<BulletScript>() : nullptr;
        if (!incoming) {
            Log::Info("gate bullet skipped: it has no bullet behaviour");
            continue;
        }
        Object* t = SmallestEarliestBullet(incoming->bulletPower);
        if (!t) {
            // Dropped out of the gate: physics alone moves it from here. A bullet that went on
            // holding its shown turn would be set back every frame, so it never came to rest.
            incoming->travelling = true;
            CompleteAndKill(b->transform());
            // The difference counts this bullet and those after it, so the last 24 entries drop.
            // Of 100 bullets, indexes 0 to 75 can shrink away and 76 to 99 can fall. This relies
            // on the gate's lowest bullets standing last in the list.
            if (bulletsToGet.size() - i > kMostSolidDrops) {
                // High in the gate's column, out of sight above the view: it shrinks away where it
                // stands instead of falling for seconds onto a heap of hundreds behind the runner.
                Tweens::Scale(b->transform(), Vec3(0.0f), 0.2f);
                continue;
            }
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
        // The way home is noted before the reparenting below, which rewrites the local values.
        const Vec3 scale = tt.LocalScale();
        const Vec3 position = tt.LocalPosition();
        const Vec3 euler = tt.LocalEulerAngles();

        // The old bullet is thrown out as a loose copy.
        if (Object* thrown = gun_.scene().Instantiate(*t)) {
            if (BulletScript* s = thrown->GetComponent<BulletScript>()) {
                s->travelling = true;
                // The copy is only debris from here on; s is gone after this call and must not be
                // used again.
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
            body->settles = true;  // debris: out of the world once it lies behind the view
            body->AddForce(Vec3(0.0f, 200.0f, -400.0f));
            body->AddTorque(Vec3(-200.0f, 200.0f, -400.0f));
            thrown->AddComponent<BoxCollider>();
        }

        // The gun's bullet takes the gate bullet's place and power, then travels home.
        BulletScript* kept = t->GetComponent<BulletScript>();
        kept->travelling = true;
        Transform* body = b->transform().GetChild(0);
        // Under the gate bullet for a moment, the gun's bullet can copy the local values of the
        // visible body and so lie exactly over it. It then returns to its own parent with its
        // world pose kept, and the tweens bring it home from there.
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
        // The scale tween lasts as long as the move and the turn, so its end stands for all three.
        // The callback holds a plain pointer, so the bullet has to live until then.
        Tweens::Scale(tt, scale, 0.5f).OnComplete([kept] { kept->travelling = false; });
    }
    // One light buzz for each gate bullet, skipped and dropped ones included, after the exchanges
    // are done: 20 bullets take a second.
    for (std::size_t i = 0; i < bulletsToGet.size(); ++i) {
        Services::Haptic().Light();
        co_await Wait(0.05f);
    }
    co_await Wait(0.1f);
}

// The limit sinks to each weaker power found. With powers 5, 3, 3, 8 and changePower 6 it takes
// the 5, then the first 3; the second 3 is not below 3 and is left. Returns null when no bullet is
// strictly weaker, so equal power never replaces.
Object* GunCylinders::SmallestEarliestBullet(float changePower) const {
    Object* found = nullptr;
    float limit = changePower;
    for (const BulletCase* cylinder : loaded) {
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

}  // namespace rs
