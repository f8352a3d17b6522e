// Phase, turn, money, alliance and strip-countries commands applied to a small game.
#include <gtest/gtest.h>

#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/alliance_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/scripted/strip_countries_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/player.h"
#include "model/tests/game_test_support.h"

namespace {

// Applies phase, turn, money, alliance, disclosure, power and strip-countries commands to a 12 by
// 12 board and checks the countries, units and log afterwards. The board has one country, number
// 3, with its capital on (2, 2). Tests put the country or units into a starting state, send
// commands through the history and compare fields; a result of 1 means applied and 0 refused.
// Several tests apply commands in a row to the same country or unit, so their order is part of the
// test.
struct PhaseCommandTest : ::testing::Test {
    PhaseCommandTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 12, 12, 1);
        country = gametest::AddCountry(game, 3, 0, 0, 5, 5, {2, 2});
        // The hex lists are rebuilt after the country has been added, so that they take in its
        // hexes.
        gametest::RebuildHexLists(game);
    }
    int Apply(XBasicCmdPtr c) { return game.GetMainHistory().AddAndApply(std::move(c), false); }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    // Points into the game's country table, so it must not be used once the countries have been
    // stripped.
    XCountry* country = nullptr;
};

}  // namespace

TEST_F(PhaseCommandTest, LeavingCombatForDeploymentRemovesTheDeadAndPaysIncome) {
    // Makes the country a disclosed ally of side 1 that holds its own capital, the state in which
    // this test expects its income to be paid.
    country->allianceSide = 1;
    country->capitalOwnerSide = 1;
    country->disclosed = 1;
    country->totalRevenue = 100;
    country->revenueDose = 30;
    XUnit* dead = gametest::AddUnit(game, 0, 5, {1, 1});
    // Zero hit points mark the unit as dead. Unit 6, with 5 left, is damaged but has to survive
    // the same clean-up.
    dead->hitPoints = 0;
    gametest::AddUnit(game, 0, 6, {3, 3})->hitPoints = 5;
    EXPECT_EQ(Apply(std::make_unique<XEndPhaseCmd>(2, 5, 1)), 1);
    EXPECT_EQ(game.GetUnit(5), nullptr);
    EXPECT_NE(game.GetUnit(6), nullptr);
    // One dose moves from the total to the bank: 0 + 30 = 30 and 100 - 30 = 70.
    EXPECT_EQ(country->bank, 30);
    EXPECT_EQ(country->totalRevenue, 70);
    EXPECT_GE(log.Count("REMOVE DEAD!"), 1);
    EXPECT_GE(log.Count("DEPLOYMENT PHASE"), 1);
}

TEST_F(PhaseCommandTest, GuerillaBonusOnlyWithThePlayerFlag) {
    country->invaderSide = 2;
    country->guerillaMoney = 5;
    game.GetPlayerBySide(1).flags = 0;
    Apply(std::make_unique<XEndPhaseCmd>(7, 1, 1));
    EXPECT_EQ(country->guerillaMoney, 5);
    // Bit 0x80 of the player's flags turns the bonus on: 5 + 2 = 7. The first pass left the money
    // at 5, so the whole rise comes from this one.
    game.GetPlayerBySide(1).flags = 0x80;
    Apply(std::make_unique<XEndPhaseCmd>(7, 1, 1));
    EXPECT_EQ(country->guerillaMoney, 7);
}

