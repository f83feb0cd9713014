// The finale's rows of barrels and the high score they record and mark.
#include <gtest/gtest.h>

#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "support/FinaleFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class FinaleRowsTest : public test::FinaleFixture {
  protected:
    FinishManager& finish() { return *test::TheLevel().finish; }
    Transform& sign() { return finish().highScoreSign->transform(); }
};

TEST_F(FinaleRowsTest, RowsOfThreeAreLaidOutWhileTheRowIndexIsBelowZetAmount) {
    Rows(2.5f);
    FinaleLevel();
    ASSERT_EQ(finish().barrels.size(), 9u) << "2.5 makes rows 0, 1 and 2";
    for (std::size_t i = 0; i < 9; ++i) {
        const int row = static_cast<int>(i / 3), column = static_cast<int>(i % 3);
        EXPECT_EQ(RowBarrel(i).row, row);
        EXPECT_FLOAT_EQ(RowBarrel(i).power, 10.0f * static_cast<float>(row + 1));
        EXPECT_EQ(Label(RowBarrel(i)), std::to_string(10 * (row + 1)));
        EXPECT_EQ(RowBarrel(i).transform().Position(), Vec3(-2.0f + 2.0f * column, 0, 20.0f + 3.0f * row));
        EXPECT_FALSE(RowBarrel(i).onTrack);
    }
    // Each barrel woke where it stands: its prize hops back to its own place.
    EXPECT_NEAR(RowBarrel(8).prizeStart.z, 26.0f, 1e-5f);
}

