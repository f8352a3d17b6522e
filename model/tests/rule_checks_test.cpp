/*
 * Checks the rules that allow or refuse an action: firing, choosing a weapon, setting up,
 * unloading, transferring planes and disclosing allies, along with hex masks, country lists and
 * statistics. Most tests begin with a case that is allowed, spoil one condition, expect a refusal
 * and restore the condition, so that each refusal has one cause. What has happened during the game
 * is fed in as history records, while the state of units and countries is set directly. The order
 * of statements inside a test therefore matters, since later checks build on what earlier ones
 * left behind.
 */
#include <gtest/gtest.h>

#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"

namespace {

using namespace gametest;

// Provides a board of 30 by 20 covered with terrain 3. The game is created before any scenario
// factory of a test, so it has no scenario rules.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        SetUpBoard(game, 30, 20, 3);
    }
    XGameData game;
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(RulesTest, FireTable) {
    XUnit* tank = AddUnit(game, 1, 1, XPOS{4, 4});       // range 1..2
    XUnit* enemy = AddUnit(game, 13, 4097, XPOS{5, 5});  // adjacent
    XUnit* far = AddUnit(game, 13, 4098, XPOS{10, 10});
    XUnit* friendly = AddUnit(game, 0, 2, XPOS{3, 3});
    XUnit* enemyPlane = AddUnit(game, 24, 4099, XPOS{4, 6});
    EXPECT_TRUE(game.CanFire(*tank, *enemy));
    EXPECT_FALSE(game.CanFire(*tank, *far)) << "out of range";
    EXPECT_FALSE(game.CanFire(*tank, *friendly)) << "same side";
    EXPECT_FALSE(game.CanFire(*tank, *enemyPlane)) << "aircraft are never fired at";
    // Either damage value makes a weapon: with both at 0 the tank cannot fire, and a 1 in the
    // second alone is enough again.
    tank->damage = 0;
    tank->damage2 = 0;
    EXPECT_FALSE(game.CanFire(*tank, *enemy)) << "no weapon";
    tank->damage2 = 1;
    EXPECT_TRUE(game.CanFire(*tank, *enemy));
    tank->hitPoints = 0;
    EXPECT_FALSE(game.CanFire(*tank, *enemy)) << "dead";
    tank->hitPoints = 5;
    // The flag is set by hand without a carrier; it alone rules the target out, although the hex
    // is adjacent.
    enemy->carried = 1;
    EXPECT_FALSE(game.CanFire(*tank, *enemy)) << "a carried target";
    enemy->carried = 0;

    // An aircraft attacker follows the bombing rule alone.
    XUnit* plane = AddUnit(game, 11, 3, XPOS{8, 8});
    // The target is 2 hexes away, and 60 points divided by 20 allow 3.
    EXPECT_TRUE(game.CanFire(*plane, *far)) << "within 60 / 20 hexes";
    EXPECT_FALSE(game.CanFire(*plane, *friendly));
    EXPECT_FALSE(game.CanFire(*plane, *enemyPlane));
}

// The target is a friend 12 hexes away, so both the side and the range of the tank are ignored.
// The need for a weapon remains.
TEST_F(RulesTest, GodModeFiresAtItsOwnSide) {
    ScopedGodMode god(1);
    XGameData godGame;
    SetUpBoard(godGame, 20, 20, 3);
    XUnit* a = AddUnit(godGame, 1, 1, XPOS{4, 4});
    XUnit* b = AddUnit(godGame, 0, 2, XPOS{16, 16});
    EXPECT_TRUE(godGame.CanFire(*a, *b));
    a->damage = a->damage2 = 0;
    EXPECT_FALSE(godGame.CanFire(*a, *b));
}

