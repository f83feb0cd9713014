/*
 * Checks how a ring of bullets is laid out, how hits raise their powers one after another, and how
 * a holder passes entering shots on to the ring. The ring is already filled when Instantiate
 * returns, so the layout tests step no frames. Hits arrive either straight through MiniGameHit or
 * through the holder's OnTriggerEnter, which is called by hand instead of by a physics contact.
 * Time is stepped just where the turn and the pop play out over several frames.
 */
#include <gtest/gtest.h>

#include "game/level/GameLayers.h"
#include "game/minigame/MiniGameCaseParent.h"
#include "platform/physics/BoxCollider.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class BulletCaseTest : public test::GunFixture {
  protected:
    // A level with the gun (for its step angle) and the pool, and one case of six bullets of 1.
    BulletCase& Case(bool miniGame = true) {
        Level();
        Object* o = scene().Instantiate(CaseTemplate());
        auto& c = *o->GetComponent<BulletCase>();
        // Set after Instantiate has filled the ring, so both kinds of case start with the same six
        // bullets and differ in how they take hits.
        c.miniGameCase = miniGame;
        return c;
    }
    // Lists powers in ring order, so a position in the result is the index that bulletNum refers
    // to.
    std::vector<float> Powers(const BulletCase& c) {
        std::vector<float> out;
        for (const Object* b : c.bulletsInside) out.push_back(PowerOf(b));
        return out;
    }
};

TEST_F(BulletCaseTest, TheRingStartsAtTheTopAndRunsTowardPlusX) {
    // The position lines are logged while the case is instantiated, so the log has to be emptied
    // before Case() and not after it.
    Log::Clear();
    BulletCase& c = Case(false);
    ASSERT_EQ(c.bulletsInside.size(), 6u);
    EXPECT_FLOAT_EQ(c.singleBulletAngle, 60.0f);
    EXPECT_TRUE(LogHas("0xPosition0_CosValue1_CurrentAngle0"));
    EXPECT_TRUE(LogHas("0.86602545xPosition1_CosValue0.49999997_CurrentAngle60"));
    // Bullet 3 sits at 3 * 60 = 180 degrees, where the float sine is a tiny negative number and
    // not 0. The texts therefore pin the precision and the number format as well as the formula.
    EXPECT_TRUE(LogHas("-8.742278E-08xPosition3_CosValue-1_CurrentAngle180"));
    const Vec3 top = c.bulletsInside[0]->transform().LocalPosition();
    EXPECT_NEAR(top.x, 0.0f, 1e-6f);
    EXPECT_NEAR(top.y, 1.0f, 1e-6f);
    EXPECT_GT(c.bulletsInside[1]->transform().LocalPosition().x, 0.8f);
    for (const Object* b : c.bulletsInside) {
        EXPECT_EQ(b->transform().Parent(), &c.transform()) << "the bullets take the reference's parent";
        EXPECT_FLOAT_EQ(b->transform().LocalScale().x, 0.5f) << "and its scale";
        EXPECT_FLOAT_EQ(PowerOf(b), 1.0f);
    }
}

TEST_F(BulletCaseTest, ACaseOfNoBulletsLaysOutNothing) {
    Level();
    Object& o = scene().CreateTemplateObject("EmptyCaseT");
    // The zero goes into the template, because a count changed on the finished copy would come
    // after the layout.
    o.AddComponent<BulletCase>().bulletAmount = 0;
    Log::Clear();
    Object* made = scene().Instantiate(scene().AddTemplate("EmptyCaseT", o));
    EXPECT_TRUE(made->GetComponent<BulletCase>()->bulletsInside.empty());
    EXPECT_FALSE(LogHas("xPosition"));
}

