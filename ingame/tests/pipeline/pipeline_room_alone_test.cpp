// The pipeline room needs nothing of the screen but XPipelineScreen: given a screen of its own that
// keeps what the room's requests change, the playback step turns the local side's phase request
// into the screen's begin handler, applies an own command and sends nothing, and with no game (a
// screen left meanwhile) the step, the commands and the notices do nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_screen.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/links/view_event.h"

namespace {

// What the room's requests left on the screen. The tests compare states, never the order of the
// requests: the room may ask in any order that ends in the same state.
struct ScreenState {
    int32_t selectedUnit = 0;
    bool phaseBegun = false;
    bool moveRangeShown = true;
    // Each begin handler run, by phase.
    std::vector<int32_t> begunPhases;
    std::vector<int32_t> forgottenActors;
    // Checks that may end the game; the checks that only compute change nothing and are not kept.
    int32_t victoryChecks = 0;
    // Requests none of these tests expects (leaving, a reported problem, a replay, ...).
    std::vector<std::string> unexpected;
    bool operator==(const ScreenState&) const = default;
};

// Answers with its own game and window, and keeps what the room's requests change.
class RecordingPipelineScreen : public XPipelineScreen {
public:
    XGameData* Game() const override { return game; }
    XWin& Window() override { return *window; }
    bool ShowsDialogs() const override { return false; }
    bool InWatchMode() const override { return false; }
    bool IsLeaving() const override { return false; }
    XGameData* PersonaCopy() const override { return nullptr; }
    bool IsUndoBusy() const override { return false; }
    XHudPanels& Panels() override {
        ADD_FAILURE() << "the panels were asked for";
        std::abort();
    }
    void LayoutHeader() override { Unexpected("layout header"); }

    int32_t SelectedUnit() const override { return state.selectedUnit; }
    void SelectUnit(int32_t unitId, int32_t) override { state.selectedUnit = unitId; }
    void ForgetLastActor(int32_t unitId) override { state.forgottenActors.push_back(unitId); }
    void ClearSelection() override { state.selectedUnit = 0; }
    bool IsThreatViewOn() const override { return false; }
    void SwitchThreatViewOff() override { Unexpected("threat view off"); }
    void ClearMoveRange() override { state.moveRangeShown = false; }

    void MarkPhaseBegun() override { state.phaseBegun = true; }
    bool PhaseBegun() const override { return state.phaseBegun; }
    void ForgetPhaseBegun() override { state.phaseBegun = false; }
    void TakePhaseSnapshot() override { Unexpected("snapshot"); }
    void BeginPhase(int32_t phase) override { state.begunPhases.push_back(phase); }
    void EndCombat() override { Unexpected("end combat"); }
    bool AllUnitsActed() override { return false; }
    void SkipMovement() override { Unexpected("skip"); }
    bool CheckForVictory(bool onlyCompute) override {
        if (!onlyCompute) ++state.victoryChecks;
        return false;
    }
    bool IsGameDecided() const override { return false; }

    std::string ReplayPath() const override { return std::string(); }
    void LoadReplay(const std::string& path) override { Unexpected("load " + path); }
    void ReplayWholeGame() override { Unexpected("replay whole game"); }
    void ShowReplayEnd() override { Unexpected("replay end"); }
    void Leave() override { Unexpected("leave"); }

    int32_t PlayersOnline() override { return 0; }
    bool IsWatchedByObserver() override { return false; }
    void SetChessClockFromRecord() override { Unexpected("chess clock"); }
    void ReportProblem(int32_t reason) override { Unexpected("problem " + std::to_string(reason)); }

    void Unexpected(const std::string& request) { state.unexpected.push_back(request); }

    XGameData* game = nullptr;
    XWin* window = nullptr;
    ScreenState state;
};

class PipelineRoomAloneTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game = BareGame(kModeHotSeat, kPhaseGuerilla);
        game->GetLocalPlayer().side = 1;
        game->GetOpponent().side = 2;
        screen.game = game.get();
        // Any window of the tree stands for the screen's.
        screen.window = menu;
    }
    XHistory& History() { return game->GetMainHistory(); }

    std::unique_ptr<XGameData> game;
    RecordingPipelineScreen screen;
    XPipelineRoom room{screen};
};

TEST_F(PipelineRoomAloneTest, TheLocalSidesPhaseRequestRunsTheScreensBeginHandler) {
    History().Append(std::make_unique<XEndPhaseCmd>(0, kPhaseDisclose, 1));
    room.PlayReceivedTurn();
    EXPECT_EQ(History().Count(), 0) << "the request is taken out, never applied";
    EXPECT_EQ(game->GetPhase(), kPhaseGuerilla) << "the begin handler, not the command, moves the phase";
    EXPECT_EQ(screen.state.begunPhases, (std::vector<int32_t>{kPhaseDisclose}));
    EXPECT_FALSE(screen.state.moveRangeShown);
    EXPECT_GE(screen.state.victoryChecks, 1) << "a played turn may have decided the game";
    EXPECT_TRUE(screen.state.unexpected.empty()) << screen.state.unexpected.front();
}

TEST_F(PipelineRoomAloneTest, AnOwnCommandIsAppliedAndItsActorForgotten) {
    screen.state.selectedUnit = 7;
    // A phase change has no acting unit (-1).
    room.AddCommand(std::make_unique<XEndPhaseCmd>(kPhaseGuerilla, kPhaseCombat, 1));
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(History().CountApplied(), 0) << "added, not yet applied";
    EXPECT_EQ(screen.state.forgottenActors, (std::vector<int32_t>{-1}));
    room.ApplyPendingCommand();
    EXPECT_EQ(History().CountApplied(), 1);
    EXPECT_TRUE(screen.state.phaseBegun);
    EXPECT_EQ(screen.state.selectedUnit, 7) << "the chosen unit stays chosen";
    room.AddCommand(std::make_unique<XMoveCmd>(5, XPOS(1, 1), XPOS(2, 1)));
    EXPECT_EQ(History().Count(), 2);
    EXPECT_EQ(screen.state.forgottenActors, (std::vector<int32_t>{-1, 5}));
    EXPECT_TRUE(screen.state.begunPhases.empty()) << "an own phase change runs no begin handler here";
    EXPECT_TRUE(screen.state.unexpected.empty()) << screen.state.unexpected.front();
}

TEST_F(PipelineRoomAloneTest, WithoutAGameNothingIsPlayedAppliedOrTold) {
    History().Append(std::make_unique<XMoveCmd>(5, XPOS(1, 1), XPOS(2, 1)));
    screen.game = nullptr;
    EXPECT_EQ(room.PlayReceivedTurn(), 0);
    room.AddCommand(std::make_unique<XMoveCmd>(6, XPOS(3, 1), XPOS(4, 1)));
    room.ApplyPendingCommand();
    room.ShowEvent(XViewEvent(1, 5, 0));
    room.PullReceivedCommands();
    // A posted event waits all the same; without a game it is not told.
    room.PostScriptEvent(XScriptEvent{});
    EXPECT_EQ(room.ShowEventNotices(), 0);
    EXPECT_EQ(room.PendingEvents().size(), 1u);
    EXPECT_TRUE(screen.state == ScreenState{}) << "the screen is left as it was";
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(History().CountApplied(), 0);
}

}  // namespace
