// The combat history rewritten after the combat stage, on hand-built combat histories: the
// rewritten history replayed on the game as it stood before combat puts every unit where the
// original commands left it.
#include "ai/tactics/history_optimizer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/grid/hex_distance.h"
#include "model/history/persona.h"
#include "model/tests/game_test_support.h"

namespace {

struct UnitStart {
    int32_t id;
    XPOS at;
};

// A single hop or a longer move of a unit, as the combat stage issues them.
struct Hop {
    int32_t unit;
    XPOS from;
    XPOS to;
};

class HistoryOptimizer : public ::testing::Test {
protected:
    void SetUp() override { gametest::InstallUnitTypes(); }
    void TearDown() override { ResetUnitDescs(); }

    static void Build(XGameData& game, const std::vector<UnitStart>& units) {
        gametest::SetUpBoard(game, 16, 16, 2);
        for (const UnitStart& u : units) gametest::AddUnit(game, 0, u.id, u.at)->movesLeft = 200;
        game.SetPhase(1);
    }
    // Guerilla phase, the entry into combat, then the hops, each applied as it is issued.
    static void Issue(XGameData& game, const std::vector<Hop>& hops) {
        XBasicCmdPtr combat = std::make_unique<XEndPhaseCmd>(1, 2, 1);
        ASSERT_NE(AddToHistory(game, combat, false), 0);
        game.SetPhase(2);
        for (const Hop& h : hops) {
            XBasicCmdPtr move = std::make_unique<XMoveCmd>(h.unit, h.from, h.to);
            ASSERT_NE(AddToHistory(game, move, false), 0) << h.unit << " to " << h.to.x << "," << h.to.y;
        }
    }
    static std::map<int32_t, XPOS> Positions(const XGameData& game, const std::vector<UnitStart>& units) {
        std::map<int32_t, XPOS> at;
        for (const UnitStart& u : units) at[u.id] = game.GetUnit(u.id)->pos;
        return at;
    }
    // The moves after the entry into combat: unit, from, to, steps.
    static std::vector<const XMoveCmd*> Moves(const XGameData& game) {
        std::vector<const XMoveCmd*> moves;
        for (const XBasicCmdPtr& c : game.GetMainHistory().Commands())
            if (c->GetTypeId() == cmdtype::kMove) moves.push_back(static_cast<const XMoveCmd*>(c.get()));
        return moves;
    }
    // The rewritten history replayed on a fresh copy of the game before combat.
    std::map<int32_t, XPOS> Replayed(const XGameData& game, const std::vector<UnitStart>& units) {
        XMemoryStream frames(4096);
        game.GetMainHistory().Write(frames);
        frames.Seek(0, 0);
        XGameData twin;
        Build(twin, units);
        twin.GetMainHistory().Read(frames, false);
        twin.GetMainHistory().MoveToStart();
        while (twin.GetMainHistory().GetCurrent()) EXPECT_NE(twin.GetMainHistory().RedoNext(false), 0);
        return Positions(twin, units);
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(HistoryOptimizer, FiveHopsBecomeOneMoveWithTheirSteps) {
    const std::vector<UnitStart> units = {{5, {2, 2}}};
    XGameData game;
    Build(game, units);
    Issue(game, {{5, {2, 2}, {2, 4}}, {5, {2, 4}, {2, 6}}, {5, {2, 6}, {2, 8}}, {5, {2, 8}, {2, 10}},
                 {5, {2, 10}, {2, 12}}});
    const auto before = Positions(game, units);
    ai2HistoryOptimizer optimizer(game);
    optimizer.Run();
    const auto moves = Moves(game);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->From(), (XPOS{2, 2}));
    EXPECT_EQ(moves[0]->To(), (XPOS{2, 12}));
    ASSERT_EQ(moves[0]->Path().size(), 5u);
    int32_t sum = 0;
    for (const XPathPoint& p : moves[0]->Path()) sum += game.GetGrid().GetMoveCostChecked(p.x, p.y, 0);
    EXPECT_EQ(moves[0]->Cost(), sum);
    EXPECT_EQ(moves[0]->Path().back().value, sum);
    EXPECT_EQ(game.GetMainHistory().GetCurrent(), nullptr) << "every rewritten command counts as applied";
    EXPECT_EQ(Replayed(game, units), before);
}

TEST_F(HistoryOptimizer, AWalkThatPassesAHexTwiceIsCutBeforeTheRepeat) {
    const std::vector<UnitStart> units = {{5, {2, 2}}};
    XGameData game;
    Build(game, units);
    Issue(game, {{5, {2, 2}, {2, 4}}, {5, {2, 4}, {2, 6}}, {5, {2, 6}, {3, 7}}, {5, {3, 7}, {2, 6}},
                 {5, {2, 6}, {2, 8}}});
    const auto before = Positions(game, units);
    ai2HistoryOptimizer optimizer(game);
    optimizer.Run();
    const auto moves = Moves(game);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0]->To(), (XPOS{3, 7}));
    EXPECT_EQ(moves[1]->From(), (XPOS{3, 7}));
    EXPECT_EQ(moves[1]->To(), (XPOS{2, 8}));
    EXPECT_EQ(Replayed(game, units), before);
}