TEST_F(PhaseCommandTest, EndTurnRefillsMovesButNotCapitalObjects) {
    XUnit* tank = gametest::AddUnit(game, 1, 7, {4, 4});
    // A partly used value shows both outcomes: the tank goes up to its full points, while the
    // capital's object stays at 3.
    tank->movesLeft = 3;
    tank->stripState = {1, 1, 1, 1};
    XUnit* capital = gametest::AddUnit(game, 99, 8, {2, 2});
    capital->movesLeft = 3;
    country->invaderSide = 2;
    country->guerillaMoney = 9;
    EXPECT_EQ(Apply(std::make_unique<XEndTurnCmd>(1)), 1);
    EXPECT_EQ(tank->movesLeft, tank->type.MP);
    EXPECT_EQ(tank->stripState, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(capital->movesLeft, 3);
    EXPECT_EQ(country->guerillaMoney, 0);
    EXPECT_GE(log.Count("END TURN 0 of REDS"), 1) << "counted before this one is applied";
}

TEST_F(PhaseCommandTest, MoneySlots) {
    // Pairs a slot number with the country field it must write, by pointer to member. The values
    // differ, so a number left by an earlier slot can't pass for the right one.
    struct Case {
        int32_t slot, value;
        int32_t XCountry::*field;
    } cases[] = {{0, 11, &XCountry::resources},     {1, 12, &XCountry::totalRevenue},
                 {2, 13, &XCountry::revenueDose},   {3, 14, &XCountry::contribution},
                 {4, 15, &XCountry::guerillaMoney}, {5, 16, &XCountry::disclosureMoney},
                 {6, 17, &XCountry::bank}};
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(std::make_unique<XMoneyCmd>(3, c.slot, c.value)), 1);
        EXPECT_EQ(country->*c.field, c.value) << c.slot;
    }
    country->allianceSide = 1;
    // Slot 7 writes no amount: it hands the country to the side opposite its ally, 2 for an ally
    // of 1, and discloses it. The contribution was 14 after the loop, so the 0 below shows a
    // reset.
    EXPECT_EQ(Apply(std::make_unique<XMoneyCmd>(3, 7, 0)), 1);
    EXPECT_EQ(country->conquerorSide, 2);
    EXPECT_EQ(country->invaderSide, 2);
    EXPECT_EQ(country->disclosed, 1);
    EXPECT_EQ(country->contribution, 0);
    EXPECT_EQ(Apply(std::make_unique<XMoneyCmd>(3, 8, 5)), 1) << "slots past 7 change nothing";
}

TEST_F(PhaseCommandTest, MoneyForAMissingCountryChangesNothing) {
    // Number 4 could be a country but is not in the table; the others can't be countries at all.
    // They are refused the same way.
    for (int32_t id : {0, 4, 255, -1, 100000}) {
        EXPECT_EQ(Apply(std::make_unique<XMoneyCmd>(id, 6, 5)), 0) << id;
    }
    EXPECT_EQ(country->bank, 0);
}

TEST_F(PhaseCommandTest, AllianceOutOfRangeCannotBeMade) {
    struct Case {
        int32_t id, kind;
    } refused[] = {{0, 1}, {255, 1}, {-3, 1}, {1 << 30, 1}, {4, 10}, {4, -1}};
    for (const Case& c : refused) {
        // No game is set on this command, so the range check has to work from the command's own
        // fields.
        XAllianceCmd cmd(c.id, c.kind);
        EXPECT_EQ(cmd.CanBeMade(), 0) << c.id << " " << c.kind;
        EXPECT_EQ(Apply(std::make_unique<XAllianceCmd>(c.id, c.kind)), 0);
    }
    // Refused commands must not leave a new entry behind, even for number 4, which would be valid
    // with a proper kind.
    EXPECT_EQ(game.GetCountries().Count(), 1);
    EXPECT_EQ(Apply(std::make_unique<XAllianceCmd>(254, 4)), 1) << "a new country at a valid id";
    ASSERT_NE(game.GetCountry(254), nullptr);
    EXPECT_EQ(game.GetCountry(254)->allianceSide, 1);
}

TEST_F(PhaseCommandTest, AllianceKinds) {
    // The kinds are applied to one country in turn, so each starts from what the one before left;
    // kind 7 has to clear the disabled mark set here.
    Apply(std::make_unique<XAllianceCmd>(3, 0));
    EXPECT_EQ(country->disabled, 1);
    Apply(std::make_unique<XAllianceCmd>(3, 7));
    EXPECT_EQ(country->disabled, 0) << "any later kind enables it again";
    EXPECT_EQ(country->allianceSide, 1);
    EXPECT_EQ(country->conquerorSide, 2);
    EXPECT_EQ(country->capitalOwnerSide, 2);
    // Kind 9 takes back the alliance given by kind 7 and turns the capital over from side 2 to
    // side 1.
    Apply(std::make_unique<XAllianceCmd>(3, 9));
    EXPECT_EQ(country->allianceSide, 0);
    EXPECT_EQ(country->invaderSide, 1);
    EXPECT_EQ(country->capitalOwnerSide, 1);
}

TEST_F(PhaseCommandTest, StripCountriesEmptiesGridAndTable) {
    EXPECT_EQ(Apply(std::make_unique<XCmdStripCountries>()), 1);
    EXPECT_EQ(game.GetCountries().Count(), 0);
    // The hex belonged to country 3, so the grid has to be cleared along with the table. A hex
    // still naming a removed country would point at nothing.
    EXPECT_EQ(game.GetGrid().GetCountryIdAt({2, 2}), 0);
    EXPECT_EQ(Apply(std::make_unique<XMoneyCmd>(3, 6, 1)), 0);
}