TEST_F(BulletCaseTest, HitsPowerTheRingIndexesInTurn) {
    BulletCase& c = Case();
    std::vector<int> powered;
    for (int hit = 0; hit < 7; ++hit) {
        c.MiniGameHit(1);
        powered.push_back(c.bulletNum);
    }
    // The index moves on before the power is added: from 0 the first hit powers bullet 1, the
    // sixth wraps to bullet 0, and the seventh reaches bullet 1 again, giving 1 + 1 + 1 = 3.
    EXPECT_EQ(powered, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(Powers(c), (std::vector<float>{2, 3, 2, 2, 2, 2}));
    EXPECT_EQ(c.bulletsInside[1]->GetComponentInChildren<Text3D>()->text, "3");
}

TEST_F(BulletCaseTest, AHitThrowsADisplayCopyOfTheLastBulletBeforeItsPowerChanges) {
    BulletCase& c = Case();
    SetPowers(c, {1, 1, 1, 1, 1, 4});
    auto& pooler = *test::TheLevel().pool;
    // Taken before the hits, so shown[4] is the copy thrown by the fifth.
    const auto shown = PoolOrder(pooler, "ShowBullet");
    for (int hit = 0; hit < 5; ++hit) c.MiniGameHit(2);  // the fifth powers ring index 5
    ASSERT_EQ(ActiveCount(shown), 5);
    const Object& last = *shown[4];
    // The holder passes over bullets with this tag, so a thrown copy cannot count as a shot.
    EXPECT_EQ(last.tag(), "Untagged");
    EXPECT_EQ(last.name(), "ShowBulleter");
    EXPECT_EQ(last.transform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(last.transform().LocalScale().x, 0.3f);
    const auto& s = *last.GetComponent<BulletScript>();
    EXPECT_TRUE(s.showBullet);
    EXPECT_TRUE(s.travelling);
    EXPECT_FLOAT_EQ(s.bulletPower, 4.0f) << "the power from before the hit";
    EXPECT_FLOAT_EQ(PowerOf(c.bulletsInside[5]), 6.0f);
    EXPECT_TRUE(last.GetComponent<Rigidbody>()->UsesGravity());
    const auto* box = last.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    // It lands on the track and lies there: the runner does not push it along.
    EXPECT_EQ(box->layer, GameLayers::Debris);
    ASSERT_EQ(box->collidesWith.size(), 1u);
    EXPECT_EQ(box->collidesWith[0], GameLayers::Track);
    EXPECT_EQ(last.GetComponent<SphereCollider>(), nullptr) << "its first collider was removed";
}

TEST_F(BulletCaseTest, TwoQuickHitsTurnTheRingTwoWholeStepsAndPopTheLastBullet) {
    BulletCase& c = Case();
    c.MiniGameHit(1);
    // Two frames leave the first turn and pop unfinished when the second hit comes.
    Step(2);
    c.MiniGameHit(1);
    EXPECT_FLOAT_EQ(c.bulletsInside[5]->transform().LocalScale().x, 0.5f) << "the running pop was completed";
    StepSeconds(0.3);
    // Two steps of 60 degrees. A second turn measured from the half-turned ring would stop short
    // of 120.
    const Quat expected = EulerToQuat(Vec3(0, 0, 120));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(c.transform().LocalRotation(), expected)), 0.99999f);
    EXPECT_NEAR(c.bulletsInside[5]->transform().LocalScale().x, 0.5f, 1e-5f);
}

TEST_F(BulletCaseTest, AGunCaseIgnoresHits) {
    BulletCase& c = Case(false);
    const auto shown = PoolOrder(*test::TheLevel().pool, "ShowBullet");
    c.MiniGameHit(5);
    EXPECT_EQ(Powers(c), std::vector<float>(6, 1.0f));
    // The index stays put too, so an ignored hit does not shift which bullet comes next.
    EXPECT_EQ(c.bulletNum, 0);
    EXPECT_EQ(ActiveCount(shown), 0);
}

TEST_F(BulletCaseTest, TheHolderCountsShotsOnlyWhileActive) {
    BulletCase& c = Case();
    auto& pooler = *test::TheLevel().pool;
    Object& holderObject = Make("Holder");
    auto& holder = holderObject.AddComponent<MiniGameCaseParent>();
    holder.bulletCase = &c;
    const auto texts = PoolOrder(pooler, "HitPowerTexter");
    const auto hits = PoolOrder(pooler, "BulletHit");
    // Makes a fresh activated bullet per entry, since a holder may leave the collider of the one
    // it handled disabled.
    auto shot = [&](float power) -> BulletScript& {
        Object* o = scene().Instantiate(BulletTemplate());
        auto& b = *o->GetComponent<BulletScript>();
        b.ActivateBullet(power);
        return b;
    };

    BulletScript& early = shot(3);
    holder.OnTriggerEnter(*early.object().GetComponent<Collider>());
    EXPECT_EQ(Powers(c), std::vector<float>(6, 1.0f));
    EXPECT_FALSE(early.object().GetComponent<Collider>()->enabled()) << "removed all the same";
    EXPECT_EQ(ActiveCount(texts) + ActiveCount(hits), 0) << "without text or particles";

    holder.active = true;
    BulletScript& counted = shot(3);
    holder.OnTriggerEnter(*counted.object().GetComponent<Collider>());
    // The early shot did not advance the index, so this one powers bullet 1: 1 + 3 = 4.
    EXPECT_FLOAT_EQ(PowerOf(c.bulletsInside[1]), 4.0f);
    EXPECT_EQ(ActiveCount(texts), 1);
    EXPECT_EQ(ActiveCount(hits), 1);

    // A display copy (tag "Untagged") and a gun case's holder.
    BulletScript& copy = shot(3);
    copy.object().SetTag("Untagged");
    holder.OnTriggerEnter(*copy.object().GetComponent<Collider>());
    EXPECT_TRUE(copy.object().GetComponent<Collider>()->enabled());
    c.miniGameCase = false;
    BulletScript& late = shot(3);
    holder.OnTriggerEnter(*late.object().GetComponent<Collider>());
    // Bullet 2 would have been next, and it keeps its 1.
    EXPECT_FLOAT_EQ(PowerOf(c.bulletsInside[2]), 1.0f);
    EXPECT_EQ(ActiveCount(texts), 2) << "still ended with text and particles";
}

}  // namespace
}  // namespace rs