struct RemoteCase {
    const char* remote;
    float firstRow;
    const char* logged;
};
class RemoteDocumentTest : public FinaleRowsTest, public testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteDocumentTest, ServesWhenItHasAPowerForEachRowElseTheShippedCopyDoes) {
    const RemoteCase& c = GetParam();
    Tuning().Set("VarilPowers", c.remote);
    Rows(3);
    FinaleLevel();
    ASSERT_EQ(finish().barrels.size(), 9u);
    EXPECT_FLOAT_EQ(RowBarrel(0).power, c.firstRow);
    if (c.logged) {
        EXPECT_TRUE(LogHas(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(FinaleRows, RemoteDocumentTest,
                         testing::Values(RemoteCase{R"({"varilPowers": [7, 8, 9]})", 7, nullptr},
                                         RemoteCase{R"({"varilPowers": [7, 8]})", 10,
                                                    "has 2 powers for 3 rows"},
                                         RemoteCase{R"({"varilPowers": "many"})", 10, "unreadable"}));

TEST_F(FinaleRowsTest, AShippedDocumentTooShortEndsTheRowsWithALogLine) {
    Rows(5, R"({"varilPowers": [1, 2]})");
    FinaleLevel();
    EXPECT_EQ(finish().barrels.size(), 6u);
    EXPECT_TRUE(LogHas("finale row 2 has no power"));
}

TEST_F(FinaleRowsTest, ValidateAsksForAPowerForEveryRow) {
    Rows(4.2f);
    SetupReport report;
    ValidateScene(scene(), "finale.json", report);
    ASSERT_EQ(report.FaultCount(), 1u) << report.Lines().front();
    EXPECT_NE(report.Lines()[0].find("has 4 powers for 5 rows"), std::string::npos) << report.Lines()[0];
}

struct PlaceCase {
    int stored;
    bool active;
    float scale, z;
};
class SignPlaceTest : public FinaleRowsTest, public testing::WithParamInterface<PlaceCase> {};

// Three rows at z 20, 23, 26. The sign keeps its own x and scale and stands at the row it marks; no
// stored high score hides it; a high score beyond the level's rows puts it a row past the last.
TEST_P(SignPlaceTest, HidesWhileNoHighScoreIsStoredAndStandsBesideTheStoredRow) {
    const PlaceCase& c = GetParam();
    Services::Prefs().SetInt("HighScore", c.stored);
    Rows(3);
    FinaleLevel();
    StepSeconds(0.4);
    EXPECT_EQ(finish().highScoreSign->ActiveSelf(), c.active);
    EXPECT_NEAR(sign().LocalScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(sign().Position().z, c.z, 1e-4f);
    EXPECT_NEAR(sign().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(sign().Position().y, 0.0f, 1e-4f) << "the hop ends where it started";
}

INSTANTIATE_TEST_SUITE_P(FinaleRows, SignPlaceTest,
                         testing::Values(PlaceCase{0, false, 0, 0}, PlaceCase{2, true, 1, 26},
                                         PlaceCase{1, true, 1, 23}, PlaceCase{4, true, 1, 29}));

struct RecordCase {
    int stored, reached, after;
    bool signMoves;
};
class RecordTest : public FinaleRowsTest, public testing::WithParamInterface<RecordCase> {};

// Row 0 never becomes a record; a row at or below the stored one changes nothing; a higher row is
// stored and marked at its row, beside the rows (a row past this level's rows a row past the last).
TEST_P(RecordTest, OnlyARowAboveTheStoredOneIsRecordedAndMarked) {
    const RecordCase& c = GetParam();
    Services::Prefs().SetInt("HighScore", c.stored);
    Rows(3);
    FinaleLevel();
    StepSeconds(0.4);  // the sign's placement at the start is over
    Runner().transform().SetPosition({1.5f, 0, 0});
    finish().highScoreSign->SetActive(false);
    const Vec3 before = sign().Position();
    Log::Clear();
    finish().CheckHighScore(c.reached);
    StepSeconds(0.4);
    EXPECT_TRUE(LogHas("HighScore_" + std::to_string(c.reached)));
    EXPECT_EQ(Services::Prefs().GetInt("HighScore"), c.after);
    EXPECT_EQ(finish().highScoreSign->ActiveSelf(), c.signMoves);
    if (c.signMoves) {
        EXPECT_NEAR(sign().Position().x, 3.0f, 1e-5f) << "beside the rows, not inside the runner's barrel";
        EXPECT_NEAR(sign().Position().z, 3.0f * static_cast<float>(std::min(c.reached, 3)) + 20.0f, 1e-4f);
        EXPECT_NEAR(sign().LocalScale().x, 1.0f, 1e-5f);
    } else {
        EXPECT_EQ(sign().Position(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(FinaleRows, RecordTest,
                         testing::Values(RecordCase{0, 0, 0, false}, RecordCase{0, 2, 2, true},
                                         RecordCase{2, 2, 2, false}, RecordCase{3, 1, 3, false},
                                         RecordCase{1, 7, 7, true}));

// Breaking every row and running on to the end wins with the row past the last: a record of
// three rows here. A win with rows still ahead of the runner records nothing.
TEST_F(FinaleRowsTest, AFullClearCountsAsTheRowPastTheLast) {
    for (const bool cleared : {true, false}) {
        SCOPED_TRACE(cleared ? "past every row" : "rows still ahead");
        Reload();
        Services::Prefs().SetInt("HighScore", 2);
        Rows(3);
        FinaleLevel();
        for (std::size_t i = 0; i < finish().barrels.size(); ++i) Hit(RowBarrel(i), 100);
        Runner().transform().SetPosition({0, 0, cleared ? 30.0f : 10.0f});
        test::TheLevel().flow->WinGame();
        StepSeconds(0.4);
        EXPECT_EQ(finish().StoppedRow(), -1);
        EXPECT_EQ(finish().ReachedRow(), cleared ? 3 : -1);
        EXPECT_EQ(Services::Prefs().GetInt("HighScore"), cleared ? 3 : 2);
        if (cleared) {
            EXPECT_NEAR(sign().Position().z, 29.0f, 1e-4f) << "a row past the last";
        }
    }
}

}  // namespace
}  // namespace rs
