// A move's planned steps as commands on a small board: every command is one the rules take, in an
// order the game can follow.
#include <gtest/gtest.h>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/move_search/move_store.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/commands/command_types.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_phases.h"

namespace {

struct Issued {
    int32_t type;
    int32_t unit;
    friend bool operator==(const Issued&, const Issued&) = default;
};

class MoveCommands : public ::testing::Test {
protected:
    void SetUp() override { board.game.SetPhase(kPhaseCombat); }
    // One stage: the record moves from its hex to the hex.
    static void Plan(ai2TacticUnit& u, XPOS to) {
        u.currentStep = 1;
        u.path[1] = to;
    }
    std::vector<Issued> Issue(std::vector<ai2TacticUnit>& records, bool rebase = false) {
        ai2Move move(board.game.GetGrid(), blocked, store);
        EXPECT_TRUE(move.IssueCommands(
            board.game, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); }, records, rebase));
        std::vector<Issued> out;
        for (const XBasicCmdPtr& c : board.issued) out.push_back({c->GetTypeId(), c->GetActiveUnit()});
        return out;
    }
    tactictest::Board board{12, 12, 2};
    XByteGrid blocked{12, 12, 0};
    ai2MoveStorage store;
};

TEST_F(MoveCommands, UnitsThatSwapHexesIssueNothingInThatStage) {
    XUnit* a = board.Unit(0, {4, 4}, true, 1);
    XUnit* b = board.Unit(0, {4, 6}, true, 1);
    XUnit* c = board.Unit(0, {8, 4}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    Plan(r[0], {4, 6});
    Plan(r[1], {4, 4});
    Plan(r[2], {8, 6});
    EXPECT_EQ(Issue(r), (std::vector<Issued>{{cmdtype::kMove, c->id}}));
    EXPECT_EQ(a->pos, XPOS(4, 4));
    EXPECT_EQ(b->pos, XPOS(4, 6));
    EXPECT_EQ(board.refused, 0);
}

TEST_F(MoveCommands, AUnitWaitsForTheUnitOnItsTargetToMoveFirst) {
    XUnit* a = board.Unit(0, {4, 4}, true, 1);
    XUnit* b = board.Unit(0, {4, 6}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    Plan(r[0], {4, 6});
    Plan(r[1], {4, 8});
    EXPECT_EQ(Issue(r), (std::vector<Issued>{{cmdtype::kMove, b->id}, {cmdtype::kMove, a->id}}));
    EXPECT_EQ(a->pos, XPOS(4, 6));
    EXPECT_EQ(b->pos, XPOS(4, 8));
    EXPECT_EQ(board.refused, 0);
}

TEST_F(MoveCommands, CargoLandsBeforeItsCarrierMovesWhenItsHexIsNotNextToTheCarriersNewHex) {
    // The carrier moves from (4,4) to (4,6); the cargo lands on (4,2), next to the old hex only,
    // or on (5,7), next to the new hex only.
    struct Case {
        XPOS landing;
        bool unloadFirst;
    } cases[] = {{{4, 2}, true}, {{5, 7}, false}};
    for (const Case& c : cases) {
        tactictest::Board fresh(12, 12, 2);
        fresh.game.SetPhase(kPhaseCombat);
        XUnit* carrier = fresh.Unit(6, {4, 4}, true, 0);
        XUnit* cargo = gametest::AddCarried(fresh.game, 0, 50, *carrier);
        fresh.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
        std::vector<ai2TacticUnit> r = fresh.Records();
        r[0].pairingRole = 3;
        r[0].cargoCount = 1;
        r[0].cargoEntry[0] = 1;
        Plan(r[0], {4, 6});
        r[1].carrier = r[0].resource;
        r[1].stepCode[0] = kCodeSetDown;
        Plan(r[1], c.landing);
        r[1].stepRecord[1] = {kActionToUnload, {4, 6}, 0};
        ai2Move move(fresh.game.GetGrid(), blocked, store);
        ASSERT_TRUE(move.IssueCommands(
            fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); }, r, false));
        std::vector<int32_t> types;
        for (const XBasicCmdPtr& cmd : fresh.issued) types.push_back(cmd->GetTypeId());
        const std::vector<int32_t> expected = c.unloadFirst
                                                  ? std::vector<int32_t>{cmdtype::kUnload, cmdtype::kMove}
                                                  : std::vector<int32_t>{cmdtype::kMove, cmdtype::kUnload};
        EXPECT_EQ(types, expected) << "landing " << c.landing.x << "," << c.landing.y;
        EXPECT_EQ(cargo->pos, c.landing);
        EXPECT_EQ(carrier->pos, XPOS(4, 6));
        EXPECT_EQ(fresh.refused, 0);
    }
}

