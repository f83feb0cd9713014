#include <gtest/gtest.h>

#include <cmath>

#include "game/level/GameSounds.h"
#include "game/weapon/TurningCircle.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class GunCylindersTest : public test::GunFixture {
  protected:
    // A level with `cylinders` loaded, firing from now on at `rate`.
    ShootingScript& Firing(int cylinders, float rate) {
        ShootingScript& gun = Level();
        for (int i = 1; i < cylinders; ++i) LoadCylinder(gun);
        gun.stats.fireRate = rate;
        gun.firing.stopShooting = false;
        return gun;
    }
    // The moments over `seconds` at which the gun stepped its cylinders, with the shots fired and
    // light haptic pulses counted so far at each.
    struct CycleStep {
        double time;
        int shots;
        std::size_t lightPulses;
    };
    std::vector<CycleStep> StepTimes(ShootingScript& gun, double seconds) {
        std::vector<CycleStep> times;
        int last = gun.firing.currentAngleNumber;
        const double end = Time::TimeSinceStart() + seconds;
        while (Time::TimeSinceStart() < end) {
            Step();
            if (gun.firing.currentAngleNumber != last)
                times.push_back(CycleStep{Time::TimeSinceStart(), gun.firing.shotsFired,
                                          Services::Haptic().Count(HapticPattern::Light)});
            last = gun.firing.currentAngleNumber;
        }
        return times;
    }
    // A shown mini game case of six bullets of `power`, standing away from the gun.
    BulletCase& MiniGameCase(float power) {
        Object* o = scene().Instantiate(CaseTemplate());
        o->transform().SetPosition(Vec3(0, 0, 30));
        auto* c = o->GetComponent<BulletCase>();
        c->miniGameCase = true;
        SetPowers(*c, std::vector<float>(6, power));
        return *c;
    }
    std::vector<float> Powers(const BulletCase& c) {
        std::vector<float> out;
        for (const Object* b : c.bulletsInside) out.push_back(PowerOf(b));
        return out;
    }
};

TEST_F(GunCylindersTest, ACycleLastsItsWaitsOverTheFireRateAndFiresOncePerCylinder) {
    ShootingScript& gun = Firing(1, 1);
    gun.GameStarted();
    struct Case {
        std::size_t cylinders;
        float rate;
        // (0.8 + 0.15 k + 0.2) / rate seconds, on whole 1/60 s frames: each wait ends on the first
        // frame that reaches it, so at rate 2 a wait of 0.075 s takes 5 frames.
        int frames;
    };
    for (const Case& c : {Case{1, 1, 48 + 9 + 12}, Case{1, 2, 24 + 5 + 6}, Case{6, 1, 48 + 6 * 9 + 12},
                          Case{6, 2, 24 + 6 * 5 + 6}}) {
        SCOPED_TRACE(testing::Message() << c.cylinders << " cylinders at rate " << c.rate);
        while (gun.cylinders.loaded.size() < c.cylinders) LoadCylinder(gun);
        gun.firing.stopShooting = false;
        gun.stats.fireRate = c.rate;
        StepSeconds(2 * c.frames / 60.0);  // the cycle under way when the numbers changed ends
        const auto steps = StepTimes(gun, 3 * c.frames / 60.0 + 0.05);
        ASSERT_GE(steps.size(), 3u);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const CycleStep& from = steps[i - 1];
            const CycleStep& to = steps[i];
            EXPECT_NEAR((to.time - from.time) * 60.0, c.frames, 0.5) << "cycle " << i;
            // One shot per cylinder, each with two light pulses (the shot's own and the volley's).
            EXPECT_EQ(to.shots - from.shots, static_cast<int>(c.cylinders)) << "cycle " << i;
            EXPECT_EQ(to.lightPulses - from.lightPulses, 2 * c.cylinders) << "cycle " << i;
        }
    }
}

