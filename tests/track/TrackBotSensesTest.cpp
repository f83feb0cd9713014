// What the player bot makes of doors and gates: which door of a pair is worth the runner's lane,
// and which button of a gate the gun is aimed at.
#include <gtest/gtest.h>

#include "game/bot/PlayerBot.h"
#include "game/player/PlayerMovement.h"
#include "game/track/DoorBotSense.h"
#include "game/track/GateBotSense.h"
#include "platform/physics/BoxCollider.h"
#include "track/TrackFixture.h"

namespace rs {
namespace {

class TrackBotSensesTest : public test::TrackFixture {
  protected:
    // The runner at z 0 with its movement (4 m/s) and the gun of one cylinder of power 1 at rate 1.
    PlayerMovement& Movement() {
        auto& move = Runner().object().AddComponent<PlayerMovement>();
        move.movementList.push_back({"Run", 5, 4, {-2.2f, 2.2f}});
        return move;
    }
};

TEST_F(TrackBotSensesTest, ADoorIsWorthWhatItWillGiveWhenTheRunnerGetsThere) {
    struct Case {
        DoorType kind;
        float amount;
        int lock;
        float distance;
        bool spreadAlready;
        float worth;
    };
    // From 20 m at 4 m/s the gun lands floor(5 s / 1.15 s) = 4 bullets of power 1. Its steps: 0.02
    // fire rate (of 1) and 0.02 m range (of 20) per point, 0.1 power (of 1); doubling is worth 50.
    const std::vector<Case> cases = {
        {DoorType::FireRate, 3, 0, 20, false, 7},         // +7 points: 14 % faster
        {DoorType::FireRange, -2, 0, 20, false, 0.1f},    // +2 points: 0.2 % longer on each target
        {DoorType::FirePower, -8, 0, 20, false, -2},      // -4 points: the collectables' share of 40 % less
        {DoorType::FirePower, -30, 0, 20, false, -2.5f},  // power stays at least 0.5
        {DoorType::FirePower, 40, 0, 20, false, 5},       // +44 points: more than twice counts as twice
        {DoorType::FireRate, 3, 0, 4, false, 3},
        {DoorType::FireRate, 8, 3, 20, false, 9},      // opens on the third, the fourth adds one
        {DoorType::FireRate, 20, 5, 20, false, 0},     // stays locked: nothing
        {DoorType::FireRate, -60, 0, 20, false, -25},  // the rate stays at least 0.5
        {DoorType::SpreadShot, -3, 0, 20, false, 50},
        {DoorType::SpreadShot, 5, 0, 20, true, 0},
        {DoorType::SpreadShot, 0, 5, 20, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << DoorTypeName(c.kind) << " " << c.amount << " lock " << c.lock
                                        << " at " << c.distance << " m");
        Fresh();
        SingleDoorScript& d = Door({0, 0, 30}, c.kind, c.amount, c.lock);
        ShootingScript& gun = Runner();
        Begin();
        gun.stats.spreadShotUnlocked = c.spreadAlready;
        EXPECT_NEAR(DoorBotSense::Worth(d, gun, c.distance, 4.0f), c.worth, 1e-3f);
    }
}

TEST_F(TrackBotSensesTest, TheBotLinesUpWithTheBetterDoorOfAPair) {
    struct Side {
        DoorType kind;
        float amount;
        int lock;
    };
    struct Case {
        const char* why;
        Side left, right;
        bool goesLeft;
    };
    const std::vector<Case> cases = {
        {"a positive amount beats a negative one",
         {DoorType::FireRate, -6, 0},
         {DoorType::FireRange, 1, 0},
         false},
        {"an open door beats a lock that will not open in time",
         {DoorType::FireRate, 1, 0},
         {DoorType::FireRate, 30, 8},
         true},
        {"a lock that opens in time can be worth more",
         {DoorType::FireRate, 1, 0},
         {DoorType::FireRate, 9, 2},
         false},
        {"the spread shot beats a small amount",
         {DoorType::FireRate, 4, 0},
         {DoorType::SpreadShot, -1, 0},
         false},
        {"of two bad doors the less bad", {DoorType::FireRate, -6, 0}, {DoorType::FireRate, -12, 0}, true},
        {"fire rate beats more points of range",
         {DoorType::FireRange, 12, 0},
         {DoorType::FireRate, 3, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Fresh();
        Door({-1.75f, 0, 18}, c.left.kind, c.left.amount, c.left.lock, 0, "Left");
        Door({1.75f, 0, 18}, c.right.kind, c.right.amount, c.right.lock, 0, "Right");
        PlayerMovement& runner = Movement();
        Begin();
        PlayerBot bot(engine);
        const float lane = bot.ChooseLane(runner);
        // The runner (0.45 m either side) there passes the one door (1.5 m either side) alone.
        const float chosen = c.goesLeft ? -1.75f : 1.75f;
        EXPECT_LT(std::abs(lane - chosen), 1.95f) << "lane " << lane;
        EXPECT_GE(std::abs(lane + chosen), 1.95f) << "lane " << lane;
    }
}

TEST_F(TrackBotSensesTest, TheBotGoesRoundABadDoorWhereverItStands) {
    // A door of -30 leaves the fire rate at its floor for the rest of the level. The door is 3.4 m
    // wide (1.7 m either side) and the runner 0.45 m: from a door in the middle, the runner at the
    // clamp (2.2 m) passes it by. The bot's room to spare must not hide that lane.
    for (const float doorX : {0.0f, 0.6f, -1.75f}) {
        SCOPED_TRACE(testing::Message() << "door at x " << doorX);
        Fresh();
        SingleDoorScript& door = Door({doorX, 0, 12}, DoorType::FireRate, -30, 0);
        door.object().GetComponent<BoxCollider>()->size.x = 3.4f;  // as the shipped door
        PlayerMovement& runner = Movement();
        Begin();
        PlayerBot bot(engine);
        const float lane = bot.ChooseLane(runner);
        EXPECT_GE(std::abs(lane - doorX), 1.7f + 0.45f) << "lane " << lane << " touches the door";
    }
}

TEST_F(TrackBotSensesTest, TheBotAimsAtTheCountButtonWhileThereIsTimeThenAtThePower) {
    struct Case {
        float gateZ;
        bool power;
    };
    for (const Case& c : {Case{18, false}, Case{12, false}, Case{8, true}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << "gate " << c.gateZ << " m ahead");
        Fresh();
        Thresholds({0, 1, 2, 3}, {0, 1, 2, 3});
        DecisionGate& g = Gate({0, 0, c.gateZ});
        PlayerMovement& runner = Movement();
        Begin();
        ASSERT_EQ(GateBotSense::AimsAtPower(c.gateZ, 20), c.power);
        PlayerBot bot(engine);
        const float lane = bot.ChooseLane(runner);
        const ShootingScript& gun = Runner();
        // The muzzle, not the runner's middle, in front of the button.
        const float muzzle = lane + gun.firing.shootPosition->Position().x - gun.transform().Position().x;
        const float button = Button(g, c.power).transform().Position().x;
        EXPECT_NEAR(muzzle, button, 1.45f) << "lane " << lane;
        EXPECT_GT(muzzle * button, 0.0f) << "on the button's side";
    }
}

}  // namespace
}  // namespace rs
