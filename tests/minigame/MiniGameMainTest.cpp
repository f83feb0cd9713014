/*
 * Builds a small mini game by hand and checks how collected power turns into rows of cases, how
 * the case holders are laid out and how the cases pass to the gun. Each test first calls the
 * builder MiniGame, which stores the level, fills the specs, wires the objects and runs one step.
 * Power then comes straight through AddPower, or from a piece that rides into the collector.
 * Results are read from the label, the active state of the cases, the holders' transforms and the
 * gun's loaded list. Tweens and rides take game time, so a test must step the scene before it
 * checks where they end.
 */
#include <gtest/gtest.h>

#include "game/level/GameSounds.h"
#include "game/level/Tags.h"
#include "game/minigame/CollectablePieceCollector.h"
#include "game/minigame/MiniGameCaseParent.h"
#include "game/minigame/MiniGameMain.h"
#include "game/minigame/SingleCollectablePiece.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class MiniGameMainTest : public test::GunFixture {
  protected:
    // The level (stored "Level" as given) with the document's thresholds, and a mini game at z 20
    // with five holders in a row, each holding a mini game case; three- and five-slot layouts; a
    // collector with two landing spots. Woken and past the first frame.
    MiniGameMain& MiniGame(int level, std::vector<int> designer,
                           std::vector<int> document = {0, 6, 14, 26, 42, 64}) {
        // The stored level and the document's list are set before any mini game component exists,
        // so whatever is read on waking or in the first frame already has its final value.
        Services::Prefs().SetInt("Level", level);
        test::TestGameManager& m = Manager();
        LevelContext::Of(scene()).specs.miniGamePowers = document;
        m.conveyorSpeed = 3;
        Pooler();
        Gun();
        Object& root = Make("MiniGame");
        root.transform().SetPosition(Vec3(0, 0, 20));
        auto& mg = root.AddComponent<MiniGameMain>();
        // On level 1 this list stays in force; on level 3 the test below finds it emptied and the
        // document's list used instead.
        mg.powerNeededForMiniGame = designer;
        mg.addAmountText = &Make("Label", &root.transform()).AddComponent<Text3D>();
        mg.closeObjects.push_back(&mg.addAmountText->object());
        for (int i = 0; i < 5; ++i) {
            Object& holder = Make("Holder" + std::to_string(i), &root.transform());
            // Holder i starts at x = i, z = 0, while the slots lie at z -1 and -2, so a holder
            // that was moved can be told from one left alone.
            holder.transform().SetLocalPosition(Vec3(float(i), 0, 0));
            auto& h = holder.AddComponent<MiniGameCaseParent>();
            Object* c = scene().Instantiate(CaseTemplate(), &holder.transform());
            h.bulletCase = c->GetComponent<BulletCase>();
            h.bulletCase->miniGameCase = true;
            mg.caseParents.push_back(&holder.transform());
            // Both lists grow in the same pass, so index i names a holder and the case inside it;
            // the tests rely on that pairing.
            mg.bulletCases.push_back(h.bulletCase);
        }
        // Slots at x -2, 0 and 2 in full size; the five below stand at x -2 to 2, one apart, at
        // scale 0.7.
        for (int i = 0; i < 3; ++i)
            mg.triplePositions.push_back(&Slot(root, Vec3(-2.0f + 2.0f * float(i), 0, -1), 1.0f));
        for (int i = 0; i < 5; ++i)
            mg.fivePositions.push_back(&Slot(root, Vec3(-2.0f + 1.0f * float(i), 0, -2), 0.7f));
        Object& bin = Make("Collector", &root.transform());
        bin.transform().SetLocalPosition(Vec3(-4, 0.4f, -5));
        collector_ = &bin.AddComponent<CollectablePieceCollector>();
        bin.AddComponent<BoxCollider>().isTrigger = true;
        // Spots and effects are added together, so each landing spot has its own effect at the
        // same index.
        for (int i = 0; i < 2; ++i) {
            Object& spot = Make("Spot", &bin.transform());
            spot.transform().SetLocalPosition(Vec3(0, 0, 1.0f + float(i)));
            collector_->collectPositions.push_back(&spot.transform());
            collector_->collectParticle.push_back(&spot.AddComponent<ParticleSystem>());
        }
        Step();
        return mg;
    }
    // Slots hang under the same root as the holders, so the local position and scale of a slot can
    // be compared directly with those of a holder.
    Transform& Slot(Object& root, Vec3 at, float scale) {
        Transform& t = Make("Slot", &root.transform()).transform();
        t.SetLocalPosition(at);
        t.SetLocalScale(Vec3(scale));
        return t;
    }
    // Reading the state is also a check: for each case the active flag of its holder must agree
    // with whether the case object is active, so every call to this tests that the two stay in
    // step.
    static std::vector<bool> Shown(const MiniGameMain& mg) {
        std::vector<bool> out;
        for (const BulletCase* c : mg.bulletCases) {
            const bool shown = c->object().ActiveInHierarchy();
            EXPECT_EQ(c->object().GetComponentInParent<MiniGameCaseParent>()->active, shown);
            out.push_back(shown);
        }
        return out;
    }
    // A block part on the conveyor, as a broken block leaves it.
    SingleCollectablePiece& Piece(Vec3 at, float amount) {
        Object& o = Make("Part");
        o.SetTag(Tags::SingleCollectablePiece);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(Vec3(0.4f));
        // Kinematic, so gravity does not pull the part down; with move set it travels at the
        // manager's conveyor speed.
        o.AddComponent<Rigidbody>().SetKinematic(true);
        o.AddComponent<BoxCollider>();
        auto& p = o.AddComponent<SingleCollectablePiece>();
        p.addAmount = amount;
        p.move = true;
        return p;
    }

    // Null until MiniGame has run. The scene holds the component; this is only a pointer for tests
    // that call the collector directly.
    CollectablePieceCollector* collector_ = nullptr;
};