// The two halves are alike in passenger type, target type and distance, so the type of the carrier
// alone makes the difference.
TEST_F(RulesTest, CarriedAttackersFireOnlyFromTheirCarrierKind) {
    XUnit* boardFirer = AddUnit(game, 32, 1, XPOS{4, 4});
    XUnit* transport = AddUnit(game, 10, 2, XPOS{8, 4});
    XUnit* inBoard = AddCarried(game, 0, 3, *boardFirer);
    XUnit* inTransport = AddCarried(game, 0, 4, *transport);
    XUnit* nearA = AddUnit(game, 13, 4097, XPOS{5, 5});
    XUnit* nearB = AddUnit(game, 13, 4098, XPOS{9, 5});
    EXPECT_TRUE(game.CanFire(*inBoard, *nearA));
    EXPECT_FALSE(game.CanFire(*inTransport, *nearB));
}

// Weapon 1 of the gunboat needs distance and water. At 2 hexes the hexes between must be water, at
// 3 the target's own hex must be, and next to the target weapon 0 is chosen. The tank shows that
// the water part does not apply to other attackers.
TEST_F(RulesTest, WeaponChoiceWithTheWaterRule) {
    SetUpBoard(game, 30, 20, 1);  // all water
    XUnit* gunboat = AddUnit(game, 8, 1, XPOS{10, 10});
    XUnit* tank = AddUnit(game, 1, 2, XPOS{20, 10});
    struct Case {
        XPOS target;
        std::vector<XPOS> land;
        int32_t expected;
        const char* why;
    };
    // The attacker stands on (10, 10) in each case. For (10, 14) the hex between is (10, 12) and
    // for (12, 12) it is (11, 11); (12, 10) lies on no straight line, so (11, 9) and (11, 11) both
    // touch the two ends and both have to be water.
    const Case cases[] = {
        {{11, 11}, {}, 0, "adjacent"},
        {{10, 14}, {}, 1, "two away in a column over water"},
        {{10, 14}, {{10, 12}}, 0, "two away in a column over land"},
        {{12, 12}, {}, 1, "two away on a diagonal line"},
        {{12, 12}, {{11, 11}}, 0, "the midpoint is land"},
        {{12, 10}, {}, 1, "off the lines: both hexes next to both are water"},
        {{12, 10}, {{11, 9}}, 0, "one of them is land"},
        {{13, 13}, {}, 1, "three away"},
        {{13, 13}, {{13, 13}}, 0, "a target on land"},
    };
    int32_t id = 4097;
    for (const Case& tc : cases) {
        // Turns the land of the previous case back into water. The units stay, so attacker 1 does
        // not have to be added again.
        SetUpBoard(game, 30, 20, 1);
        for (XPOS p : tc.land) game.GetGrid().SetTerrain(p.x, p.y, 3);
        ASSERT_NE(AddUnit(game, 13, id, tc.target), nullptr) << tc.why;
        EXPECT_EQ(game.SelectWeapon(1, id), tc.expected) << tc.why;
        // Several cases share a target hex, which has to be free before the next target is placed
        // on it.
        game.GetUnitStore().Erase(id);
        ++id;
    }
    AddUnit(game, 13, 5000, XPOS{21, 11});
    AddUnit(game, 13, 5001, XPOS{24, 10});
    EXPECT_EQ(game.SelectWeapon(2, 5000), 0) << "any other attacker: weapon 0 next to the target";
    EXPECT_EQ(game.SelectWeapon(2, 5001), 1);
    // No unit has this id; the answer falls back to weapon 0.
    EXPECT_EQ(game.SelectWeapon(2, 9999), 0);
    EXPECT_GE(log.Count("attack : (10, 10), victim : (12, 10)"), 1);
    (void)gunboat;
    (void)tank;
}