TEST_F(GunCylindersTest, EvenSlotsFireRingIndexesUpwardAndOddSlotsDownward) {
    ShootingScript& gun = Firing(2, 1);
    auto& pooler = *test::TheLevel().pool;
    const auto bullets = PoolOrder(pooler, "Bullet");
    SetPowers(*gun.cylinders.loaded[0], {10, 11, 12, 13, 14, 15});
    SetPowers(*gun.cylinders.loaded[1], {20, 21, 22, 23, 24, 25});
    Log::Clear();
    gun.GameStarted();
    StepSeconds(6 * 1.3 + 0.5);  // six cycles of 1.3 s
    std::vector<float> fired;
    for (std::size_t i = 0; i < 12; ++i) fired.push_back(PowerOf(bullets[i]));
    EXPECT_EQ(fired, (std::vector<float>{11, 25, 12, 24, 13, 23, 14, 22, 15, 21, 10, 20}));
    const auto lines = Log::Lines();
    std::vector<std::string> picks;
    for (const auto& l : lines)
        if (l.rfind("PlusNumber", 0) == 0 || l.rfind("MinusNumber", 0) == 0) picks.push_back(l);
    ASSERT_GE(picks.size(), 12u);
    picks.resize(12);
    EXPECT_EQ(picks,
              (std::vector<std::string>{"PlusNumber1", "MinusNumber5", "PlusNumber2", "MinusNumber4",
                                        "PlusNumber3", "MinusNumber3", "PlusNumber4", "MinusNumber2",
                                        "PlusNumber5", "MinusNumber1", "PlusNumber0", "MinusNumber0"}));
}

TEST_F(GunCylindersTest, StopShootingDelaysACycleByOneFrameOnly) {
    ShootingScript& gun = Firing(1, 1);
    gun.GameStarted();
    EXPECT_EQ(gun.firing.currentAngleNumber, 1) << "without the flag the step is immediate";
    // One cylinder at rate 1: 48 + 9 + 12 frames a cycle, and one frame more while the flag is set.
    for (const bool held : {true, false, true}) {
        gun.firing.stopShooting = held;
        const auto times = StepTimes(gun, 2.4);  // the flag is read as each cycle begins
        ASSERT_GE(times.size(), 2u);
        EXPECT_NEAR((times[1].time - times[0].time) * 60.0, held ? 70.0 : 69.0, 0.5)
            << (held ? "with" : "without") << " the flag";
    }
}

TEST_F(GunCylindersTest, LoadingFitsTheGunsShapeToTheCylinders) {
    ShootingScript& gun = Level();
    const auto sounded = [] { return Services::Sound().Count(static_cast<int>(GameSound::NewCylinder)); };
    const std::size_t before = sounded();
    LoadCylinder(gun);
    LoadCylinder(gun);
    ASSERT_EQ(gun.cylinders.loaded.size(), 3u);
    EXPECT_EQ(sounded(), before + 2) << "each new one locks in with a sound";
    const Transform& third = gun.cylinders.loaded[2]->transform();
    EXPECT_EQ(third.Parent(), gun.cylinders.slots[2]->Parent());
    EXPECT_EQ(third.LocalPosition(), gun.cylinders.slots[2]->LocalPosition());
    EXPECT_EQ(gun.firing.shootPosition, gun.tip.shootPositions[2]);
    EXPECT_TRUE(LogHas("BaseCounter3"));
    EXPECT_TRUE(LogHas("_BaseCount3"));
    StepSeconds(0.5);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(gun.tip.shownCylinders[i]->transform().LocalScale().x, i < 3 ? 100.0f : 0.0f, 1e-3f) << i;
    EXPECT_NEAR(gun.tip.tipObject->transform().LocalScale().x, gun.tip.tipScaleXByCount[2], 1e-5f);
    EXPECT_NEAR(gun.tip.tipObject->transform().LocalPosition().x, gun.tip.tipPositionXByCount[2], 1e-5f);
}

