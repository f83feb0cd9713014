/*
 * Builds blocks of stacked layers in a test scene and checks how hits wear them down, throw their
 * parts and use them up. The fixture writes powers and amounts into the level's specs, makes a
 * layer template, wires the block and runs one frame so that the block builds itself. Most tests
 * then call GetHit or OnTriggerEnter directly, so damage takes effect without a bullet having to
 * fly, and step time forward where a drop, ripple, jump or shrink has to finish. The level's specs
 * and gun are shared by all blocks of one test, so a later block changes what an earlier one
 * reads. The last test sets up a bare block by hand to check the opener.
 */
#include <gtest/gtest.h>

#include "game/minigame/SingleCollectablePiece.h"
#include "game/track/CollectableOpener.h"
#include "game/track/CollectablePosition.h"
#include "platform/physics/BoxCollider.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class CollectablePositionTest : public test::GunFixture {
  protected:
    // The level: manager (its conveyor line at x -4, y 0.4), pool and gun, once.
    void Level() {
        // Block calls this each time, and some tests build several blocks in one scene; the guard
        // keeps them on one manager, pool and gun.
        if (manager_) return;
        manager_ = &Manager();
        // With the conveyor standing still, a part that has landed keeps its place, so its
        // position can be compared with the line's exactly.
        manager_->conveyorSpeed = 0;
        Object& line = Make("ConveyorLine");
        line.transform().SetPosition(Vec3(-4, 0.4f, 0));
        manager_->conveyorLine = &line.transform();
        Pooler();
        Gun(-10);
    }
    // A block of as many layers as `powers` (the document's lists are set to these first), built
    // from a layer template of `parts` cubes, a PowerText and `captions` caption texts.
    CollectablePosition& Block(std::vector<int> powers, int parts = 8, std::vector<float> amounts = {},
                               int captions = 1) {
        // The specs are reached through the scene's level context, so the level is set up before
        // they are written. LayerPowers() hands back this very list rather than a copy, so
        // building a second block also changes the powers an earlier block reads; finish with one
        // block before making the next.
        Level();
        LevelContext::Of(scene()).specs.collectableLayerPowers = powers;
        // One amount per layer: a test that doesn't care about amounts gets 1 for each.
        if (amounts.empty()) amounts.assign(powers.size(), 1.0f);
        LevelContext::Of(scene()).specs.collectableMiniGameAddAmounts = amounts;

        // The running number gives each block's template a name of its own, as several blocks can
        // be built in one scene.
        const std::string name = "LayerT" + std::to_string(blocks_++);
        Object& layer = scene().CreateTemplateObject(name);
        for (int i = 0; i < parts; ++i) {
            Object& part = scene().CreateTemplateObject("Part", &layer.transform());
            // Two columns, 0.5 apart, filled from the bottom: part 3 stands at (0.5, 0.5, 0),
            // since 3 % 2 and 3 / 2 are both 1.
            part.transform().SetLocalPosition(Vec3(0.5f * float(i % 2), 0.5f * float(i / 2), 0));
            part.AddComponent<MeshRenderer>();
        }
        // The texts come after the cubes, so with 8 parts the PowerText is child 8 and the first
        // caption child 9, an index the spread shot test relies on. They also count as children
        // when the parts thrown per unit of power are worked out.
        scene().CreateTemplateObject("PowerText", &layer.transform()).AddComponent<Text3D>();
        for (int i = 0; i < captions; ++i) scene().CreateTemplateObject("CaptionText", &layer.transform());

        Object& root = Make("Block");
        root.transform().SetPosition(Vec3(0, 0, 10));
        auto& b = root.AddComponent<CollectablePosition>();
        b.singleCollectableTemplate = scene().AddTemplate(name, layer);
        b.collectableLength = static_cast<int>(powers.size());
        b.explosionForce = 100;
        b.pulseAmount = 1.2f;
        b.layerPowers = {99};  // a designer's list: replaced by the document's
        Object& layers = Make("Layers", &root.transform());
        // One reference, 0.5 further along z, and one material per layer. Red grows by 0.1 with
        // the index, so a layer wearing another layer's material shows up as a wrong colour.
        for (std::size_t i = 0; i < powers.size(); ++i) {
            Object& ref = Make("Ref", &layers.transform());
            ref.transform().SetLocalPosition(Vec3(0, 0, 0.5f * float(i)));
            b.collectableReferences.push_back(&ref.transform());
            Material mat;
            mat.color = Color(0.1f * float(i), 1, 0, 1);
            b.collectableMaterials.push_back(mat);
        }
        b.powerText = &Make("Label", &root.transform()).AddComponent<Text3D>();
        // The block builds its layers during this frame, so specs, template, references, materials
        // and label must all be in place before it. On return the layers exist but are still
        // dropping.
        Step();
        return b;
    }
    // The template's cubes carry only a renderer, so a Rigidbody on a part shows that a hit has
    // thrown it.
    static bool Thrown(const Object* part) { return part->GetComponent<Rigidbody>() != nullptr; }
    static int ThrownCount(const CollectableLayer& l) {
        int n = 0;
        for (const Object* p : l.layerParts) n += Thrown(p) ? 1 : 0;
        return n;
    }
    // The bullet is activated with its power but not aimed: the test hands its collider to the
    // block itself.
    BulletScript& Bullet(float power) {
        Object* o = scene().Instantiate(BulletTemplate());
        auto& s = *o->GetComponent<BulletScript>();
        s.ActivateBullet(power);
        return s;
    }

  private:
    // Null until Level has run, which is how Level knows that there is nothing to do.
    test::TestGameManager* manager_ = nullptr;
    int blocks_ = 0;
};

