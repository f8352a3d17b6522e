// The pipeline room needs nothing of the screen but XPipelineScreen: given a screen of its own that
// only records what it is asked, the playback step turns the local side's phase request into the
// screen's begin handler, applies an own command and sends nothing, and with no game (a screen
// left meanwhile) the step, the commands and the notices do nothing.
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

// Answers with its own game and window, and records every request that acts.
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
    void LayoutHeader() override { Note("layout header"); }

    int32_t SelectedUnit() const override { return 0; }
    void SelectUnit(int32_t unitId, int32_t) override { Note("select " + std::to_string(unitId)); }
    void ForgetLastActor(int32_t unitId) override { Note("forget actor " + std::to_string(unitId)); }
    void ClearSelection() override { Note("clear selection"); }
    bool IsThreatViewOn() const override { return false; }
    void SwitchThreatViewOff() override { Note("threat view off"); }
    void ClearMoveRange() override { Note("move range cleared"); }

    void MarkPhaseBegun() override { Note("phase begun"); }
    bool PhaseBegun() const override { return false; }
    void ForgetPhaseBegun() override { Note("phase begun forgotten"); }
    void TakePhaseSnapshot() override { Note("snapshot"); }
    void BeginPhase(int32_t phase) override { Note("begin " + std::to_string(phase)); }
    void EndCombat() override { Note("end combat"); }
    bool AllUnitsActed() override { return false; }
    void SkipMovement() override { Note("skip"); }
    bool CheckForVictory(bool onlyCompute) override {
        Note(onlyCompute ? "victory 1" : "victory 0");
        return false;
    }
    bool IsGameDecided() const override { return false; }

    std::string ReplayPath() const override { return std::string(); }
    void LoadReplay(const std::string& path) override { Note("load " + path); }
    void ReplayWholeGame() override { Note("replay whole game"); }
    void ShowReplayEnd() override { Note("replay end"); }
    void Leave() override { Note("leave"); }

    int32_t PlayersOnline() override { return 0; }
    bool IsWatchedByObserver() override { return false; }
    void SetChessClockFromRecord() override { Note("chess clock"); }
    void ReportProblem(int32_t reason) override { Note("problem " + std::to_string(reason)); }

    void Note(const std::string& call) { calls.push_back(call); }

    XGameData* game = nullptr;
    XWin* window = nullptr;
    std::vector<std::string> calls;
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
    // The result is checked before the request is taken out, the move range goes, the handler
    // runs, and the result is computed again before the step goes on within the frame.
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{"victory 0", "move range cleared", "begin 4", "victory 1"}));
}

TEST_F(PipelineRoomAloneTest, AnOwnCommandIsAppliedAndItsActorForgotten) {
    // A phase change has no acting unit (-1).
    room.AddCommand(std::make_unique<XEndPhaseCmd>(kPhaseGuerilla, kPhaseCombat, 1));
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"forget actor -1"}));
    screen.calls.clear();
    room.ApplyPendingCommand();
    EXPECT_EQ(History().CountApplied(), 1);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"select 0", "phase begun"}));
    screen.calls.clear();
    room.AddCommand(std::make_unique<XMoveCmd>(5, XPOS(1, 1), XPOS(2, 1)));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"forget actor 5"}));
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
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(History().CountApplied(), 0);
}

}  // namespace
