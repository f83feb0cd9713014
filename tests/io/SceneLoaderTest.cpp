/*
 * Exercises the scene loader from file or text to finished objects: order, templates, overrides,
 * references, waking and faults. Most tests load into a scene whose waking is blocked and then
 * compare the objects with what the fixture files or inline JSON describe. Refused input must
 * report where the fault lies and leave the scene as it was. Tests that need files they can change
 * or generate write them to a temporary folder and point the asset paths there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "tests/io/FixtureComponents.h"
#include "tests/services/TempFolder.h"

namespace rs {
namespace {

using namespace fixture;

// The source folder is fixed at build time, so the tests do not depend on the working directory.
AssetPaths Fixtures() {
    return AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures");
}

// Puts all messages in one text, so that a search does not depend on which line holds the expected
// one.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Looks at direct children only and returns the first of that name, or null. Deeper objects are
// reached by nesting calls, one per level. Many callers dereference the result at once, so they
// rely on the fixture having that child.
Object* Child(Object& o, const std::string& name) {
    for (Transform* t : o.transform().Children())
        if (t->object().name() == name) return &t->object();
    return nullptr;
}

class SceneLoaderTest : public ::testing::Test {
  protected:
    // Loaded objects stay as the file describes them, with no component waking and changing its
    // fields before the test looks.
    SceneLoaderTest() { scene.BlockWaking(); }
    Scene scene{"test", 0};
};

TEST_F(SceneLoaderTest, LoadsTheLevelInFileOrderWithTemplatesOverridesAndForwardReferences) {
    const LoadResult r = LoadSceneFile(Fixtures().SceneFile("level"), scene, Fixtures());
    // Has to be an ASSERT: the lines below index the roots, and a failed load returns none.
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    ASSERT_EQ(r.roots.size(), 3u);

    // The order is depth first: a turret's Barrel and Tip come before its next sibling, Gun. Three
    // turrets are placed, so those two names appear three times among the 15 objects.
    std::vector<std::string> order;
    for (const auto& o : scene.Objects()) order.push_back(o->name());
    const std::vector<std::string> expected = {"Player", "Level",  "Track", "Turret (1)", "Barrel",
                                               "Tip",    "Gun",    "Left",  "Barrel",     "Tip",
                                               "Right",  "Barrel", "Tip",   "Door",       "Later"};
    EXPECT_EQ(order, expected) << "parents first, in file order";

    Object& player = *r.roots[0];
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.transform().LocalPosition(), Vec3(0, 0, -5));
    auto* ph = player.GetComponent<Health>();
    ASSERT_NE(ph, nullptr);
    // The starting values are 3 lives and the middle lane, so both of these must have come from
    // the file.
    EXPECT_EQ(ph->lives, 5);
    EXPECT_EQ(ph->lane, Lane::Left);
    EXPECT_FLOAT_EQ(ph->amount, 10.0f) << "absent fields keep their starting values";

    Object& track = *Child(*r.roots[1], "Track");
    Object& turret = *Child(track, "Turret (1)");
    EXPECT_EQ(turret.transform().LocalScale(), Vec3(2, 2, 2));
    Object& tip = *Child(*Child(turret, "Barrel"), "Tip");
    // The template itself has amount 4 and label "tip", as the next test shows; these two values
    // are the overrides of this one placement.
    EXPECT_FLOAT_EQ(tip.GetComponent<Health>()->amount, 99.0f);
    EXPECT_EQ(tip.GetComponent<Health>()->label, "tip1");
    EXPECT_EQ(tip.GetComponent<Health>()->offset, Vec3(0, 0.5f, 0))
        << "fields not overridden come from the template";
    auto* ts = turret.GetComponent<Spawner>();
    // A template cannot know the player, so this link can only be made where the turret is placed.
    EXPECT_EQ(ts->target, &player) << "an override may reference the scene";
    EXPECT_EQ(ts->muzzle, &tip.transform()) << "references inside the template point into the copy";
    EXPECT_EQ(ts->victim, tip.GetComponent<Health>());

    Object& gun = *Child(track, "Gun");
    Object& left = *Child(gun, "Left");
    EXPECT_EQ(Child(*Child(left, "Barrel"), "Tip")->GetComponent<Health>()->label, "left tip")
        << "nested template override";
    // The member is a pointer to Behaviour, so the reference must be matched by base class and not
    // by the exact registered type.
    EXPECT_EQ(gun.GetComponent<Marker>()->watched, left.GetComponent<Spawner>());
    // An inactive object is still found, because Child walks the transforms and does not ask
    // whether they are active.
    EXPECT_FALSE(Child(gun, "Right")->ActiveSelf());

    Object& door = *Child(track, "Door");
    EXPECT_FALSE(door.ActiveSelf());
    auto* ds = door.GetComponent<Spawner>();
    EXPECT_FALSE(ds->enabled());
    // Later stands after Door in the file, so references can be resolved only once all objects
    // exist.
    EXPECT_EQ(ds->target, r.roots[2]) << "forward reference";
    // The reference names an object, but the member is a Transform pointer, so it is the object's
    // transform that gets stored.
    EXPECT_EQ(ds->muzzle, &Child(left, "Barrel")->transform());
    EXPECT_EQ(ds->victim, ph);
    // The null entry keeps its place in the list, so the positions of the others do not shift.
    EXPECT_EQ(ds->waypoints, (std::vector<Object*>{&turret, &player, nullptr}));
    ASSERT_EQ(ds->waves.size(), 2u);
    EXPECT_EQ(ds->waves[1].count, 4);
    EXPECT_FLOAT_EQ(ds->waves[0].delay, 0.5f);
    EXPECT_EQ(ds->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(ds->shot.name, "Shot");
    ASSERT_EQ(ds->extras.size(), 2u);
    // Comparing the root pointers shows that the field and the scene share one loaded template,
    // not two equal ones.
    EXPECT_EQ(ds->extras[1].root, scene.FindTemplate("Turret")->root) << "one template per scene, reused";
    EXPECT_EQ(door.GetComponent<Marker>()->watched, ts)
        << "a base-class reference takes the first matching component";
}

TEST_F(SceneLoaderTest, ATemplateCopiedAtRunTimeCarriesItsFieldsAndOnlyTheOverriddenInstanceChanged) {
    ASSERT_TRUE(LoadSceneFile(Fixtures().SceneFile("level"), scene, Fixtures()).ok);
    ObjectTemplate* turret = scene.FindTemplate("Turret");
    ASSERT_NE(turret, nullptr);
    // Must come before the copy is made, as the test expects its components to be awake.
    scene.UnblockWaking();
    // Copies the template and not one of the placed turrets, so the overrides seen in the level
    // must not show here.
    Object* copy = scene.Instantiate(*turret);
    ASSERT_NE(copy, nullptr);
    Object& tip = *Child(*Child(*copy, "Barrel"), "Tip");
    auto* h = tip.GetComponent<Health>();
    // The placed turret had 99 and "tip1"; had the overrides been written into the shared
    // template, they would turn up here.
    EXPECT_FLOAT_EQ(h->amount, 4.0f);
    EXPECT_EQ(h->label, "tip");
    EXPECT_EQ(h->offset, Vec3(0, 0.5f, 0));
    auto* s = copy->GetComponent<Spawner>();
    // References between parts of the template must point at the parts of this copy, not at those
    // of the template they were copied from.
    EXPECT_EQ(s->muzzle, &tip.transform());
    EXPECT_EQ(s->victim, h);
    // The link to the player was an override of one placement, so a plain copy has none.
    EXPECT_EQ(s->target, nullptr);
    EXPECT_EQ(s->waypoints, (std::vector<Object*>{Child(*copy, "Barrel"), &tip}));
    ASSERT_EQ(s->waves.size(), 1u);
    EXPECT_EQ(s->waves[0].count, 2);
    // A template field is not copied deeply: the copy refers to the same Shot template as the
    // scene.
    EXPECT_EQ(s->shot.root, scene.FindTemplate("Shot")->root);
    EXPECT_TRUE(s->IsAwake());
    EXPECT_EQ(Child(*copy, "Barrel")->transform().LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(SceneLoaderTest, ObjectsWakeOnlyOnceTheWholeFileIsIn) {
    // The fixture's own scene has waking blocked, so this test needs one that does not.
    Scene live("live", 1);
    const LoadResult r = LoadSceneFile(Fixtures().SceneFile("level"), live, Fixtures());
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    // Already awake when the load call returns, with no frame run in between.
    EXPECT_TRUE(r.roots[0]->GetComponent<Health>()->IsAwake());
    // Templates belong to the scene that loaded them; this scene has loaded nothing and so knows
    // no Turret.
    EXPECT_FALSE(scene.FindTemplate("Turret"));
}

// Each fault gives its line with the place it was found, and the scene keeps none of the file.
TEST_F(SceneLoaderTest, FaultsNameTheirPlaceAndLoadNothing) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;  // the expected start (or whole) of the first fault line
    };
    // Some values are chosen to slip through a careless conversion. 4294967297 is 2 to the 32nd
    // plus 1 and would become a valid count of 1 if cut to 32 bits; -2147483649 is one below the
    // smallest int; 1e39 fits a double but not a float. The malformed text is 28 characters long,
    // so its error stands at column 29, where the text ends. A fault inside a template is reported
    // under the template's file, not under t.json.
    const Case cases[] = {
        {"malformed JSON", R"({"objects": [ {"name": "A"} )",
         "t.json: malformed JSON: parse error at line 1, column 29"},
        {"not a scene", R"([1, 2])", "t.json: a scene file is an object"},
        {"unknown component",
         R"j({"objects": [{"name": "Level", "children": [{"name": "Door (2)", "components": [{"type": "Nope"}]}]}]})j",
         "t.json: Level/Door (2): Nope: unknown component type"},
        {"record type as component", R"({"objects": [{"name": "A", "components": [{"type": "TestWave"}]}]})",
         "t.json: A: TestWave: 'TestWave' is a record type, not a component"},
        {"unknown field",
         R"j({"objects": [{"name": "Level", "children": [{"name": "Track", "children": [{"name": "Door (2)",
            "components": [{"type": "TestHealth", "armour": 1}]}]}]}]})j",
         "t.json: Level/Track/Door (2): TestHealth: armour: unknown field"},
        {"unknown field in a record",
         R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "waves": [{"count": 1}, {"size": 2}]}]}]})",
         "t.json: A: TestSpawner: waves[1]: unknown field 'size' of TestWave"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "lives": "many"}]}]})",
         "t.json: A: TestHealth: lives: expected a whole number, found a string"},
        {"whole number beyond int",
         R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "lives": 18446744073709551615}]}]})",
         "t.json: A: TestHealth: lives: whole number out of range: 18446744073709551615"},
        {"whole number below int",
         R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "lives": -2147483649}]}]})",
         "t.json: A: TestHealth: lives: whole number out of range: -2147483649"},
        {"whole number beyond int in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "waves": [{"count": 4294967297}]}]}]})",
         "t.json: A: TestSpawner: waves[0]: count: whole number out of range: 4294967297"},
        {"a count past its range",
         R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "lives": 2147483647}]}]})",
         "t.json: A: TestHealth: lives: 2147483647 is outside the field's range, 0 to 1000"},
        {"a count past its range in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "waves": [{"count": -1}]}]}]})",
         "t.json: A: TestSpawner: waves[0]: count: -1 is outside the field's range, 0 to 1000"},
        {"a count past its range in an override",
         R"({"objects": [{"template": "Turret", "overrides": [{"path": "Barrel/Tip", "type": "TestHealth", "fields": {"lives": 1000000}}]}]})",
         "t.json: Turret/Barrel/Tip: TestHealth: lives: 1000000 is outside the field's range, 0 to 1000"},
        {"number beyond float",
         R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "amount": 1e300}]}]})",
         "t.json: A: TestHealth: amount: number out of range: 1e+300"},
        {"vector beyond float",
         R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "offset": [0, -1e300, 0]}]}]})",
         "t.json: A: TestHealth: offset: expected a vector of numbers, found one out of range: -1e+300"},
        {"colour beyond float",
         R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "tint": {"r": 1, "g": 1e39, "b": 0}}]}]})",
         "t.json: A: TestSpawner: tint: 'g' must be a number within range, found 1e+39"},
        {"scale beyond float", R"({"objects": [{"name": "A", "transform": {"scale": 1e300}}]})",
         "t.json: A: transform: scale: number out of range: 1e+300"},
        {"wrong type in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "delays": [1, true]}]}]})",
         "t.json: A: TestSpawner: delays[1]: expected a number, found a bool"},
        {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "lane": "Up"}]}]})",
         "t.json: A: TestHealth: lane: expected one of Left Middle Right"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         "t.json: A: unknown key 'colour'"},
        {"bad transform", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "t.json: A: transform: position: expected a vector of 3 numbers, found a list"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestSpawner", "target": "@ghost"}]}]}]})",
         "t.json: A/B: TestSpawner: target: no object with id 'ghost' in this file"},
        {"reference without @",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "TestSpawner", "target": "a"}]}]})",
         "t.json: A: TestSpawner: target: expected a reference like \"@door1\""},
        {"reference to a missing child",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "TestSpawner", "muzzle": "@a/Tip"}]}]})",
         "t.json: A: TestSpawner: muzzle: object 'a' has no child 'Tip'"},
        {"reference to an object without the component",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "TestSpawner", "victim": "@a"}]}]})",
         "t.json: A: TestSpawner: victim: object \"@a\" has no TestHealth"},
        {"id used twice", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
         "t.json: B: id: 'a' is used twice"},
        {"missing template",
         R"({"objects": [{"name": "Level", "children": [{"template": "Nowhere", "name": "Gate"}]}]})",
         "t.json: Level/Gate: no template 'Nowhere' (looked for templates/Nowhere.json)"},
        {"missing template in a field",
         R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "shot": "Nowhere"}]}]})",
         "t.json: A: TestSpawner: shot: no template 'Nowhere'"},
        {"template with faults", R"({"objects": [{"template": "Broken"}]})",
         "templates/Broken.json: Broken/Part: TestHealth: armour: unknown field"},
        {"template cycle", R"({"objects": [{"name": "Level", "children": [{"template": "CycleA"}]}]})",
         "templates/CycleB.json: B/Inner/CycleA: template cycle: CycleA -> CycleB -> CycleA"},
        {"override of a missing object",
         R"({"objects": [{"template": "Turret", "overrides": [{"path": "Barrel/Nose", "type": "TestHealth"}]}]})",
         "t.json: Turret: overrides[0]: path: the template has no object 'Nose'"},
        {"override of a missing component",
         R"({"objects": [{"template": "Turret", "overrides": [{"path": "Barrel", "type": "TestHealth", "fields": {}}]}]})",
         "t.json: Turret: overrides[0]: type: 'Turret/Barrel' has no TestHealth"},
        {"override with an unknown field",
         R"({"objects": [{"template": "Turret", "overrides": [{"path": "Barrel/Tip", "type": "TestHealth", "fields": {"hp": 1}}]}]})",
         "t.json: Turret/Barrel/Tip: TestHealth: hp: unknown field"},
        {"too deep", nullptr, "objects nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        Scene s("faults", 0);
        // Put there before the load, to tell removing the objects of the bad file from emptying
        // the whole scene.
        s.CreateObject("Existing");
        std::string text;
        // A null text marks the one case whose input is built here, because it is too long to
        // write out.
        if (c.text) {
            text = c.text;
        } else {
            // 70 objects each hold the next in their children list, with an empty one innermost,
            // which passes the limit of 64. The second loop closes the same number, so the text
            // stays well formed and depth is what gets reported.
            for (int i = 0; i < 70; ++i) text += R"({"name": "N", "children": [)";
            text += "{}";
            for (int i = 0; i < 70; ++i) text += "]}";
            text = R"({"objects": [)" + text + "]}";
        }
        // Templates come from the fixture folder, which has to hold Turret, Broken and the two
        // templates of the cycle for those cases to reach their faults.
        const LoadResult r = LoadSceneText(text, "t.json", s, Fixtures());
        EXPECT_FALSE(r.ok) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        // The message may stand anywhere in the joined errors, so further faults from the same
        // text do no harm.
        EXPECT_NE(Joined(r.errors).find(c.message), std::string::npos)
            << c.what << "\n got: " << Joined(r.errors);
        EXPECT_TRUE(r.roots.empty()) << c.what;
        ASSERT_EQ(s.Objects().size(), 1u) << c.what << ": nothing of a bad file stays";
        EXPECT_EQ(s.Objects()[0]->name(), "Existing");
    }
}

TEST_F(SceneLoaderTest, TemplatesThatMultiplyStopAtTheScenesObjectBudget) {
    // Each template places the one before it ten times: a million objects from a few lines.
    test::TempFolder assets;
    std::filesystem::create_directories(assets / "templates");
    assets.Write("templates/Fan0.json", R"({"name": "Leaf"})");
    // With its own root, Fan1 makes 11 objects, Fan2 111 and so on, up to 1111111 for Fan6. Only 7
    // templates are nested, far below the depth limit, so it takes the object budget to stop this.
    for (int k = 1; k <= 6; ++k) {
        std::string children;
        // The comma goes before each entry but the first, which keeps the list valid JSON.
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"template": "Fan)" + std::to_string(k - 1) + "\"}";
        assets.Write("templates/Fan" + std::to_string(k) + ".json",
                     R"({"name": "Fan)" + std::to_string(k) + R"(", "children": [)" + children + "]}");
    }
    const LoadResult r = LoadSceneText(R"({"objects": [{"template": "Fan6"}]})", "t.json", scene,
                                       AssetPaths::At(assets.path()));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(Joined(r.errors).find("the scene would hold more than 100000 objects"), std::string::npos)
        << Joined(r.errors);
    // The objects made before the budget ran out are taken away again.
    EXPECT_TRUE(scene.Objects().empty());
}

// Template files are parsed once for the process, yet an edit on disk shows in the next load,
// even one that keeps the file's size.
TEST_F(SceneLoaderTest, ATemplateFileEditedBetweenLoadsIsReadAgain) {
    test::TempFolder assets;
    std::filesystem::create_directories(assets / "templates");
    const auto file = assets / "templates/Prop.json";
    const AssetPaths paths = AssetPaths::At(assets.path());
    const char* placing = R"({"objects": [{"template": "Prop"}]})";
    // Every call loads into a new scene, so a template kept by an earlier scene cannot answer for
    // the file. On a failed load it returns -1, which matches no amount written here.
    auto amountLoaded = [&] {
        Scene s("edit", 0);
        s.BlockWaking();
        const LoadResult r = LoadSceneText(placing, "t.json", s, paths);
        EXPECT_TRUE(r.ok) << Joined(r.errors);
        return r.ok ? r.roots[0]->GetComponent<Health>()->amount : -1.0f;
    };
    assets.Write("templates/Prop.json",
                 R"({"name": "Prop", "components": [{"type": "TestHealth", "amount": 1}]})");
    EXPECT_FLOAT_EQ(amountLoaded(), 1);
    // The file has not changed, so this load may be served from what was parsed before and must
    // give the same value.
    EXPECT_FLOAT_EQ(amountLoaded(), 1);
    // The later steps set the file's time relative to this one, so they do not depend on how
    // finely the file system records time.
    const auto written = std::filesystem::last_write_time(file);
    assets.Write("templates/Prop.json",
                 R"({"name": "Prop", "components": [{"type": "TestHealth", "amount": 2}]})");
    // Both versions have the same length, as 1 and 2 are one digit each. Two quick writes could
    // also share a time stamp, so it is moved on by a second to make time the only difference.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
    EXPECT_FLOAT_EQ(amountLoaded(), 2) << "same size, later time";
    assets.Write("templates/Prop.json",
                 R"({"name": "Prop", "components": [{"type": "TestHealth", "amount": 30}]})");
    // Given the same time as the version before. The text is one character longer, 30 against 2,
    // so the size alone must show the change.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
    EXPECT_FLOAT_EQ(amountLoaded(), 30) << "same time, other size";
    std::filesystem::remove(file);
    Scene gone("gone", 0);
    // The template was parsed several times above, so a loader that did not look at the disk again
    // would still succeed here.
    const LoadResult r = LoadSceneText(placing, "t.json", gone, paths);
    EXPECT_FALSE(r.ok) << "a removed template is not served from memory";
}

TEST_F(SceneLoaderTest, PathLikeTemplateNamesAreRefusedWithoutOpeningAnyFile) {
    // Each name would reach a readable, valid template file if it were used as a path.
    const std::string absolute = RUNSHOT_SOURCE_DIR "/tests/io/fixtures/Outside";
    // Covers steps to a parent or the same folder, a file extension, a subfolder, an absolute
    // path, no name at all, a space, percent signs and a drive with a backslash.
    const std::string names[] = {
        "../Outside", "../templates/Shot", "./Shot", "Shot.json", "sub/Shot", absolute, "", "Sh ot",
        "%2e%2e",     "C:\\Shot"};
    for (const std::string& name : names) {
        // A template can be named in two ways, by an object that places it or by a component's
        // field, and both must apply the same check.
        for (const bool asField : {false, true}) {
            Scene s("names", 0);
            // Building the JSON as a value lets dump() escape the names, such as the backslash in
            // the last one. In these brace lists a list made up of pairs that start with a string
            // becomes an object, and the extra braces around it make the array.
            const nlohmann::json j =
                asField ? nlohmann::json{{"objects",
                                          {{{"name", "A"},
                                            {"components", {{{"type", "TestSpawner"}, {"shot", name}}}}}}}}
                        : nlohmann::json{{"objects", {{{"template", name}, {"name", "A"}}}}};
            const LoadResult r = LoadSceneText(j.dump(), "t.json", s, Fixtures());
            EXPECT_FALSE(r.ok) << name;
            // The name itself must be refused. An error saying that no such template exists would
            // mean the loader had gone on to look for it.
            EXPECT_NE(Joined(r.errors).find("is not a template name"), std::string::npos)
                << name << ": " << Joined(r.errors);
            EXPECT_TRUE(s.Objects().empty());
            // Several of the names lead to the Shot file if taken as paths, so finding that
            // template here would show it had been loaded.
            EXPECT_EQ(s.FindTemplate("Shot"), nullptr) << name << ": no template file was read";
        }
    }
}

}  // namespace
}  // namespace rs
