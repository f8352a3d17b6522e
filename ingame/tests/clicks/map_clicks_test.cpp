// Clicks on the small battlefield: the clicks ignored in every phase, the implicit undo of a
// placement, set-up and disclosure clicks with their tips, and the combat click's cases against
// the commands they add.
#include <gtest/gtest.h>

#include "ingame/clicks/clicks_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/clicks/click_test_support.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/battlefield_overlays.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"

namespace {

using namespace clicktest;

// Drives the click handling over the fixture's 24 x 16 board and reads the outcome from the
// history's command types, the selection and the tips shown. MakeScreen gives each case a new
// screen, game and history and empties the tip player, so units, money and scripted answers have
// to be set after it. It leaves the fake panels as they are, so what a case changes there lasts
// into the next. Some tests call the orders object directly to check a rule without the click that
// leads to it.
class MapClicksTest : public ClickFixture {};

// On this board column plus row must be even: (5, 4) adds up to 9 and names no hex. The other four
// lie just outside, as columns run from 0 to 23 and rows from 0 to 15.
TEST_F(MapClicksTest, ClicksOffTheGridOrOfUnequalParityAreIgnoredInEveryPhase) {
    for (int32_t phase : {kPhaseGuerilla, kPhaseCombat, kPhaseDisclose, kPhaseDeployment}) {
        for (XPOS hex : {XPOS(5, 4), XPOS(-2, 4), XPOS(4, -2), XPOS(24, 4), XPOS(4, 16)}) {
            ClickScreen* s = MakeScreen(phase);
            // With the distance tool on, a click that got through could also show as a start point
            // for measuring, so that is checked along with the selection.
            front.distanceTool = true;
            s->OnMapClick(hex.x, hex.y, 0, false);
            EXPECT_EQ(s->Clicks().DistanceStart(), XPOS(-1, -1)) << phase << " " << hex.x << "," << hex.y;
            EXPECT_EQ(s->Clicks().SelectedUnit(), 0);
            EXPECT_TRUE(tipPlayer.shown.empty());
            EXPECT_EQ(s->GetChooserCountry(), 0);
            EXPECT_EQ(history->Count(), 0);
            s->Destroy();
        }
    }
}

// Each case sets one obstacle and clicks (4, 4), where the infantry stands and a click would
// otherwise select it.
TEST_F(MapClicksTest, ClicksAreIgnoredWhileTheScreenIsBusyOrTheEndPhaseButtonIsOff) {
    const struct {
        const char* name;
        std::function<void(ClickScreen&)> set;
    } cases[] = {
        {"watch mode", [](ClickScreen& s) { s.SetWatchMode(true); }},
        {"undoing", [](ClickScreen& s) { s.Undo().SetBusy(XUndoRoom::XWay::kUnit, true); }},
        {"rewinding", [](ClickScreen& s) { s.Undo().SetBusy(XUndoRoom::XWay::kPhase, true); }},
        {"decided", [](ClickScreen& s) { s.Phases().SetVictoryState(1); }},
        {"camera flight", [](ClickScreen& s) { s.Pipeline().SetCameraState(2); }},
        {"end-phase button off", [this](ClickScreen&) { panels.endPhaseActive = false; }},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        // The panels outlive the screen, so the button is switched on again before each case sets
        // its own obstacle.
        panels.endPhaseActive = true;
        c.set(*s);
        s->OnMapClick(4, 4, 0, false);
        EXPECT_EQ(s->Clicks().SelectedUnit(), 0) << c.name;
        s->Destroy();
    }
    panels.endPhaseActive = true;
}

TEST_F(MapClicksTest, CombatClickSelectsThenMovesWithinTheMovementPoints) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    s->OnMapClick(4, 4, 0, false);
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickInfantry);
    // Too far: nothing.
    s->OnMapClick(4, 14, 0, false);
    EXPECT_EQ(history->Count(), 0);
    // The click out of range left the infantry selected, so this one can move it without selecting
    // it again.
    s->OnMapClick(6, 6, 0, false);
    ASSERT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kMove});
    const auto* move = dynamic_cast<const XMoveCmd*>(history->Commands().front().get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetActiveUnit(), kClickInfantry);
}

