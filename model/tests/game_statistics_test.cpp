// The statistics' money of controlled countries: bank plus remaining revenue of every country a
// side holds, the asked side's in the first sum and the other side's in the second; contested
// and untouched countries count for nobody.
#include <gtest/gtest.h>

#include "model/tests/game_test_support.h"

namespace {

using namespace gametest;

class ControlledMoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        SetUpBoard(game, 30, 20, 3);
    }
    XCountry* Country(int32_t id, int32_t owner, int32_t bank, int32_t revenue) {
        XCountry* c = game.GetCountries().Create(id);
        c->capitalOwnerSide = owner;
        c->allianceSide = owner;
        c->disclosed = owner != 0 ? 1 : 0;
        c->bank = bank;
        c->totalRevenue = revenue;
        return c;
    }

    XGameData game;
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(ControlledMoneyTest, SumsBySideAndSkipsContestedAndUntouched) {
    Country(1, 1, 3, 4);
    Country(2, 1, 0, 9);
    Country(3, 2, 10, 1);
    Country(4, 0, 50, 50);  // untouched
    XCountry* contested = Country(5, 0, 70, 70);
    contested->capitalOwnerSide = 1;
    contested->invaderSide = 1;
    contested->guerillaMoney = 4;
    ASSERT_EQ(contested->GetCountryControl(game.GetGrid()), -1);

    const struct {
        int32_t side, own, other;
    } cases[] = {{1, 16, 11}, {2, 11, 16}, {0, 0, 27}};
    for (const auto& tc : cases) {
        int32_t own = -5, other = -5;
        game.SumControlledMoney(tc.side, own, other);
        EXPECT_EQ(own, tc.own) << "side " << tc.side;
        EXPECT_EQ(other, tc.other) << "side " << tc.side;
    }
}

TEST_F(ControlledMoneyTest, NoCountriesGiveZeroSums) {
    int32_t own = 9, other = 9;
    game.SumControlledMoney(1, own, other);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(other, 0);
}

}  // namespace
