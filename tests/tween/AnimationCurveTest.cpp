/*
 * Checks how an animation curve is evaluated and how it is read from JSON text. The first test
 * builds its curves in code; the other two pass text through ReadPlainRecord into a CurveHolder,
 * where a name or a list of keys gives the curve. A failed read must report its cause and leave
 * the holder's curve as it was.
 */
#include <gtest/gtest.h>

#include "platform/io/PlainRecord.h"
#include "platform/tween/AnimationCurveField.h"

namespace rs {
namespace {

struct CurveHolder {
    AnimationCurve curve;
    float speed = 1;
};
// The texts below reach the members by the names given here.
RS_REGISTER_RECORD(CurveHolder) {
    type.Field("curve", &CurveHolder::curve).Field("speed", &CurveHolder::speed);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsItsEnds) {
    const AnimationCurve flat = AnimationCurve::EaseInOut();
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear().Evaluate(0.3f), 0.3f);
    // Keys given out of order are sorted; outside the keys the end values hold.
    const AnimationCurve c({{2, 10, 0, 0}, {1, 4, 0, 6}});
    EXPECT_FLOAT_EQ(c.Evaluate(0), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 10);
    // With an out-tangent of 6 over a span of 1: 4 h00 + 6 h10 + 10 h01 at s = 0.5.
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 4 * 0.5f + 6 * 0.125f + 10 * 0.5f);
    // Without keys a curve is 0, and a single key holds its value outside its own time too.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 7}}).Evaluate(0), 7);
}

TEST(AnimationCurveTest, ReadsAsADesignerFieldFromKeysOrAName) {
    CurveHolder h;
    ASSERT_TRUE(ReadPlainRecord(
        R"({"curve": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, {"time": 1, "value": 1}]})",
        h));
    ASSERT_EQ(h.curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(h.curve.keys[0].outTangent, 2);
    EXPECT_FLOAT_EQ(h.curve.keys[1].inTangent, 0) << "tangents left out are 0";
    ASSERT_TRUE(ReadPlainRecord(R"({"curve": "easeInOut"})", h));
    EXPECT_FLOAT_EQ(h.curve.Evaluate(0.25f), 0.15625f);
    ASSERT_TRUE(ReadPlainRecord(R"({"curve": "linear"})", h));
    EXPECT_FLOAT_EQ(h.curve.Evaluate(0.3f), 0.3f);
}

TEST(AnimationCurveTest, BadCurvesAreErrorsThatSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The fourth row has a good first key, so its message must name the second one, counted from
    // 0.
    const Case cases[] = {
        {R"({"curve": "bouncy"})", "unknown curve \"bouncy\""},
        {R"({"curve": 3})", "expected a curve"},
        {R"({"curve": [{"time": 0}]})", "needs \"value\""},
        {R"({"curve": [{"time": 0, "value": 0}, {"time": "1", "value": 1}]})", "curve[1]"},
        {R"({"curve": [5]})", "must be an object"},
    };
    for (const Case& c : cases) {
        CurveHolder h;
        // Linear has two keys, so a read that had cleared the curve or kept just the good first
        // key would show in the count below.
        h.curve = AnimationCurve::Linear();
        const RecordResult r = ReadPlainRecord(c.text, h);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.text << " -> " << r.error;
        EXPECT_EQ(h.curve.keys.size(), 2u) << "a failed read leaves the curve alone";
    }
}

}  // namespace
}  // namespace rs