TEST_F(GunCylindersTest, CasesThatFitJoinTheGunWithTheirPowers) {
    ShootingScript& gun = Level();
    LoadCylinder(gun);
    LoadCylinder(gun);
    gun.firing.stopShooting = true;
    RecycledVector<BulletCase*> cases{&MiniGameCase(2), &MiniGameCase(3), &MiniGameCase(4)};
    auto& runner = MakeWith<test::RoutineRunner>("MiniGame");
    Log::Clear();
    runner.StartRoutine(gun.cylinders.LoadCylinders({}, true, cases));
    EXPECT_TRUE(LogHas("3GetCounter3BaseInsideCounter"));
    EXPECT_TRUE(LogHas("Smaller"));
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Medium), 1u);
    ASSERT_EQ(gun.cylinders.loaded.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gun.cylinders.loaded[3 + i], cases[i]);
        EXPECT_FALSE(cases[i]->miniGameCase);
        EXPECT_EQ(cases[i]->transform().Parent(), gun.cylinders.slots[3 + i]->Parent());
    }
    EXPECT_TRUE(gun.firing.stopShooting);
    StepSeconds(0.6);
    EXPECT_FALSE(gun.firing.stopShooting) << "cleared once the hand-over has ended";
    EXPECT_NEAR(glm::distance(cases[2]->transform().LocalPosition(), gun.cylinders.slots[5]->LocalPosition()),
                0.0f, 1e-4f);
    EXPECT_EQ(Powers(*cases[1]), std::vector<float>(6, 3.0f));
}

TEST_F(GunCylindersTest, CasesThatDoNotFitMergeEverythingIntoOneCylinder) {
    ShootingScript& gun = Level();
    for (int i = 0; i < 5; ++i) LoadCylinder(gun);
    // Two cylinders of six power-1 bullets, four of power 0, and a case totalling 8: 20 / 6.
    for (int i = 2; i < 6; ++i) SetPowers(*gun.cylinders.loaded[i], std::vector<float>(6, 0.0f));
    BulletCase& incoming = MiniGameCase(1);
    SetPowers(incoming, {1, 1, 1, 1, 2, 2});
    std::vector<BulletCase*> old(gun.cylinders.loaded.begin(), gun.cylinders.loaded.end());
    auto& runner = MakeWith<test::RoutineRunner>("MiniGame");
    Log::Clear();
    runner.StartRoutine(gun.cylinders.LoadCylinders({}, true, {&incoming}));
    EXPECT_TRUE(LogHas("1GetCounter6BaseInsideCounter"));
    EXPECT_TRUE(LogHas("Bigger"));
    StepSeconds(0.5);
    ASSERT_EQ(gun.cylinders.loaded.size(), 1u);
    EXPECT_EQ(Powers(*gun.cylinders.loaded[0]), std::vector<float>(6, 3.0f));
    for (const BulletCase* c : old) {
        EXPECT_NE(c, gun.cylinders.loaded[0]);
        EXPECT_LT(c->transform().LocalScale().x, 1e-4f) << "merged cylinders stay at zero scale";
        EXPECT_TRUE(c->object().ActiveSelf());
    }
    EXPECT_LT(incoming.transform().LocalScale().x, 1e-4f);
    EXPECT_TRUE(gun.firing.stopShooting);
}

TEST_F(GunCylindersTest, FourLoadedAndThreeHandedOverMerge) {
    ShootingScript& gun = Level();
    for (int i = 0; i < 3; ++i) LoadCylinder(gun);
    auto& runner = MakeWith<test::RoutineRunner>("MiniGame");
    runner.StartRoutine(
        gun.cylinders.LoadCylinders({}, true, {&MiniGameCase(1), &MiniGameCase(1), &MiniGameCase(1)}));
    StepSeconds(0.5);
    ASSERT_EQ(gun.cylinders.loaded.size(), 1u);
    EXPECT_EQ(Powers(*gun.cylinders.loaded[0]), std::vector<float>(6, 7.0f)) << "42 / 6";
}

