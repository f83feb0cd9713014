// The field registry's own rules: one type per name, fields taken from a base, fields applied in
// the order the type lists them.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/BoxCollider.h"
#include "tests/io/FixtureComponents.h"

namespace rs {
namespace {

// A base that lends its fields and a rule, and a kind that takes them and adds its own.
class Shape : public Component {
  public:
    float weight = 1;
    std::string label;
    std::vector<std::string> order;  // the setters called while reading, in turn
    // The setters note only that they were called and drop the value, and the getters return a
    // constant, so these two properties test the order of reading and nothing else.
    void SetZeta(int) { order.push_back("zeta"); }
    int Zeta() const { return 0; }
    void SetAlpha(int) { order.push_back("alpha"); }
    int Alpha() const { return 0; }
};
class Ball : public Shape {
  public:
    float radius = 0.5f;
};

// zeta is registered ahead of alpha on purpose: alphabetical order, or the order in the test's
// scene text, would give the opposite and be noticed.
RS_REGISTER_BASE(Shape) {
    type.Field("weight", &Shape::weight)
        .Field("label", &Shape::label)
        .Property("zeta", &Shape::Zeta, &Shape::SetZeta)
        .Property("alpha", &Shape::Alpha, &Shape::SetAlpha)
        .Rule([](const Shape& s, SetupReport& r) { r.Require(s.weight > 0, "weight", "must be above 0"); });
}
// label is already lent by Shape; registering it again after radius is what moves it to the end of
// Ball's list.
RS_REGISTER_COMPONENT(Ball) {
    type.Base<Shape>().Field("radius", &Ball::radius).Field("label", &Ball::label);
}

// Only serves as the second type that claims a taken name in the death test.
class Other : public Component {};

// A component made of a part, whose fields its files set as the component's own.
struct Aim {
    float spread = 0;
    Object* target = nullptr;
};
class Turret : public Component {
  public:
    Aim aim;
};
RS_REGISTER_COMPONENT(Turret) {
    type.Field("spread", &Turret::aim, &Aim::spread).Field("target", &Turret::aim, &Aim::target);
}

AssetPaths Fixtures() {
    return AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures");
}

TEST(FieldRegistryTest, AKindTakesItsBasesFieldsAndRulesBaseFirst) {
    const TypeInfo* ball = TypeRegistry::Of<Ball>();
    ASSERT_NE(ball, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& f : ball->fields) names.push_back(f.name);
    // Shape lends weight, label, zeta, alpha; Ball adds radius and then label again, which drops
    // the lent entry and leaves weight, zeta, alpha, radius, label.
    EXPECT_EQ(names, (std::vector<std::string>{"weight", "zeta", "alpha", "radius", "label"}))
        << "base fields first; one registered again by the kind stays in the kind's place";
    // The one rule is Shape's, since Ball registers none of its own.
    EXPECT_EQ(ball->rules.size(), 1u);

    Scene scene("bases", 0);
    scene.BlockWaking();
    const LoadResult r = LoadSceneText(R"({"objects": [{"name": "A", "components": [
        {"type": "Ball", "alpha": 1, "zeta": 2, "weight": 3, "radius": 2, "label": "red"},
        {"type": "BoxCollider", "enabled": false, "isTrigger": true, "center": [0, 1, 0]}]}]})",
                                       "t.json", scene, Fixtures());
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    auto* b = r.roots[0]->GetComponent<Ball>();
    EXPECT_FLOAT_EQ(b->weight, 3);
    EXPECT_FLOAT_EQ(b->radius, 2);
    EXPECT_EQ(b->label, "red");
    // The text above gives alpha before zeta, so this holds only if the loader walks the type's
    // field list and not the members of the file.
    EXPECT_EQ(b->order, (std::vector<std::string>{"zeta", "alpha"})) << "applied in the order registered";
    auto* box = r.roots[0]->GetComponent<BoxCollider>();
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, Vec3(0, 1, 0));

    // The loaded values differ from the defaults (weight 3 against 1, enabled false, isTrigger
    // true), so a field that the copy missed would show its default here.
    Object* copy = scene.Instantiate(*r.roots[0]);
    EXPECT_FLOAT_EQ(copy->GetComponent<Ball>()->weight, 3) << "a copy takes the base's fields too";
    EXPECT_FALSE(copy->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger);

    Scene other("base named", 0);
    const LoadResult named = LoadSceneText(
        R"({"objects": [{"name": "A", "components": [{"type": "Shape"}]}]})", "t.json", other, Fixtures());
    ASSERT_FALSE(named.ok);
    // The message leads from the file to the object and the component before it gives the reason,
    // and a base is told apart from a name that is simply unknown.
    EXPECT_EQ(named.errors[0],
              "t.json: A: Shape: 'Shape' is a base type that only lends its fields; name one of its kinds");
}

TEST(FieldRegistryTest, EveryWholeNumberOfAFileHasARange) {
    // Counts, levels and indices size what the game makes (pools, rings, bursts): none may ask for
    // more than the game can hold, so each is bounded where it is read.
    std::vector<std::string> unbounded;
    for (const TypeInfo* type : TypeRegistry::All())
        for (const FieldInfo& f : type->fields)
            if (f.wholeNumber && !f.range) unbounded.push_back(type->name + "." + f.name);
    EXPECT_TRUE(unbounded.empty()) << testing::PrintToString(unbounded);
}

// A part's field is read, copied and, when it refers to an object of a copied tree, pointed at the
// copy, as a field of the component itself is.
TEST(FieldRegistryTest, APartsFieldsAreTheComponentsOwnInFilesAndCopies) {
    Scene scene("parts", 0);
    scene.BlockWaking();
    const LoadResult r = LoadSceneText(R"({"objects": [{"name": "Base", "children": [
        {"name": "Barrel", "id": "barrel"}],
        "components": [{"type": "Turret", "spread": 2.5, "target": "@barrel"}]}]})",
                                       "t.json", scene, Fixtures());
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    const Turret& turret = *r.roots[0]->GetComponent<Turret>();
    EXPECT_FLOAT_EQ(turret.aim.spread, 2.5f);
    ASSERT_NE(turret.aim.target, nullptr);
    EXPECT_EQ(turret.aim.target->name(), "Barrel");
    Object* copy = scene.Instantiate(*r.roots[0]);
    const Turret& copied = *copy->GetComponent<Turret>();
    EXPECT_FLOAT_EQ(copied.aim.spread, 2.5f);
    EXPECT_EQ(copied.aim.target, &copy->transform().GetChild(0)->object()) << "the copy's own barrel";
}

// A clash ends the process with code 1, so each registration runs in the child process of a death
// test and the registry of the test program itself stays as it was.
TEST(FieldRegistryDeathTest, ASecondTypeUnderATakenNameStopsTheProgramNamingBoth) {
    // The expected text is a regular expression, hence the escaped parentheses around the
    // anonymous namespace.
    EXPECT_EXIT(RegisterComponentType<Other>("TestHealth"), testing::ExitedWithCode(1),
                "field registry: two types are registered as 'TestHealth': rs::fixture::Health and "
                "rs::\\(anonymous namespace\\)::Other");
    // The opposite clash: the name 'Wave' is free, but the type already has the name 'TestWave'
    // from FixtureComponents.cpp.
    EXPECT_EXIT(RegisterRecordType<fixture::Wave>("Wave"), testing::ExitedWithCode(1),
                "rs::fixture::Wave is registered under two names: 'TestWave' and 'Wave'");
}

}  // namespace
}  // namespace rs