TEST_F(MapClicksTest, AltClickSelectsAnOwnUnitWhateverElseTheClickCouldDo) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    s->OnMapClick(4, 4, 0, false);
    // The last argument is the Alt key. The tank's hex is next to the selected infantry, and still
    // the click changes the selection and adds no command.
    s->OnMapClick(4, 6, 0, true);
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickTank);
    EXPECT_EQ(history->Count(), 0);
}

// The enemy is put on (5, 3), next to the infantry on (4, 4). Firing takes the movement points to
// 0, but with implicit undo on they stay at the 30 the unit began with.
TEST_F(MapClicksTest, SingleWeaponFireTakesTheMovementPointsUnlessImplicitUndo) {
    for (bool implicit : {false, true}) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        SetSettingInt("misc", "ImplicitUndo", implicit ? 1 : 0);
        Unit(kClickEnemy)->MoveTo(5, 3);
        s->OnMapClick(4, 4, 0, false);
        s->OnMapClick(5, 3, 0, false);
        EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kFire}) << implicit;
        EXPECT_EQ(Unit(kClickInfantry)->movesLeft, implicit ? 30 : 0) << implicit;
        EXPECT_EQ(s->Clicks().LastActor(), kClickInfantry);
        s->Destroy();
    }
}

// The infantry has already fired at one neighbour when the other is clicked, and tip 12 asks
// first. Answer 11 replaces the shot, so the target becomes the clicked enemy; answer 1 keeps the
// old one. Either way one fire command is left, never two.
TEST_F(MapClicksTest, ASecondFireAsksBeforeTheFirstIsTakenBack) {
    const struct {
        int32_t answer;
        int32_t target;  // of the infantry's one shot afterwards
    } cases[] = {{11, kClickEnemy}, {1, kClickFarEnemy}};
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        SetSettingInt("misc", "ImplicitUndo", 1);
        // Both enemies are put next to the infantry on (4, 4), so that either can be its target.
        Unit(kClickEnemy)->MoveTo(5, 3);
        Unit(kClickFarEnemy)->MoveTo(3, 3);
        Fire(kClickInfantry, kClickFarEnemy);
        tipPlayer.answers = {c.answer};
        s->OnMapClick(4, 4, 0, false);
        s->OnMapClick(5, 3, 0, false);
        EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{12});
        ASSERT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kFire}) << c.answer;
        EXPECT_EQ(history->Commands().front()->GetPassiveUnit(), c.target) << c.answer;
        s->Destroy();
    }
}

// The clicked enemy is already the target of the unit's recorded shot, so the click brings tip 1
// and adds no second shot.
TEST_F(MapClicksTest, ClickingTheCurrentTargetAgainWithImplicitUndoWarns) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    SetSettingInt("misc", "ImplicitUndo", 1);
    Unit(kClickEnemy)->MoveTo(5, 3);
    Fire(kClickInfantry, kClickEnemy);
    tipPlayer.answers = {0};
    s->OnMapClick(4, 4, 0, false);
    s->OnMapClick(5, 3, 0, false);
    EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{1});
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kFire});
}

// The gunboat has two weapons, so the weapon chooser is asked before a shot. Its answer of 1 gives
// the two-weapon fire command and leaves the 40 movement points untouched, while -1 stands for a
// cancelled choice.
TEST_F(MapClicksTest, TwoWeaponFireUsesTheChosenWeaponAndKeepsTheMovementPoints) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    Unit(kClickEnemy)->MoveTo(13, 1);
    panels.weapon = 1;
    s->OnMapClick(12, 0, 0, false);
    s->OnMapClick(13, 1, 0, false);
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kFire2});
    EXPECT_EQ(Unit(kClickGunboat)->movesLeft, 40);
    // A cancelled choice fires nothing.
    ClickScreen* t = MakeScreen(kPhaseCombat);
    // The fixture's game and history now belong to the second screen, where the enemy is back at
    // its first place and has to be moved again.
    Unit(kClickEnemy)->MoveTo(13, 1);
    panels.weapon = -1;
    t->OnMapClick(12, 0, 0, false);
    t->OnMapClick(13, 1, 0, false);
    EXPECT_EQ(history->Count(), 0);
}

