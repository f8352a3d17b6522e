// Rewinding: the last command whoever made it, stepping back through a phase boundary, the whole
// phase with Left Alt, and the chooser's first press; the view each time equals a fresh rebuild.
// Entering a phase again gives the dead units of the shown types their models.
#include <gtest/gtest.h>

#include <algorithm>

#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/undo/undo_test_support.h"
#include "model/commands/command_types.h"
#include "platform/input/scan_codes.h"

namespace {

using namespace undotest;

// The tests compare Types(), the type ids of the commands still in the history, with a list that
// starts with one kEndPhase: the entry into the phase, which no rewind here removes. Positions and
// hit points then show that the game itself went back, and ExpectViewMatchesRebuild that the view
// followed.
class RewindTest : public UndoFixture {
protected:
    // Writes the key state directly and clears every other key. The state stays until it is
    // written again, so a test releases the key after its press, or the next rewind would take a
    // whole phase too.
    void HoldLeftAlt(bool held) {
        engine->input->keyboard.state.fill(0);
        if (held) engine->input->keyboard.state[plat::kScanLeftAlt] |= plat::kKeyDownBit;
    }
    // Looks for the exact text anywhere in the recorded calls; neither their order nor their
    // number matters.
    bool Called(const std::string& call) const {
        return std::find(partners.calls.begin(), partners.calls.end(), call) != partners.calls.end();
    }
    // Starts the turn again with the enemy one shot from death.
    void StartWithWeakEnemy() {
        // The order matters, because an undo goes back to the snapshot and replays the commands
        // that are left. The hit points are set before the snapshot so that going back gives 5 and
        // not the usual 20, and the phase entry is applied after it so that it belongs to the
        // replay.
        History().Clear();
        game->GetUnit(kEnemy)->hitPoints = 5;
        screen->TakePhaseSnapshot();
        Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1));
    }
};

TEST_F(RewindTest, TheLastCommandGoesWhoeverMadeItAndNothingIsDropped) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kSecond, XPOS(5, 5), XPOS(4, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kTank, kEnemy)), 1);
    ShowAfresh();
    // The last command is the tank's shot, so a rewind that went by the selected unit would take
    // the infantry's move instead.
    screen->Clicks().SetSelectedUnit(kInfantry);
    screen->OnRewindButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove, cmdtype::kMove}));
    EXPECT_EQ(game->GetUnit(kEnemy)->hitPoints, 20);
    EXPECT_EQ(log.Count("REWIND"), 1);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), kInfantry) << "the unit is selected again";
    ExpectViewMatchesRebuild("after the first rewind");

    // kSecond moved onto (4, 4), which the infantry had left just before. Going backwards from the
    // end frees that hex again before the infantry's own move could be taken back.
    screen->OnRewindButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove}));
    EXPECT_EQ(game->GetUnit(kSecond)->pos, XPOS(5, 5));
    EXPECT_TRUE(Called("delay 150"));
    ExpectViewMatchesRebuild("after the second rewind");
}

TEST_F(RewindTest, ANonInteractiveRewindRemovesOneCommandAndReportsDone) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kSecond, XPOS(5, 5), XPOS(4, 4))), 1);
    // The third argument, false, leaves out the view's part; the 1 that comes back says that a
    // command was taken back.
    EXPECT_EQ(screen->RewindPhase(0, true, false), 1);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove}));
    EXPECT_EQ(game->GetUnit(kInfantry)->pos, XPOS(6, 4));
    // One move is left, so taking the whole phase removes just that one. The same call once more
    // finds only the phase entry and returns 0.
    EXPECT_EQ(screen->Undo().UndoWholePhase(false), 1);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_EQ(screen->Undo().UndoWholePhase(false), 0) << "the turn's first phase change is never taken back";
}

TEST_F(RewindTest, ARewindAtAPhaseBoundaryReentersThePreviousPhase) {
    StartWithWeakEnemy();
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kTank, kEnemy)), 1);
    ASSERT_EQ(Apply(std::make_unique<XEndPhaseCmd>(kPhaseCombat, kPhaseDeployment, 1)), 1);
    game->SetPhase(kPhaseDeployment);
    ASSERT_EQ(game->GetUnit(kEnemy), nullptr) << "the dead leave with the combat phase";
    ShowAfresh();

    // Takes only the phase change and keeps the shot. The enemy has 5 hit points in the snapshot,
    // the shot is replayed on it, and so it is in the game again with 0 or fewer.
    screen->OnRewindButton();
    EXPECT_EQ(log.Count("REWIND THRU PHASE"), 1);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kFire}));
    EXPECT_EQ(game->GetPhase(), kPhaseCombat);
    // Phase 2 is combat: the partners are told of the phase as well, besides the game.
    EXPECT_TRUE(Called("phase 2"));
    ASSERT_NE(game->GetUnit(kEnemy), nullptr);
    EXPECT_LE(game->GetUnit(kEnemy)->hitPoints, 0);
    ExpectViewMatchesRebuild("back in combat: the dead unit and the arrow are shown again");
}

