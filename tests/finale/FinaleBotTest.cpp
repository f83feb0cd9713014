// The player bot in the finale: it runs in the column it can take furthest, and keeps clear of an
// unbroken track barrel.
#include <gtest/gtest.h>

#include "game/bot/PlayerBot.h"
#include "support/FinaleFixture.h"

namespace rs {
namespace {

struct ColumnCase {
    const char* what;
    std::vector<std::pair<std::size_t, float>> damage;  // barrel index (row * 3 + column), power left
    float lane;
};
class FinaleBotTest : public test::FinaleFixture, public testing::WithParamInterface<ColumnCase> {};

// Three rows of 10, 20, 30 in columns at x -2, 0 and 2; the runner at x 0.3 (in the middle
// column), 20 m before them, with a fresh gun (about 0.9 power a second).
TEST_P(FinaleBotTest, RunsInTheColumnItCanTakeFurthest) {
    const ColumnCase& c = GetParam();
    Rows(3);
    FinaleLevel(false);
    Runner().transform().SetPosition({0.3f, 0, 0});
    for (const auto& [i, left] : c.damage) {
        RowBarrel(i).power = left;
        if (left <= 0) Hit(RowBarrel(i), 0);  // broken
    }
    PlayerBot bot(engine);
    EXPECT_FLOAT_EQ(bot.ChooseLane(Runner()), c.lane) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Finale, FinaleBotTest,
    testing::Values(ColumnCase{"all alike: the nearest column", {}, 0.0f},
                    ColumnCase{"a first barrel nearly broken", {{2, 0.5f}}, 2.0f},
                    ColumnCase{"a column broken into its second row", {{0, 0}, {3, 15}}, -2.0f},
                    ColumnCase{"the least power left when none can be broken", {{1, 9}, {2, 8}}, 2.0f},
                    // A strong gun clears any column: crossing to another gains no row, and the
                    // body meets a barrel on the way, so the runner keeps its own, whatever the
                    // others would spare.
                    ColumnCase{"every column cleared: its own, though the others spare more",
                               {{0, 0.1f},
                                {1, 0.3f},
                                {2, 0.1f},
                                {3, 0.1f},
                                {4, 0.3f},
                                {5, 0.1f},
                                {6, 0.1f},
                                {7, 0.3f},
                                {8, 0.1f}},
                               0.0f},
                    ColumnCase{"its own column broken to the end", {{1, 0}, {4, 0}, {7, 0}}, 0.0f}));

// Bullets go where the runner is: a column beside it is shot only once the runner is in line with
// it. Crossing to one whose next barrel is nearer than the way across stops the runner there,
// lower than keeping its own column.
TEST_F(FinaleBotTest, DoesNotCrossToAColumnWhoseNextBarrelItWouldMeetUnshot) {
    Rows(3);
    FinaleLevel(false);
    Runner().transform().SetPosition({0.3f, 0, 19.9f});  // 2 m before where it meets row 1
    for (std::size_t i : {0u, 1u, 2u, 8u}) {
        RowBarrel(i).power = 0;
        Hit(RowBarrel(i), 0);
    }
    RowBarrel(4).power = 0.3f;  // its own column: row 1 nearly broken, row 2 whole
    RowBarrel(5).power = 0.4f;  // the right column: row 1 nearly broken too, row 2 broken
    PlayerBot bot(engine);
    EXPECT_FLOAT_EQ(bot.ChooseLane(Runner()), 0.0f);
}

TEST_F(FinaleBotTest, KeepsClearOfAnUnbrokenTrackBarrelAndNotOfABrokenOne) {
    FinaleLevel(false);
    FinalObject& barrel = TrackBarrel({0, 0, 4}, 5);
    PlayerBot bot(engine);
    EXPECT_GT(std::abs(bot.ChooseLane(Runner())), 1.0f);
    for (int i = 0; i < 5; ++i) Hit(barrel, 1);
    ASSERT_TRUE(barrel.Broken());
    EXPECT_FLOAT_EQ(bot.ChooseLane(Runner()), 0.0f) << "nothing to keep clear of: straight on";
}

}  // namespace
}  // namespace rs