// Counts the planes already based in the capital: two leave room for one more, three do not,
// although the bank of 100 could pay for it.
TEST_F(RulesTest, PlaneSetUpCapOfThreePerCapital) {
    XCountry* c = AddCountry(game, 1, 0, 0, 9, 9, XPOS{4, 4}, kSizeMedium);
    c->capitalOwnerSide = 1;
    c->disclosed = 1;  // touched, held by side 1
    c->bank = 100;
    RebuildHexLists(game);
    XUnit* capital = AddUnit(game, 99, CountryUid(1), c->capital, false);
    const UNIT& fighter = *GetUnitDesc(11);
    EXPECT_TRUE(game.CanSetupUnit(2, 2, fighter, 1, 5));
    AddCarried(game, 11, 10, *capital);
    AddCarried(game, 11, 11, *capital);
    EXPECT_TRUE(game.CanSetupUnit(2, 2, fighter, 1, 5));
    AddCarried(game, 11, 12, *capital);
    EXPECT_FALSE(game.CanSetupUnit(2, 2, fighter, 1, 5)) << "three planes: even with money";
    const UNIT& otherFighter = *GetUnitDesc(24);
    // The third plane is removed from the store and from the capital's cargo, so the count is back
    // at 2 and the next refusal comes from the side of the type and not from the cap.
    game.GetUnitStore().Erase(12);
    capital->RemoveCargoId(12);
    EXPECT_FALSE(game.CanSetupUnit(2, 2, otherFighter, 1, 5)) << "the capital must belong to the type's side";
    c->airportClosed = 1;
    EXPECT_FALSE(game.CanSetupUnit(2, 2, fighter, 1, 5));
}

// The hex (2, 2) passes first with a bank of exactly the price, which shows that the limit
// includes equality. Each later check then breaks one condition of that good case.
TEST_F(RulesTest, SetUpOnTheGround) {
    XCountry* c = AddCountry(game, 1, 0, 0, 9, 9, XPOS{4, 4}, kSizeMedium);
    c->capitalOwnerSide = 1;
    c->disclosed = 1;
    c->bank = 15;
    game.GetGrid().SetTerrain(6, 6, 1);
    RebuildHexLists(game);
    const UNIT& tank = *GetUnitDesc(1);  // price 15
    EXPECT_TRUE(game.CanSetupUnit(2, 2, tank, 1, 5));
    EXPECT_FALSE(game.CanSetupUnit(6, 6, tank, 1, 5)) << "tanks cannot stand on water";
    EXPECT_FALSE(game.CanSetupUnit(20, 2, tank, 1, 5)) << "no country";
    c->bank = 14;
    EXPECT_FALSE(game.CanSetupUnit(2, 2, tank, 1, 5)) << "not enough money";
    c->bank = 15;
    AddUnit(game, 0, 1, XPOS{2, 2});
    EXPECT_FALSE(game.CanSetupUnit(2, 2, tank, 1, 5)) << "occupied";
    game.SetPurchaseRestriction(1, 0, 1, 1);
    // Hex (3, 3) is free and the money is enough, so the restriction is the reason, as the single
    // log line confirms.
    EXPECT_FALSE(game.CanSetupUnit(3, 3, tank, 1, 5));
    EXPECT_EQ(log.Count("Can't setup unit cause of it's unit type is not avaiable in this country"), 1);
}

// The number still open is the allowance minus the disclosures of the current phase, held between
// 0 and the number of allies not yet disclosed. The allowance changes from the first value to the
// further one once side 1 has ended a turn.
TEST_F(RulesTest, Disclosures) {
    FakeScenario scenario;
    FakeScenarioFactory factory(scenario);
    XGameData withRules;
    for (int32_t id = 1; id <= 3; ++id) withRules.GetCountries().Create(id)->allianceSide = 1;
    // These values are set after the game was created and still take effect, so the rules are not
    // fixed at construction.
    scenario.firstDisclose = 2;
    scenario.furtherDisclose = 5;
    scenario.obliged = true;
    EXPECT_EQ(withRules.GetDisclosureAllowance(), 2);
    EXPECT_EQ(withRules.GetRemainingDisclosures(), 2);
    EXPECT_TRUE(withRules.IsDisclosureObliged());
    EXPECT_EQ(withRules.GetObligedDisclosures(), 2);
    // Three records against an allowance of 2 would give -1. The records go into the history only
    // and leave the countries undisclosed, which is why three allies still count at the end.
    for (int32_t id = 1; id <= 3; ++id) RecordDisclosure(withRules.GetMainHistory(), id, 1);
    EXPECT_EQ(withRules.GetRemainingDisclosures(), 0) << "never below 0";
    RecordPhaseChange(withRules.GetMainHistory(), 1, 2, 1);
    EXPECT_EQ(withRules.GetRemainingDisclosures(), 2) << "those of an earlier phase no longer count";
    RecordEndTurns(withRules.GetPreviousHistory(), 1, 1);
    EXPECT_EQ(withRules.GetDisclosureAllowance(), 5);
    // The allowance is now 5, but only three secret allies are left to disclose.
    EXPECT_EQ(withRules.GetRemainingDisclosures(), 3) << "never more than the undisclosed allies";
    EXPECT_FALSE(withRules.IsDisclosureObliged());
    EXPECT_EQ(withRules.GetObligedDisclosures(), 0);
    EXPECT_EQ(game.GetDisclosureAllowance(), 0) << "a game without scenario rules";
}

