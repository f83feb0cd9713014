#pragma once
// A level with the gun and the runner, where doors and gates are built in code: the runner has its
// body and box, so running it through a door or a gate makes real trigger contacts, and the gun's
// shots fly fast enough to reach a target a few metres ahead within a few frames.
#include <stdexcept>
#include <string>
#include <vector>

#include "game/track/CollectableButtons.h"
#include "game/track/DecisionGate.h"
#include "game/track/SingleDoorScript.h"
#include "platform/physics/BoxCollider.h"
#include "support/GunFixture.h"

namespace rs::test {

class TrackFixture : public GunFixture {
  protected:
    // The manager (running), the pool and the gun on the runner at z 0; things made before
    // Begin() wake with them.
    ShootingScript& Runner() {
        if (gun_) return *gun_;
        manager_ = &Manager();
        Pooler();
        gun_ = &Gun();
        gun_->firing.shootForce = 1500;  // 30 m/s for a bullet of mass 1
        // The cylinders' bullets have no collider, as in the game: the runner carries them through
        // doors and gates without touching anything.
        ObjectTemplate& quiet = CaseTemplate(6, 1, "QuietCaseT");
        if (ObjectTemplate* t = scene().FindTemplate("QuietBulletT"); !t) {
            Object& bullet = scene().CreateTemplateObject("QuietBulletT");
            bullet.SetTag("Bullet");
            bullet.AddComponent<BulletScript>();
            bullet.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
            scene().CreateTemplateObject("Text", &bullet.transform()).AddComponent<Text3D>();
            quiet.root->GetComponent<BulletCase>()->bulletTemplate =
                scene().AddTemplate("QuietBulletT", bullet);
        }
        gun_->cylinders.cylinderTemplate = quiet;
        auto& body = gun_->object().AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& box = gun_->object().AddComponent<BoxCollider>();
        box.size = {0.9f, 1.9f, 0.9f};
        box.center = {0, 0.95f, 0};
        return *gun_;
    }
    // An empty level for the next case of a table.
    void Fresh() {
        Reload();
        gun_ = nullptr;
        manager_ = nullptr;
    }
    // Wakes everything made so far and runs its first frame.
    void Begin() {
        Runner();
        Step();
    }

    // One shot of the gun at `power`, and time for it to reach a target 10 m ahead and for the
    // target's reaction (0.2 s tweens) to end.
    void Shoot(float power) {
        gun_->firing.Shoot(power);
        StepSeconds(0.6);
    }
    // Moves the runner along the track at x, 0.1 m a frame, until it stands at z.
    void RunTo(float x, float z) {
        Transform& t = gun_->transform();
        t.SetPosition(Vec3(x, 0, t.Position().z));
        while (t.Position().z < z) {
            t.SetPosition(t.Position() + Vec3(0, 0, 0.1f));
            Step();
        }
    }

    // A door at `at`: a 3 m trigger, its three looks, kind and amount texts, the spread picture,
    // and a lock display holding the counter, the bar with its marker and `pieces` lock pieces.
    SingleDoorScript& Door(Vec3 at, DoorType kind = DoorType::FireRate, float amount = 0, int lockPower = 0,
                           int pieces = 4, const std::string& name = "Door") {
        Runner();
        Object& root = Make(name);
        root.transform().SetPosition(at);
        auto& box = root.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 3, 0.6f};
        box.center = {0, 1.5f, 0};
        auto& d = root.AddComponent<SingleDoorScript>();
        d.doorType = kind;
        d.amount = amount;
        d.lockPower = lockPower;
        for (const char* look : {"Positive", "Negative", "Locked"})
            d.doors.push_back(&Make(look, &root.transform()));
        d.typeText = &Make("Type", &root.transform()).AddComponent<Text3D>();
        d.amountText = &Make("Amount", &root.transform()).AddComponent<Text3D>();
        d.spreadImage = &Make("Spread", &root.transform());
        d.spreadImage->SetActive(false);
        Object& lock = Make("Lock", &root.transform());
        lock.transform().SetLocalPosition({0, 1, -0.2f});
        d.lockCanvas = &lock.transform();
        d.lockText = &Make("Counter", &lock.transform()).AddComponent<Text3D>();
        Object& bar = Make("Bar", &lock.transform());
        Object& marker = Make("Marker", &bar.transform());
        marker.transform().SetLocalPosition({0, 0.2f, -0.05f});
        d.lockTriangle = &marker.transform();
        d.trianglePositions = {-0.6f, 0.9f};
        for (int i = 0; i < pieces; ++i) {
            Object& piece = Make("Piece" + std::to_string(i), &lock.transform());
            piece.transform().SetLocalPosition({0.2f * static_cast<float>(i), 0, 0});
            piece.transform().SetLocalScale(Vec3(0.2f));
            d.lockObjects.push_back(&piece);
        }
        return d;
    }

