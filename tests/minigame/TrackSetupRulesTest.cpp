// What `runshot validate` says of a block, a mini game, a collector, a segment or a sky that a
// level sets up too short: each fault names its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/flow/GameManager.h"
#include "game/minigame/CollectablePieceCollector.h"
#include "game/minigame/MiniGameCaseParent.h"
#include "game/minigame/MiniGameMain.h"
#include "game/scenery/SinglePlatform.h"
#include "game/scenery/SkyboxManager.h"
#include "game/track/CollectablePosition.h"
#include "game/weapon/BulletCase.h"
#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

// Each builder makes one object whose list sizes come from its arguments and fills in the rest, so
// a case can make one thing short and leave the others sound. The manager supplies the document
// the sizes are measured against.
class TrackSetupRulesTest : public test::SceneFixture {
  protected:
    // A manager whose shipped document gives six thresholds (five rows) and two layer powers.
    void Manager() {
        auto& m = MakeWith<GameManager>("GameManager");
        // These counts set the limits used in the table: a block may have at most two layers, and
        // a mini game needs five cases and five slots in the larger layout.
        m.shippedSpecs.text =
            R"({"miniGamePowers": [0, 1, 2, 3, 4, 5], "collectableLayerPowers": [1, 2],
                "collectableMiniGameAddAmoount": [1, 1]})";
        m.conveyorLine = &Make("Line").transform();
    }
    // References and materials are measured against the layers, and the layers against the
    // document's powers. Block(3, 3, 3) is consistent in itself but asks for three powers where
    // the document has two.
    CollectablePosition& Block(int layers, int references, int materials) {
        auto& b = MakeWith<CollectablePosition>("Block");
        // All block cases share this same template with its two children, so they differ only in
        // the three counts.
        Object& layer = scene().CreateTemplateObject("LayerT");
        scene().CreateTemplateObject("Part", &layer.transform());
        scene().CreateTemplateObject("PowerText", &layer.transform());
        b.singleCollectableTemplate = scene().AddTemplate("LayerT", layer);
        b.collectableLength = layers;
        for (int i = 0; i < references; ++i) b.collectableReferences.push_back(&Make("Ref").transform());
        // The entries are left at their defaults, since the rule under test counts them; the sound
        // block passes with such entries.
        b.collectableMaterials.resize(static_cast<std::size_t>(materials));
        b.powerText = &Make("Label").AddComponent<Text3D>();
        return b;
    }
    // The cases get a bullet amount, a template and a reference, so that a fault in a mini game
    // comes from the length of its lists and not from a half-made case.
    MiniGameMain& MiniGame(int cases, int triple, int five) {
        auto& m = MakeWith<MiniGameMain>("MiniGame");
        m.addAmountText = &Make("Label").AddComponent<Text3D>();
        for (int i = 0; i < cases; ++i) {
            Object& holder = Make("Holder", &m.transform());
            holder.AddComponent<MiniGameCaseParent>();
            auto& c = Make("Case", &holder.transform()).AddComponent<BulletCase>();
            c.miniGameCase = true;
            c.bulletAmount = 6;
            c.bulletTemplate = BulletTemplate();
            c.bulletReference = &Make("Ref", &c.transform()).transform();
            // A case and its holder are added together, so asking for four cases leaves both lists
            // one short of the five rows. The test looks for the line about _basesInside.
            m.bulletCases.push_back(&c);
            m.caseParents.push_back(&holder.transform());
        }
        for (int i = 0; i < triple; ++i) m.triplePositions.push_back(&Make("Slot").transform());
        for (int i = 0; i < five; ++i) m.fivePositions.push_back(&Make("Slot").transform());
        return m;
    }
    ObjectTemplate& BulletTemplate() {
        // The five cases of a mini game share one template: the first call adds it and later calls
        // find it by name.
        if (ObjectTemplate* t = scene().FindTemplate("BulletT")) return *t;
        return scene().AddTemplate("BulletT", scene().CreateTemplateObject("BulletT"));
    }
    SinglePlatform& Segment(int groundMaterials) {
        auto& p = MakeWith<SinglePlatform>("Segment");
        p.platformObject = &Make("Ground");
        // Only the number of ground materials varies, with two as the least accepted. The belt
        // below gets a renderer with nothing set, which the sound segment shows is enough.
        p.platformObject->AddComponent<MeshRenderer>().materials.resize(
            static_cast<std::size_t>(groundMaterials));
        p.conveyorObject = &Make("Belt");
        p.conveyorObject->AddComponent<MeshRenderer>();
        return p;
    }
    // Validates the whole scene and returns the remaining lines in report order. An empty result
    // means that no object other than the manager was faulted.
    std::vector<std::string> Faults() {
        SetupReport report;
        ValidateScene(scene(), "level.json", report);
        std::vector<std::string> out;  // the manager's own rules (its screens) are not the point here
        // Searching backwards from position 0 can match only at the start of the line, so a line
        // about another object that merely mentions GameManager is kept.
        for (const std::string& line : report.Lines())
            if (line.rfind("level.json: GameManager:", 0) != 0) out.push_back(line);
        return out;
    }
};