TEST_F(HistoryOptimizer, AMoveOntoAHexIsPlacedAfterTheUnitThatLeavesIt) {
    // Unit 6 stands on (2, 4) and leaves it; unit 5 then moves onto it.
    const std::vector<UnitStart> units = {{5, {2, 2}}, {6, {2, 4}}, {7, {10, 10}}};
    XGameData game;
    Build(game, units);
    Issue(game, {{7, {10, 10}, {10, 12}}, {6, {2, 4}, {3, 5}}, {6, {3, 5}, {4, 6}}, {5, {2, 2}, {2, 4}},
                 {7, {10, 12}, {10, 14}}});
    const auto before = Positions(game, units);
    ai2HistoryOptimizer optimizer(game);
    optimizer.Run();
    const auto moves = Moves(game);
    ASSERT_EQ(moves.size(), 3u) << "one move per unit";
    size_t six = 0;
    size_t five = 0;
    for (size_t k = 0; k < moves.size(); ++k) {
        if (moves[k]->UnitId() == 6) six = k;
        if (moves[k]->UnitId() == 5) five = k;
    }
    EXPECT_LT(six, five);
    EXPECT_EQ(Replayed(game, units), before);
}

// The combat stage names as a move's start the hex it planned the unit on, which need not be where
// the game has it. The unit that really stands on the hex another moves onto still goes first.
TEST_F(HistoryOptimizer, AMoveWhoseStartWasMisplannedStillLeavesItsHexFirst) {
    const std::vector<UnitStart> units = {{5, {2, 2}}, {6, {2, 4}}, {7, {10, 10}}};
    XGameData game;
    Build(game, units);
    ai2HistoryOptimizer optimizer(game);
    optimizer.NoteCombatStart();
    // Unit 6 is planned on (3, 5) but stands on (2, 4); unit 5 then moves onto (2, 4).
    Issue(game, {{7, {10, 10}, {10, 12}}, {6, {3, 5}, {4, 6}}, {5, {2, 2}, {2, 4}}, {7, {10, 12}, {10, 14}}});
    const auto before = Positions(game, units);
    optimizer.Run();
    size_t six = 0;
    size_t five = 0;
    const auto moves = Moves(game);
    for (size_t k = 0; k < moves.size(); ++k) {
        if (moves[k]->UnitId() == 6) six = k;
        if (moves[k]->UnitId() == 5) five = k;
    }
    EXPECT_LT(six, five);
    EXPECT_EQ(Replayed(game, units), before);
}

// Moves of two hexes each, as the combat stage issues a unit's longer steps: the game walked each
// through the hex between, and the rewritten move walks exactly those hexes (the other copy enters
// them, with what entering a hex does there), not a jump from target to target.
TEST_F(HistoryOptimizer, TheRewrittenMoveWalksTheHexesTheIssuedMovesWalked) {
    const std::vector<UnitStart> units = {{5, {2, 2}}};
    XGameData game;
    Build(game, units);
    Issue(game, {{5, {2, 2}, {2, 6}}, {5, {2, 6}, {2, 10}}, {5, {2, 10}, {4, 12}}});
    std::vector<XPathPoint> walked;
    for (const XMoveCmd* move : Moves(game)) {
        ASSERT_GE(move->Path().size(), 2u) << "the game walked more than one hex";
        walked.insert(walked.end(), move->Path().begin(), move->Path().end());
    }
    const auto before = Positions(game, units);
    ai2HistoryOptimizer optimizer(game);
    optimizer.Run();
    const auto moves = Moves(game);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves[0]->Path().size(), walked.size());
    for (size_t k = 0; k < walked.size(); ++k) {
        EXPECT_EQ((XPOS{moves[0]->Path()[k].x, moves[0]->Path()[k].y}), (XPOS{walked[k].x, walked[k].y}))
            << "point " << k;
        if (k > 0) {
            EXPECT_EQ(HexDistanceBetween({moves[0]->Path()[k - 1].x, moves[0]->Path()[k - 1].y},
                                         {moves[0]->Path()[k].x, moves[0]->Path()[k].y}),
                      1)
                << "point " << k;
        }
    }
    EXPECT_EQ(Replayed(game, units), before);
}

