// Taking back a unit's action and its shots: which commands go, what is replayed, and that the
// 3D view afterwards equals a fresh rebuild of the game.
#include <gtest/gtest.h>

#include "ingame/pipeline/pipeline_room.h"
#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/undo/undo_test_support.h"
#include "ingame/undo/undo_room.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/region_cmds.h"
#include "script/scenario/scenario_events.h"

namespace {

using namespace undotest;

// Each test starts with the fixture's snapshot taken and one command applied after it, the entry
// into combat. An undo goes back to the snapshot and replays the commands that remain, which is
// why the expected command lists begin with kEndPhase.
class UndoUnitTest : public UndoFixture {};

// One press takes back one action, latest first. The tank's shot costs the enemy 6 of its 20 hit
// points, so 14 becomes 20 again on the first press while the tank stays at (4, 2); the second
// press returns it to (2, 2).
TEST_F(UndoUnitTest, MoveThenFireNeedsTwoUndos) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kTank, kEnemy)), 1);
    ASSERT_EQ(game->GetUnit(kEnemy)->hitPoints, 14);
    // The shown table must match the game before the undo starts. Otherwise the later comparison
    // with a rebuild would also report differences that the undo did not cause.
    ShowAfresh();
    screen->Clicks().SetSelectedUnit(kTank);

    screen->OnUndoButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove}));
    EXPECT_EQ(game->GetUnit(kEnemy)->hitPoints, 20);
    EXPECT_EQ(game->GetUnit(kTank)->pos, XPOS(4, 2));
    EXPECT_EQ(log.Count("Undo (Rollback) for unit 5"), 1);
    ExpectViewMatchesRebuild("after the fire's undo");
    EXPECT_EQ(screen->Clicks().SelectedUnit(), kTank) << "the unit is selected again";
    // The flag is sampled inside the partner's WaitForCamera, because the undo is no longer busy
    // once the button call has returned.
    EXPECT_TRUE(partners.busyDuringWait) << "the camera wait runs while the undo is busy";

    // Emptied so that a delay recorded by the first undo cannot satisfy the check for the move's
    // pause.
    partners.calls.clear();
    screen->OnUndoButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_EQ(game->GetUnit(kTank)->pos, XPOS(2, 2));
    ExpectViewMatchesRebuild("after the move's undo");
    EXPECT_NE(std::find(partners.calls.begin(), partners.calls.end(), "delay 150"), partners.calls.end())
        << "a taken-back move pauses";

    screen->OnUndoButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase})) << "nothing left of the unit";
    ExpectViewMatchesRebuild("nothing to undo");
}

// The view showed a shooter otherwise than the game has it (here its movement points): the objects
// of its shots' targets are taken out of the view's tree and placed anew, with the shots' arrows.
TEST_F(UndoUnitTest, AChangedShooterLeavesItsTargetsModelInTheView) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kTank, kEnemy)), 1);
    ShowAfresh();
    ASSERT_EQ(shown.models.count(kEnemy), 1u);
    XViewPicture picture;
    screen->Undo().CaptureViewPicture(picture);
    // The picture stands for what the view showed before, so altering the tank's record, and not
    // the game, makes the tank count as changed when the two are compared.
    for (XViewPictureRecord& record : picture)
        if (record.kind == kPictureUnit && record.id == kTank) record.movePoints += 1;

    // The queue is emptied first so that the flush carries out what the reconciling asks for and
    // no refresh left from earlier.
    screen->Board().ClearViewRefreshQueue();
    screen->Undo().ReconcileUnitViews(picture);
    screen->Board().FlushViewRefreshes();
    EXPECT_NE(std::find(shown.outOfTree.begin(), shown.outOfTree.end(), kEnemy), shown.outOfTree.end())
        << "the target's object was taken out";
    // Taking an object out of the tree also erases its entry in the model table, so a count of 1
    // here needs a set-up event that came after the removal.
    EXPECT_EQ(shown.models.count(kEnemy), 1u) << "and placed anew";
    ExpectViewMatchesRebuild("after the changed shooter was brought in line");
}