// The powers 2, 3 and 4 add up to the label's 9. Each layer has 10 children, 8 cubes and 2 texts,
// so a unit of power looses 10 / 2 = 5 children on the first layer and 10 / 4 = 2.5 on the last.
TEST_F(CollectablePositionTest, TheBlockBuildsItsLayersFromTheDocument) {
    CollectablePosition& b = Block({2, 3, 4}, 8, {1, 2, 3});
    EXPECT_TRUE(b.layerPowers.empty()) << "the designer's list is emptied";
    EXPECT_EQ(&b.LayerPowers(), &test::TheLevel().specs.collectableLayerPowers) << "the very list";
    ASSERT_EQ(b.collectableLayers.size(), 3u);
    EXPECT_EQ(b.powerText->text, "9");
    for (std::size_t i = 0; i < 3; ++i) {
        const CollectableLayer& l = b.collectableLayers[i];
        EXPECT_EQ(l.layerParts.size(), 8u);
        EXPECT_FLOAT_EQ(l.addAmountOnHit, 10.0f / float(i + 2)) << "every child counts, the texts too";
        ASSERT_NE(l.powerText, nullptr);
        EXPECT_FALSE(l.powerText->object().ActiveSelf());
        EXPECT_EQ(l.layerParts[3]->GetComponent<MeshRenderer>()->materials[0].color,
                  b.collectableMaterials[i].color);
        EXPECT_EQ(l.mainObject->transform().Parent(), b.collectableReferences[i]->Parent());
    }
    // The layers drop into place one after another.
    const Transform& last = b.collectableLayers[2].mainObject->transform();
    // After the build frame the last layer still hangs at its full height of 2; half a second
    // later it rests at its reference, 0.5 * 2 = 1 along z.
    EXPECT_FLOAT_EQ(last.LocalPosition().y, 2.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(last.LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(last.LocalPosition().z, 1.0f, 1e-5f);
}

TEST_F(CollectablePositionTest, AHitWearsTheCurrentLayerAndWhatIsLeftOverIsLost) {
    // The label is both the expected text and the trace name. The current layer is an index that
    // moves on when a layer breaks, so a used-up block of one layer stands at 1, one past its end.
    struct Case {
        std::vector<int> powers;
        std::vector<float> hits;
        const char* label;
        int currentLayer;
        float firstLayerPower;
        bool finished;
    };
    // In the third case the hit of 13 takes the first layer from 1 to -12, yet the label reads 2 +
    // 2 + 2 = 6: the negative rest is kept on the broken layer and left out of the sum. In the
    // last case nothing breaks, and 9.5 + 3 gives 12.5.
    const Case cases[] = {
        // The label shows what is left to break: the standing layers, never below 0.
        {{5, 5}, {5}, "5", 1, 0, false},            // equal to the power: it breaks
        {{5, 5}, {7}, "5", 1, -2, false},           // the 2 beyond is not passed on
        {{1, 2, 2, 2}, {13}, "6", 1, -12, false},   // nor subtracted from the layers that stand
        {{5}, {7}, "0", 1, -2, true},               // a block of one layer is used up by it
        {{0, 4}, {0.5f}, "4", 1, -0.5f, false},     // a layer of power 0 breaks at the first hit
        {{10, 3}, {0.5f}, "12.5", 0, 9.5f, false},  // one decimal only when there is a fraction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CollectablePosition& b = Block(c.powers);
        for (float h : c.hits) b.GetHit(h);
        EXPECT_EQ(b.powerText->text, c.label);
        EXPECT_EQ(b.CurrentLayerNumber(), c.currentLayer);
        EXPECT_FLOAT_EQ(b.collectableLayers[0].power, c.firstLayerPower);
        EXPECT_EQ(b.Finished(), c.finished);
        if (c.currentLayer == 1) {
            EXPECT_EQ(ThrownCount(b.collectableLayers[0]), 8) << "a break throws every part";
        }
        // However large the hit, the next layer must lose no part to it.
        if (c.powers.size() > 1) {
            EXPECT_EQ(ThrownCount(b.collectableLayers[1]), 0);
        }
    }
}

// Parts go in index order and the count carries on from hit to hit: power 1 throws parts 0 and 1,
// then 1.5 * 2 = 3 more go, parts 2 to 4. The label falls from 10 to 7.5.
TEST_F(CollectablePositionTest, PartsComeLooseInProportionToTheHitsPower) {
    // 10 children (8 parts, PowerText and a caption) and power 5: two parts per unit of power.
    CollectablePosition& b = Block({5, 5});
    const CollectableLayer& l = b.collectableLayers[0];
    ASSERT_FLOAT_EQ(l.addAmountOnHit, 2.0f);
    auto thrown = [&] {
        std::vector<int> out;
        for (std::size_t k = 0; k < l.layerParts.size(); ++k)
            if (Thrown(l.layerParts[k])) out.push_back(int(k));
        return out;
    };
    b.GetHit(1);
    EXPECT_EQ(thrown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(l.layerParts[0]->transform().Parent(), nullptr) << "a thrown part leaves the block";
    EXPECT_NE(l.layerParts[0]->GetComponent<BoxCollider>(), nullptr);
    b.GetHit(1.5f);
    EXPECT_EQ(thrown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(b.powerText->text, "7.5");
}

// The collider is switched off so that the spent bullet cannot hit again, and one power text comes
// out of the pool. The rock has a collider but no bullet script, and leaves the power at 3.
TEST_F(CollectablePositionTest, ABulletThatHitsIsSpentWithItsPowerShown) {
    CollectablePosition& b = Block({5});
    BulletScript& bullet = Bullet(2);
    b.OnTriggerEnter(*bullet.object().GetComponent<Collider>());
    EXPECT_FLOAT_EQ(b.collectableLayers[0].power, 3.0f);
    EXPECT_FALSE(bullet.object().GetComponent<Collider>()->enabled());
    EXPECT_EQ(ActiveCount(PoolOrder(*test::TheLevel().pool, "HitPowerTexter")), 1);
    // Anything else passes by.
    Object& rock = Make("Rock");
    b.OnTriggerEnter(rock.AddComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(b.collectableLayers[0].power, 3.0f);
}

TEST_F(CollectablePositionTest, OnlyABlockOfSevenLayersUnlocksTheSpreadShot) {
    // Six and eight stand on either side of the one count that unlocks. A block of eight also has
    // a layer with index 6, and so shows the caption, but using it up must unlock nothing.
    for (const int layers : {6, 7, 8}) {
        SCOPED_TRACE(layers);
        // The gun outlives each round, so the unlock from seven layers would leak into the round
        // with eight. In the first round there is no gun until Block makes one.
        if (test::TheLevel().gun.get()) test::TheLevel().gun->stats.spreadShotUnlocked = false;
        CollectablePosition& b = Block(std::vector<int>(static_cast<std::size_t>(layers), 1));
        for (std::size_t i = 0; i < b.collectableLayers.size(); ++i) {
            const Object& caption = b.collectableLayers[i].mainObject->transform().GetChild(9)->object();
            EXPECT_EQ(caption.ActiveSelf(), i == 6) << "the caption shows on layer index 6 only";
        }
        // Each layer has power 1, so each hit breaks one layer; the check before each hit shows
        // that the unlock waits for the last.
        for (int i = 0; i < layers; ++i) {
            EXPECT_FALSE(test::TheLevel().gun->stats.spreadShotUnlocked);
            b.GetHit(1);
        }
        EXPECT_TRUE(b.Finished());
        EXPECT_EQ(test::TheLevel().gun->stats.spreadShotUnlocked, layers == 7);
        StepSeconds(0.3);
        EXPECT_NEAR(b.transform().LocalScale().x, 0.0f, 1e-6f) << "a used-up block shrinks away";
        EXPECT_FALSE(b.object().GetComponent<Collider>() && b.object().GetComponent<Collider>()->enabled());
    }
}

// Ten children over power 2 give five per unit, hence parts 0 to 4 at the first hit. When the
// first check comes, those have been in the air for 1.6 s and layer 1's for 1.3 s, so a jump must
// last between the two. After another second all have landed.
TEST_F(CollectablePositionTest, EveryThrownPartReachesTheConveyorWithItsOwnLayersAmount) {
    CollectablePosition& b = Block({2, 2}, 8, {1.0f, 2.5f});
    b.object().AddComponent<BoxCollider>().isTrigger = true;
    b.GetHit(1);  // parts 0-4 of layer 0 come loose
    StepSeconds(0.3);
    b.GetHit(1);  // layer 0 breaks: the rest fly
    b.GetHit(5);  // layer 1 breaks and the block is used up
    EXPECT_TRUE(b.Finished());
    EXPECT_FALSE(b.object().GetComponent<Collider>()->enabled());
    StepSeconds(1.3);
    const Object* early = b.collectableLayers[0].layerParts[0];
    EXPECT_NE(early->GetComponent<SingleCollectablePiece>(), nullptr)
        << "thrown first, on the conveyor first";
    EXPECT_EQ(b.collectableLayers[1].layerParts[0]->GetComponent<SingleCollectablePiece>(), nullptr)
        << "thrown 0.3 s later: still jumping";
    StepSeconds(1.0);
    for (std::size_t layer = 0; layer < 2; ++layer) {
        for (const Object* part : b.collectableLayers[layer].layerParts) {
            const auto* piece = part->GetComponent<SingleCollectablePiece>();
            ASSERT_NE(piece, nullptr) << "layer " << layer;
            EXPECT_TRUE(piece->move);
            // Parts of both layers are in the air together, so each has to carry its own layer's
            // amount rather than that of the layer current when it lands.
            EXPECT_FLOAT_EQ(piece->addAmount, layer == 0 ? 1.0f : 2.5f);
            EXPECT_EQ(part->tag(), "SingleCollectablePiece");
            EXPECT_TRUE(part->GetComponent<Rigidbody>()->IsKinematic());
            EXPECT_NEAR(part->transform().Position().x, -4.0f, 1e-4f);
            EXPECT_NEAR(part->transform().Position().y, 0.4f, 1e-4f);
        }
    }
}

TEST_F(CollectablePositionTest, TheRippleSettlesAtTheRestScale) {
    CollectablePosition& b = Block({9, 9, 9});
    // Set after the block is built, so the ripple has to read the rest scale from the reference
    // when it runs. Power 9 keeps both hits from breaking a layer.
    b.collectableReferences[0]->SetLocalScale(Vec3(0.8f));
    b.GetHit(1);
    Step(8);
    b.GetHit(1);  // during the ripple: no second one
    // Still clearly above the rest scale of 0.8, which shows that the second hit came in
    // mid-ripple. A second ripple starting from this swollen size could settle too large.
    EXPECT_GT(b.collectableLayers[0].mainObject->transform().LocalScale().x, 0.85f);
    StepSeconds(1);
    for (const CollectableLayer& l : b.collectableLayers)
        EXPECT_NEAR(l.mainObject->transform().LocalScale().x, 0.8f, 1e-5f);
}

// The opener sits two levels below the block, so it has to search upwards for it, and do so before
// it leaves its parent. Its world place survives the move: 30 - 1 = 29 along z. A bullet's touch
// leaves the trigger on; only the object tagged Player switches it off.
TEST_F(CollectablePositionTest, TheOpenerLeavesTheBlockAndSwitchesOffForTheRunner) {
    Manager();
    Object& root = Make("Block");
    root.AddComponent<CollectablePosition>();
    Object& inner = Make("Inner", &root.transform());
    Object& openerObject = Make("Opener", &inner.transform());
    openerObject.transform().SetLocalPosition(Vec3(0, 1, -1));
    root.transform().SetPosition(Vec3(2, 0, 30));
    auto& box = openerObject.AddComponent<BoxCollider>();
    box.isTrigger = true;
    auto& opener = openerObject.AddComponent<CollectableOpener>();
    Object& bullet = Make("Shot");
    bullet.SetTag("Bullet");
    Object& runner = Make("Runner");
    runner.SetTag("Player");
    Step();
    EXPECT_EQ(opener.Block(), root.GetComponent<CollectablePosition>());
    EXPECT_EQ(openerObject.transform().Parent(), nullptr);
    EXPECT_NEAR(openerObject.transform().Position().z, 29.0f, 1e-5f);
    opener.OnTriggerEnter(bullet.AddComponent<BoxCollider>());
    EXPECT_TRUE(box.enabled());
    opener.OnTriggerEnter(runner.AddComponent<BoxCollider>());
    EXPECT_FALSE(box.enabled());
}

}  // namespace
}  // namespace rs