TEST_F(TrackSetupRulesTest, EachShortSetUpIsNamed) {
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, because the builders are lambdas that
        // capture the fixture.
        std::function<void()> build;
        const char* fault;  // a fragment of a line expected; nullptr: no fault at all
    };
    const Case cases[] = {
        {"a sound block", [this] { Block(2, 2, 2); }, nullptr},
        {"too few references", [this] { Block(2, 1, 2); },
         "collectableReferences: needs at least 2 entries, has 1"},
        {"too few materials", [this] { Block(2, 2, 1); },
         "collectableMaterials: needs at least 2 entries, has 1"},
        {"a document too short", [this] { Block(3, 3, 3); },
         "GameSpecs collectableLayerPowers: needs at least 3 entries, has 2"},
        {"a sound mini game", [this] { MiniGame(5, 3, 5); }, nullptr},
        {"too few cases", [this] { MiniGame(4, 3, 5); }, "_basesInside: needs at least 5 entries, has 4"},
        {"too few five slots", [this] { MiniGame(5, 3, 4); },
         "fivePositions: needs at least 5 entries, has 4"},
        {"too few three slots", [this] { MiniGame(5, 2, 5); },
         "triplePositions: needs at least 3 entries, has 2"},
        {"an effect per spot",
         [this] {
             // The mini game is sound here; the fault comes from the collector under it, which has
             // two landing spots but one effect.
             auto& m = MiniGame(5, 3, 5);
             auto& c = Make("Bin", &m.transform()).AddComponent<CollectablePieceCollector>();
             c.collectPositions = {&Make("Spot").transform(), &Make("Spot").transform()};
             c.collectParticle = {&Make("Burst").AddComponent<ParticleSystem>()};
         },
         "collectParticle: needs at least 2 entries, has 1"},
        {"a sound segment", [this] { Segment(2); }, nullptr},
        {"a ground of one material", [this] { Segment(1); }, "platformObject materials: needs at least 2"},
        {"no default scale", [this] { Segment(2).defaultScalePlatform.x = 0; },
         "defaultScalePlatform: x must not be 0"},
        {"a sky of no looks", [this] { MakeWith<SkyboxManager>("Sky"); },
         "materials: needs at least 1 entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is shared by all rows of the table, so everything, the manager included, is
        // removed first. An object left from an earlier row would add its faults to this one and
        // spoil the rows that expect none.
        for (const auto& o : scene().Objects()) scene().Destroy(*o);
        scene().Sweep();
        Manager();
        c.build();
        const std::vector<std::string> faults = Faults();
        // The message calls front() only when the check fails, and then the list has at least one
        // line, so an empty list is never read.
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        // This must be an ASSERT: the message below reads front(), which is undefined on an empty
        // list. It also ends the test, so later rows do not run after such a failure.
        ASSERT_FALSE(faults.empty());
        // One matching line is enough, because a short set-up may raise further faults of its own.
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        })) << faults.front();
    }
}

}  // namespace
}  // namespace rs