    // The thresholds the level's tuning document gives its gates.
    void Thresholds(std::vector<int> count, std::vector<int> power) {
        Runner();
        LevelContext::Of(scene()).specs.collectableCountPowerNeeded = std::move(count);
        LevelContext::Of(scene()).specs.collectablePowerPowerNeeded = std::move(power);
    }

    // A gate's bullet: behaviour (shown, a gate bullet), body, a switched-off trigger, and a
    // first child that is its visible body with the power text.
    ObjectTemplate& GateBulletTemplate() {
        if (ObjectTemplate* t = scene().FindTemplate("GateBulletT")) return *t;
        Object& root = scene().CreateTemplateObject("GateBulletT");
        auto& b = root.AddComponent<BulletScript>();
        b.showBullet = true;
        b.decisionGateBullet = true;
        root.AddComponent<Rigidbody>().useGravity = false;
        auto& trigger = root.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.SetEnabled(false);
        root.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
        Object& body = scene().CreateTemplateObject("Body", &root.transform());
        body.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
        scene().CreateTemplateObject("Power", &body.transform()).AddComponent<Text3D>();
        return scene().AddTemplate("GateBulletT", root);
    }

    // A gate at `at` across the track: its trigger, `slots` slots 1 m apart at the top, the bars,
    // and a count button (left) and a power button (right), each a 3 m trigger.
    DecisionGate& Gate(Vec3 at, int slots = 3, int startCount = 1, int startPower = 0,
                       const std::string& name = "Gate") {
        Runner();
        Object& root = Make(name);
        root.transform().SetPosition(at);
        auto& box = root.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {7, 4, 0.6f};
        box.center = {0, 2, 0};
        auto& g = root.AddComponent<DecisionGate>();
        g.startCountLevel = startCount;
        g.startPowerLevel = startPower;
        g.bulletYSpacing = 0.5f;
        g.bulletScalePunchAmount = 0.2f;
        g.bulletTemplate = GateBulletTemplate();
        Object& holder = Make("Bullets", &root.transform());
        holder.transform().SetLocalPosition({0, 4.5f, 0});
        Object& start = Make("Start", &holder.transform());
        start.transform().SetLocalScale(Vec3(0.8f));
        g.startBulletPosition = &start.transform();
        for (int i = 0; i < slots; ++i) {
            Object& slot = Make("Slot" + std::to_string(i), &holder.transform());
            slot.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            g.bulletPositions.push_back(&slot.transform());
        }
        for (MeshRenderer** bar : {&g.countHealthBar, &g.powerHealthBar}) {
            *bar = &Make("Bar", &root.transform()).AddComponent<MeshRenderer>();
            (*bar)->GetMaterial(0).SetFloat("_Health", 0);
        }
        for (const bool power : {false, true}) {
            Object& b = Make(power ? "PowerButton" : "CountButton", &root.transform());
            b.transform().SetLocalPosition({power ? 1.75f : -1.75f, 1, -0.3f});
            auto& trigger = b.AddComponent<BoxCollider>();
            trigger.isTrigger = true;
            trigger.size = {3, 2, 0.6f};
            auto& button = b.AddComponent<CollectableButtons>();
            button.power = power;
            button.punchAmount = 0.3f;
            button.buttonObject = &Make("Pad", &b.transform());
        }
        return g;
    }
    static CollectableButtons& Button(DecisionGate& g, bool power) {
        for (CollectableButtons* b : g.object().GetComponentsInChildren<CollectableButtons>())
            if (b->power == power) return *b;
        throw std::logic_error("the gate has no such button");
    }
    static float Health(const MeshRenderer* bar) { return bar->FindMaterial(0)->GetFloat("_Health"); }

  private:
    ShootingScript* gun_ = nullptr;
    TestGameManager* manager_ = nullptr;
};

}  // namespace rs::test