TEST_F(UndoUnitTest, FireUndoByWeapon) {
    // A weapon of -1 means all of the unit's shots. Both shots have the type kFire2, so the
    // command list alone cannot tell which one was kept. The hit points do: 20 - 6 = 14 leaves the
    // first weapon's shot, 20 - 2 = 18 the second's, and 20 - 6 - 2 = 12 both.
    const struct {
        const char* what;
        int32_t unit;
        int32_t weapon;
        std::vector<int32_t> left;
        int32_t enemyHitPoints;
    } cases[] = {
        {"both weapons go, the move stays", kTank, -1, {cmdtype::kEndPhase, cmdtype::kMove}, 20},
        {"only the second weapon goes", kTank, 1, {cmdtype::kEndPhase, cmdtype::kMove, cmdtype::kFire2}, 14},
        {"only the first weapon goes", kTank, 0, {cmdtype::kEndPhase, cmdtype::kMove, cmdtype::kFire2}, 18},
        {"a unit that never fired keeps everything", kInfantry, -1,
         {cmdtype::kEndPhase, cmdtype::kMove, cmdtype::kFire2, cmdtype::kFire2}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        History().Clear();
        // The snapshot has to precede the commands, since the undo replays the remaining ones on
        // top of it.
        screen->TakePhaseSnapshot();
        Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1));
        ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
        ASSERT_EQ(Apply(std::make_unique<XFire2Cmd>(kTank, kEnemy, 0)), 1);
        ASSERT_EQ(Apply(std::make_unique<XFire2Cmd>(kTank, kEnemy, 1)), 1);
        ShowAfresh();
        EXPECT_EQ(screen->UndoFire(c.unit, c.weapon, true), 0);
        EXPECT_EQ(Types(), c.left);
        EXPECT_EQ(game->GetUnit(kEnemy)->hitPoints, c.enemyHitPoints);
        ExpectViewMatchesRebuild(c.what);
        // Back to the start for the next case.
        History().Clear();
        // Puts the tank back on (2, 2) and the enemy back to 20 hit points; the next case's move
        // starts from (2, 2).
        screen->Undo().RestorePhaseSnapshot();
    }
}

TEST_F(UndoUnitTest, AOneWeaponUnitsFireUndoTakesItsLatestCommand) {
    game->GetUnit(kInfantry)->SetPosition(2, 6);
    game->GetUnit(kInfantry)->MoveTo(2, 6);
    History().Clear();
    // The infantry was repositioned without a command, so a new snapshot has to hold (2, 6). With
    // the old one, the undo would put it back on (4, 4).
    screen->TakePhaseSnapshot();
    Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1));
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kInfantry, kEnemy)), 1);
    ShowAfresh();
    screen->UndoFire(kInfantry, -1, true);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_EQ(game->GetUnit(kEnemy)->hitPoints, 20);
    EXPECT_EQ(log.Count("XGameMain::UndoFire, unit = 1, nWeap = -1"), 1);
    EXPECT_EQ(log.Count("XGameMain::UndoFire end"), 1);
    ExpectViewMatchesRebuild("after the fire undo");
}

// Once the first unit is back on (4, 4), the replay of the second unit's move to that hex fails
// and the command is dropped. The tank's move does not depend on either and is kept.
TEST_F(UndoUnitTest, AUnitUndoDropsAnotherUnitsCommandThatCanNoLongerBeMade) {
    // The second unit steps onto the hex the first one left; then it fires.
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kSecond, XPOS(5, 5), XPOS(4, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    ShowAfresh();
    EXPECT_EQ(screen->UndoUnit(kInfantry, nullptr, nullptr, true, true), 0);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove}))
        << "the second unit's move cannot be made any more";
    EXPECT_EQ(game->GetUnit(kSecond)->pos, XPOS(5, 5));
    EXPECT_EQ(game->GetUnit(kTank)->pos, XPOS(4, 2)) << "another unit's command that still can be made stays";
    ExpectViewMatchesRebuild("after the undo");
}

TEST_F(UndoUnitTest, NonInteractiveUndoReportsDoneAndLeavesTheViewAlone) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    // Forgets the events played so far, so that whatever is found afterwards comes from the undo.
    shown.events.clear();
    EXPECT_EQ(screen->UndoUnit(kTank, nullptr, nullptr, true, false), 1);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_TRUE(shown.events.empty());
    EXPECT_TRUE(partners.calls.empty()) << "no camera, no selection";
    EXPECT_FALSE(screen->Undo().IsBusy(XUndoRoom::XWay::kUnit));
}