TEST_F(GunCylindersTest, AMergeUnderAVolleySkipsTheSlotsItEmptied) {
    ShootingScript& gun = Firing(6, 1);
    for (int slot = 0; slot < 6; ++slot)
        SetPowers(*gun.cylinders.loaded[slot], std::vector<float>(6, 10.0f * (slot + 1)));
    auto& pooler = *test::TheLevel().pool;
    const auto bullets = PoolOrder(pooler, "Bullet");
    gun.GameStarted();
    // The volley picks its six powers at 0.8 s and fires one every 0.15 s from then on.
    StepSeconds(0.85);
    ASSERT_EQ(gun.firing.shotsFired, 1);
    // The merge shrinks the six cylinders 0.05 s apart and empties the gun at 1.15 s, then loads
    // one cylinder of (6 x (10 + 20 + ... + 60) + 6 x 1) / 6 = 211 at once.
    auto& runner = MakeWith<test::RoutineRunner>("MiniGame");
    runner.StartRoutine(gun.cylinders.LoadCylinders({}, true, {&MiniGameCase(1)}));
    StepSeconds(0.35);
    ASSERT_EQ(gun.cylinders.loaded.size(), 1u);
    EXPECT_EQ(gun.firing.shotsFired, 3) << "slots 0 to 2 fired before the gun was emptied";
    // The rest of the volley: slots 3 to 5 hold no cylinder any more and are skipped, without a
    // wait; the cycles after it fire the one cylinder (1.15 s and a frame each).
    StepSeconds(2.4);
    std::vector<float> fired;
    for (int i = 0; i < gun.firing.shotsFired; ++i)
        fired.push_back(PowerOf(bullets[static_cast<std::size_t>(i)]));
    EXPECT_EQ(fired, (std::vector<float>{10, 20, 30, 211, 211})) << "the skipped powers 40, 50, 60 never fly";
}

TEST_F(GunCylindersTest, TheWeakestEarliestBulletIsFound) {
    ShootingScript& gun = Level();
    LoadCylinder(gun);
    SetPowers(*gun.cylinders.loaded[0], {3, 2, 4, 2, 5, 6});
    SetPowers(*gun.cylinders.loaded[1], {7, 8, 2, 9, 9, 9});
    struct Case {
        float changePower;
        int cylinder;  // -1: none
        int ring;
    };
    for (const Case& c : {Case{10, 0, 1}, Case{2.5f, 0, 1}, Case{2, -1, 0}, Case{1, -1, 0}}) {
        const Object* found = gun.cylinders.SmallestEarliestBullet(c.changePower);
        if (c.cylinder < 0) {
            EXPECT_EQ(found, nullptr) << c.changePower;
        } else {
            EXPECT_EQ(found, gun.cylinders.loaded[c.cylinder]->bulletsInside[c.ring]) << c.changePower;
        }
    }
    gun.cylinders.loaded.clear();
    EXPECT_EQ(gun.cylinders.SmallestEarliestBullet(100), nullptr);
}

class TurningCircleTest : public test::SceneFixture {};