TEST_F(PhaseCommandTest, DiscloseTakesTheAllianceSideOnlyForAnUnownedCapital) {
    country->allianceSide = 1;
    country->capitalOwnerSide = 0;
    game.GetPlayerBySide(2).flags = 0x40;
    // The starting amount is not set by this test, so it is saved and the gain of 2 is compared
    // with it.
    const int32_t money = country->disclosureMoney;
    EXPECT_EQ(Apply(std::make_unique<XDiscloseCountryCmd>(3, 2)), 1);
    EXPECT_EQ(country->disclosed, 1);
    EXPECT_EQ(country->capitalOwnerSide, 1);
    EXPECT_EQ(country->disclosureMoney, money + 2);
    // A capital that already has an owner keeps it, even though the country's ally is side 1.
    country->capitalOwnerSide = 2;
    Apply(std::make_unique<XDiscloseCountryCmd>(3, 1));
    EXPECT_EQ(country->capitalOwnerSide, 2);
    EXPECT_EQ(Apply(std::make_unique<XDiscloseCountryCmd>(0, 1)), 0);
    EXPECT_EQ(Apply(std::make_unique<XDiscloseCountryCmd>(77, 1)), 0);
    EXPECT_EQ(log.Count("Can't disclose country 77"), 1);
    // The four commands given are counted, including the two refused for countries 0 and 77.
    EXPECT_EQ(game.GetMainHistory().CountDisclosuresThisPhase(), 4);
}

TEST_F(PhaseCommandTest, PowerSetsAndRestores) {
    XUnit* a = gametest::AddUnit(game, 1, 10, {1, 1});
    XUnit* b = gametest::AddUnit(game, 0, 11, {2, 2});
    a->movesLeft = 0;
    b->movesLeft = 4;
    // Unit number 0 addresses the units on the board together, and -1 asks for the full value
    // instead of setting a number: 0 and 4 both rise to the unit's own maximum.
    Apply(std::make_unique<XPowerCmd>(0, 2, -1));
    EXPECT_EQ(a->movesLeft, a->type.MP);
    EXPECT_EQ(b->movesLeft, b->type.MP);
    Apply(std::make_unique<XPowerCmd>(10, 1, 40));
    EXPECT_EQ(a->hitPoints, 40);
    EXPECT_EQ(a->type.HP, 40) << "a positive value becomes the unit's full hit points";
    Apply(std::make_unique<XPowerCmd>(10, 5, 9));
    EXPECT_EQ(a->damage, 9);
    Apply(std::make_unique<XPowerCmd>(10, 5, -1));
    EXPECT_EQ(a->damage, 5) << "restored from the type table";
    // Unlike a money command for a missing country, which gives 0, this one counts as applied.
    EXPECT_EQ(Apply(std::make_unique<XPowerCmd>(999, 1, 3)), 1) << "a missing unit changes nothing";
}

TEST_F(PhaseCommandTest, EmptyingATransportEmptiesItsCargo) {
    XUnit* truck = gametest::AddUnit(game, 6, 20, {3, 3});
    XUnit* rider = gametest::AddCarried(game, 0, 21, *truck);
    rider->hitPoints = 10;
    // Zero hit points on a carrier are passed on to the units aboard, so the rider falls from 10
    // to 0 although the command names just the truck.
    Apply(std::make_unique<XPowerCmd>(20, 1, 0));
    EXPECT_EQ(truck->hitPoints, 0);
    EXPECT_EQ(rider->hitPoints, 0);
}

TEST_F(PhaseCommandTest, TheSpaceshipLeavesAfterCombatInSomeModes) {
    for (int32_t mode : {4, 0x40, 0}) {
        SCOPED_TRACE(mode);
        game.SetModeFlags(mode);
        // The ship is given hit points so that the removal of dead units at the end of combat
        // can't be what takes it away.
        gametest::AddUnit(game, 98, 7777, {6, 6})->hitPoints = 10;
        Apply(std::make_unique<XEndPhaseCmd>(2, 5, 1));
        EXPECT_EQ(game.GetUnit(7777) == nullptr, mode != 0);
        // Removes a ship that stayed, so the passes don't depend on their order. As listed, that
        // is the last one, mode 0.
        game.GetUnitStore().Erase(7777);
    }
}