// Cargo that boards a transport, rides it and steps off it by a move: in the rewritten order the
// cargo leaves only once the transport has reached the hex it left from, and from that hex,
// whether it boarded this turn or rode from the start; the transport's later moves come after.
// A unit that stepped off is still aboard (its carrier's next move takes it along), so a second
// step off waits for the transport's moves between the two and is never merged into the first.
TEST_F(HistoryOptimizer, CargoStepsOffItsCarrierOnlyWhereTheCarrierHasArrived) {
    const struct {
        const char* name;
        std::vector<Hop> hops;
        std::vector<XPOS> cargoFrom;  // where each move of the cargo starts in the rewritten order
    } cases[] = {
        {"steps off once",
         {{6, {2, 4}, {2, 6}}, {6, {2, 6}, {2, 8}}, {5, {2, 8}, {3, 9}}, {6, {2, 8}, {2, 10}},
          {6, {2, 10}, {2, 12}}, {6, {2, 12}, {2, 14}}},
         {{2, 8}}},
        {"steps off, rides on and steps off again",
         {{6, {2, 4}, {2, 6}}, {6, {2, 6}, {2, 8}}, {5, {2, 8}, {3, 9}}, {6, {2, 8}, {2, 10}},
          {5, {2, 10}, {3, 11}}},
         {{2, 8}, {2, 10}}},
        {"steps off twice in a row, then rides on",
         {{6, {2, 4}, {2, 6}}, {5, {2, 6}, {3, 7}}, {5, {3, 7}, {3, 9}}, {6, {2, 6}, {2, 8}}},
         {{2, 6}}},
    };
    for (const auto& k : cases) {
        for (const bool boardsThisTurn : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (boardsThisTurn ? ", boards this turn" : ", aboard from the start"));
            const std::vector<UnitStart> units = {{5, {2, 2}}, {6, {2, 4}}};
            // A land transport and an infantry unit, aboard or beside it.
            const auto setUp = [&](XGameData& g) {
                gametest::SetUpBoard(g, 16, 16, 2);
                XUnit* transport = gametest::AddUnit(g, 6, 6, {2, 4});
                transport->movesLeft = 200;
                XUnit* c = boardsThisTurn ? gametest::AddUnit(g, 0, 5, {2, 2})
                                          : gametest::AddCarried(g, 0, 5, *transport);
                c->movesLeft = 200;
                g.SetPhase(1);
            };
            XGameData game;
            setUp(game);
            ai2HistoryOptimizer optimizer(game);
            optimizer.NoteCombatStart();
            XBasicCmdPtr combat = std::make_unique<XEndPhaseCmd>(1, 2, 1);
            ASSERT_NE(AddToHistory(game, combat, false), 0);
            game.SetPhase(2);
            if (boardsThisTurn) {
                XBasicCmdPtr load = std::make_unique<XLoadCmd>(6, 5);
                ASSERT_NE(AddToHistory(game, load, false), 0);
            }
            for (const Hop& h : k.hops) {
                XBasicCmdPtr move = std::make_unique<XMoveCmd>(h.unit, h.from, h.to);
                ASSERT_NE(AddToHistory(game, move, false), 0) << h.unit << " to " << h.to.x << "," << h.to.y;
            }
            const auto before = Positions(game, units);
            optimizer.Run();
            std::vector<XPOS> cargoFrom;
            for (const XMoveCmd* m : Moves(game)) {
                EXPECT_NE(m->From(), kNoPos) << "unit " << m->UnitId();
                if (m->UnitId() == 5) cargoFrom.push_back(m->From());
            }
            EXPECT_EQ(cargoFrom, k.cargoFrom);
            XMemoryStream frames(4096);
            game.GetMainHistory().Write(frames);
            frames.Seek(0, 0);
            XGameData twin;
            setUp(twin);
            twin.GetMainHistory().Read(frames, false);
            twin.GetMainHistory().MoveToStart();
            while (twin.GetMainHistory().GetCurrent()) EXPECT_NE(twin.GetMainHistory().RedoNext(false), 0);
            EXPECT_EQ(Positions(twin, units), before);
        }
    }
}