TEST_F(TurningCircleTest, TurnsExactlyOneStepEveryRun) {
    Object& circle = Make("Circle");
    circle.transform().SetLocalEulerAngles(Vec3(0, 30, 0));
    auto& trivane = MakeWith<TurningCircle>("Trivane");
    trivane.bulletAmount = 6;  // 60 degrees a step
    trivane.mainCircle = &circle;
    // The turn so far about the circle's own x, summed frame by frame (signed, in degrees).
    double turned = 0;
    double fastest = 0;
    Quat last = circle.transform().LocalRotation();
    auto frame = [&] {
        Step();
        const Quat now = circle.transform().LocalRotation();
        Quat delta = glm::inverse(last) * now;
        if (delta.w < 0) delta = -delta;  // the same turn, the short way
        const double step =
            2.0 * std::atan2(static_cast<double>(delta.x), static_cast<double>(delta.w)) * 57.29577951308232;
        turned += step;
        fastest = std::max(fastest, std::abs(step));
        last = now;
    };
    // A run is a 0.1 s turn and 0.1 s at rest (12 frames); each run is looked at while it rests.
    for (int i = 0; i < 9; ++i) frame();
    for (int run = 1; run <= 20; ++run) {
        EXPECT_NEAR(turned, 60.0 * run, 0.01) << "after run " << run;
        for (int i = 0; i < 12; ++i) frame();
    }
    // The first frame of an eased 0.1 s step turns the most: 18.3 degrees.
    EXPECT_LT(fastest, 20.0) << "no frame spins faster than one step allows";
    const Vec3 axis = circle.transform().LocalRotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::distance(axis, EulerToQuat(Vec3(0, 30, 0)) * Vec3(1, 0, 0)), 0.0f, 1e-4f)
        << "it turns about its own x only";
}

class GateBulletsTest : public GunCylindersTest {
  protected:
    // A decision gate's bullet: behaviour, body, trigger, and a first child that is its body.
    // `box`: shaped as the shipped ones, a box trigger that starts switched off.
    Object& GateBullet(float power, Vec3 at, bool box = false) {
        const char* name = box ? "BoxGateBulletT" : "GateBulletT";
        ObjectTemplate* t = scene().FindTemplate(name);
        if (!t) {
            Object& root = scene().CreateTemplateObject(name);
            root.SetTag("Bullet");
            root.AddComponent<BulletScript>().showBullet = true;
            root.AddComponent<Rigidbody>().useGravity = false;
            if (box) {
                auto& collider = root.AddComponent<BoxCollider>();
                collider.size = {0.9f, 0.9f, 1.0f};
                collider.isTrigger = true;
                collider.SetEnabled(false);
            } else {
                root.AddComponent<SphereCollider>().isTrigger = true;
            }
            root.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
            Object& body = scene().CreateTemplateObject("Body", &root.transform());
            body.transform().SetLocalScale(Vec3(0.3f));
            body.transform().SetLocalPosition(Vec3(0, 0.1f, 0));
            scene().CreateTemplateObject("Text", &root.transform()).AddComponent<Text3D>();
            t = &scene().AddTemplate(name, root);
        }
        Object* o = scene().Instantiate(*t);
        o->transform().SetPosition(at);
        auto* s = o->GetComponent<BulletScript>();
        s->bulletPower = power;
        s->SetBullet();
        o->GetComponent<Rigidbody>()->SetKinematic(true);
        return *o;
    }
};

TEST_F(GateBulletsTest, AGateBulletReplacesTheWeakestOrDropsWhenNoneIsWeaker) {
    ShootingScript& gun = Level();
    SetPowers(*gun.cylinders.loaded[0], {1, 3, 1, 3, 3, 3});
    auto& gate = MakeWith<test::RoutineRunner>("Gate");
    Object& five = GateBullet(5, {0, 0, 10});
    Object& fiveAgain = GateBullet(5, {1, 0, 10});
    Object& two = GateBullet(2, {2, 0, 10});
    Object* first = gun.cylinders.loaded[0]->bulletsInside[0];
    const Vec3 home = first->transform().LocalPosition();
    gate.StartRoutine(gun.cylinders.TakeGateBullets({&five, &fiveAgain, &two}));
    EXPECT_EQ(Powers(*gun.cylinders.loaded[0]), (std::vector<float>{5, 3, 5, 3, 3, 3}));
    EXPECT_TRUE(first->GetComponent<BulletScript>()->travelling) << "travelling home";
    EXPECT_NEAR(glm::distance(first->transform().Position(), five.transform().GetChild(0)->Position()), 0.0f,
                1e-4f)
        << "it starts where the gate's bullet stood";
    EXPECT_FALSE(five.transform().GetChild(0)->object().ActiveSelf()) << "the gate bullet's body is hidden";
    EXPECT_EQ(first->transform().Parent(), &gun.cylinders.loaded[0]->transform());
    // No bullet of the gun is weaker than 2 any more: the third gate bullet drops.
    EXPECT_TRUE(two.GetComponent<Rigidbody>()->UsesGravity());
    EXPECT_FALSE(two.GetComponent<Collider>()->isTrigger);
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Light), 1u);
    StepSeconds(0.6);
    EXPECT_FALSE(first->GetComponent<BulletScript>()->travelling) << "home again";
    EXPECT_NEAR(glm::distance(first->transform().LocalPosition(), home), 0.0f, 1e-4f);
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Light), 3u);
    // The two old bullets were thrown out as loose copies without a bullet behaviour.
    int thrown = 0;
    for (const auto& o : scene().Objects())
        if (!o->IsDestroyed() && o->GetComponent<BoxCollider>() && !o->GetComponent<BulletScript>()) ++thrown;
    EXPECT_EQ(thrown, 2);
}