TEST_F(MoveCommands, AircraftIssueNothingAndRebasingStartsTheRecordsAnew) {
    board.Unit(11, {4, 4}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    Plan(r[0], {4, 6});
    EXPECT_TRUE(Issue(r).empty());

    XUnit* a = board.Unit(0, {8, 4}, true, 1);
    r = board.Records();
    Plan(r[1], {8, 6});
    r[1].stepRecord[1].action = kActionUnloaded;
    r[1].forcedHex = {8, 8};
    Issue(r, true);
    EXPECT_EQ(a->pos, XPOS(8, 6));
    EXPECT_EQ(r[1].currentStep, 0);
    EXPECT_EQ(r[1].issuedStep, 0);
    EXPECT_EQ(r[1].path[0], XPOS(8, 6));
    EXPECT_EQ(r[1].movePoints[0], a->GetMovePoints(0));
    EXPECT_EQ(r[1].stepRecord[0].action, kActionUnloaded);
    EXPECT_EQ(r[1].stepCode[0], kCodeApplied);
    EXPECT_EQ(r[1].forcedHex, kNoPos);
}

// A load or an unload the rules refuse leaves the unit where it was, and the re-based record says
// so: planned aboard while it holds its hex, its carrier would be planned to take it along and
// others onto its hex; planned ashore while aboard, its next move would leave it aboard.
TEST_F(MoveCommands, ARefusedLoadOrUnloadIsNotTakenAsMadeWhenTheRecordsAreRebased) {
    struct Case {
        const char* name;
        bool startsAboard;
        int32_t wantedAction;
        int32_t keptAction;
        int32_t keptCode;
    } cases[] = {
        // Two hexes from its carrier: the load is refused.
        {"refused load", false, kActionToLoad, kActionNone, kCodeApplied},
        // Onto the hex another unit holds: the unload is refused.
        {"refused unload", true, kActionToUnload, kActionLoaded, kCodeBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tactictest::Board fresh(12, 12, 2);
        fresh.game.SetPhase(kPhaseCombat);
        XUnit* carrier = fresh.Unit(6, {4, 4}, true, 0);
        fresh.Unit(0, {4, 6}, true, 1);  // holds the landing hex
        XUnit* cargo = c.startsAboard ? gametest::AddCarried(fresh.game, 0, 50, *carrier)
                                      : gametest::AddUnit(fresh.game, 0, 50, {4, 8});
        cargo->movesLeft = 30;
        fresh.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
        std::vector<ai2TacticUnit> r = fresh.Records();
        ai2TacticUnit& u = r[2];
        u.carrier = r[0].resource;
        if (c.startsAboard) {
            // One stage in which the carrier and the unit on the landing hex stay.
            Plan(r[0], {4, 4});
            Plan(r[1], {4, 6});
            u.stepRecord[0].action = kActionLoaded;
            Plan(u, {4, 6});
            u.stepRecord[1] = {kActionToUnload, {4, 4}, 0};
        } else {
            // A load left pending at the record's current step, as boarding a carrier leaves it.
            u.stepRecord[0] = {kActionToLoad, {4, 8}, 0};
            u.path[0] = {4, 4};
        }
        ai2Move move(fresh.game.GetGrid(), blocked, store);
        move.IssueCommands(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); }, r, true);
        EXPECT_TRUE(fresh.issued.empty()) << "the rules take neither";
        EXPECT_EQ(cargo->carried != 0, c.startsAboard);
        EXPECT_EQ(u.path[0], cargo->pos);
        EXPECT_EQ(u.stepRecord[0].action, c.keptAction);
        EXPECT_EQ(u.stepCode[0], c.keptCode);
    }
}

// Hops left pending from an earlier pass: a hop onto a hex a unit of the side holds is one the
// rules refuse to stop on; the unit passes it with its next hop and no refused command is offered.
// The last hop onto such a hex stays refused (and counted): the unit cannot end there.
TEST_F(MoveCommands, PendingHopsPassAHexTheirSideHoldsWithoutARefusedCommand) {
    struct Case {
        const char* name;
        XPOS held;
        XPOS ends;
        int64_t errors;
        size_t moves;
    } cases[] = {
        {"held on the way", {4, 6}, {4, 8}, 0, 1},
        {"held at the end", {4, 8}, {4, 6}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tactictest::Board fresh(12, 12, 2);
        fresh.game.SetPhase(kPhaseCombat);
        XUnit* a = fresh.Unit(0, {4, 4}, true, 1);
        a->movesLeft = 30;
        fresh.Unit(0, c.held, true, 1);
        std::vector<ai2TacticUnit> r = fresh.Records();
        r[0].path[1] = {4, 6};
        r[0].path[2] = {4, 8};
        r[0].currentStep = 2;
        r[0].hopCount[0] = 2;
        const ai2IssueErrorCounts before = GetAiIssueErrors();
        ai2Move move(fresh.game.GetGrid(), blocked, store);
        move.IssueCommands(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); }, r, false);
        const ai2IssueErrorCounts after = GetAiIssueErrors();
        EXPECT_EQ(a->pos, c.ends);
        EXPECT_EQ(fresh.issued.size(), c.moves);
        EXPECT_EQ(fresh.refused, 0);
        const auto pending = static_cast<size_t>(ai2IssueError::kPendingHop);
        EXPECT_EQ(after[pending] - before[pending], c.errors);
    }
}

}  // namespace
