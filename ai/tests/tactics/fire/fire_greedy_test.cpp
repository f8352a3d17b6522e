// The greedy fire allocation against the kill search on boards where they differ.
#include <gtest/gtest.h>

#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tests/tactics/tactic_test_support.h"

namespace {

struct GreedyCase {
    const char* name;
    std::vector<int32_t> greedy;  // target of each shooter after the greedy allocation
    std::vector<int32_t> solved;  // and after the full search
};

class FireGreedy : public ::testing::Test {
protected:
    XUnit* Target(XPOS at, int32_t hp, int32_t value) {
        XUnit* u = board.Unit(13, at, false, 0, 1, hp);
        u->type.value = value;
        return u;
    }
    std::vector<int32_t> Greedy() {
        units = board.Records();
        enemies = board.Enemies();
        ai2TacticFire fire(board.game, {});
        fire.PrepareTactical(units, enemies, true, false);
        fire.AllocateGreedy();
        std::vector<int32_t> out;
        for (const ai2FireShooter& s : fire.Shooters()) out.push_back(s.target);
        return out;
    }
    std::vector<int32_t> Solved() {
        units = board.Records();
        enemies = board.Enemies();
        ai2TacticFire fire(board.game, {});
        fire.AllocateTactical(units, enemies, 2000, true, false);
        std::vector<int32_t> out;
        for (const ai2TacticUnit& u : units) out.push_back(u.fireSlotTarget[0]);
        return out;
    }
    tactictest::Board board;
    std::vector<ai2TacticUnit> units;
    std::vector<ai2TacticEnemy> enemies;
};

TEST_F(FireGreedy, TheMostValuableKillComesFirstEvenWhenItCostsASecondKill) {
    // Shooter 0 reaches both targets, shooter 1 only the valuable one. Greedy spends shooter 0 on
    // the valuable target (the first free shooter in order); the search kills both.
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(0, {6, 4}, true, 4);
    Target({4, 2}, 4, 10);  // next to shooter 0 only
    Target({5, 5}, 4, 30);  // next to both
    EXPECT_EQ(Greedy(), (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(Solved(), (std::vector<int32_t>{0, 1}));
}

TEST_F(FireGreedy, AShotWorthMoreElsewhereGivesUpTheKill) {
    // Killing the target worth 30 takes one shot of 4; shooter 0's 4 points on the target worth
    // 100 with 10 hit points count 100 x 4 / 10 = 40 there, so it moves; shooter 1 then kills.
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(0, {2, 2}, true, 4);
    Target({3, 3}, 4, 30);    // next to both shooters
    Target({5, 5}, 10, 100);  // next to shooter 0 only
    EXPECT_EQ(Greedy(), (std::vector<int32_t>{1, 0}));
}

TEST_F(FireGreedy, WithNothingToDestroyOnlyHarassingFireIsAimed) {
    board.Unit(0, {4, 4}, true, 2);
    Target({5, 5}, 10, 10);
    Target({3, 3}, 10, 20);
    EXPECT_EQ(Greedy(), (std::vector<int32_t>{1}));
}

}  // namespace
