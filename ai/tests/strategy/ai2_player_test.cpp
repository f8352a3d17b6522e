/*
 * Plays whole turns of the computer player on a 12 by 12 board and compares the commands left in
 * the game's histories with an expected phase walk; two further tests pin the bytes it saves and
 * loads. One helper flattens a history into plain steps and another builds the steps to expect, so
 * a turn is compared as a list. Turns travel between the two copies through one shared stream,
 * which the fixture empties around each test because a turn left there could be taken for the
 * opponent's.
 */
#include "ai/strategy/ai2_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/strategy/plan_manager.h"
#include "core/base/memory_stream.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_phases.h"
#include "model/history/shared_command_streams.h"
#include "model/tests/game_test_support.h"

namespace {

// One command as the tests read it back: its type and, for phase changes, the phases and side.
struct Step {
    int32_t type;
    // These stay 0 for commands that do not carry them, so the defaulted comparison can look at
    // every field: an end of turn is {type, 0, 0, side}.
    int32_t from = 0;
    int32_t to = 0;
    int32_t side = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

std::vector<Step> StepsOf(const XHistory& history) {
    std::vector<Step> steps;
    for (const XBasicCmdPtr& c : history.Commands()) {
        if (const auto* end = dynamic_cast<const XEndPhaseCmd*>(c.get())) {
            steps.push_back({c->GetTypeId(), end->PhaseLeft(), end->PhaseEntered(), end->Side()});
        } else if (const auto* turn = dynamic_cast<const XEndTurnCmd*>(c.get())) {
            steps.push_back({c->GetTypeId(), 0, 0, turn->Side()});
        } else {
            // Any other command keeps its type alone, so an unexpected one still lengthens the
            // list and fails the comparison.
            steps.push_back({c->GetTypeId()});
        }
    }
    return steps;
}

// The phases do not run in numerical order: 7, 1, 2, 5, 4, then 6. Each step leaves the phase the
// step before it entered. Without endTurn the walk has four steps and stops in phase 4; with it
// there are six, the last being the end of the turn itself.
std::vector<Step> PhaseWalk(int32_t side, bool endTurn) {
    std::vector<Step> steps = {{cmdtype::kEndPhase, 7, 1, side},
                               {cmdtype::kEndPhase, 1, 2, side},
                               {cmdtype::kEndPhase, 2, 5, side},
                               {cmdtype::kEndPhase, 5, 4, side}};
    if (endTurn) {
        steps.push_back({cmdtype::kEndPhase, 4, 6, side});
        steps.push_back({cmdtype::kEndTurn, 0, 0, side});
    }
    return steps;
}

class ComputerTurn : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 12, 12, 0);
        game.GetLocalPlayer().computer = 1;
        // The shared streams have to exist before the next line uses one of them.
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
    }
    void TearDown() override {
        gLocalTurnStream->Reset();
        ResetUnitDescs();
    }
    XGameData game;
};

TEST_F(ComputerTurn, ALocalTurnWalksThePhasesEndsAndIsSent) {
    game.SetModeFlags(kModeSingle);
    // The refusal counts outlive a single player, so only the difference across the turn says
    // anything about this one.
    const ai2RefusalCounts before = GetAiRefusalCounts();
    XAI2 ai(game);
    ai.PlayTurn();
    EXPECT_EQ(game.GetPhase(), kPhaseEndTurn);
    EXPECT_EQ(game.GetMainHistory().Count(), 0) << "the sent turn moved behind the earlier turns";
    EXPECT_EQ(StepsOf(game.GetPreviousHistory()), PhaseWalk(1, true));
    EXPECT_GT(gLocalTurnStream->Size(), 0) << "the turn waits for the other copy";
    EXPECT_EQ(GetAiRefusalCounts().issued, before.issued);
}

// PlayTurn leaves the first four steps of the walk; FinishTurn adds the last two, the change from
// phase 4 to 6 and the end of the turn, to the same history.
TEST_F(ComputerTurn, APersonaTurnStopsInDiscloseUntilItIsFinished) {
    game.SetModeFlags(kModeNetwork);
    XAI2 ai(game);
    ai.PlayTurn();
    EXPECT_EQ(game.GetPhase(), kPhaseDisclose);
    EXPECT_EQ(StepsOf(game.GetMainHistory()), PhaseWalk(1, false));
    ai.FinishTurn();  // no network game to send it to: the turn stays in the main history
    EXPECT_EQ(game.GetPhase(), kPhaseEndTurn);
    EXPECT_EQ(StepsOf(game.GetMainHistory()), PhaseWalk(1, true));
}

