// Fire commands: damage and its single death report, one shot a turn (god mode excepted), the
// other weapon allowed, scripted shots.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/tests/support/log_capture.h"
#include "model/commands/command_screen.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/god_mode.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

// Fires the weapons of tank 5 at enemy unit 6 and checks damage, refusals, log lines and the
// history's record of the shot. Ordinary fire is limited by what the history already holds for the
// turn, so the order of commands decides the result and an end-turn command lifts the limit.
// Scripted shots and the super weapon are tested on the same two units. The last test adds a
// screen that records which units are rolled back.
struct FireTest : ::testing::Test {
    FireTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 16, 16, 2);
        game.SetPhase(2);
        tank = gametest::AddUnit(game, 1, 5, {2, 2});
        tank->side = 1;
        // The two weapons do different damage, so the loss tells which one fired: 20 - 6 = 14,
        // then 14 - 2 = 12.
        tank->damage = 6;
        tank->damage2 = 2;
        target = gametest::AddUnit(game, 13, 6, {2, 4});
        target->side = 2;
        target->hitPoints = 20;
    }
    int Apply(XBasicCmdPtr c) { return game.GetMainHistory().AddAndApply(std::move(c), false); }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    XUnit* tank = nullptr;
    XUnit* target = nullptr;
};

}  // namespace

TEST_F(FireTest, OneShotATurnButTheOtherWeaponIsAllowed) {
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(5, 6)), 1);
    EXPECT_EQ(target->hitPoints, 14);
    EXPECT_EQ(tank->facing, target->pos);
    EXPECT_EQ(game.GetMainHistory().FindFire(5, -1), 6);
    EXPECT_EQ(Apply(std::make_unique<XFireCmd>(5, 6)), 0) << "a second shot in the turn";
    EXPECT_EQ(log.Count("Fire command cannot be executed."), 1);
    EXPECT_EQ(target->hitPoints, 14);
    EXPECT_EQ(Apply(std::make_unique<XFire2Cmd>(5, 6, 1)), 1) << "the second weapon";
    EXPECT_EQ(target->hitPoints, 12);
    EXPECT_EQ(Apply(std::make_unique<XFire2Cmd>(5, 6, 1)), 0);
    // Shots are counted within the turn, so after this command the first weapon may fire again.
    Apply(std::make_unique<XEndTurnCmd>(1));
    EXPECT_EQ(Apply(std::make_unique<XFireCmd>(5, 6)), 1) << "a new turn";
}

TEST_F(FireTest, GodModeAllowsASecondShot) {
    // God mode is switched on before the second game is built; the fixture's own game was built
    // without it. It is switched back when the test ends, after that game is gone.
    gametest::ScopedGodMode god(1);
    XGameData godGame;
    gametest::SetUpBoard(godGame, 16, 16, 2);
    godGame.SetPhase(2);
    XUnit* a = gametest::AddUnit(godGame, 1, 5, {2, 2});
    a->damage = 3;
    XUnit* t = gametest::AddUnit(godGame, 13, 6, {2, 4});
    t->side = 2;
    t->hitPoints = 20;
    XHistory& h = godGame.GetMainHistory();
    EXPECT_EQ(h.AddAndApply(std::make_unique<XFireCmd>(5, 6), false), 1);
    EXPECT_EQ(h.AddAndApply(std::make_unique<XFireCmd>(5, 6), false), 1);
    // Both shots count: 20 - 3 - 3 = 14.
    EXPECT_EQ(t->hitPoints, 14);
}

TEST_F(FireTest, DumbFireUsesTheFirstWeaponWhenTheSecondHasNoDamage) {
    // Weapon 1 is asked for but does no damage, so the shot falls back to the first: 4 - 6 = -2.
    // Hit points are not stopped at zero.
    tank->damage2 = 0;
    target->hitPoints = 4;
    ASSERT_EQ(Apply(std::make_unique<XDumbFireCmd>(5, 6, 1)), 1);
    EXPECT_EQ(target->hitPoints, -2);
    EXPECT_EQ(Apply(std::make_unique<XDumbFireCmd>(5, 99, 0)), 0);
    EXPECT_EQ(log.Count("DumbFire command failed: (5)->(99). Unit 99 not found."), 1);
    tank->hitPoints = 0;
    EXPECT_EQ(Apply(std::make_unique<XDumbFireCmd>(5, 6, 0)), 0);
    EXPECT_EQ(log.Count("DumbFire command failed: (5)->(6). Unit 5 is dead."), 1);
}

TEST_F(FireTest, SuperWeaponHitsTheHexAndItsNeighbours) {
    XUnit* n1 = gametest::AddUnit(game, 0, 7, {3, 3});
    n1->hitPoints = 10;
    gametest::AddUnit(game, 0, 8, {2, 8})->hitPoints = 10;  // two hexes away
    // The hex and its neighbours lose 3 points: 20 - 3 = 17 for the target and 10 - 3 = 7 for unit
    // 7.
    Apply(std::make_unique<XSuperWeaponCmd>(2, 4, 2));
    EXPECT_EQ(target->hitPoints, 17);
    EXPECT_EQ(n1->hitPoints, 7);
    EXPECT_EQ(game.GetUnit(8)->hitPoints, 10);
    // Works on a copy so that sorting leaves the global list alone. The list ends with a 0, which
    // stays out of the sort; the order of the ids before it is not fixed.
    std::vector<int32_t> hit(gGreenDevilVictims.begin(), gGreenDevilVictims.end());
    ASSERT_EQ(hit.size(), 4u) << "the tank on (2, 2) is a neighbour too";
    EXPECT_EQ(hit.back(), 0);
    std::sort(hit.begin(), hit.end() - 1);
    EXPECT_EQ(hit, (std::vector<int32_t>{5, 6, 7, 0}));
    Apply(std::make_unique<XSuperWeaponCmd>(12, 12, 2));
    // The list is replaced by the next strike, so one that hits nobody leaves just the closing 0.
    EXPECT_EQ(gGreenDevilVictims, (std::vector<int32_t>{0})) << "an empty strike";
}

namespace {
// Installs itself as the command screen while it exists and takes itself out again, so no pointer
// to a dead object remains. It claims to show every game and notes the units it is told to undo;
// the other calls are ignored.
struct UndoScreen : XCommandScreen {
    UndoScreen() { SetCommandScreen(this); }
    ~UndoScreen() override { SetCommandScreen(nullptr); }
    bool ShowsGame(const XGameData&) const override { return true; }
    bool IsReplaying() const override { return false; }
    void PostScriptEvent(const XScriptEvent&) override {}
    void UndoUnit(int32_t unit, bool, bool) override { undone.push_back(unit); }
    void UndoFire(int32_t, int32_t, bool) override {}
    void RewindPhase(int32_t, int32_t, bool) override {}
    void RemoveFireMarkers() override {}
    std::vector<int32_t> undone;
};
}  // namespace

TEST_F(FireTest, AMoveAfterFiringIsRolledBackAsAnOldPeersCommand) {
    UndoScreen screen;
    ASSERT_EQ(game.GetMainHistory().AddAndApply(std::make_unique<XFireCmd>(5, 6), true), 1);
    // Both commands are applied with show set, unlike in Apply, so that the screen is told. The
    // move comes after the unit's shot, which is the order that gets it undone.
    game.GetMainHistory().AddAndApply(std::make_unique<XMoveCmd>(5, XPOS{2, 2}, XPOS{4, 2}), true);
    EXPECT_EQ(screen.undone, (std::vector<int32_t>{5}));
    EXPECT_EQ(log.Count("Opponent is using an old version!!!"), 1);
}