// Each country is given just the fields that put it in one kind of list, so a list with a second
// entry points to a condition that is too wide.
TEST_F(RulesTest, CountryListsOfThePhases) {
    XCountry* invaded = game.GetCountries().Create(1);
    invaded->invaderSide = 2;
    invaded->guerillaMoney = 3;
    XCountry* held = game.GetCountries().Create(2);
    held->disclosed = 1;
    held->capitalOwnerSide = 1;
    held->bank = 4;
    XCountry* enemy = game.GetCountries().Create(3);
    enemy->disclosed = 1;
    enemy->allianceSide = 2;
    enemy->contribution = 0;
    XCountry* secret = game.GetCountries().Create(4);
    secret->allianceSide = 1;
    XCountryPtrList guerilla, deployment, money, secrets;
    std::vector<int32_t> ids;
    game.CollectGuerillaCountries(guerilla);
    game.CollectGuerillaCountryIds(ids);
    game.CollectDeploymentCountries(deployment);
    game.CollectMoneyCountries(money);
    game.CollectSecretAllies(secrets);
    EXPECT_EQ(guerilla, XCountryPtrList{invaded});
    EXPECT_EQ(ids, std::vector<int32_t>{1});
    EXPECT_EQ(deployment, XCountryPtrList{held});
    EXPECT_EQ(money, XCountryPtrList{held}) << "an enemy without contribution left offers nothing";
    enemy->contribution = 8;
    // Emptied so that the result below comes from the second call alone.
    money.clear();
    game.CollectMoneyCountries(money);
    EXPECT_EQ(money, (XCountryPtrList{held, enemy}));
    EXPECT_EQ(secrets, XCountryPtrList{secret});
}