TEST_F(RewindTest, NothingHappensWhenTheTurnsFirstPhaseChangeIsAllThereIs) {
    ShowAfresh();
    // Drops what ShowAfresh caused, so that an event in the list can only come from the two
    // presses.
    shown.events.clear();
    screen->OnRewindButton();
    HoldLeftAlt(true);
    screen->OnRewindButton();
    HoldLeftAlt(false);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_EQ(log.Count("REWIND THRU PHASE"), 0);
    EXPECT_TRUE(shown.events.empty());
}

TEST_F(RewindTest, LeftAltTakesTheWholePhase) {
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kTank, kEnemy)), 1);
    ShowAfresh();
    HoldLeftAlt(true);
    // One press takes all three commands, whichever unit made them, and writes one log line.
    screen->OnRewindButton();
    HoldLeftAlt(false);
    EXPECT_EQ(log.Count("UNDO WHOLE PHASE"), 1);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_EQ(game->GetUnit(kTank)->pos, XPOS(2, 2));
    EXPECT_EQ(game->GetUnit(kInfantry)->pos, XPOS(4, 4));
    ExpectViewMatchesRebuild("after the whole phase");
}

TEST_F(RewindTest, LeftAltAtABoundaryTakesThePreviousPhaseEntirely) {
    StartWithWeakEnemy();
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XFireCmd>(kTank, kEnemy)), 1);
    ASSERT_EQ(Apply(std::make_unique<XEndPhaseCmd>(kPhaseCombat, kPhaseDeployment, 1)), 1);
    game->SetPhase(kPhaseDeployment);
    ShowAfresh();
    // Here -1 asks for the whole phase, where 0 asks for one command. At the boundary the phase
    // change goes together with the shot and the move before it: four commands shrink to one, and
    // the enemy has the snapshot's 5 hit points again.
    screen->RewindPhase(-1, true, true);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    EXPECT_EQ(game->GetPhase(), kPhaseCombat);
    EXPECT_EQ(game->GetUnit(kEnemy)->hitPoints, 5);
    EXPECT_EQ(game->GetUnit(kInfantry)->pos, XPOS(4, 4));
    ExpectViewMatchesRebuild("the whole combat phase taken back");
}

TEST_F(RewindTest, WithTheChooserOpenOnAnotherCountryTheFirstPressOnlyClosesIt) {
    game->SetPhase(kPhaseDeployment);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ingametest::PlainHud(*screen).chooserCountry = kCountry;
    screen->OnRewindButton();
    // The whole list is compared, so closing the chooser is the only thing this press asks of the
    // partners.
    EXPECT_EQ(partners.calls, (std::vector<std::string>{"select country 0 0"}));
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kMove}));
    ingametest::PlainHud(*screen).chooserCountry = 0;  // the chooser closed
    screen->OnRewindButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase}));
    ingametest::PlainHud(*screen).chooserCountry = kCountry;
    // The chooser is open as it was for the first press, but in this phase a single press takes
    // the move back.
    game->SetPhase(kPhaseDisclose);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    screen->OnRewindButton();
    EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase})) << "the disclose phase always rewinds";
}

TEST_F(RewindTest, EnteringAPhaseAgainGivesTheDeadLandAndSeaUnitsAndPontoonsTheirModels) {
    // A unit is refreshed when two things hold: its hit points are 0 or less, as with the gunboat
    // at -2, and its type is one that is shown when dead. The living infantry fails the first, the
    // fighter and the reinforcement ship the second.
    const struct {
        const char* what;
        int32_t type;
        int32_t hitPoints;
        bool refreshed;
    } cases[] = {
        {"a dead infantry", 0, 0, true},       {"a dead gunboat", 8, -2, true},
        {"a dead pontoon", 88, 0, true},       {"a living infantry", 0, 5, false},
        {"a dead fighter", 11, 0, false},      {"a dead reinforcement ship", 98, 0, false},
    };
    // Raised before use, so the cases get the ids 101 to 106. The first unit stands on (9, 9), the
    // second on (8, 11), and so on two rows further each time.
    int32_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        XUnit* unit = gametest::AddUnit(*game, c.type, id, XPOS(8 + (id % 2), 7 + 2 * (id - 100)));
        unit->hitPoints = c.hitPoints;
        shown.events.clear();
        screen->Undo().RefreshDeadUnitViews();
        const auto isSetup = [&](const XViewEvent& e) {
            return e.kind == kViewEventSetup && e.executor == id;
        };
        const bool refreshed = std::any_of(shown.events.begin(), shown.events.end(), isSetup);
        EXPECT_EQ(refreshed, c.refreshed);
        // Other dead units of the game may be refreshed as well, so each event is checked for
        // itself: a set-up, of a unit that exists and is dead.
        for (const XViewEvent& e : shown.events) {
            EXPECT_EQ(e.kind, kViewEventSetup);
            XUnit* other = game->GetUnit(e.executor);
            ASSERT_NE(other, nullptr);
            EXPECT_LE(other->hitPoints, 0) << "a living unit refreshed: " << e.executor;
        }
        // Leaves the next case with no added unit but its own.
        game->GetUnitStore().Erase(id);
    }
}

}  // namespace
