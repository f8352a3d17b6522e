// The combat stage: records of every own unit, fire commands the rules take, and unit grouping.
#include "ai/tactics/tactic.h"

#include <gtest/gtest.h>

#include "ai/strategy/ai2_player.h"
#include "ai/tests/tactics/no_tactic_plans.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/commands/command_types.h"
#include "model/commands/units/fire_cmd.h"
#include "model/game_phases.h"
#include "model/history/shared_command_streams.h"

namespace {

class Tactic : public ::testing::Test {
protected:
    ai2Tactic& Stage() {
        tactic.Setup(board.game, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); });
        return tactic;
    }
    tactictest::Board board;
    ai2Tactic tactic;
    ai2NoTacticPlans plans;
};

TEST_F(Tactic, EveryUnitFiresAtWhatItReachesAndTheRulesTakeEveryShot) {
    board.game.SetPhase(kPhaseCombat);
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(0, {8, 4}, true, 4);
    board.Unit(0, {14, 14}, true, 4);  // reaches nothing
    XUnit* a = board.Unit(13, {5, 5}, false, 0, 1, 4);
    XUnit* b = board.Unit(13, {9, 5}, false, 0, 1, 10);
    Stage().Run(board.Own(), board.Opponents(), plans);
    // The far unit walks towards the enemies; the two shots follow every move.
    int32_t shots = 0;
    for (const XBasicCmdPtr& c : board.issued) {
        if (c->GetTypeId() == cmdtype::kFire) ++shots;
        else EXPECT_EQ(shots, 0) << "a move after the fire";
    }
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(board.refused, 0);
    EXPECT_LE(a->hitPoints, 0);
    EXPECT_EQ(b->hitPoints, 6);
    for (const ai2TacticUnit& u : tactic.Units())
        EXPECT_EQ(u.fireSlotUsed[0], u.fireSlotTarget[0] >= 0 ? 1 : 0);
}

TEST_F(Tactic, KillsOnlyIssuesTheShotsThatDestroyAndTheRestFollow) {
    board.game.SetPhase(kPhaseCombat);
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(0, {8, 4}, true, 4);
    board.Unit(13, {5, 5}, false, 0, 1, 10);  // survives
    board.Unit(13, {9, 5}, false, 0, 1, 4);   // dies
    Stage().Run({}, {}, plans);               // no records: nothing happens
    EXPECT_TRUE(board.issued.empty());
    std::vector<ai2TacticUnit>& units = tactic.Units();
    units = board.Records();
    tactic.Enemies() = board.Enemies();
    units[0].fireSlotTarget[0] = 0;
    units[1].fireSlotTarget[0] = 1;
    tactic.Enemies()[0].hpAfterFire = 6;
    tactic.Enemies()[1].hpAfterFire = 0;
    tactic.IssueFireCommands(true);
    ASSERT_EQ(board.issued.size(), 1u);
    EXPECT_EQ(board.issued[0]->GetActiveUnit(), units[1].UnitId());
    tactic.IssueFireCommands(false);
    ASSERT_EQ(board.issued.size(), 2u) << "the spent slot is not issued twice";
    EXPECT_EQ(board.issued[1]->GetActiveUnit(), units[0].UnitId());
    EXPECT_EQ(board.refused, 0);
}

TEST_F(Tactic, UnitsAtMostTwoHexesApartShareAGroup) {
    // Three in a row two hexes apart share the first one's key, though the outer two are four
    // apart; a unit farther off keeps its own; aircraft get -1.
    board.Unit(0, {2, 2}, true, 1);
    board.Unit(0, {2, 10}, true, 1);
    board.Unit(0, {2, 6}, true, 1);
    board.Unit(0, {2, 14}, true, 1);
    board.Unit(0, {12, 12}, true, 1);
    board.Unit(11, {14, 14}, true, 1);
    tactic.Units() = board.Records();
    tactic.GroupUnits();
    std::vector<int32_t> keys;
    for (const ai2TacticUnit& u : tactic.Units()) keys.push_back(u.groupKey);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 0, 0, 0, 4, -1}));
}

// The plans of a player whose plan for one country means to enter it.
class OpeningPlans : public ai2NoTacticPlans {
public:
    void CollectOpenCountries(std::vector<const XCountry*>& out) const override {
        if (opened != nullptr) out.push_back(opened);
    }
    const XCountry* opened = nullptr;
};

TEST_F(Tactic, AnUntouchedSecretAllyOfTheOwnSideIsClosedUntilDisclosedOrOpenedByItsPlan) {
    // Units standing in such an ally do not move in the combat: its disclosure comes later in the
    // turn, and the own side's plan never invades its own ally.
    XCountry* ally = gametest::AddCountry(board.game, 3, 2, 2, 6, 6, {4, 4});
    gametest::RebuildHexLists(board.game);
    ally->guerillaMoney = 0;
    const struct {
        int32_t allianceSide;
        uint8_t disclosed;
        bool planOpens;
        uint8_t closed;
        const char* what;
    } cases[] = {
        {1, 0, false, 1, "the own side's untouched secret ally"},
        {1, 1, false, 0, "the own side's disclosed ally"},
        {1, 0, true, 0, "an untouched secret ally that its plan opens"},
        {2, 0, false, 0, "the opponent's untouched secret ally"},
    };
    Stage();
    for (const auto& c : cases) {
        ally->allianceSide = c.allianceSide;
        ally->disclosed = c.disclosed;
        OpeningPlans opening;
        if (c.planOpens) opening.opened = ally;
        tactic.BuildClosedHexes(opening, {});
        EXPECT_EQ(tactic.ClosedHexes().At(4, 4), c.closed) << c.what;
        EXPECT_EQ(tactic.ClosedHexes().At(10, 10), 0) << c.what << ": a hex of no country";
    }
}

class ComputerFires : public ::testing::Test {
protected:
    void SetUp() override {
        board.game.GetLocalPlayer().computer = 1;
        board.game.SetModeFlags(kModeSingle);
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
    }
    void TearDown() override { gLocalTurnStream->Reset(); }
    tactictest::Board board{12, 12, 2};
};

TEST_F(ComputerFires, TheComputerPlayerFiresAtWhatItReachesWithoutARefusal) {
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(0, {6, 6}, true, 4);
    XUnit* near = board.Unit(13, {5, 5}, false, 0, 1, 10);
    XUnit* far = board.Unit(13, {10, 2}, false, 0, 1, 10);
    const ai2RefusalCounts before = GetAiRefusalCounts();
    const int64_t shots = GetAiShotCount();
    XAI2 ai(board.game);
    ai.PlayTurn();
    EXPECT_EQ(GetAiRefusalCounts().issued, before.issued);
    EXPECT_EQ(GetAiShotCount() - shots, 2);
    EXPECT_EQ(near->hitPoints, 2);
    EXPECT_EQ(far->hitPoints, 10);
}

}  // namespace