// One mask is passed through all the calls on purpose. Hex (6, 6) goes from 1 to 0 under
// MarkBlockedHexes, so that call writes the mask anew and does not add to the old marks. The
// methods differ in which units and countries they count, and the same few hexes are read after
// each to show it.
TEST_F(RulesTest, HexMasks) {
    XCountry* closed = AddCountry(game, 1, 0, 0, 3, 3, XPOS{2, 2});
    closed->disabled = 1;
    XCountry* secret = AddCountry(game, 2, 10, 0, 13, 3, XPOS{12, 2});
    secret->allianceSide = 1;
    game.GetGrid().SetTerrain(20, 0, 1);
    AddUnit(game, 0, 1, XPOS{6, 6});      // own, mobile
    AddUnit(game, 13, 4097, XPOS{8, 8});  // enemy
    AddUnit(game, 88, 2, XPOS{14, 14});   // own, no move points
    XByteGrid mask;
    game.BuildMoveMask(mask, 1);
    EXPECT_EQ(mask.GetWidth(), 30);
    EXPECT_EQ(mask.At(2, 2), 1) << "disabled country";
    EXPECT_EQ(mask.At(12, 2), 1) << "untouched secret ally";
    EXPECT_EQ(mask.At(6, 6), 1) << "any unit";
    EXPECT_EQ(mask.At(4, 4), 0);

    game.MarkBlockedHexes(mask, 1);
    EXPECT_EQ(mask.At(6, 6), 0) << "own mobile unit";
    EXPECT_EQ(mask.At(8, 8), 1);
    EXPECT_EQ(mask.At(14, 14), 1) << "own immobile unit";
    EXPECT_EQ(mask.At(12, 2), 0);
    game.MarkForbiddenHexes(mask, 1);
    EXPECT_EQ(mask.At(12, 2), 1);
    game.MarkForbiddenHexes(mask, 2);
    EXPECT_EQ(mask.At(12, 2), 0) << "not side 2's ally";
    EXPECT_EQ(mask.At(6, 6), 1);

    game.MarkImmobileHexes(mask, 1);
    EXPECT_EQ(mask.At(14, 14), 1);
    EXPECT_EQ(mask.At(8, 8), 0);
    game.MarkOccupiedHexes(mask);
    EXPECT_EQ(mask.At(8, 8), 1);
    EXPECT_EQ(mask.At(12, 2), 0);
    game.MarkClosedHexes(mask);
    EXPECT_EQ(mask.At(2, 2), 1);
    EXPECT_EQ(mask.At(8, 8), 0);
    game.MarkUnavailableHexes(mask, 1);
    EXPECT_EQ(mask.At(8, 8), 1);
    EXPECT_EQ(mask.At(6, 6), 0);
    EXPECT_EQ(mask.At(14, 14), 1) << "no move points left";
    game.MarkNonWaterHexes(mask);
    EXPECT_EQ(mask.At(20, 0), 0);
    EXPECT_EQ(mask.At(4, 4), 1);
    // The sum 3 + 4 is odd, so this cell of the grid is no hex and stays 0 even in a mask that
    // marks all land.
    EXPECT_EQ(mask.At(3, 4), 0) << "only hexes are marked";
    EXPECT_TRUE(game.IsHexBlockedForMove(2, 2, 1));
    EXPECT_FALSE(game.IsHexBlockedForMove(4, 4, 1));
    EXPECT_FALSE(game.IsHexFreeForLocalSide(12, 2));
    EXPECT_FALSE(game.IsHexFreeForLocalSide(6, 6));
    EXPECT_TRUE(game.IsHexFreeForLocalSide(4, 4));
}

// The ship on (10, 10) and the second ship on (11, 9) both touch the landing hex (11, 11), so
// distance explains only the refusal for (13, 13).
TEST_F(RulesTest, UnloadAndReload) {
    SetUpBoard(game, 30, 20, 3);
    game.GetGrid().SetTerrain(10, 10, 1);
    game.GetGrid().SetTerrain(11, 9, 1);
    XUnit* ship = AddUnit(game, 10, 1, XPOS{10, 10});
    XUnit* other = AddUnit(game, 10, 2, XPOS{11, 9});
    XUnit* soldier = AddCarried(game, 0, 3, *ship);
    EXPECT_TRUE(game.CanUnload(ship, soldier, 11, 11));
    EXPECT_FALSE(game.CanUnload(ship, soldier, 13, 13)) << "not adjacent";
    EXPECT_FALSE(game.CanUnload(ship, soldier, 11, 12)) << "not a hex";
    EXPECT_FALSE(game.CanUnload(other, soldier, 11, 11)) << "another carrier";
    AddUnit(game, 0, 4, XPOS{9, 11});
    EXPECT_FALSE(game.CanUnload(ship, soldier, 9, 11)) << "occupied";
    soldier->movesLeft = 9;
    EXPECT_FALSE(game.CanUnload(ship, soldier, 11, 11)) << "the hex costs 10";
    // Gives back enough points, so that the next refusal comes from the secret ally's single hex
    // alone.
    soldier->movesLeft = 20;
    XCountry* secret = AddCountry(game, 5, 11, 11, 11, 11, XPOS{11, 11});
    secret->allianceSide = 1;
    EXPECT_FALSE(game.CanUnload(ship, soldier, 11, 11)) << "an untouched secret ally from outside";

    // The receiving carrier comes first and the current one second; the two must differ and the
    // passenger must be given.
    EXPECT_TRUE(game.CanReload(other, ship, soldier));
    EXPECT_FALSE(game.CanReload(ship, ship, soldier));
    EXPECT_FALSE(game.CanReload(other, ship, nullptr));
    // Four occupied slots of the eight already make this transport full.
    other->cargo = {7, 8, 9, 10, 0, 0, 0, 0};
    EXPECT_FALSE(game.CanReload(other, ship, soldier)) << "full";
}

