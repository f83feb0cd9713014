/*
 * Checks how JSON text is read into a registered plain struct. A successful read yields a fresh
 * record, with starting values where the text is silent; a failed one names the member at fault
 * and leaves the caller's record untouched. Both tests share one small struct whose ranges are set
 * at registration.
 */
#include <gtest/gtest.h>

#include "platform/io/PlainRecord.h"

namespace rs {
namespace {

struct Specs {
    std::vector<int> counts;
    std::vector<float> amounts{0.5f};
    float rate = 1.0f;
    int level = 3;
    std::string label = "start";
};
RS_REGISTER_RECORD(Specs) {
    type.Field("counts", &Specs::counts, FieldRange{0, 100})
        .Field("amounts", &Specs::amounts)
        .Field("rate", &Specs::rate)
        .Field("level", &Specs::level, FieldRange{1, 10})
        .Field("label", &Specs::label);
}

TEST(PlainRecordTest, PresentMembersReplaceAbsentOnesKeepStartingValuesUnknownIgnored) {
    Specs s;
    s.rate = 99;  // a fresh record is made: what `s` held before does not matter
    auto r = ReadPlainRecord(R"({"counts": [1, 2, 3], "level": 7, "somethingElse": {"x": 1}})", s);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(s.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.level, 7);
    // Back at the starting value of 1, not the 99 set above.
    EXPECT_FLOAT_EQ(s.rate, 1.0f);
    EXPECT_EQ(s.amounts, std::vector<float>{0.5f});
    EXPECT_EQ(s.label, "start");
}

TEST(PlainRecordTest, WrongTypesAndMalformedTextAreErrorsThatNameTheMember) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // 2147483647 fits an int, so only the field's range can refuse it; 2.5 is refused and not
    // rounded to fit.
    const Case cases[] = {
        {R"({"counts": [1, "two"]})", "counts[1]"},
        {R"({"rate": "fast"})", "rate"},
        {R"({"level": 2.5})", "level"},
        {R"({"counts": 4})", "counts"},
        {R"({"counts": [1, 2147483647]})", "counts[1]: 2147483647 is outside the field's range, 0 to 100"},
        {R"({"level": 0})", "level: 0 is outside the field's range, 1 to 10"},
        {R"({"rate": 1.0)", "malformed"},
        {R"([1, 2])", "expected an object"},
        {"", "malformed"},
    };
    for (const auto& c : cases) {
        Specs s;
        // Neither the starting value, 3, nor within the range 1 to 10, so 42 can survive only if
        // the record was not written.
        s.level = 42;
        auto r = ReadPlainRecord(c.text, s);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.text << " -> " << r.error;
        EXPECT_EQ(s.level, 42) << "a failed read leaves the record alone";
    }
}

}  // namespace
}  // namespace rs
