#pragma once
// A headless level with what the gun needs, built in code: a game manager that only holds the
// level's flag and tip colours, an object pool, bullet and cylinder templates, and the gun on the
// runner with its six slots, muzzles and visible cylinders.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/level/ObjectPooler.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"

namespace rs::test {

// The manager of a test level: it skips the real one's scene loading and only joins the level.
class TestGameManager : public GameManager {
  public:
    void Awake() override { JoinLevel(); }
    void Start() override {}
    void Update() override {}
};

// A behaviour that does nothing but run routines (a decision gate, the mini game).
class RoutineRunner : public Behaviour {};

class GunFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Services::InstallInMemory();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Services::InstallInMemory();
    }

    // Tuning answers for the next wake (the in-memory service otherwise answers every default).
    MemoryTuningConfig& Tuning() {
        if (!tuning_) {
            auto t = std::make_unique<MemoryTuningConfig>();
            tuning_ = t.get();
            Services::Install(nullptr, std::move(t), nullptr, nullptr);
        }
        return *tuning_;
    }

    // The manager, and the level running (or on its start screen).
    TestGameManager& Manager(bool started = true) {
        auto& m = MakeWith<TestGameManager>("GameManager");
        LevelContext::Of(scene()).SetPhase(started ? GamePhase::Running : GamePhase::Waiting);
        m.bulletPowerNeededForNewMaterials = {0, 5, 10};
        for (Color c : {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)}) {
            Material mat;
            mat.color = c;
            m.bulletTipColors.push_back(mat);
        }
        return m;
    }

    // A bullet as the pool and the cylinders hold it: behaviour, body, trigger, trail, a renderer
    // whose second material is the tip, and its power text in a child.
    ObjectTemplate& BulletTemplate(const std::string& name = "BulletT", bool showBullet = true) {
        if (ObjectTemplate* t = scene().FindTemplate(name)) return *t;
        Object& root = scene().CreateTemplateObject(name);
        root.SetTag("Bullet");
        root.AddComponent<BulletScript>().showBullet = showBullet;
        auto& body = root.AddComponent<Rigidbody>();
        body.useGravity = false;
        root.AddComponent<SphereCollider>().isTrigger = true;
        root.AddComponent<TrailRenderer>();
        root.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
        scene().CreateTemplateObject("Text", &root.transform()).AddComponent<Text3D>();
        return scene().AddTemplate(name, root);
    }

    // A cylinder: a case of `bullets` bullets of `power` laid out on a ring of radius 1.
    ObjectTemplate& CaseTemplate(int bullets = 6, float power = 1, const std::string& name = "CaseT") {
        if (ObjectTemplate* t = scene().FindTemplate(name)) return *t;
        Object& root = scene().CreateTemplateObject(name);
        Object& reference = scene().CreateTemplateObject("Reference", &root.transform());
        reference.transform().SetLocalScale(Vec3(0.5f));
        auto& c = root.AddComponent<BulletCase>();
        c.bulletAmount = bullets;
        c.power = power;
        c.radius = 1;
        c.bulletTemplate = BulletTemplate();
        c.bulletReference = &reference.transform();
        return scene().AddTemplate(name, root);
    }

    ObjectPooler& Pooler(int bullets = 40, int cases = 10, int effects = 10) {
        auto& pooler = MakeWith<ObjectPooler>("Pooler");
        pooler.pools.push_back(Pool{"Bullet", BulletTemplate(), bullets});
        pooler.pools.push_back(Pool{"ShowBullet", BulletTemplate("ShowT"), effects});
        Object& thrown = scene().CreateTemplateObject("ThrowCaseT");
        thrown.AddComponent<Rigidbody>().useGravity = false;
        pooler.pools.push_back(Pool{"ThrowCase", scene().AddTemplate("ThrowCaseT", thrown), cases});
        Object& hit = scene().CreateTemplateObject("BulletHitT");
        pooler.pools.push_back(Pool{"BulletHit", scene().AddTemplate("BulletHitT", hit), effects});
        Object& texter = scene().CreateTemplateObject("HitPowerTexterT");
        texter.AddComponent<Text3D>();
        pooler.pools.push_back(
            Pool{"HitPowerTexter", scene().AddTemplate("HitPowerTexterT", texter), effects});
        return pooler;
    }

    // The gun on the runner, at z = `z`, with six slots side by side, six muzzles, six visible
    // cylinders and a tip.
    ShootingScript& Gun(float z = 0) {
        Object& player = Make("Player");
        player.SetTag("Player");
        player.transform().SetPosition(Vec3(0, 0, z));
        auto& gun = player.AddComponent<ShootingScript>();
        gun.firing.shootForce = 100;
        gun.firing.caseThrowForce = Vec3(1, 2, 0);
        gun.firing.bulletPunchAmount = 0.1f;
        gun.stats.power = 1;
        gun.stats.powerIncreaseAmount = 0.1f;
        gun.cylinders.cylinderTemplate = CaseTemplate();
        Object& slots = Make("Slots", &player.transform());
        for (int i = 0; i < ShootingScript::kMaxCylinders; ++i) {
            Object& slot = Make("Slot" + std::to_string(i), &slots.transform());
            slot.transform().SetLocalPosition(Vec3(0.5f * float(i), 1, 0));
            gun.cylinders.slots.push_back(&slot.transform());
            Object& muzzle = Make("Muzzle" + std::to_string(i), &player.transform());
            muzzle.transform().SetLocalPosition(Vec3(0.25f * float(i), 1, 1));
            gun.tip.shootPositions.push_back(&muzzle.transform());
            gun.tip.shownCylinders.push_back(&Make("Cylinder" + std::to_string(i), &player.transform()));
            gun.tip.tipScaleXByCount.push_back(1.0f + float(i));
            gun.tip.tipPositionXByCount.push_back(0.25f * float(i));
        }
        gun.tip.tipObject = &Make("Tip", &player.transform());
        gun.firing.caseThrowPosition = &Make("CaseThrow", &player.transform()).transform();
        gun.firing.shootPosition = gun.tip.shootPositions[0];
        return gun;
    }

    // Places the shipped templates of those names (from assets/templates) in the scene, as a level
    // file would; they wake with the rest at the next Step().
    void PlaceShipped(std::initializer_list<const char*> names) {
        std::string text = R"({"objects": [)";
        for (const char* name : names) {
            if (text.back() == '}') text += ", ";
            text += R"({"template": ")";
            text += name;
            text += R"("})";
        }
        text += "]}";
        const LoadResult loaded = LoadSceneText(text, "shipped", scene(), AssetPaths::FromEnvironment());
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
    }

    // The usual level: manager (running), pool, gun; woken and past the first frame.
    ShootingScript& Level(bool started = true, float z = 0) {
        Manager(started);
        Pooler();
        ShootingScript& gun = Gun(z);
        Step();
        return gun;
    }

    static float PowerOf(const Object* bullet) { return bullet->GetComponent<BulletScript>()->bulletPower; }
    static void SetPowers(BulletCase& c, const std::vector<float>& powers) {
        for (std::size_t i = 0; i < powers.size() && i < c.bulletsInside.size(); ++i)
            c.bulletsInside[i]->GetComponent<BulletScript>()->bulletPower = powers[i];
    }
    // Loads one more cylinder of six power-1 bullets at once.
    void LoadCylinder(ShootingScript& gun) {
        gun.StartRoutine(gun.cylinders.LoadCylinders(std::vector<float>(6, 1.0f), false, {}));
    }

    // Copies handed out of a pool so far, in hand-out order (the queue as it stood after building).
    std::vector<Object*> PoolOrder(ObjectPooler& pooler, const std::string& tag) {
        auto& q = pooler.poolDictionary[tag];
        return q.Items();
    }
    static int ActiveCount(const std::vector<Object*>& objects) {
        int n = 0;
        for (const Object* o : objects) n += o->ActiveSelf() ? 1 : 0;
        return n;
    }

  private:
    MemoryTuningConfig* tuning_ = nullptr;
};

}  // namespace rs::test