TEST_F(GateBulletsTest, ADroppedGateBulletFallsFreelyAndComesToRest) {
    ShootingScript& gun = Level();
    SetPowers(*gun.cylinders.loaded[0], {9, 9, 9, 9, 9, 9});
    // A gently sloping stretch of track: a box held in its shown turn would stand on one edge.
    Object& ground = Make("Ground");
    ground.transform().SetPosition({0, -1.5f, 10});
    ground.transform().SetEulerAngles({0, 0, 8});
    ground.AddComponent<BoxCollider>().size = {10, 1, 10};
    auto& gate = MakeWith<test::RoutineRunner>("Gate");
    Object& dropped = GateBullet(2, {0, 0, 10}, true);
    dropped.GetComponent<Rigidbody>()->SetKinematic(false);  // as the shipped gate bullets stand
    Step();
    gate.StartRoutine(gun.cylinders.TakeGateBullets({&dropped}));
    EXPECT_TRUE(dropped.GetComponent<BulletScript>()->travelling) << "physics alone moves it now";
    StepSeconds(4);
    EXPECT_FALSE(dropped.GetComponent<Rigidbody>()->IsAwakeInBullet())
        << "a bullet at rest on the track sleeps";
    float flattest = 0;  // a face lies on the slope: one of its axes stands along the slope's normal
    for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
        flattest = std::max(
            flattest, std::abs(glm::dot(dropped.transform().Rotation() * axis, ground.transform().Up())));
    EXPECT_GT(flattest, 0.999f) << "it lies flat on the slope";
}

TEST_F(GateBulletsTest, OfAGatesManyDropsOnlyTheLowestFallTheRestShrinkAway) {
    ShootingScript& gun = Level();
    SetPowers(*gun.cylinders.loaded[0], {9, 9, 9, 9, 9, 9});
    auto& gate = MakeWith<test::RoutineRunner>("Gate");
    // The gate's list runs from the oldest, at the top of its column, to the newest in its slots.
    RecycledVector<Object*> bullets;
    for (int i = 0; i < 30; ++i)
        bullets.push_back(&GateBullet(2, {0, 30.0f - 0.8f * static_cast<float>(i), 10}));
    gate.StartRoutine(gun.cylinders.TakeGateBullets(bullets));
    StepSeconds(0.5);
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const bool falls = i >= 6;
        const Object& b = *bullets[i];
        EXPECT_EQ(b.GetComponent<Rigidbody>()->UsesGravity(), falls) << "bullet " << i;
        EXPECT_EQ(b.GetComponent<Collider>()->isTrigger, !falls) << "bullet " << i;
        if (!falls) {
            EXPECT_EQ(b.transform().LocalScale(), Vec3(0.0f)) << "bullet " << i << " shrank away";
        }
    }
}

}  // namespace
}  // namespace rs
