// The undo room needs nothing of the screen but XUndoScreen: given a screen of its own that only
// records what it is asked, it takes commands back, and with no game (a screen left meanwhile)
// every way of taking back does nothing and leaves the room idle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ingame/tests/ingame_test_support.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kAloneUnit = 7;

// Answers with its own game and window, and records every other request.
class RecordingUndoScreen : public XUndoScreen {
public:
    // A null pointer here is how a test says that the screen has no game.
    XGameData* Game() override { return game; }
    XWin& Window() override { return *window; }
    void StopCameraFlight() override { Note("stop camera"); }
    void ClearPendingScriptEvents() override { Note("clear pending events"); }
    void TakeShootersMoves() override { Note("shooters' moves"); }
    int32_t SelectedUnit() const override { return selected; }
    void SelectUnit(int32_t unitId) override { Note("select " + std::to_string(unitId)); }
    void ClearSelection() override { Note("clear selection"); }
    void ForgetLastActor() override { Note("forget last actor"); }
    void RefreshUnitView(XUnit*) override { Note("refresh unit"); }
    void QueueModelRemoval(int32_t) override { Note("queue removal"); }
    void QueueArrowPlacement(int32_t) override { Note("queue arrow"); }
    void ClearViewRefreshQueue() override { Note("clear queue"); }
    void FlushViewRefreshes() override { Note("flush"); }
    // The requests that need an answer but are not recorded say that there is nothing to do: no
    // recorded combat phase, no arrow keys, no differences. With them the room has no arrows to
    // bring in line.
    bool IsCombatPhaseRecorded() override { return false; }
    bool FireArrowKeyOf(const XFireRecord&, int32_t*) override { return false; }
    int32_t DiffFireArrows(int32_t, std::vector<XFireRecord>&, std::vector<XFireRecord>&) override { return 0; }
    int32_t CompareBasePosition(XPOS, int32_t, int32_t, const XUnit&) override { return 0; }
    void ShowFireArrowsOfUnit(int32_t) override { Note("fire arrows"); }
    void RemoveAllFireArrows() override { Note("remove arrows"); }
    void SetCapitalFlag(int32_t, int32_t, int32_t) override { Note("capital flag"); }
    void RefreshCountryOwners() override { Note("country owners"); }
    void RefreshMoneyMarkers() override { Note("money markers"); }
    void ClearCountryMarkers() override { Note("clear markers"); }
    void MarkSpentCountries(const std::vector<int32_t>&) override { Note("spent countries"); }
    int32_t ChooserCountry() const override { return 0; }
    int32_t ChooserUnitType() override { return 43; }
    void SetChooserCountry(int32_t, int32_t) override { Note("chooser country"); }
    void HideNewUnitChooser() override { Note("hide chooser"); }
    void SelectCountry(int32_t, int32_t) override { Note("select country"); }
    void ShowCountryPanel(int32_t, bool) override { Note("country panel"); }
    void HighlightSetupHexes(int32_t, int32_t, bool) override { Note("setup hexes"); }
    void DismissPassengersPanel() override { Note("dismiss passengers"); }
    void SetPhase(int32_t phase) override { Note("phase " + std::to_string(phase)); }
    void FocusCamera(int32_t, bool) override { Note("focus"); }
    void FocusCountry(int32_t, bool) override { Note("focus country"); }
    int32_t PlayersOnline() override { return 0; }
    bool IsWatchedByObserver() override { return false; }

    // Calls are kept in the order they arrive, so a test can compare the whole list and notice a
    // call too many as well as one missing or out of place.
    void Note(const std::string& call) { calls.push_back(call); }

    // Neither pointer is owned; the fixture sets both before it asks anything of the room, and
    // Window() dereferences its pointer without a check.
    XGameData* game = nullptr;
    XWin* window = nullptr;
    int32_t selected = 0;
    std::vector<std::string> calls;
};