// When no unit can go on, the first command left is placed as it was issued. A move's from hex is
// where the planner thought the unit stood: here unit 5 stands on (6, 2) but its move names (8, 8),
// where unit 6 stands until it leaves for (6, 6). Unit 3 moves onto (8, 8) only after that, in the
// rewritten order too: the forced move frees the hex its unit really held, not the one it names.
TEST_F(HistoryOptimizer, AForcedMoveFreesTheHexItsUnitHeldNotTheOneItsMoveNames) {
    const std::vector<UnitStart> units = {{3, {10, 8}}, {5, {6, 2}}, {6, {8, 8}}, {7, {6, 8}}};
    const auto setUp = [&](XGameData& g) {
        gametest::SetUpBoard(g, 16, 16, 2);
        for (const UnitStart& u : units) gametest::AddUnit(g, u.id == 7 ? 6 : 0, u.id, u.at)->movesLeft = 200;
        g.SetPhase(1);
    };
    XGameData game;
    setUp(game);
    ai2HistoryOptimizer optimizer(game);
    optimizer.NoteCombatStart();
    XBasicCmdPtr combat = std::make_unique<XEndPhaseCmd>(1, 2, 1);
    ASSERT_NE(AddToHistory(game, combat, false), 0);
    game.SetPhase(2);
    std::vector<XBasicCmdPtr> issued;
    issued.push_back(std::make_unique<XMoveCmd>(5, XPOS{8, 8}, XPOS{6, 6}));  // 5 boards transport 7
    issued.push_back(std::make_unique<XLoadCmd>(7, 5));
    issued.push_back(std::make_unique<XMoveCmd>(7, XPOS{6, 8}, XPOS{6, 10}));
    issued.push_back(std::make_unique<XMoveCmd>(6, XPOS{8, 8}, XPOS{6, 6}));
    issued.push_back(std::make_unique<XMoveCmd>(3, XPOS{10, 8}, XPOS{8, 8}));
    for (size_t k = 0; k < issued.size(); ++k) ASSERT_NE(AddToHistory(game, issued[k], false), 0) << "command " << k;
    const auto before = Positions(game, units);
    optimizer.Run();
    size_t six = 0;
    size_t three = 0;
    const auto moves = Moves(game);
    for (size_t k = 0; k < moves.size(); ++k) {
        if (moves[k]->UnitId() == 6) six = k;
        if (moves[k]->UnitId() == 3) three = k;
    }
    EXPECT_LT(six, three) << "unit 3 moved onto the hex unit 6 still held";
    XMemoryStream frames(4096);
    game.GetMainHistory().Write(frames);
    frames.Seek(0, 0);
    XGameData twin;
    setUp(twin);
    twin.GetMainHistory().Read(frames, false);
    twin.GetMainHistory().MoveToStart();
    while (twin.GetMainHistory().GetCurrent()) EXPECT_NE(twin.GetMainHistory().RedoNext(false), 0);
    EXPECT_EQ(Positions(twin, units), before);
}

TEST_F(HistoryOptimizer, NothingAfterTheEntryIntoCombatLeavesTheHistoryAsItWas) {
    const std::vector<UnitStart> units = {{5, {2, 2}}};
    XGameData game;
    Build(game, units);
    Issue(game, {});
    const int32_t count = game.GetMainHistory().Count();
    ai2HistoryOptimizer optimizer(game);
    optimizer.Run();
    EXPECT_EQ(game.GetMainHistory().Count(), count);
    EXPECT_EQ(game.GetMainHistory().GetCurrent(), nullptr);
}

TEST_F(HistoryOptimizer, WithoutAnEntryIntoCombatEveryCommandIsRewritten) {
    const std::vector<UnitStart> units = {{5, {2, 2}}};
    XGameData game;
    Build(game, units);
    game.SetPhase(2);
    for (const Hop& h : std::vector<Hop>{{5, {2, 2}, {2, 4}}, {5, {2, 4}, {2, 6}}}) {
        XBasicCmdPtr move = std::make_unique<XMoveCmd>(h.unit, h.from, h.to);
        ASSERT_NE(AddToHistory(game, move, false), 0);
    }
    ai2HistoryOptimizer optimizer(game);
    optimizer.Run();
    ASSERT_EQ(game.GetMainHistory().Count(), 1);
    EXPECT_EQ(Moves(game)[0]->To(), (XPOS{2, 6}));
}

}  // namespace
