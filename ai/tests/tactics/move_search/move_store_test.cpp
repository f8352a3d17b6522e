// The move store: five best unexplored moves, the two kept between passes, the best explored one;
// and the successors a move makes.
#include "ai/tactics/move_search/move_store.h"

#include <gtest/gtest.h>

#include "ai/tests/tactics/tactic_test_support.h"
#include "model/grid/hex_grid.h"

namespace {

class MoveStore : public ::testing::Test {
protected:
    std::unique_ptr<ai2Move> MoveOf(double score) {
        auto m = std::make_unique<ai2Move>(board.game.GetGrid(), blocked, store);
        m->score = score;
        return m;
    }
    std::vector<double> Scores(const std::list<std::unique_ptr<ai2Move>>& list) const {
        std::vector<double> out;
        for (const auto& m : list) out.push_back(m->score);
        return out;
    }
    tactictest::Board board{12, 12, 2};
    XByteGrid blocked{12, 12, 0};
    ai2MoveStorage store;
};

TEST_F(MoveStore, TheFrontierKeepsFiveMovesInAscendingOrder) {
    struct Case {
        std::vector<double> before;
        double added;
        std::vector<double> after;
    } cases[] = {
        {{}, 3, {3}},
        {{2, 4, 6}, 1, {1, 2, 4, 6}},               // lower than all: the front
        {{2, 4, 6}, 7, {2, 4, 6, 7}},               // higher than all: the back
        {{2, 4, 6}, 4, {2, 4, 4, 6}},               // equal scores go in front of the stored one
        {{1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}},      // a sixth equal to the lowest is dropped
        {{1, 2, 3, 4, 5}, 0.5, {1, 2, 3, 4, 5}},    // and one below it
        {{1, 2, 3, 4, 5}, 2.5, {2, 2.5, 3, 4, 5}},  // one above it takes the lowest one's place
    };
    for (const Case& c : cases) {
        ai2MoveStorage fresh;
        for (double s : c.before) {
            auto m = std::make_unique<ai2Move>(board.game.GetGrid(), blocked, fresh);
            m->score = s;
            fresh.Add(std::move(m));
        }
        auto m = std::make_unique<ai2Move>(board.game.GetGrid(), blocked, fresh);
        m->score = c.added;
        ai2Move* raw = m.get();
        fresh.Add(std::move(m));
        EXPECT_EQ(Scores(fresh.Frontier()), c.after) << "adding " << c.added;
        if (c.added == 2.5) {
            EXPECT_EQ(std::next(fresh.Frontier().begin())->get(), raw);
        }
    }
}

TEST_F(MoveStore, KeepBestLeavesTheTwoBestAndFailsOnlyWhenEmpty) {
    EXPECT_FALSE(store.KeepBest());
    store.Add(MoveOf(1));
    EXPECT_TRUE(store.KeepBest());
    EXPECT_EQ(Scores(store.Frontier()), (std::vector<double>{1}));
    for (double s : {5, 3, 4, 2}) store.Add(MoveOf(s));
    EXPECT_TRUE(store.KeepBest());
    EXPECT_EQ(Scores(store.Frontier()), (std::vector<double>{4, 5}));
}

TEST_F(MoveStore, TheBestExploredMoveIsTheFirstOfEqualMaxima) {
    EXPECT_EQ(store.BestDone(), nullptr);
    std::list<std::unique_ptr<ai2Move>> explored;
    explored.push_back(MoveOf(2));
    explored.push_back(MoveOf(7));
    explored.push_back(MoveOf(7));
    ai2Move* first = std::next(explored.begin())->get();
    store.EndPass(std::move(explored));
    EXPECT_EQ(store.BestDone(), first);
    store.EndPass({});
    EXPECT_EQ(store.BestDone(), nullptr) << "the current moves went to the done list";
    EXPECT_EQ(store.Done().size(), 3u);
}

TEST_F(MoveStore, AMoveWithoutPlacedRecordsMakesOneChildAndOneOntoABlockedHexNone) {
    board.Unit(0, {4, 4}, true, 1);
    std::vector<ai2TacticUnit> records = board.Records();
    // The unit is worth more one hex south: the child moves it there.
    records[0].valueGrid->At(4, 6) = 5.0;
    auto root = MoveOf(0);
    root->open = records;
    root->Expand(true);
    ASSERT_EQ(store.Frontier().size(), 1u);
    const ai2Move& child = *store.Frontier().front();
    EXPECT_EQ(child.open[0].currentStep, 1);
    EXPECT_EQ(child.open[0].Hex(), XPOS(4, 6));
    EXPECT_DOUBLE_EQ(child.score, 5.0);
    EXPECT_EQ(root->open[0].currentStep, 0) << "the parent is not changed";

    // A placed record whose first odometer direction (1: one hex south-east) is blocked.
    ai2MoveStorage other;
    ai2Move placedMove(board.game.GetGrid(), blocked, other);
    placedMove.placed = records;
    blocked.At(5, 5) = 1;
    placedMove.Expand(true);
    EXPECT_TRUE(other.Frontier().empty());
}

TEST_F(MoveStore, PlacedRecordsCanBeOrderedUnlessTheyWaitForEachOther) {
    board.Unit(0, {4, 4}, true, 1);
    board.Unit(0, {4, 6}, true, 1);
    std::vector<ai2TacticUnit> records = board.Records();
    ai2Move m(board.game.GetGrid(), blocked, store);
    const auto step = [](ai2TacticUnit& u, XPOS to) {
        u.currentStep = 1;
        u.path[1] = to;
    };
    m.placed = records;
    step(m.placed[0], {4, 6});  // into the hex the second leaves
    step(m.placed[1], {4, 8});
    EXPECT_TRUE(m.CanOrderPlaced());
    step(m.placed[1], {4, 4});  // a swap
    EXPECT_FALSE(m.CanOrderPlaced());
    m.placed.clear();
    EXPECT_TRUE(m.CanOrderPlaced());
}

}  // namespace

namespace {

TEST_F(MoveStore, ExpandAllMakesTheFrontierCurrentAndOffersTheirChildren) {
    board.Unit(0, {4, 4}, true, 1);
    std::vector<ai2TacticUnit> records = board.Records();
    records[0].valueGrid->At(4, 6) = 5.0;
    auto root = MoveOf(1);
    root->open = records;
    ai2Move* raw = root.get();
    store.Add(std::move(root));
    store.ExpandAll();
    ASSERT_EQ(store.Current().size(), 1u);
    EXPECT_EQ(store.Current().front().get(), raw);
    ASSERT_EQ(store.Frontier().size(), 1u);
    EXPECT_DOUBLE_EQ(store.Frontier().front()->score, 6.0);
}

}  // namespace
