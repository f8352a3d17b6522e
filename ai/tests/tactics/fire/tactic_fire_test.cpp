// The fire allocation on boards whose best answer is plain: who fires at whom, what survives.
#include "ai/tactics/fire/tactic_fire.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ai/tests/tactics/tactic_test_support.h"

namespace {

constexpr int32_t kOwnType = 0;     // infantry of the side-1 faction
constexpr int32_t kEnemyType = 13;  // infantry of the other faction

class TacticFire : public ::testing::Test {
protected:
    void Fresh() {
        board.reset();
        board = std::make_unique<tactictest::Board>();
    }
    XUnit* Shooter(XPOS at, int32_t damage, int32_t range = 1) {
        return board->Unit(kOwnType, at, true, damage, range);
    }
    XUnit* Target(XPOS at, int32_t hp, int32_t value = 10, int32_t maxHp = 10) {
        XUnit* u = board->Unit(kEnemyType, at, false, 0, 1, hp);
        u->type.value = value;
        u->type.HP = maxHp;
        return u;
    }
    // Runs the tactical allocation per slot and returns each record's slot-0 target.
    std::vector<int32_t> Allocate(int32_t nodes = 2000) {
        units = board->Records();
        enemies = board->Enemies();
        ai2TacticFire fire(board->game, {});
        fire.AllocateTactical(units, enemies, nodes, true, false);
        std::vector<int32_t> out;
        for (const ai2TacticUnit& u : units) out.push_back(u.fireSlotTarget[0]);
        return out;
    }
    std::unique_ptr<tactictest::Board> board = std::make_unique<tactictest::Board>();
    std::vector<ai2TacticUnit> units;
    std::vector<ai2TacticEnemy> enemies;
};

TEST_F(TacticFire, NothingInReachLeavesEveryShotAtMinusOne) {
    Shooter({2, 2}, 4);
    Shooter({4, 2}, 4);
    Target({12, 12}, 10);
    EXPECT_EQ(Allocate(), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(enemies[0].hpAfterFire, enemies[0].hpNow);
}

TEST_F(TacticFire, ASingleReachableTargetIsAlwaysFiredAt) {
    // 2 points of damage cannot destroy 10 hit points: the shot is still made.
    Shooter({2, 2}, 2);
    Target({3, 3}, 10);
    Target({12, 12}, 1);
    EXPECT_EQ(Allocate(), (std::vector<int32_t>{0}));
    EXPECT_EQ(enemies[0].hpAfterFire, 8);
    EXPECT_EQ(enemies[1].hpAfterFire, 1);
    EXPECT_EQ(Allocate(0), (std::vector<int32_t>{0})) << "even with no kill searched";
}

TEST_F(TacticFire, OfTwoShootersOnlyOneFiresAtATargetThatDiesToIt) {
    Shooter({2, 2}, 4);
    Shooter({4, 2}, 4);
    Target({3, 3}, 4);  // next to both
    EXPECT_EQ(Allocate(), (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(enemies[0].hpAfterFire, 0);
}

TEST_F(TacticFire, TheSearchSplitsTheFireSoThatBothTargetsDie) {
    // The second shooter reaches both targets, the first only the first target: killing both
    // needs the second on the second target.
    Shooter({2, 2}, 4);
    Shooter({4, 4}, 4);
    Target({3, 3}, 4, 10);
    Target({5, 5}, 4, 10);
    EXPECT_EQ(Allocate(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(enemies[0].hpAfterFire, 0);
    EXPECT_EQ(enemies[1].hpAfterFire, 0);
}

TEST_F(TacticFire, HarassingFireWeighsTheWoundsToThePowerPointEight) {
    // One shooter reaches a whole target and one at half its hit points: value x (2 - hp/maxHp)^0.8
    // makes the wounded one worth 10 x 1.5^0.8 = 13.83.
    struct Case {
        int32_t wholeValue;
        int32_t expected;  // index of the enemy fired at
    } cases[] = {{14, 0}, {13, 1}};
    for (const Case& c : cases) {
        Fresh();
        Shooter({2, 2}, 2);
        Target({3, 3}, 10, c.wholeValue);
        Target({1, 3}, 5, 10);
        EXPECT_EQ(Allocate(), (std::vector<int32_t>{c.expected})) << "whole target worth " << c.wholeValue;
    }
}

TEST_F(TacticFire, ATargetAboveSixteenHitPointsIsHarassedNeverKilled) {
    // Three shots of 8 reach the valuable target and a cheap one that is no attacker. The base
    // defence must destroy its attacker outright: two shots do at 16 hit points; at 18 the kill
    // search cannot, although the three shots would, so nobody fires. The tactical use still aims
    // at it (harassing fire needs no kill).
    struct Case {
        int32_t hp;
        std::vector<int32_t> defended;
        int32_t hpAfter;
    } cases[] = {{16, {0, 0, -1}, 0}, {18, {-1, -1, -1}, 18}};
    for (const Case& c : cases) {
        Fresh();
        Shooter({2, 4}, 8);
        Shooter({4, 4}, 8);
        Shooter({3, 7}, 8, 2);
        Target({3, 3}, c.hp, 100, 20);
        Target({3, 5}, 10, 1);
        const std::vector<int32_t> tactical = Allocate();
        EXPECT_GE(std::count(tactical.begin(), tactical.end(), 0), 2) << c.hp << " hit points";
        units = board->Records();
        enemies = board->Enemies();
        ai2TacticFire fire(board->game, {});
        fire.AllocateForBase(units, enemies, {1, 0}, 1000);
        std::vector<int32_t> got;
        for (const ai2TacticUnit& u : units) got.push_back(u.fireTarget);
        EXPECT_EQ(got, c.defended) << c.hp << " hit points";
        EXPECT_EQ(enemies[0].hpAfterFire, c.hpAfter);
    }
}

TEST_F(TacticFire, TheStepCodeOfThePreviousStepAndOfTheCurrentStepBothStopFire) {
    // The preparation reads the current step's code, the reach the step before it.
    struct Case {
        int32_t step;
        int32_t codeBefore, codeNow;
        int32_t role;
        bool fires;
    } cases[] = {
        {0, 0, 0, 0, true}, {0, 1, 1, 0, false}, {1, 1, 0, 0, false},  {1, 0, 1, 0, false},
        {1, 0, 0, 0, true}, {1, -4, 0, 1, true}, {1, -4, 0, 0, false}, {1, 0, -4, 1, false},
    };
    Shooter({2, 2}, 4);
    Shooter({6, 6}, 1);  // the carrier of the first in the boarding cases
    Target({3, 3}, 10);
    for (const Case& c : cases) {
        units = board->Records();
        enemies = board->Enemies();
        ai2TacticUnit& u = units[0];
        u.currentStep = c.step;
        u.path[static_cast<size_t>(c.step)] = u.path[0];
        u.stepCode[0] = c.step == 0 ? c.codeNow : c.codeBefore;
        u.stepCode[static_cast<size_t>(c.step)] = c.codeNow;
        u.pairingRole = c.role;
        u.carrier = units[1].resource;
        ai2TacticFire fire(board->game, {});
        fire.AllocateTactical(units, enemies, 2000, true, false);
        EXPECT_EQ(u.fireSlotTarget[0] == 0, c.fires)
            << "step " << c.step << ", codes " << c.codeBefore << "/" << c.codeNow << ", role " << c.role;
    }
}

TEST_F(TacticFire, ADamagedTableOfUnitsNeverOverrunsTheSearch) {
    // Overkill far below the chain levels and a shot of more than 16 points.
    Shooter({2, 2}, 30);
    Shooter({4, 2}, 30);
    Shooter({4, 4}, 30);
    Target({3, 3}, 1);
    Target({5, 3}, 20, 10, 20);
    const std::vector<int32_t> got = Allocate();
    EXPECT_EQ(enemies[0].hpAfterFire, -29);
    EXPECT_LE(enemies[1].hpAfterFire, 0) << "a 30-point shot destroys 20 hit points";
    EXPECT_EQ(got.size(), 3u);
}

TEST_F(TacticFire, TheFireFromReachCountsEveryHexAUnitCanGetTo) {
    Shooter({2, 2}, 4);  // 30 move points: three hexes, then range 1
    Target({2, 10}, 4);  // four hexes away
    Target({2, 18}, 4);  // eight hexes away
    units = board->Records();
    enemies = board->Enemies();
    ai2TacticFire fire(board->game, {});
    fire.AllocateFromReach(units, enemies, nullptr, 1000);
    EXPECT_EQ(units[0].evalFireTarget, 0);
    EXPECT_EQ(units[0].fireSlotTarget[0], -1) << "the evaluation writes only evalFireTarget";
    EXPECT_EQ(enemies[0].hpAfterFire, 1) << "nor hpAfterFire";
}

TEST_F(TacticFire, PermittedPairsComeFromTheCallersMatrix) {
    Shooter({2, 2}, 4);
    Shooter({2, 18}, 4);
    Target({10, 10}, 4);
    units = board->Records();
    enemies = board->Enemies();
    ai2TacticFire fire(board->game, {});
    fire.AllocateAllowed(units, enemies, {0, 1}, 2, 1000);
    EXPECT_EQ(units[0].evalFireTarget, -1);
    EXPECT_EQ(units[1].evalFireTarget, 0);
    fire.AllocateAllowed(units, enemies, {1}, 2, 1000);
    EXPECT_EQ(units[0].evalFireTarget, 0);
    EXPECT_EQ(units[1].evalFireTarget, -1) << "a matrix too short permits nothing beyond its end";
}

}  // namespace