// Puts a real undo room on a small real game, with only the screen replaced. Commands go straight
// into the game's history and not through a screen, so the recorded calls come from the room
// alone.
class UndoRoomAloneTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gametest::InstallUnitTypes();
        game = BareGame(kModeHotSeat, kPhaseCombat);
        gametest::SetUpBoard(*game, 16, 16, 2);
        gametest::AddUnit(*game, 0, kAloneUnit, {4, 4});
        screen.game = game.get();
        // Any window of the tree stands for the screen's.
        screen.window = menu;
        // The snapshot is taken before the phase entry is applied: taking back starts from the
        // snapshot and replays what is left, and the entry has to be part of that.
        room.TakePhaseSnapshot();
        History().AddAndApply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1), false);
    }
    XHistory& History() { return game->GetMainHistory(); }

    std::unique_ptr<XGameData> game;
    RecordingUndoScreen screen;
    // Declared after the screen it is given, so it is built after the screen and destroyed before
    // it. The screen has no game yet at that point; SetUp supplies it.
    XUndoRoom room{screen};
};

TEST_F(UndoRoomAloneTest, ARewindTakesTheLastMoveBackThroughTheScreenItIsGiven) {
    ASSERT_EQ(History().AddAndApply(std::make_unique<XMoveCmd>(kAloneUnit, XPOS(4, 4), XPOS(6, 4)), false), 1);
    ASSERT_EQ(game->GetUnit(kAloneUnit)->pos, XPOS(6, 4));

    EXPECT_EQ(room.RewindPhase(0, true, false), 1);
    // The fixture's game is asked, not the screen: the room changed the very game that the screen
    // handed to it.
    EXPECT_EQ(game->GetUnit(kAloneUnit)->pos, XPOS(4, 4));
    EXPECT_EQ(History().Count(), 1) << "only the entry into the phase is left";
    // Taken back without the view's part: the camera stops, the pending scenario events go
    // before the snapshot is read back, and the shooters lose their moves after the replay.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"stop camera", "clear pending events", "shooters' moves"}));
    EXPECT_FALSE(room.IsBusy());
}

TEST_F(UndoRoomAloneTest, WithoutAGameNoWayOfTakingBackDoesAnything) {
    ASSERT_EQ(History().AddAndApply(std::make_unique<XMoveCmd>(kAloneUnit, XPOS(4, 4), XPOS(6, 4)), false), 1);
    // Only the screen's pointer is cleared. The fixture still owns the game, so the checks at the
    // end can look at its history and its unit.
    screen.game = nullptr;
    // With a unit selected, the undo button has something to act on, so a press without effect is
    // due to the missing game and not to an empty selection.
    screen.selected = kAloneUnit;
    struct Case {
        const char* name;
        std::function<int()> run;
    };
    // Each way of taking back is wrapped to return an int. The two button handlers have no result
    // to compare, so they return a fixed 0, and for them the idle check and the checks after the
    // loop are what counts.
    const std::vector<Case> cases = {
        {"unit undo", [&] { return room.UndoUnit(kAloneUnit, nullptr, nullptr, true, true); }},
        {"fire undo", [&] { return room.UndoFire(kAloneUnit, -1, true, true); }},
        {"rewind", [&] { return room.RewindPhase(0, true, true); }},
        {"whole phase", [&] { return room.UndoWholePhase(true); }},
        {"received undo", [&] { return room.ApplyReceivedUndo(kAloneUnit, -1, true); }},
        {"undo button", [&] { room.OnUndoButton(); return 0; }},
        {"rewind button", [&] { room.OnRewindButton(); return 0; }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), 0) << c.name;
        EXPECT_FALSE(room.IsBusy()) << c.name;
    }
    // The two commands are the phase entry and the move. Checked once after all the cases, since
    // one that took something back would show here as well.
    EXPECT_EQ(History().Count(), 2) << "the move stays in the history";
    EXPECT_EQ(game->GetUnit(kAloneUnit)->pos, XPOS(6, 4));
}

}  // namespace