// Country 3 takes up columns 16 to 23 and rows 2 to 9 and belongs to neither side, so landing on
// (19, 3) enters it. Tip 37 asks: 15 goes ahead with the unloading and 1 leaves the history empty.
TEST_F(MapClicksTest, UnloadingIntoAForeignUntouchedCountryIsAnInvasionThatMustBeConfirmed) {
    for (int32_t answer : {15, 1}) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        XUnit* transport = Unit(kClickTransport);
        transport->MoveTo(18, 2);
        // The passenger's own position is set to that of its carrier, from where it is to be
        // unloaded.
        Unit(kClickRider)->SetPosition(18, 2);
        tipPlayer.answers = {answer};
        s->OnMapClick(18, 2, 0, false);  // the transport
        // A click on this hex picks the transport, so the passenger is selected by id.
        s->SelectUnit(kClickRider, 0);
        s->OnMapClick(19, 3, 0, false);
        EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{37}) << answer;
        EXPECT_EQ(history->Count(), answer == 15 ? 1 : 0) << answer;
        if (answer == 15) {
            EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kUnload});
            // The carrier just left is remembered; boarding it again straight away is refused on
            // the strength of this.
            EXPECT_EQ(s->Clicks().LastCarrier(), kClickTransport);
        }
        s->Destroy();
    }
}

// The tank starts on (14, 6) in country 2, and (16, 6) is the first column of country 3. If tip 37
// is refused there is no command at all, not even a move up to the border.
TEST_F(MapClicksTest, AMoveIntoAnUntouchedCountryIsWholeOrNothing) {
    for (int32_t answer : {15, 1}) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        Unit(kClickTank)->MoveTo(14, 6);
        tipPlayer.answers = {answer};
        s->Clicks().Orders().MoveUnitTo(kClickTank, 16, 6);
        EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{37});
        EXPECT_EQ(history->Count(), answer == 15 ? 1 : 0) << answer;
        s->Destroy();
    }
}

// The rider's shot is fired from aboard, so moving the transport puts it in question. Answer 5
// moves and drops the shot, leaving a single move command; answer 6 gives up the move and keeps
// the shot.
TEST_F(MapClicksTest, MovingATransportAsksOncePerCargoUnitThatFired) {
    const struct {
        int32_t answer;
        std::vector<int32_t> commands;
    } cases[] = {{5, {cmdtype::kMove}}, {6, {cmdtype::kFire}}};
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        SetSettingInt("misc", "ImplicitUndo", 1);
        Unit(kClickEnemy)->MoveTo(8, 2);
        Fire(kClickRider, kClickEnemy);
        tipPlayer.answers = {c.answer};
        s->Clicks().Orders().MoveUnitTo(kClickTransport, 10, 0);
        EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{10}) << c.answer;
        // Moved, the transport's rider has its shot taken back.
        EXPECT_EQ(CommandTypes(), c.commands) << c.answer;
        EXPECT_EQ(ShotOf(kClickRider), c.answer == 5 ? 0 : kClickEnemy) << c.answer;
        s->Destroy();
    }
}

TEST_F(MapClicksTest, BoardingIsRefusedRightAfterLeavingTheSameCarrier) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    Unit(kClickInfantry)->MoveTo(16, 2);
    s->SelectUnit(kClickInfantry, 0);
    // Makes it look as if the infantry had just left the ship it now clicks. Naming another
    // carrier further down is what lets the same click load it.
    s->Clicks().SetLastActor(kClickInfantry, kClickShip);
    s->Clicks().Orders().OnCombatClick(16, 0, 0, false);
    EXPECT_EQ(history->Count(), 0);
    s->Clicks().SetLastActor(s->Clicks().LastActor(), kClickTransport);
    // Selected again so that the second click starts from the same state as the first.
    s->SelectUnit(kClickInfantry, 0);
    s->Clicks().Orders().OnCombatClick(16, 0, 0, false);
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kLoad});
}

