// Planned moves indexed by hex.
#include "ai/tactics/move_search/tactic_sequence.h"

#include <gtest/gtest.h>

#include "ai/tests/tactics/tactic_test_support.h"

namespace {

// Fills a sequence from hand-made moves, each a unit, a step count and its hexes, then looks them
// up by hex and by record and step. A lookup that finds nothing gives -1 or a null node. The same
// object is built twice, so the second half also shows that nothing of the first build survives.
TEST(TacticSequence, HexesKnowTheMovesThatStartEndAndPassThem) {
    tactictest::Board board(12, 12, 2);
    XUnit* a = board.Unit(0, {2, 2}, true, 1);
    XUnit* b = board.Unit(0, {6, 2}, true, 1);
    XUnit* c = board.Unit(0, {8, 8}, true, 1);
    std::vector<ai2SequenceMove> moves(3);
    moves[0] = {a, 2, {XPOS{2, 4}, XPOS{4, 4}}};
    moves[1] = {b, 2, {XPOS{4, 4}, XPOS{4, 6}}};  // passes (4,4) where the first ends
    moves[2] = {c, 0, {}};
    ai2TacticSequence seq;
    seq.Build(moves, board.game.GetGrid());
    EXPECT_EQ(seq.StartIndex({2, 2}), 0);
    EXPECT_EQ(seq.StartIndex({8, 8}), 2);
    EXPECT_EQ(seq.EndIndex({4, 4}), 0);
    EXPECT_EQ(seq.EndIndex({4, 6}), 1);
    EXPECT_EQ(seq.EndIndex({8, 8}), -1) << "a move without steps ends nowhere";
    EXPECT_EQ(seq.LastStep(2), -1);
    EXPECT_EQ(seq.LastStep(0), 1);
    using Node = std::array<int32_t, 2>;
    // Each pair is record, then step: record 1 passes at its step 0, record 0 ends there at its
    // step 1.
    EXPECT_EQ(seq.PassingThrough({4, 4}), (std::vector<Node>{{1, 0}, {0, 1}})) << "latest pushed first";
    ASSERT_NE(seq.StepNode(1, 1), nullptr);
    EXPECT_EQ(seq.StepNode(1, 1)->record, 1);
    EXPECT_EQ(seq.StepNode(2, 0), nullptr);
    EXPECT_EQ(seq.StepNode(0, 15), nullptr);

    // Two moves ending on one hex: the later record keeps it; a count beyond 15 is cut.
    moves[2] = {c, 40, {}};
    moves[2].steps.fill(XPOS{4, 6});
    seq.Build(moves, board.game.GetGrid());
    EXPECT_EQ(seq.EndIndex({4, 6}), 2);
    EXPECT_EQ(seq.LastStep(2), 14);
    // Fifteen kept steps of record 2 plus step 1 of record 1; a node left from the first build
    // would make more.
    EXPECT_EQ(seq.PassingThrough({4, 6}).size(), 16u);
}

}  // namespace
