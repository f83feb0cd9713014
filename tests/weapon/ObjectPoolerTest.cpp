/*
 * Exercises the pool that lends out ready-made objects by tag. Each test lists its tags and sizes,
 * steps the scene once so that the queues exist, then spawns and looks at the queues, the objects
 * and the log. The cases cover the order of reuse, spawns that cannot be served, growth while
 * running and a repeated tag.
 */
#include <gtest/gtest.h>

#include "game/level/ObjectPooler.h"
#include "support/SceneFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class ObjectPoolerTest : public test::SceneFixture {
  protected:
    // Entries keep the order of `kinds`, so an index into `pools` is a position in that list. Each
    // template is named after its tag, which lets a test tell from a copy's name which template it
    // came from.
    ObjectPooler& MakePooler(std::vector<std::pair<std::string, int>> kinds) {
        auto& pooler = MakeWith<ObjectPooler>("Pooler");
        for (auto& [tag, size] : kinds) {
            Object& t = scene().CreateTemplateObject(tag + "Template");
            pooler.pools.push_back(Pool{tag, scene().AddTemplate(tag, t), size});
        }
        return pooler;
    }
    Object* Spawn(ObjectPooler& p, const char* tag, Vec3 at = {0, 0, 0}) {
        return p.SpawnFromPool(tag, at, IdentityQuat());
    }
};

TEST_F(ObjectPoolerTest, HandsOutInStrictRotationWhetherOrNotTheLastUseEnded) {
    auto& pooler = MakePooler({{"Bullet", 3}});
    Step();
    ASSERT_EQ(test::TheLevel().pool.get(), &pooler);
    auto& queue = pooler.poolDictionary["Bullet"];
    ASSERT_EQ(queue.size(), 3u);
    // The three pointers are taken before any spawn, because spawning moves a copy to the back and
    // the same indexes would then give other objects.
    const Object* a = queue[0];
    const Object* b = queue[1];
    const Object* c = queue[2];
    for (const Object* o : {a, b, c}) {
        EXPECT_FALSE(o->ActiveSelf()) << "copies wait inactive";
        EXPECT_EQ(o->transform().Parent(), &pooler.transform());
    }
    std::vector<const Object*> got;
    for (int i = 0; i < 5; ++i) got.push_back(Spawn(pooler, "Bullet", {0, 0, float(i)}));
    EXPECT_EQ(got, (std::vector<const Object*>{a, b, c, a, b}));
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FLOAT_EQ(a->transform().Position().z, 3.0f) << "the fourth spawn moved A";
    // A copy its user switched off comes back on when its turn comes.
    const_cast<Object*>(c)->SetActive(false);
    // Five spawns over three copies end on B, so C is next.
    EXPECT_EQ(Spawn(pooler, "Bullet"), c);
    EXPECT_TRUE(c->ActiveSelf());
    // Turned as asked, whatever turn its last use left it with (a display copy takes its source's).
    const Quat turn = EulerToQuat(Vec3(0, 90, 30));
    Object* turned = pooler.SpawnFromPool("Bullet", {1, 2, 3}, turn);
    // A quaternion and its negative are the same turn, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(turned->transform().Rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(turned->transform().Position(), Vec3(1, 2, 3));
    Object* again = Spawn(pooler, "Bullet");
    EXPECT_NEAR(std::abs(glm::dot(again->transform().Rotation(), IdentityQuat())), 1.0f, 1e-5f);
}

TEST_F(ObjectPoolerTest, AMissingTagOrEmptyPoolAbandonsJustThatSpawn) {
    auto& pooler = MakePooler({{"Bullet", 2}, {"Empty", 0}});
    Step();
    EXPECT_EQ(Spawn(pooler, "GainText"), nullptr);
    EXPECT_TRUE(LogHas("no pool with tag 'GainText'"));
    EXPECT_EQ(Spawn(pooler, "Empty"), nullptr);
    EXPECT_TRUE(LogHas("'Empty' is empty"));
    EXPECT_NE(Spawn(pooler, "Bullet"), nullptr) << "other pools still work";
    EXPECT_EQ(pooler.poolDictionary["Bullet"].size(), 2u);
}

TEST_F(ObjectPoolerTest, GrowingAddsToTheTailAndCountsEvenNothing) {
    auto& pooler = MakePooler({{"Bullet", 1}, {"Case", 1}});
    Step();
    Object* first = pooler.poolDictionary["Bullet"].front();
    // The tag picks the queue, while the last argument picks the entry of `pools` that supplies
    // the template and has its size raised, here from 1 to 3.
    pooler.AddObjectsToPool("Bullet", 2, 1);  // copies of the Case template go to the Bullet queue
    EXPECT_EQ(pooler.poolDictionary["Bullet"].size(), 3u);
    EXPECT_EQ(pooler.pools[1].poolSize, 3);
    EXPECT_EQ(pooler.poolDictionary["Bullet"].back()->name(), "CaseTemplate");
    EXPECT_EQ(Spawn(pooler, "Bullet"), first) << "older copies come first";
    pooler.AddObjectsToPool("Bullet", 0, 0);
    pooler.AddObjectsToPool("Bullet", -2, 0);
    // The size is plain arithmetic, 1 + 0 - 2 = -1, while the queue keeps its three copies.
    EXPECT_EQ(pooler.pools[0].poolSize, -1);
    EXPECT_EQ(pooler.poolDictionary["Bullet"].size(), 3u);
    pooler.AddObjectsToPool("Bullet", 1, 7);
    EXPECT_TRUE(LogHas("no pool at index 7"));
}

TEST_F(ObjectPoolerTest, ATagUsedTwiceStopsTheBuildingThere) {
    auto& pooler = MakePooler({{"Bullet", 1}, {"Bullet", 1}, {"Case", 1}});
    Step();
    EXPECT_EQ(pooler.poolDictionary.count("Case"), 0u);
    EXPECT_FALSE(pooler.PoolsBuilt());
    EXPECT_TRUE(LogHas("used twice"));
}

}  // namespace
}  // namespace rs