TEST_F(MapClicksTest, AUnitThatBoardsLeavesNoReachShown) {
    // Keeps each set of marks handed to the view, so that the last one tells what is still shown.
    struct RangeView : ingametest::FakeView {
        std::vector<std::vector<XHighlightMark>> ranges;
        void ShowMovementHighlight(const std::vector<XHighlightMark>& marks) override { ranges.push_back(marks); }
    } rangeView;
    rangeView.hexCentres = true;
    SetBattlefieldView(&rangeView);
    ClickScreen* s = MakeScreen(kPhaseCombat);
    Unit(kClickInfantry)->MoveTo(16, 2);
    s->SelectUnit(kClickInfantry, 0);
    // The reach must have been shown at first, or the empty one at the end would prove nothing.
    ASSERT_FALSE(rangeView.ranges.empty());
    ASSERT_FALSE(rangeView.ranges.back().empty());
    s->Clicks().Orders().OnCombatClick(16, 0, 0, false);
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kLoad});
    EXPECT_EQ(s->Clicks().SelectedUnit(), 0);
    EXPECT_TRUE(rangeView.ranges.back().empty());
    // The range view is local to this test, so the fixture's view is put back before it goes out
    // of scope.
    SetBattlefieldView(&view);
}

// After the purchase a tip offers to end the phase, 18 in deployment and 17 in disclosure. Answer
// 3 adds an end-phase command behind the set-up, which asks for the disclose phase or the end of
// the turn; answer 1 leaves the set-up alone in the history.
TEST_F(MapClicksTest, SetupClickPlacesTheChosenTypeAndOffersToEndThePhase) {
    const struct {
        int32_t phase;
        int32_t tip;
        int32_t answer;
        int32_t requested;  // the phase the ended phase asks for; 0 when it goes on
    } cases[] = {
        {kPhaseDeployment, 18, 3, kPhaseDisclose},
        {kPhaseDeployment, 18, 1, 0},
        {kPhaseDisclose, 17, 3, kPhaseEndTurn},
        {kPhaseDisclose, 17, 1, 0},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(c.phase);
        panels.chooserCountry = 1;
        panels.chosenType = GetUnitDesc(0);
        game->GetCountry(1)->bank = 10;
        game->GetCountry(1)->disclosureMoney = 10;
        tipPlayer.answers = {c.answer};
        s->OnMapClick(6, 8, 0, false);
        std::vector<int32_t> expected{cmdtype::kSetup};
        if (c.requested != 0) expected.push_back(cmdtype::kEndPhase);
        EXPECT_EQ(CommandTypes(), expected) << c.phase << " " << c.answer;
        EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{c.tip}) << c.phase;
        if (c.requested != 0) {
            const auto* request = dynamic_cast<const XEndPhaseCmd*>(history->Commands().back().get());
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(request->PhaseEntered(), c.requested) << c.phase;
        }
        s->Destroy();
    }
}

// The fake chooser has no country, its value being 0. The first click on (6, 8), inside country 1,
// therefore chooses that country and buys nothing.
TEST_F(MapClicksTest, SetupClickWithoutAChosenCountryChoosesTheClickedOne) {
    ClickScreen* s = MakeScreen(kPhaseDeployment);
    s->OnMapClick(6, 8, 0, false);
    EXPECT_EQ(s->GetChooserCountry(), 1);
    EXPECT_EQ(history->Count(), 0);
}

TEST_F(MapClicksTest, DisclosingASecretAllyNeedsTip23) {
    for (int32_t answer : {17, 1}) {
        ClickScreen* s = MakeScreen(kPhaseDisclose);
        XCountry* ally = game->GetCountry(3);
        // Puts the country on the player's side without marking it disclosed, which makes it a
        // secret ally.
        ally->allianceSide = 1;
        ally->contribution = 7;
        tipPlayer.answers = {answer};
        s->OnMapClick(18, 4, 0, false);
        ASSERT_FALSE(tipPlayer.shown.empty());
        // Only the first tip is compared, since others may follow; with one answer scripted, those
        // are closed unanswered.
        EXPECT_EQ(tipPlayer.shown.front(), 23);
        EXPECT_EQ(history->Count(), answer == 17 ? 1 : 0) << answer;
        // Disclosed, the country is the chooser's.
        EXPECT_EQ(s->GetChooserCountry(), answer == 17 ? 3 : 0) << answer;
        s->Destroy();
    }
}

