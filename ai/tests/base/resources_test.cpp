// The resources the plans hold: existing units, planned units and money.
#include "ai/base/resources.h"

#include <gtest/gtest.h>

#include "model/tests/game_test_support.h"

namespace {

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
    }
    // The installed unit types live in shared records, which would otherwise leak into the next
    // test.
    void TearDown() override { ResetUnitDescs(); }
    XGameData game;
};

TEST_F(Resources, MoneyIsReadyInItsTurnOrTheNext) {
    // The third argument is the slot and the fourth the turn: slot 0 is ready in that turn, slots
    // 1 and 2 one turn later, so slot 2 in turn 3 gives 4.
    EXPECT_EQ(ai2MoneyResource(true, nullptr, 0, 0).GetReadyTurn(), 0);
    EXPECT_EQ(ai2MoneyResource(true, nullptr, 1, 0).GetReadyTurn(), 1);
    EXPECT_EQ(ai2MoneyResource(true, nullptr, 2, 0).GetReadyTurn(), 1);
    EXPECT_EQ(ai2MoneyResource(true, nullptr, 2, 3).GetReadyTurn(), 4);
    EXPECT_EQ(ai2MoneyResource(false, nullptr, 0, 0).GetWorth(), 1.0);
}

TEST_F(Resources, DamageLowersAUnitsWorth) {
    XUnit* bot = gametest::AddUnit(game, 0, 1, {2, 2});  // HP 10, value 10
    bot->damage = 0;
    bot->hitPoints = 5;
    // With 5 of 10 hit points the value of 10 shrinks to 5.0. At the same hit points, a damage
    // field of 10 gives the higher worth 7.5.
    EXPECT_DOUBLE_EQ(ai2RealUnit(bot, true, false).GetWorth(), 5.0);
    bot->damage = 10;
    EXPECT_DOUBLE_EQ(ai2RealUnit(bot, true, false).GetWorth(), 7.5);
    // HP is the divisor of the hit point share; at 0 the worth falls back to the full value of 10.
    bot->type.HP = 0;
    bot->damage = 0;
    bot->hitPoints = 0;
    EXPECT_DOUBLE_EQ(ai2RealUnit(bot, true, false).GetWorth(), 10.0) << "no division by zero hit points";
}

TEST_F(Resources, OwnUnitsCollectedAfterCombatActNextTurn) {
    gametest::AddUnit(game, 0, 1, {2, 2});
    gametest::AddUnit(game, 13, 4097, {6, 6});
    // One phase on each side of the boundary: in phase 2 an own unit can still act this turn, in
    // phase 5 it waits for the next, and the opponent's units are ready at once in both.
    for (int32_t phase : {2, 5}) {
        game.SetPhase(phase);
        std::vector<std::unique_ptr<ai2RealUnit>> own;
        std::vector<std::unique_ptr<ai2RealUnit>> other;
        ai2CollectRealUnits(game, true, own);
        ai2CollectRealUnits(game, false, other);
        ASSERT_EQ(own.size(), 1u);
        ASSERT_EQ(other.size(), 1u);
        EXPECT_EQ(own[0]->GetReadyTurn(), phase > 2 ? 1 : 0);
        EXPECT_EQ(other[0]->GetReadyTurn(), 0);
        EXPECT_TRUE(own[0]->IsOwn());
        EXPECT_FALSE(other[0]->IsOwn());
    }
}

TEST_F(Resources, CarriedUnitsJoinTheirCarriersCargo) {
    XUnit* ship = gametest::AddUnit(game, 10, 2, {4, 4});
    // The carried unit is collected as a resource of its own, after the ship, and is also linked
    // into the ship's cargo. One object therefore appears in both places, which the pointer
    // comparison below checks.
    gametest::AddCarried(game, 0, 3, *ship);
    std::vector<std::unique_ptr<ai2RealUnit>> own;
    ai2CollectRealUnits(game, true, own);
    ASSERT_EQ(own.size(), 2u);
    ai2ResourceList cargo;
    own[0]->CollectCargo(cargo);
    ASSERT_EQ(cargo.size(), 1u);
    EXPECT_EQ(cargo.front(), own[1].get());
    EXPECT_TRUE(own[1]->IsAboard());
    EXPECT_EQ(own[0]->GetFreeCapacity(), 3);
}

TEST_F(Resources, APlannedUnitHasNoHexUntilOneIsChosen) {
    XCountry* c = gametest::AddCountry(game, 2, 0, 0, 5, 5, {2, 2});
    // The hex lists must know the new country before a planned unit looks there for its candidate
    // hexes.
    gametest::RebuildHexLists(game);
    ai2MyVirtualUnit planned(game, 0, c, 1, 0, false);
    EXPECT_TRUE(planned.IsOwn());
    EXPECT_EQ(planned.GetCargoCount(), 0);
    EXPECT_FALSE(planned.IsAboard());
    EXPECT_EQ(planned.GetPosition(), kNoPos);
    // Slot 1 in turn 0 is ready in turn 1, the same rule as for money.
    EXPECT_EQ(planned.GetReadyTurn(), 1);
    EXPECT_TRUE(planned.HasCandidates());
    EXPECT_FALSE(planned.GetCandidates().empty());
    ai2MoneyResource now(true, c, 1, 0);
    ai2MoneyResource later(true, c, 1, 2);
    planned.AddPayment(&now);
    planned.AddPayment(&later);
    // Only the first payment counts for turn 0, although money of slot 1 is itself ready no
    // earlier than turn 1.
    EXPECT_EQ(planned.CountPaymentsForTurn(0), 1);
    // The last argument alone decides this: the same unit made with true gets no candidates.
    EXPECT_FALSE(ai2MyVirtualUnit(game, 0, c, 1, 0, true).HasCandidates());
}

}  // namespace