TEST_F(MiniGameMainTest, TheRowCountIsTheLastThresholdReached) {
    MiniGameMain& mg = MiniGame(2, {});
    EXPECT_EQ(mg.addAmountText->text, "+0 Row");
    EXPECT_EQ(Shown(mg), std::vector<bool>(5, false));
    struct Step {
        float add;
        int rows;
    };
    // Thresholds 0, 6, 14, 26, 42, 64; a power exactly on one counts.
    const Step steps[] = {{5.5f, 0}, {0.5f, 1}, {7.9f, 1}, {0.1f, 2}, {40, 4}, {100, 5}};
    // The amounts add up: 5.5, 6, 13.9, 14, 54, 154. So 6 and 14 land on thresholds 1 and 2, 54
    // passes 42 (index 4) but not 64, and 154 is beyond the last one and stays at five rows.
    for (const Step& s : steps) {
        mg.AddPower(s.add);
        EXPECT_EQ(mg.currentLevelNumber, s.rows) << "at power " << mg.currentPower;
        EXPECT_EQ(mg.addAmountText->text, "+" + std::to_string(s.rows) + " Row");
        std::vector<bool> shown(5, false);
        for (int i = 0; i < s.rows; ++i) shown[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Shown(mg), shown);
    }
    // A shown case pops in from nothing to its own size.
    EXPECT_EQ(mg.bulletCases[4]->transform().LocalScale().x, 0.0f);
    // The last AddPower showed case 4 and no time has passed since, which is why its scale was
    // still 0; 0.3 s lets the pop finish.
    StepSeconds(0.3);
    EXPECT_NEAR(mg.bulletCases[4]->transform().LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(MiniGameMainTest, LevelOneKeepsTheDesignersThresholdsAndNeverMovesTheLayout) {
    MiniGameMain& mg = MiniGame(1, {0, 2, 4});
    EXPECT_EQ(mg.powerNeededForMiniGame, (std::vector<int>{0, 2, 4}));
    mg.AddPower(4);
    // Power 4 meets the third entry of 0, 2, 4, which is index 2. With the document's list it
    // would be below 6 and give no row.
    EXPECT_EQ(mg.currentLevelNumber, 2);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(mg.caseParents[0]->LocalPosition().x, 0.0f) << "the holders stay where they stand";
    EXPECT_FLOAT_EQ(mg.caseParents[1]->LocalPosition().x, 1.0f);
}

TEST_F(MiniGameMainTest, OtherLevelsTakeTheDocumentsListAndArrangeTheShownCases) {
    MiniGameMain& mg = MiniGame(3, {0, 2, 4});
    EXPECT_TRUE(mg.powerNeededForMiniGame.empty());
    // Addresses are compared, not contents: the mini game must refer to the level's own list and
    // not hold a copy.
    EXPECT_EQ(&mg.PowerNeeded(), &test::TheLevel().specs.miniGamePowers) << "the very list";
    mg.AddPower(26);  // three rows: the three-slot layout
    StepSeconds(0.3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mg.caseParents[i]->LocalPosition().x, -2.0f + 2.0f * float(i), 1e-5f);
        EXPECT_NEAR(mg.caseParents[i]->LocalScale().x, 1.0f, 1e-5f);
    }
    // Power that passes no new threshold rewrites the label but moves nothing.
    mg.caseParents[0]->SetLocalPosition(Vec3(9, 0, 0));
    // The total is now 27, between 26 and 42, so the count stays at three. Holder 0 was put at x 9
    // by hand, and a new arrangement would pull it back to -2.
    mg.AddPower(1);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(mg.caseParents[0]->LocalPosition().x, 9.0f);
    // From three to four rows every shown holder goes to the five-slot layout in one 0.2 s tween.
    mg.AddPower(15);
    // 27 + 15 = 42, exactly the threshold at index 4. The checks below need four rows, so the test
    // stops here if the count is wrong.
    ASSERT_EQ(mg.currentLevelNumber, 4);
    StepSeconds(0.1);
    EXPECT_GT(mg.caseParents[3]->LocalScale().x, 0.7f) << "halfway";
    StepSeconds(0.15);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mg.caseParents[i]->LocalPosition().x, -2.0f + float(i), 1e-5f);
        EXPECT_NEAR(mg.caseParents[i]->LocalPosition().z, -2.0f, 1e-5f);
        EXPECT_NEAR(mg.caseParents[i]->LocalScale().x, 0.7f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(mg.caseParents[4]->LocalPosition().x, 4.0f) << "the hidden fifth stays";
}

TEST_F(MiniGameMainTest, APieceRidesTheConveyorIntoTheCollectorAndCountsOnce) {
    MiniGameMain& mg = MiniGame(2, {});
    // The collector stands at world (-4, 0.4, 15); the piece starts 3 m before it.
    SingleCollectablePiece& piece = Piece(Vec3(-4, 0.4f, 12), 7);
    // Half a second at 3 m/s is 1.5 m, from z 12 to 13.5. The tolerance of 0.06 m is the way
    // covered in 0.02 s.
    StepSeconds(0.5);
    EXPECT_NEAR(piece.transform().Position().z, 13.5f, 0.06f) << "3 m/s along +z";
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(mg.currentPower, 7.0f);
    // 7 lies between 6 and 14, hence one row.
    EXPECT_EQ(mg.currentLevelNumber, 1);
    EXPECT_FALSE(piece.move);
    Collider& collider = *piece.object().GetComponent<Collider>();
    EXPECT_FALSE(collider.enabled());
    // Touching it again, by physics or by a second report, counts for nothing.
    piece.transform().SetPosition(Vec3(-4, 0.4f, 13));
    piece.move = true;
    StepSeconds(1.0);
    // The collider is already off, so physics alone would not prove the count-once rule; this
    // direct call reports the same piece again.
    collector_->OnTriggerEnter(collider);
    EXPECT_FLOAT_EQ(mg.currentPower, 7.0f);
    EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::PieceCollected)), 1u)
        << "one landing, one blip";
    // It lands on a spot and shrinks away.
    EXPECT_NEAR(piece.transform().LocalScale().x, 0.0f, 1e-6f);
}

