#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClosestName.h"

namespace rs {
namespace {

TEST(ClosestNameTest, OffersTheKnownNameATypoWasMeantToBeAndNothingFarOff) {
    const std::vector<std::string> known = {"StartFireRate", "StartFireRange", "Speed",
                                            "Sensitivity",   "RateIncAmount",  "RateIncDecreaseAmount"};
    const struct {
        const char* typed;
        const char* meant;  // "" for none
    } cases[] = {
        {"StartFireRat", "StartFireRate"},   // a letter dropped
        {"StartFierRate", "StartFireRate"},  // two letters swapped
        {"StartFireRangee", "StartFireRange"},
        {"speed", "Speed"},  // case alone
        {"Sped", "Speed"},
        {"RateIncAmont", "RateIncAmount"},
        {"Level", ""},  // a word of its own, not a typo
        {"Spd", ""},    // too short to tell
        {"", ""},
        {"Speed", ""},  // itself is no typo
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ClosestName(c.typed, known).value_or(""), c.meant);
    }
    EXPECT_EQ(DidYouMean("StartFireRat", known), " (did you mean 'StartFireRate'?)");
    EXPECT_EQ(DidYouMean("Level", known), "");
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(EditDistance("ab", "ba"), 1u);
}

}  // namespace
}  // namespace rs
