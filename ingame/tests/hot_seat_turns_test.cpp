// Two turns of the sample hot-seat game through the phase flow: each side's phases follow each
// other, the end of the turn hands the turn to the other side's game (the two games change
// places, each with its camera) and the other side's display holds the turn just played. The
// playback of pending commands is played here by the test: it applies what is pending and, at
// the end of the display, asks for the guerilla phase of the side now to move.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "model/commands/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "model/local_game.h"
#include "model/local_game_link.h"
#include "model/map_description.h"
#include "model/map_file.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/lua_vm.h"
#include "script/running_scenario_scripts.h"
#include "script/scenario_factory.h"
#include "script/scenario_local_game_link.h"
#include "script/scenario_paths.h"
#include "script/script_hosts.h"
#include "script/tests/script_test_support.h"
#include "script/unit_script.h"
#include "script/lua_script_parser.h"

namespace {

using flowtest::FlowScreen;
using flowtest::RunPendingRequests;

class HotSeatTurnsTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        PrepareSampleGame();
        if (HasFatalFailure()) return;

        std::unique_ptr<XGameData> game, otherSide;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game && game->IsReady() && otherSide);
        screen = NewScreen<FlowScreen>();
        keep = std::make_unique<XWinRef>(screen);
        first = game.get();
        second = otherSide.get();
        screen->StartGame(std::move(game), std::move(otherSide));
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        keep.reset();
        ReleaseSampleGame();
        SampleHotSeatFixture::TearDown();
    }

    // The rest of the movement display, as the playback shows it; then the turn passes to the
    // side now to move.
    void ShowOpponentTurn() {
        XGameData& game = *screen->GetGame();
        ASSERT_EQ(game.GetPhase(), kPhaseShowMovement);
        for (int guard = 0; guard < 10000 && game.GetMainHistory().GetCurrent(); ++guard)
            screen->ApplyPendingCommand();
        ASSERT_EQ(game.GetMainHistory().GetCurrent(), nullptr);
        game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, false);
        game.GetMainHistory().Append(std::make_unique<XEndPhaseCmd>(0, kPhaseGuerilla, game.GetLocalSide()));
    }

    // One side's turn from its guerilla phase to its end, the player ending each phase.
    void PlayTurn() {
        XGameData* game = screen->GetGame();
        std::vector<int32_t> begun = RunPendingRequests(*screen);
        for (int guard = 0; guard < 10 && screen->GetGame() == game && game->GetPhase() != kPhaseShowMovement;
             ++guard) {
            int ended = 0;
            switch (game->GetPhase()) {
                case kPhaseGuerilla:
                    ended = screen->EndGuerillaPhase();
                    break;
                case kPhaseCombat:
                    ended = screen->OnEndCombat();
                    break;
                case kPhaseDeployment:
                    ended = screen->EndDeploymentPhase();
                    break;
                case kPhaseDisclose:
                    ended = screen->EndDisclosePhase();
                    break;
                default:
                    break;
            }
            ASSERT_EQ(ended, 1) << "phase " << game->GetPhase();
            for (int32_t phase : RunPendingRequests(*screen)) begun.push_back(phase);
        }
        phasesBegun.push_back(begun);
    }

    FlowScreen* screen = nullptr;
    std::unique_ptr<XWinRef> keep;
    XGameData* first = nullptr;
    XGameData* second = nullptr;
    std::vector<std::vector<int32_t>> phasesBegun;
};

TEST_F(HotSeatTurnsTest, TwoTurnsRunThroughEveryPhaseTheSwapAndTheOtherSidesDisplay) {
    ASSERT_EQ(screen->GetGame(), first);
    ASSERT_EQ(first->GetLocalSide(), 1);
    ASSERT_EQ(second->GetLocalSide(), 2);
    // The game starts with side 1 to move after its (empty) display.
    if (first->GetPhase() == kPhaseShowMovement) ShowOpponentTurn();

    PlayTurn();
    ASSERT_EQ(screen->GetGame(), second) << "the sides changed places";
    EXPECT_EQ(first->GetPreviousHistory().CountEndTurns(1, false), 1);
    EXPECT_GT(second->GetMainHistory().Count(), 0) << "side 1's turn waits to be shown to side 2";
    EXPECT_GE(screen->victoryAsked, 1);

    ShowOpponentTurn();
    PlayTurn();
    ASSERT_EQ(screen->GetGame(), first);
    EXPECT_EQ(second->GetPreviousHistory().CountEndTurns(2, false), 1);
    EXPECT_EQ(second->GetPreviousHistory().CountEndTurns(1, false), 1);
    ShowOpponentTurn();
    EXPECT_EQ(first->GetPreviousHistory().CountEndTurns(2, false), 1);
    EXPECT_EQ(first->CountEndTurns(1, false, true), 1);

    // Each turn went through the combat phase and ended with the end of the turn.
    ASSERT_EQ(phasesBegun.size(), 2u);
    for (const auto& begun : phasesBegun) {
        ASSERT_FALSE(begun.empty());
        EXPECT_EQ(begun.front(), kPhaseGuerilla);
        EXPECT_EQ(begun.back(), kPhaseEndTurn);
        EXPECT_NE(std::find(begun.begin(), begun.end(), kPhaseCombat), begun.end());
    }
    EXPECT_EQ(log.Count("Show Movement"), 2);
}

}  // namespace
