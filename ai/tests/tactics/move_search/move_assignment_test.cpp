// The chain search that assigns a move's open units to distinct hexes: a search whose rounds fall
// into a cycle stops at once and ends where the thousand rounds would have ended; one that runs
// out of gains finds no cycle.
#include <gtest/gtest.h>

#include <vector>

#include "ai/tactics/move_search/move_store.h"
#include "ai/tests/tactics/tactic_test_support.h"

namespace {

struct HexValue {
    XPOS hex;
    double value;
};

struct UnitCase {
    XPOS start;
    double startValue;
    std::vector<HexValue> candidates;
};

class MoveAssignment : public ::testing::Test {
protected:
    // The units stand on their starts; each may end on its start or on one of its candidates.
    ai2Move& Assign(const std::vector<UnitCase>& units) {
        for (const UnitCase& u : units) board.Unit(0, u.start, true, 1);
        std::vector<ai2TacticUnit> records = board.Records();
        std::vector<XPosList> candidates(units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            records[i].valueGrid->At(units[i].start) = units[i].startValue;
            for (const HexValue& c : units[i].candidates) {
                records[i].valueGrid->At(c.hex) = c.value;
                candidates[i].push_back(c.hex);
            }
        }
        move = std::make_unique<ai2Move>(board.game.GetGrid(), blocked, store);
        move->open = std::move(records);
        std::vector<ai2AssignCell> out;
        EXPECT_TRUE(move->AssignDestinations(candidates, out, kNoPos));
        return *move;
    }
    tactictest::Board board{12, 12, 2};
    XByteGrid blocked{12, 12, 0};
    ai2MoveStorage store;
    std::unique_ptr<ai2Move> move;
};

TEST_F(MoveAssignment, RoundsThatRepeatAreSkippedAndEndWhereAllTheRoundsEnd) {
    // In the third round the best chain closes on itself (a unit it displaces wants a hex the
    // chain has already given away) and is undone, so the fourth round starts where the third
    // did, and so would every later one: the thousand rounds end on the assignment the third
    // round started from, which is what the search gives after three. (Run without the skip,
    // the search gives these same hexes.)
    const std::vector<UnitCase> units = {
        {{1, 1}, 2, {{{3, 1}, 1}, {{5, 1}, 5}, {{7, 1}, 0}, {{9, 1}, 3}, {{3, 3}, 1}, {{5, 3}, 0}}},
        {{3, 1}, 1, {{{5, 1}, 6}, {{7, 1}, 2}, {{9, 1}, 5}, {{1, 3}, 4}, {{5, 3}, 0}}},
        {{5, 1}, 5, {{{1, 1}, 8}, {{3, 1}, 3}, {{9, 1}, 5}, {{1, 3}, 6}, {{5, 3}, 0}}},
    };
    ai2Move& m = Assign(units);
    EXPECT_EQ(m.open[0].assignedHex, XPOS(1, 1));
    EXPECT_EQ(m.open[1].assignedHex, XPOS(9, 1));
    EXPECT_EQ(m.open[2].assignedHex, XPOS(5, 1));
    const ai2Move::AssignmentRounds rounds = m.LastAssignmentRounds();
    EXPECT_EQ(rounds.period, 1);
    EXPECT_EQ(rounds.run, 3);
    EXPECT_EQ(rounds.run + rounds.skipped, 1000) << "the rounds run and skipped make the whole search";
}

TEST_F(MoveAssignment, ASearchThatRunsOutOfGainsFindsNoCycle) {
    // Each unit's best hex is free: one chain each, then nothing gains.
    const std::vector<UnitCase> units = {
        {{1, 1}, 1, {{{3, 3}, 9}, {{5, 3}, 2}}},
        {{5, 1}, 1, {{{3, 3}, 4}, {{5, 3}, 7}}},
    };
    ai2Move& m = Assign(units);
    EXPECT_EQ(m.open[0].assignedHex, XPOS(3, 3));
    EXPECT_EQ(m.open[1].assignedHex, XPOS(5, 3));
    const ai2Move::AssignmentRounds rounds = m.LastAssignmentRounds();
    EXPECT_EQ(rounds.period, 0);
    EXPECT_EQ(rounds.skipped, 0);
    EXPECT_EQ(rounds.run, 3) << "two chains, then a round that finds no gain";
}

}  // namespace