// The unit counts as placed through a move command of this phase. In the first case tip 53 tells
// of the implicit undo and tip 54 warns, and answering both with 0 takes the move back. Answering
// the first with 1 ends it there, and the move stays.
TEST_F(MapClicksTest, ClickingAUnitPlacedThisPhaseIsAnImplicitUndo) {
    const struct {
        const char* name;
        int32_t implicit, inform, warning;
        std::deque<int32_t> answers;
        std::vector<int32_t> tips;
        bool undone;
    } cases[] = {
        {"first time: told, then warned", 0, 1, 1, {0, 0}, {53, 54}, true},
        {"told but declined", 0, 1, 1, {1}, {53}, false},
        {"on, warning answered cancel", 1, 1, 1, {1}, {54}, false},
        {"on without warning", 1, 1, 0, {}, {}, false},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseDeployment);
        SetSettingInt("misc", "ImplicitUndo", c.implicit);
        SetSettingInt("dialogs", "InformImplicitUndo", c.inform);
        SetSettingInt("misc", "WarningImplicitUndo", c.warning);
        s->AddCommand(std::make_unique<XMoveCmd>(kClickInfantry, XPOS(4, 4), XPOS(6, 4)));
        // Applied at once, so the unit stands on (6, 4) when it is clicked; the click uses its
        // position then, not the one it started from.
        s->ApplyPendingCommand();
        ASSERT_TRUE(history->HasCommand(kClickInfantry)) << c.name;
        tipPlayer.answers = c.answers;
        s->OnMapClick(Unit(kClickInfantry)->pos.x, Unit(kClickInfantry)->pos.y, 0, false);
        EXPECT_EQ(tipPlayer.shown, c.tips) << c.name;
        // Undone, the move is gone and the unit back where it stood.
        EXPECT_EQ(history->HasCommand(kClickInfantry), !c.undone) << c.name;
        EXPECT_EQ(Unit(kClickInfantry)->pos, c.undone ? XPOS(4, 4) : XPOS(6, 4)) << c.name;
        s->Destroy();
    }
}

TEST_F(MapClicksTest, RightClickInTheDisclosePhaseTakesBackTheDisclosureAndWhatFollowedItOnly) {
    ClickScreen* s = MakeScreen(kPhaseDisclose);
    XCountry* ally = game->GetCountry(3);
    ally->allianceSide = 1;
    // A purchase in the player's own country, then the ally disclosed and some of its money spent.
    auto purchase = [this](int32_t unitId, int32_t countryId, XPOS hex) {
        auto setup = std::make_unique<XSetupCmd>(0, countryId, hex.x, hex.y, kPhaseDisclose);
        setup->SetUnitId(unitId);
        return history->AddAndApply(std::move(setup), false);
    };
    ASSERT_EQ(purchase(110, 1, XPOS(6, 8)), 1);
    ASSERT_EQ(history->AddAndApply(std::make_unique<XDiscloseCountryCmd>(3, 1), false), 1);
    ASSERT_EQ(purchase(111, 3, XPOS(18, 6)), 1);
    // The chooser is open on the ally, the country that is then clicked with the right button.
    panels.chooserShown = true;
    panels.chooserCountry = 3;
    tipPlayer.answers = {8};
    s->OnRightMapClick(18, 4, 0);
    EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{9});
    // Of three commands one set-up is left. The list of types cannot tell which, so the two hexes
    // are checked: (18, 6) in the ally's country is empty again and (6, 8) is still occupied.
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{cmdtype::kSetup});
    EXPECT_FALSE(history->IsDisclosedThisPhase(3));
    EXPECT_EQ(game->GetUnitAt(XPOS(18, 6)), nullptr);
    EXPECT_NE(game->GetUnitAt(XPOS(6, 8)), nullptr);
}

// The help page goes by unit type, not by id: the tank on (4, 6) has id 2 and type 1, hence help
// 1.
TEST_F(MapClicksTest, RightClickOnAUnitOpensItsHelpWhenNothingIsSelected) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    s->OnRightMapClick(4, 6, 0);
    EXPECT_EQ(panels.calls, std::vector<std::string>{"help 1"});
}

}  // namespace
