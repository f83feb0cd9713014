/*
 * Checks that collision layers decide which colliders meet, for solid bodies as well as triggers,
 * and that scene files can name those layers. The solid tests drop a crate on a slab and read its
 * height afterwards: it rests on top or has fallen through. The trigger test compares the names a
 * sensor has logged, and the last test loads a scene from text and reads the validator's report.
 * Layers are set on a collider before the first physics step, except in the test that changes them
 * in play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/physics/CollisionLayers.h"
#include "tests/physics/PhysicsFixture.h"

namespace rs {
namespace {

class CollisionLayersTest : public test::PhysicsFixture {
  protected:
    // Turns plain literals into the recycled string list that a collider keeps; an empty list in
    // gives an empty list out.
    static RecycledVector<RecycledString> Names(std::initializer_list<const char*> names) {
        RecycledVector<RecycledString> out;
        for (const char* n : names) out.emplace_back(n);
        return out;
    }
    // Writes the fields directly, which the tests do before any stepping. A change on a body
    // already in play goes through SetCollidesWith instead. The object must already have a
    // collider, as the pointer is not checked.
    static void Layer(Object& o, const char* layer, std::initializer_list<const char*> touches) {
        Collider& c = *o.GetComponent<Collider>();
        c.layer = layer;
        c.collidesWith = Names(touches);
    }
    // A box falling onto a slab: whether it lands.
    Rigidbody& Crate(Vec3 at) {
        Object& o = Make("crate");
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>().size = Vec3(0.5f);
        return *o.GetComponent<Rigidbody>();
    }
};

TEST_F(CollisionLayersTest, SolidsTouchOnlyWhenEachTakesTheOthersLayer) {
    struct Case {
        const char* what;
        const char* crateLayer;
        std::initializer_list<const char*> crateTouches;
        const char* slabLayer;
        std::initializer_list<const char*> slabTouches;
        bool lands;
    };
    // Both sides must agree. An empty list refuses nothing here: the Track slab with no list takes
    // debris, and the debris lists Track, so it lands. Debris over the default slab falls because
    // Debris does not list that layer, although the slab would take it.
    const Case cases[] = {
        {"both on the default layer", "", {}, "", {}, true},
        {"debris onto the track", "Debris", {"Track"}, "Track", {}, true},
        {"debris onto the default layer (the runner)", "Debris", {"Track"}, "", {}, false},
        {"a slab that takes only its own layer", "", {}, "Track", {"Track"}, false},
        {"debris onto debris it does not list", "Debris", {"Track"}, "Debris", {"Track"}, false},
        {"debris onto debris it lists", "Debris", {"Track", "Debris"}, "Debris", {"Track", "Debris"}, true},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, since a slab left from an earlier one could catch a crate that
        // should fall.
        Reload();
        Object& slab = Box("slab", {0, -0.5f, 0}, {10, 1, 10}, false);
        Layer(slab, c.slabLayer, c.slabTouches);
        Rigidbody& crate = Crate({0, 1, 0});
        Layer(crate.object(), c.crateLayer, c.crateTouches);
        PhysicsSteps(80);
        const float y = crate.transform().Position().y;
        if (c.lands) {
            // The slab is 1 m high around y -0.5, so its top is at y 0, and a crate of 0.5 m rests
            // with its centre at 0.25.
            EXPECT_NEAR(y, 0.25f, 0.03f) << c.what;
        } else {
            EXPECT_LT(y, -1.0f) << c.what << ": it falls through";
        }
    }
}

TEST_F(CollisionLayersTest, ALayerChangedInPlayLetsGoOfWhatItNoLongerTakes) {
    Object& slab = Box("slab", {0, -0.5f, 0}, {10, 1, 10}, false);
    Layer(slab, "Track", {});
    Rigidbody& crate = Crate({0, 1, 0});
    PhysicsSteps(80);
    ASSERT_NEAR(crate.transform().Position().y, 0.25f, 0.03f);
    // The slab's layer is Track, which the new list leaves out. The slab itself still takes
    // everything, so this one side is enough to end the contact.
    crate.object().GetComponent<Collider>()->SetCollidesWith(Names({"Debris"}));
    // A body at rest may have gone to sleep and would then hang where it is. The push of 0.1 m/s
    // lifts it by less than a millimetre, so the fall is not due to the push.
    crate.AddForce(Vec3(0, 0.1f, 0), ForceMode::VelocityChange);  // awake again
    PhysicsSteps(60);
    EXPECT_LT(crate.transform().Position().y, -1.0f) << "the slab no longer holds it";
}

// Trigger reports follow the same rule, for volumes touched at the end of a step and for those a
// fast body passes through within one.
TEST_F(CollisionLayersTest, TriggersReportOnlyTheLayersTheyTake) {
    Object& sensor = Box("sensor", {0, 0, 5}, {4, 4, 0.2f}, true);
    Layer(sensor, "Sensor", {"Shots"});
    auto& log = sensor.AddComponent<test::ContactLog>();
    struct Ball {
        const char* name;
        const char* layer;
        float speed;  // 1 m/s ends inside; 200 m/s passes through in one step
    };
    const Ball balls[] = {{"slow shot", "Shots", 1},
                          {"fast shot", "Shots", 200},
                          {"slow stone", "", 1},
                          {"fast stone", "", 200},
                          {"slow case", "Debris", 1}};
    float x = -1.5f;
    for (const Ball& b : balls) {
        // The start depends on the speed. At 1 m/s it is z 4.84, and the ball's front at 4.94 is
        // already in the sensor, which spans 4.9 to 5.1. At 200 m/s it is z 2.85, and a step of
        // 0.02 s carries the ball 4 m to 6.85, so it is inside at neither end.
        Object& o =
            test::PhysicsFixture::Ball(b.name, {x, 0, 5.0f - 0.02f * b.speed * 0.5f - 0.15f}, 0.1f, false);
        Layer(o, b.layer, {});
        o.GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, b.speed));
        // Balls 0.2 m wide stand 0.7 m apart from x -1.5 to 1.3, so they do not touch each other
        // and all are within the sensor's 4 m width.
        x += 0.7f;
    }
    PhysicsSteps(2);
    // The order of the reports does not matter here, but each name must appear exactly once. The
    // stones and the case have empty lists and would take the sensor; it is the sensor that lists
    // only Shots.
    std::vector<std::string> seen = log.others;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"fast shot", "slow shot"}));
}

// Scene files name layers; validate knows the game's names and reports a misspelt one.
TEST_F(CollisionLayersTest, SceneFilesNameLayersAndValidateKnowsThem) {
    // Both correct names are registered before the load, so the misspelt one is the only name the
    // validator does not know.
    LayerNames().Add("TestTrack");
    LayerNames().Add("TestDebris");
    Scene loaded("layers", 0);
    loaded.BlockWaking();
    const char* text = R"({"objects": [
        {"name": "Track", "components": [{"type": "BoxCollider", "layer": "TestTrack"}]},
        {"name": "Case", "components": [
          {"type": "BoxCollider", "layer": "TestDebris", "collidesWith": ["TestTrack", "TestDerbis"]}]}
      ]})";
    ASSERT_TRUE(
        LoadSceneText(text, "layers.json", loaded, AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures"))
            .ok);
    const Collider& c = *loaded.Find("Case")->GetComponent<Collider>();
    EXPECT_EQ(c.layer, "TestDebris");
    // The loader keeps the unknown name as the second entry, which is how the validator can later
    // report it as collidesWith[1], counting from 0.
    ASSERT_EQ(c.collidesWith.size(), 2u);
    SetupReport report;
    ValidateScene(loaded, "layers.json", report);
    // Exactly one line is expected, which also shows that the registered names raise no complaint.
    ASSERT_EQ(report.Lines().size(), 1u);
    EXPECT_NE(
        report.Lines()[0].find("Case: BoxCollider: collidesWith[1]: unknown collision layer \"TestDerbis\""),
        std::string::npos)
        << report.Lines()[0];
}

}  // namespace
}  // namespace rs