TEST_F(UndoUnitTest, RequestsWhileBusyOrWithoutACommandAreIgnored) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    for (XUndoRoom::XWay way : {XUndoRoom::XWay::kUnit, XUndoRoom::XWay::kPhase}) {
        screen->Undo().SetBusy(way, true);
        // The same call returns 1 when nothing is busy, so 0 shows that it was refused, whichever
        // of the two flags is set.
        EXPECT_EQ(screen->UndoUnit(kTank, nullptr, nullptr, true, false), 0);
        screen->OnRewindButton();
        screen->Undo().SetBusy(way, false);
    }
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove}));
    EXPECT_EQ(screen->UndoUnit(kInfantry, nullptr, nullptr, true, true), 0) << "no command of the unit";
    EXPECT_EQ(screen->UndoUnit(999, nullptr, nullptr, true, true), 0) << "no such unit";
    // An interactive undo that succeeds returns 0 as well, so the missing log line is what shows
    // that these requests stopped early.
    EXPECT_EQ(log.Count("Undo (Rollback)"), 0);
    EXPECT_FALSE(screen->Undo().IsBusy(XUndoRoom::XWay::kUnit));
}

TEST_F(UndoUnitTest, BothBusyFlagsClearWhenTheGameIsLeftDuringTheCameraWait) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    // The game goes away in the middle of the undo, when the partner's wait runs this. The
    // fixture's game pointer is not updated, so the checks below must not use it, nor History() or
    // Types().
    partners.duringWait = [this] { screen->SetGame(nullptr); };
    EXPECT_EQ(screen->UndoUnit(kTank, nullptr, nullptr, true, true), 0);
    EXPECT_FALSE(screen->Undo().IsBusy(XUndoRoom::XWay::kUnit));
    EXPECT_FALSE(screen->Undo().IsBusy(XUndoRoom::XWay::kPhase));
}

TEST_F(UndoUnitTest, EventRegionsAfterAnUndoAreTheSnapshotsChangedByTheReplayedCommands) {
    ASSERT_EQ(Apply(std::make_unique<XAddRegionCmd>(2, 0, 1, 6, 6, 2)), 1);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    gEventRegions.push_back(XEventRegion(9, 0, 1, 1, 1, 1));  // not made by any command
    screen->UndoUnit(kTank, nullptr, nullptr, true, true);
    // Region 1 comes from the snapshot and region 2 from replaying its command, in that order.
    // Region 9 is in neither, so it disappears.
    EXPECT_EQ(gEventRegions, (std::vector<XEventRegion>{XEventRegion(1, 0, 2, 14, 2, 1), XEventRegion(2, 0, 1, 6, 6, 2)}));
}

// The changes here bypass the history, so only the snapshot can bring the old values back.
TEST_F(UndoUnitTest, TheSnapshotComesBackWhole) {
    gFiredScenarioEvents.push_back(LUA_GAME_EVENT{});
    screen->Pipeline().PostScriptEvent(XScriptEvent{});
    XUnit* tank = game->GetUnit(kTank);
    tank->hitPoints = 1;
    tank->MoveTo(6, 6);
    game->GetCountry(kCountry)->bank = 77;
    gEventRegions.clear();
    screen->Undo().RestorePhaseSnapshot();
    // Looked up again, as the restore need not keep the unit object that the earlier pointer
    // refers to.
    tank = game->GetUnit(kTank);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->pos, XPOS(2, 2));
    // The 1 is the unit type given to the tank in SetUp, not the infantry's id, which is also 1.
    EXPECT_EQ(tank->hitPoints, GetUnitDesc(1)->HP);
    // The grid has to be restored along with the unit's own position, or (6, 6) would still count
    // as occupied.
    EXPECT_EQ(game->GetGrid().GetUnitAt(6, 6), nullptr);
    EXPECT_EQ(game->GetCountry(kCountry)->bank, 0);
    EXPECT_FALSE(game->GetCountry(kCountry)->landHexes.empty()) << "hex lists rebuilt";
    EXPECT_EQ(gEventRegions, (std::vector<XEventRegion>{XEventRegion(1, 0, 2, 14, 2, 1)}));
    EXPECT_TRUE(gFiredScenarioEvents.empty());
    EXPECT_TRUE(screen->Pipeline().PendingEvents().empty());
}

}  // namespace