// A plane is named by its base and its strip number, not by its own id, so the strip is set by
// hand before the first query.
TEST_F(RulesTest, PlaneTransferByStrip) {
    XCountry* c = AddCountry(game, 1, 0, 0, 5, 5, XPOS{4, 4});
    c->capitalOwnerSide = 1;
    XUnit* capital = AddUnit(game, 99, CountryUid(1), c->capital, false);
    XUnit* plane = AddCarried(game, 11, 10, *capital);
    plane->strip = 0;
    XUnit* carrier = AddUnit(game, 12, 20, XPOS{8, 4});
    EXPECT_TRUE(game.CanTransferByStrip(CountryUid(1), 20, 0, 1));
    EXPECT_FALSE(game.CanTransferByStrip(CountryUid(1), 20, 0, 2)) << "another side";
    c->stripMarks[0] = 2;
    EXPECT_FALSE(game.CanTransferByStrip(CountryUid(1), 20, 0, 1)) << "the strip was used this turn";
    c->stripMarks[0] = 0;
    EXPECT_FALSE(game.CanTransferByStrip(CountryUid(1), 20, 5, 1)) << "an empty slot";
    carrier->MoveTo(20, 4);
    // The carrier is 16 hexes from the capital, and 60 points at 10 a hex reach 6. At (10, 4) it
    // is exactly 6 away, which is still allowed.
    EXPECT_FALSE(game.CanTransferByStrip(CountryUid(1), 20, 0, 1)) << "beyond 60 / 10 hexes";
    carrier->MoveTo(10, 4);
    EXPECT_TRUE(game.CanTransferByStrip(CountryUid(1), 20, 0, 1));
    // The same carrier is both source and target.
    EXPECT_FALSE(game.CanTransferByStrip(20, 20, 0, 1));
}

// Without an enemy unit the facing goes to the nearest foreign hex; in both cases with an enemy on
// the board it goes to that enemy.
TEST_F(RulesTest, InitialFacing) {
    AddCountry(game, 1, 0, 0, 9, 19, XPOS{2, 2})->capitalOwnerSide = 1;
    AddCountry(game, 2, 20, 0, 29, 19, XPOS{22, 2})->capitalOwnerSide = 2;
    XUnit* unit = AddUnit(game, 0, 1, XPOS{8, 8});
    EXPECT_EQ(game.FindNearestEnemyUnit(*unit), kNoPos);
    const XPOS foreign = game.FindNearestForeignHex(*unit);
    // Only the column is checked, because every hex of column 20 is 12 steps from (8, 8): the row
    // difference never exceeds the 12 columns, so all of them tie.
    EXPECT_EQ(foreign.x, 20);
    EXPECT_EQ(game.GetInitialFacing(*unit), foreign);
    AddUnit(game, 13, 4097, XPOS{8, 20 - 2});  // 5 hexes away, foreign hex 12 away: the enemy wins
    EXPECT_EQ(game.GetInitialFacing(*unit), (XPOS{8, 18}));
    game.GetUnitStore().Erase(4097);
    AddUnit(game, 13, 4098, XPOS{0, 0});  // 8 away; the foreign hex is nearer: still the enemy
    EXPECT_EQ(game.GetInitialFacing(*unit), (XPOS{0, 0}));
}