TEST_F(MiniGameMainTest, EnteringHandsTheShownCasesToTheGun) {
    MiniGameMain& mg = MiniGame(2, {});
    mg.AddPower(14);
    StepSeconds(0.3);
    mg.MiniGameEntered();
    EXPECT_TRUE(mg.Entered());
    StepSeconds(1.0);
    // The number at the front of the logged name is the count of cases handed over: 14 power gives
    // two rows, so 2.
    EXPECT_TRUE(LogHas("2GetCounter1BaseInsideCounter"));
    const ShootingScript& gun = *test::TheLevel().gun;
    ASSERT_EQ(gun.cylinders.loaded.size(), 3u);
    // Entry 0 is the one the gun had before, so the cases follow from index 1 in their mini game
    // order, and each has lost its miniGameCase mark.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(gun.cylinders.loaded[i], mg.bulletCases[i - 1]);
        EXPECT_FALSE(gun.cylinders.loaded[i]->miniGameCase);
    }
    EXPECT_NEAR(mg.addAmountText->transform().LocalScale().x, 0.0f, 1e-6f) << "the label shrinks away";
}

TEST_F(MiniGameMainTest, NoRowsHandTheGunAnEmptyList) {
    MiniGameMain& mg = MiniGame(2, {});
    mg.MiniGameEntered();
    StepSeconds(1.0);
    // With no rows the hand-over still runs and logs a count of 0, and the gun keeps its single
    // entry.
    EXPECT_TRUE(LogHas("0GetCounter1BaseInsideCounter"));
    EXPECT_EQ(test::TheLevel().gun->cylinders.loaded.size(), 1u);
}

}  // namespace
}  // namespace rs
