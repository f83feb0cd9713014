#pragma once
// A headless level with a finale, built in code: the gun's level (manager, pool, gun) with a
// "VarilBreakParticle" pool, a runner that moves and touches, barrels and collectables made from
// small templates, and the high score manager with its sign.
#include <string>

#include "game/finale/FinalBarrelRows.h"
#include "game/finale/FinalCollectable.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/player/CoinPickup.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlendShapeRenderer.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs::test {

class FinaleFixture : public GunFixture {
  protected:
    // The usual gun level, its pool with the break effect, and the runner able to move and touch
    // (standing at z = `z`, running only while the manager's `started` is set); woken with what
    // was made before, and past the first frame.
    ShootingScript& FinaleLevel(bool started = true, float z = 0) {
        Manager(started);
        ObjectPooler& pooler = Pooler();
        Object& burst = scene().CreateTemplateObject("BreakT");
        pooler.pools.push_back(Pool{"VarilBreakParticle", scene().AddTemplate("BreakT", burst), 4});
        ShootingScript& gun = Gun(z);
        Object& runner = gun.object();
        auto& body = runner.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& box = runner.AddComponent<BoxCollider>();
        box.size = {0.9f, 1.9f, 0.9f};
        box.center = {0, 0.95f, 0};
        runner.AddComponent<PlayerMovement>().movementList.push_back({"Run", 5, 4, {-2.2f, 2.2f}});
        Step();
        return gun;
    }
    PlayerMovement& Runner() { return *test::TheLevel().runner; }
    Collider& RunnerCollider() { return *Runner().object().GetComponent<Collider>(); }

    // A barrel 1 m wide and 2 m tall: body, label, a money prize inside (off until it breaks) and
    // its landing mark 1 m up.
    ObjectTemplate& BarrelTemplate(bool track = false) {
        const std::string name = track ? "TrackBarrelT" : "BarrelT";
        if (ObjectTemplate* t = scene().FindTemplate(name)) return *t;
        Object& root = scene().CreateTemplateObject(name);
        auto& box = root.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 2, 1};
        box.center = {0, 1, 0};
        auto& barrel = root.AddComponent<FinalObject>();
        barrel.onTrack = track;
        barrel.barrelBody = &scene().CreateTemplateObject("Body", &root.transform());
        scene().CreateTemplateObject("Label", &root.transform()).AddComponent<Text3D>();
        Object& prize = scene().CreateTemplateObject("Prize", &root.transform());
        prize.SetTag("Money");
        prize.transform().SetLocalPosition({0, 1, 0});
        auto& prizeBox = prize.AddComponent<BoxCollider>();
        prizeBox.isTrigger = true;
        prizeBox.size = {0.9f, 0.9f, 0.4f};
        prize.AddComponent<CoinPickup>();
        barrel.prizeObject = &prize;
        Object& landing = scene().CreateTemplateObject("Landing", &root.transform());
        landing.transform().SetLocalPosition({0, 1, 0});
        barrel.prizeLanding = &landing.transform();
        return scene().AddTemplate(name, root);
    }
    // A track barrel of `power`, standing at `at`; it wakes at once (showing its power).
    FinalObject& TrackBarrel(Vec3 at, float power) {
        BarrelTemplate(true).root->GetComponent<FinalObject>()->power = power;
        return *scene().Instantiate(BarrelTemplate(true), at, IdentityQuat())->GetComponent<FinalObject>();
    }
    // A finale barrel of row `row` and `power`, as the row builder makes one.
    FinalObject& FinaleBarrel(Vec3 at, float power, int row = 0) {
        auto& barrel =
            *scene().Instantiate(BarrelTemplate(), at, IdentityQuat())->GetComponent<FinalObject>();
        barrel.row = row;
        barrel.power = power;
        barrel.SetPower();
        return barrel;
    }

    // The high score manager and its sign (at x = 3), woken with the rest.
    FinishManager& Finish() {
        auto& finish = MakeWith<FinishManager>("FinishManager");
        Object& sign = Make("Sign");
        sign.transform().SetPosition({3, 0, 0});
        finish.highScoreSign = &sign;
        return finish;
    }

    // The row builder at (-2, 0, 20), rows 3 m apart, columns 2 m apart, with the high score
    // manager and its sign; the shipped copy of its document holds `powers`.
    FinalBarrelRows& Rows(float rows, const std::string& powers = R"({"varilPowers": [10, 20, 30, 40]})") {
        FinishManager& finish = Finish();
        auto& builder = MakeWith<FinalBarrelRows>("Finale");
        builder.transform().SetPosition({-2, 0, 20});
        builder.rowSpacing = 3;
        builder.columnSpacing = 2;
        builder.rowCount = rows;
        builder.finalObjectTemplate = BarrelTemplate();
        builder.highScoreSign = finish.highScoreSign;
        builder.shippedBarrelPowers.text = powers;
        return builder;
    }
    FinalObject& RowBarrel(std::size_t i) {
        return *test::TheLevel().finish->barrels[i]->GetComponent<FinalObject>();
    }

    // A collectable whose mesh has three shapes, holding two money prizes.
    ObjectTemplate& CollectableTemplate() {
        if (ObjectTemplate* t = scene().FindTemplate("CollectableT")) return *t;
        Object& root = scene().CreateTemplateObject("CollectableT");
        auto& box = root.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 2, 0.5f};
        auto& c = root.AddComponent<FinalCollectable>();
        Object& gem = scene().CreateTemplateObject("Gem", &root.transform());
        c.renderer = &gem.AddComponent<BlendShapeRenderer>();
        c.renderer->mesh = *MeshRegistry::Find("Gem");
        scene().CreateTemplateObject("Label", &root.transform()).AddComponent<Text3D>();
        for (float x : {-0.2f, 0.2f}) {
            Object& coin = scene().CreateTemplateObject("Coin", &root.transform());
            coin.SetTag("Money");
            coin.transform().SetLocalPosition({x, 1, 0});
            coin.AddComponent<BoxCollider>().isTrigger = true;
            coin.AddComponent<CoinPickup>();
            c.prizes.push_back(&coin);
        }
        return scene().AddTemplate("CollectableT", root);
    }
    FinalCollectable& Collectable(Vec3 at, float power) {
        auto& c =
            *scene().Instantiate(CollectableTemplate(), at, IdentityQuat())->GetComponent<FinalCollectable>();
        c.power = power;
        c.SetPower();
        return c;
    }

    // A pooled bullet of `power` at `target`'s place, reported as entering its trigger.
    Object& Hit(Behaviour& target, float power) {
        Object* bullet =
            test::TheLevel().pool->SpawnFromPool("Bullet", target.transform().Position(), IdentityQuat());
        auto* b = bullet->GetComponent<BulletScript>();
        b->showBullet = false;
        b->ActivateBullet(power);
        target.OnTriggerEnter(*bullet->GetComponent<Collider>());
        return *bullet;
    }

    static std::string Label(const Behaviour& target) {
        const Text3D* t = target.object().GetComponentInChildren<Text3D>();
        return t ? t->text : "<no label>";
    }
};

}  // namespace rs::test