TEST_F(ComputerTurn, TheOpponentsTurnIsAppliedBeforeTheComputersOwn) {
    game.SetModeFlags(kModeSingle);
    // The other copy's turn as it arrives: side 2's phase walk.
    {
        // This second game only holds the commands while they are written out. It is gone before
        // the player runs, so the stream is all that links the two sides.
        XGameData other;
        for (const Step& s : PhaseWalk(2, true)) {
            XBasicCmdPtr c;
            if (s.type == cmdtype::kEndPhase) {
                c = std::make_unique<XEndPhaseCmd>(s.from, s.to, s.side);
            } else {
                c = std::make_unique<XEndTurnCmd>(s.side);
            }
            other.GetMainHistory().Append(std::move(c));
        }
        gLocalTurnStream->Reset();
        other.GetMainHistory().Write(*gLocalTurnStream);
    }
    const ai2RefusalCounts before = GetAiRefusalCounts();
    XAI2 ai(game);
    ai.PlayTurn();
    // Both walks end up in the previous history, the received one first: six steps of side 2, then
    // six of side 1.
    std::vector<Step> expected = PhaseWalk(2, true);
    for (const Step& s : PhaseWalk(1, true)) expected.push_back(s);
    EXPECT_EQ(StepsOf(game.GetPreviousHistory()), expected);
    // Equal steps show only that the commands are stored; the applied count of 12 shows that side
    // 2's were carried out as well.
    EXPECT_EQ(game.GetPreviousHistory().CountApplied(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(GetAiRefusalCounts().received, before.received);
}

TEST_F(ComputerTurn, APlayerWithoutPlansSavesEightBytes) {
    XAI2 ai(game);
    XMemoryStream stream(kDefaultMemoryBlockSize);
    ASSERT_TRUE(ai.Save(stream));
    // Two little-endian 32-bit numbers: 0xFFFFFF38 is the marker -200, and the zero after it is
    // the number of plans.
    EXPECT_EQ(gametest::StreamBytes(stream), (std::vector<uint8_t>{0x38, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST_F(ComputerTurn, ASavedStateLoadsIntoAFreshPlayer) {
    // The saved words name countries and units by id alone, while a loaded plan points at the
    // units, so the board is filled with them before loading.
    gametest::AddCountry(game, 3, 0, 0, 3, 3, {1, 1});
    gametest::AddCountry(game, 7, 6, 6, 9, 9, {7, 7});
    gametest::AddUnit(game, 0, 5, {1, 1});
    gametest::AddUnit(game, 0, 6, {2, 2});
    gametest::AddUnit(game, 13, 4100, {3, 3});
    // marker, 2 plans: country 3 with own {5, 6} and enemy {4100}; country 7 with none.
    const std::vector<int32_t> words = {-200, 2, 3, 2, 5, 6, 1, 4100, 7, 0, 0};
    XMemoryStream saved(kDefaultMemoryBlockSize);
    for (int32_t w : words) serial::WriteI32(saved, w);
    // Writing has moved the position to the end; Load has to start at the marker.
    saved.Seek(0, 0);
    XAI2 ai(game);
    ASSERT_TRUE(ai.Load(saved));
    ASSERT_EQ(ai.GetPlanManager().GetCountryPlans().size(), 2u);
    const ai2Plan& first = *ai.GetPlanManager().GetCountryPlans()[0];
    ASSERT_EQ(first.ownUnits.size(), 2u);
    EXPECT_EQ(first.ownUnits[1]->GetUnitId(), 6);
    EXPECT_EQ(first.enemyUnits.size(), 1u);
    XMemoryStream again(kDefaultMemoryBlockSize);
    ASSERT_TRUE(ai.Save(again));
    saved.Seek(0, 0);
    // Equal bytes, 44 for the 11 words, also pin the order of the plans and of the units within
    // each.
    EXPECT_EQ(gametest::StreamBytes(again), gametest::StreamBytes(saved));
}

}  // namespace