// Losses are found by comparing the recorded setups with the units still alive. Before any setup
// is recorded, the dead unit 2 is therefore no loss and the ratio is (0 + 1) / (0 + 1).
TEST_F(RulesTest, Statistics) {
    AddUnit(game, 0, 1, XPOS{2, 2});
    AddUnit(game, 0, 2, XPOS{4, 2})->hitPoints = 0;
    AddUnit(game, 13, 4097, XPOS{6, 2});
    AddUnit(game, 88, 3, XPOS{8, 2});
    int32_t alive[43];
    game.CountAliveUnitsByType(alive);
    EXPECT_EQ(alive[0], 1);
    EXPECT_EQ(alive[13], 1);
    EXPECT_EQ(alive[1], 0);
    EXPECT_FLOAT_EQ(game.GetScoreRatio(), 1.0f) << "no losses on either side";

    // The units of the scenario were set up before: three infantry of side 1, one of side 2.
    for (int32_t id : {1, 2, 4}) RecordSetup(game.GetPreviousHistory(), 0, 1, id);
    RecordSetup(game.GetPreviousHistory(), 13, 2, 4097);
    int32_t losses[100];
    game.GatherUnitStatistics(losses);
    // Of the three infantry recorded, unit 2 has no hit points and unit 4 was never added to the
    // store; both count as lost.
    EXPECT_EQ(losses[0], 2);
    EXPECT_EQ(losses[13], 0);
    // Own losses 2 x 10, enemy none: (0 + 1) / (20 + 1).
    EXPECT_FLOAT_EQ(game.GetScoreRatio(), 1.0f / 21.0f);

    int32_t own = 0, other = 0;
    game.SumUnitValues(1, own, other);
    // Infantry unit 1 makes up the whole 10: the dead unit 2 and the type 88 unit add nothing.
    EXPECT_EQ(own, 10);
    EXPECT_EQ(other, 10);
    XUnit* carrier = AddUnit(game, 10, 5, XPOS{10, 10});
    XUnit* a = AddCarried(game, 0, 6, *carrier);
    XUnit* b = AddCarried(game, 1, 7, *carrier);
    XUnitPtrList cargo;
    game.CollectCargo(cargo, *carrier);
    EXPECT_EQ(cargo, (XUnitPtrList{a, b}));
    XCountry c;
    // A country outside the game is enough, since the count goes by its land hexes: (6, 2) holds
    // the enemy and (2, 2) an own unit.
    c.landHexes = {{6, 2}, {2, 2}};
    EXPECT_EQ(game.CountEnemyUnitsOn(c), 1);
    XUnitPtrList opponents;
    game.CollectOpponentUnits(opponents);
    EXPECT_EQ(opponents.size(), 1u);
}

// Side 1 leads in units and money from the start, so the answer of 0 after nine rounds is due to
// the turn count alone.
TEST_F(RulesTest, DominantSideOnlyAfterTenTurns) {
    AddUnit(game, 0, 1, XPOS{2, 2});
    AddUnit(game, 0, 2, XPOS{4, 2});
    XCountry* c = game.GetCountries().Create(1);
    c->disclosed = 1;
    c->capitalOwnerSide = 1;
    c->bank = 10;
    RecordRounds(game.GetPreviousHistory(), 9);
    EXPECT_EQ(game.GetDominantSide(), 0) << "side 2's ends of turn do not count";
    // The tenth end of turn of side 1.
    RecordEndTurns(game.GetPreviousHistory(), 1, 1);
    EXPECT_EQ(game.GetDominantSide(), 1);
    AddUnit(game, 13, 4097, XPOS{6, 2});
    EXPECT_EQ(game.GetDominantSide(), 1) << "2 against 1 units, 10 against 0 money";
    // Units are now even at 2 against 2, and the lead of 10 to 0 in money is not enough by itself.
    AddUnit(game, 13, 4098, XPOS{8, 2});
    EXPECT_EQ(game.GetDominantSide(), 0);
}

}  // namespace
