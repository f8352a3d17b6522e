/*
 * Checks the questions the game answers about its state: strength and money, turns, units and
 * bases, bombing and boarding, captures, neighbours and the history sent for syncing. Tests put
 * countries and units on an empty board by hand, write commands into the main or the previous
 * history, and then ask. Many tests change one condition at a time on the same objects, so the
 * order of their steps matters.
 */
#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "model/commands/command_types.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"

namespace {

using namespace gametest;

// A 30 x 20 board with no countries or units. The log is declared after game and so starts later:
// lines written while the game is constructed do not count in the checks.
class QueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        SetUpBoard(game, 30, 20, 3);
    }
    // A country that is no longer untouched, held by its capital owner (no units on it).
    XCountry* Held(int32_t id, int32_t size, int32_t owner) {
        XCountry* c = game.GetCountries().Create(id);
        c->sizeClass = size;
        c->capitalOwnerSide = owner;
        c->disclosed = 1;
        c->allianceSide = owner;
        return c;
    }
    // Contested: its invader holds it while guerilla money is left.
    XCountry* Contested(int32_t id, int32_t size) {
        XCountry* c = game.GetCountries().Create(id);
        c->sizeClass = size;
        c->capitalOwnerSide = 1;
        c->invaderSide = 1;
        c->guerillaMoney = 4;
        return c;
    }

    XGameData game;
    XHistory& Main() { return game.GetMainHistory(); }
    XHistory& Previous() { return game.GetPreviousHistory(); }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

// Equal numbers give the move to side 1, and a first number that is one higher gives it to side 2.
// Sides other than 1 and 2 do not move, even at 1 against 0.
TEST(SideToMove, Table) {
    const struct {
        int32_t side, e1, e2;
        bool moves;
    } cases[] = {{2, 3, 2, true},  {1, 3, 2, false}, {1, 2, 2, true},
                 {2, 2, 2, false}, {0, 0, 0, false}, {3, 1, 0, false}};
    for (const auto& tc : cases)
        EXPECT_EQ(IsSideToMove(tc.side, tc.e1, tc.e2), tc.moves) << tc.side << tc.e1 << tc.e2;
}

// The weights are 8 for small, 12 for medium and 18 for large. Side 1 has 18 + 12 = 30 and side 2
// has 12 + 8 = 20; the result 20 fits (30 / 20 - 1) x 40, and side 2 sees the same number negated.
TEST_F(QueriesTest, BalanceTable) {
    Held(1, kSizeLarge, 1);
    Held(2, kSizeMedium, 1);  // own 30
    Held(3, kSizeMedium, 2);
    Held(4, kSizeSmall, 2);  // other 20
    EXPECT_EQ(game.GetBalance(1), 20);
    EXPECT_EQ(game.GetBalance(2), -20);
    game.GetCountries().Get(3)->disabled = 0;
    // Side 1 now holds all four countries. With nothing on the other side there is no ratio to
    // take, so the balance goes straight to its limit of 100.
    game.GetCountries().Get(3)->capitalOwnerSide = 1;
    game.GetCountries().Get(3)->allianceSide = 1;
    game.GetCountries().Get(4)->capitalOwnerSide = 1;
    game.GetCountries().Get(4)->allianceSide = 1;
    EXPECT_EQ(game.GetBalance(1), 100) << "against nothing";
    EXPECT_EQ(game.GetBalance(2), -100);
}

TEST_F(QueriesTest, BalanceIsCappedAndContestedCountriesCountHalf) {
    Contested(1, kSizeMedium);
    Contested(2, kSizeSmall);  // 6 + 4 to both
    Held(3, kSizeLarge, 2);
    Held(4, kSizeMedium, 2);  // 30 more to the other
    int32_t own = 0, other = 0;
    // The contested pair gives 12 / 2 + 8 / 2 = 10 to both sides, and side 2 adds 18 + 12 = 30.
    // The ratio 40 / 10 then leads to (4 - 1) x 40 = 120, beyond the limit.
    game.SumStrength(1, own, other);
    EXPECT_EQ(own, 10);
    EXPECT_EQ(other, 40);
    EXPECT_EQ(game.GetBalance(1), -100) << "r = 120 is capped";
    XCountry* secret = game.GetCountries().Create(5);
    secret->sizeClass = kSizeSmall;
    secret->allianceSide = 1;
    // The sums are set anew by the call, not added to: own goes from 10 to 18, not to 28. The
    // whole weight of the secret ally goes to its own side.
    game.SumStrength(1, own, other);
    EXPECT_EQ(own, 18) << "a secret ally adds its weight";
    game.GetCountries().Create(6)->sizeClass = kSizeLarge;  // untouched neutral: nothing
    game.SumStrength(1, own, other);
    EXPECT_EQ(own, 18);
    EXPECT_EQ(other, 40);
}

// Revenue is paid in doses: of 6 with a dose of 4, the first call pays 4 and the second the
// remaining 2. The first call also adds the contribution of 12, giving 16, and marks side 1 as
// conqueror so that it is not paid again.
TEST_F(QueriesTest, IncomeAndContributionArePaidOnce) {
    XCountry* plain = Held(1, kSizeSmall, 1);
    plain->totalRevenue = 0;
    plain->bank = 5;
    XCountry* enemy = Held(2, kSizeSmall, 1);  // captured from side 2's disclosed ally
    enemy->allianceSide = 2;
    enemy->totalRevenue = 6;
    enemy->revenueDose = 4;
    enemy->contribution = 12;
    enemy->bank = 0;
    XCountry* notMine = Held(3, kSizeSmall, 2);
    notMine->bank = 1;

    game.PayIncome(1);
    // No revenue left means nothing is added; the 5 already in the bank stay as they are.
    EXPECT_EQ(plain->bank, 5);
    EXPECT_EQ(enemy->bank, 16);
    EXPECT_EQ(enemy->conquerorSide, 1);
    EXPECT_EQ(enemy->contribution, 0);
    EXPECT_EQ(notMine->bank, 1);
    game.PayIncome(1);
    EXPECT_EQ(enemy->bank, 18) << "the rest of the revenue, no second contribution";
    EXPECT_EQ(log.Count("$$$ Contribution"), 1);
}

// The phase selects the purse: 5 the bank, 4 the disclosure money, 1 the guerilla money, and phase
// 2 none. The first two go to the holder, the guerilla money to the side that is not the invader.
TEST_F(QueriesTest, MoneyOfferedByPhase) {
    XCountry* c = Held(1, kSizeMedium, 1);
    c->bank = 9;
    c->disclosureMoney = 12;
    c->guerillaMoney = 6;
    EXPECT_EQ(game.GetAvailableMoney(c, 5, 1), 9);
    EXPECT_EQ(game.GetAvailableMoney(c, 5, 2), 0);
    EXPECT_EQ(game.GetAvailableMoney(c, 4, 1), 12);
    EXPECT_EQ(game.GetAvailableMoney(c, 4, 2), 0);
    c->disclosed = 0;  // a secret ally offers nothing in phase 4
    EXPECT_EQ(game.GetAvailableMoney(c, 4, 1), 0);
    c->invaderSide = 2;
    EXPECT_EQ(game.GetAvailableMoney(c, 1, 1), 6);
    EXPECT_EQ(game.GetAvailableMoney(c, 1, 2), 0);
    // The zeros in the next call are filled in from the game, so the phase has to be set first;
    // local side 1 then gets the same 6 as above.
    game.SetPhase(1);
    EXPECT_EQ(game.GetAvailableMoney(c, 0, 0), 6) << "phase 0 and side 0: the current phase and local side";
    EXPECT_EQ(game.GetAvailableMoney(c, 2, 1), 0);
    EXPECT_EQ(game.GetAvailableMoney(nullptr, 5, 1), 0);
}

// Money is bank plus revenue still to come, 3 + 4 = 7 for side 1. The 100 in the contested country
// counts for neither side.
TEST_F(QueriesTest, MoneyAndCountrySummaries) {
    XCountry* a = Held(1, kSizeSmall, 1);
    a->bank = 3;
    a->totalRevenue = 4;
    XCountry* b = Held(2, kSizeLarge, 2);
    b->bank = 10;
    b->totalRevenue = 0;
    Contested(3, kSizeMedium)->bank = 100;
    int32_t own = 0, other = 0;
    game.SumMoney(1, own, other);
    EXPECT_EQ(own, 7);
    EXPECT_EQ(other, 10);

    XCountry* secret = game.GetCountries().Create(4);
    secret->allianceSide = 1;
    XCountry* lost = Held(5, kSizeSmall, 2);
    lost->allianceSide = 1;
    lost->conquerorSide = 2;
    // Left unset on purpose of the check: the call has to fill all entries itself, zeros included.
    // The first index is the size, the second the kind of hold, and one country can count in
    // several kinds, as country 1 does in 0 and 2.
    int32_t counters[3][4];
    game.CountCountriesBySize(1, counters);
    EXPECT_EQ(counters[0][0], 1);  // small, held
    EXPECT_EQ(counters[0][1], 1);  // small (new countries are small), secret ally
    EXPECT_EQ(counters[0][2], 1);  // country 1: disclosed ally, not conquered by another
    EXPECT_EQ(counters[0][3], 1);  // country 5: conquered by another
    EXPECT_EQ(counters[2][0], 0);
}

// Side 2 has two end turns in the previous history and one in the main one. The second argument of
// CountEndTurns adds the main history, which makes 3 instead of 2.
TEST_F(QueriesTest, TurnsComeFromBothHistories) {
    for (int32_t side : {1, 2, 1, 2, 1}) RecordEndTurns(Previous(), side, 1);
    RecordEndTurns(Main(), 2, 1);
    EXPECT_EQ(game.CountEndTurns(2, true, false), 3);
    EXPECT_EQ(game.CountEndTurns(2, false, false), 2);
    EXPECT_TRUE(game.IsLocalTurn()) << "3 against 3: side 1 moves";
    // Without the main history it is 3 turns against 2, so side 2 is to move and the local side is
    // not.
    Main().Clear();
    EXPECT_FALSE(game.IsLocalTurn());
    EXPECT_FALSE(game.HasSurrendered(2));
    RecordSurrender(Main(), 2);
    EXPECT_TRUE(game.HasSurrendered(2));
    EXPECT_FALSE(game.HasSurrendered(1));
}

// The two sides number their units in separate ranges, starting at 1 and 4097. The next number is
// one above the highest in either history, so 55 in the main one wins over 40 in the previous one
// and gives 56.
TEST_F(QueriesTest, NextUnitIdTakesTheLargerHistory) {
    EXPECT_EQ(game.NextUnitId(1), 1);
    EXPECT_EQ(game.NextUnitId(2), 4097);
    RecordSetup(Previous(), 0, 1, 40);
    RecordSetup(Previous(), 13, 2, 4200);
    RecordSetup(Main(), 0, 1, 55);
    EXPECT_EQ(game.NextUnitId(1), 56);
    EXPECT_EQ(game.NextUnitId(2), 4201);
}

TEST_F(QueriesTest, ObjectsUnitsAndCapitals) {
    XCountry* c = Held(3, kSizeSmall, 1);
    c->capital = XPOS{6, 6};
    XUnit* capital = AddUnit(game, 99, CountryUid(3), c->capital, false);
    AddCarried(game, 11, 5, *capital);
    XUnit* tank = AddUnit(game, 1, 6, XPOS{9, 9});
    EXPECT_EQ(game.GetObjectPos(CountryUid(3)), (XPOS{6, 6}));
    EXPECT_EQ(game.GetObjectPos(6), (XPOS{9, 9}));
    // An unknown id gives kNoPos, which a caller has to test before using the position.
    EXPECT_EQ(game.GetObjectPos(77), kNoPos);
    EXPECT_EQ(game.CountUnitsInCapital(3), 1);
    EXPECT_EQ(game.CountUnitsInCapital(4), 0);
    EXPECT_EQ(game.CountUnitsInCapital(999), 0);
    // Country n has the unit id 13000 + 2n, so 13006 belongs to country 3. The form alone is not
    // enough: 13008 would be country 4, which does not exist here.
    EXPECT_TRUE(game.IsCountryUid(13006));
    EXPECT_FALSE(game.IsCountryUid(13008));
    EXPECT_TRUE(game.IsOnMap(2, 4));
    // The sum of x and y is odd, so this is no hex; the next one has an even sum but lies one past
    // the last column.
    EXPECT_FALSE(game.IsOnMap(2, 3));
    EXPECT_FALSE(game.IsOnMap(30, 0));
    // Compares addresses: the game must hand out its own player objects, not copies.
    EXPECT_EQ(&game.GetUnitOwner(*tank), &game.GetLocalPlayer());
    EXPECT_EQ(&game.GetPlayerBySide(2), &game.GetOpponent());
    game.LogUnit(6);
    game.LogUnit(66);
    EXPECT_EQ(log.Count("Unit 6, "), 1);
    EXPECT_EQ(log.Count("Unit 66 not found in the list"), 1);
}

// A destination between hexes or off the map is no place a unit can go: no path, nothing
// handed on to the search, one log line.
TEST_F(QueriesTest, FindPathRefusesDestinationsThatAreNoHex) {
    XUnit* tank = AddUnit(game, 1, 6, XPOS{9, 9});
    XPathStepList steps;
    // A successful search first, so that steps holds something and the checks below prove that a
    // refusal empties the list.
    ASSERT_NE(game.FindPath(steps, *tank, XPOS{11, 9}, kImpassable, nullptr), kImpassable);
    ASSERT_FALSE(steps.empty());
    const struct {
        XPOS to;
        int32_t approach;
    } cases[] = {{{11, 10}, 0}, {{9, 10}, 0}, {{10, 9}, 1}, {{30, 0}, 1}, {{-1, 9}, 2}, {{9, 20}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.to.x << ", " << c.to.y);
        // The log is shared by all the cases, so a case compares with the count before its own
        // call.
        const int before = log.Count("is not a hex of the map");
        const int refused = log.Count("XGameData::FindPath");
        EXPECT_EQ(game.FindPath(steps, *tank, c.to, kImpassable, nullptr, c.approach), kImpassable);
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(log.Count("is not a hex of the map"), before + 1);
        EXPECT_EQ(log.Count("XGameData::FindPath"), refused + 1);
    }
}

TEST_F(QueriesTest, FreeStripsOfCapitalsAndCarriers) {
    XCountry* c = Held(1, kSizeSmall, 1);
    c->capital = XPOS{4, 4};
    XUnit* capital = AddUnit(game, 99, CountryUid(1), c->capital, false);
    // Strip 0 is the answer for a base without cargo; the strip flags matter once something is on
    // board.
    EXPECT_EQ(game.FindFreeStrip(CountryUid(1)), 0) << "carrying nothing";
    AddCarried(game, 11, 2, *capital);
    // The fourth flag is free but does not count for a capital, so the answer is -1. A carrier,
    // further down, does use it and gets 3.
    c->stripTaken = {1, 1, 1, 0};
    EXPECT_EQ(game.FindFreeStrip(CountryUid(1)), -1) << "a capital has three strips";
    c->stripTaken = {1, 0, 1, 0};
    EXPECT_EQ(game.FindFreeStrip(CountryUid(1)), 1);
    // A closed airport wins over a free strip: strip 1 was still on offer a line earlier.
    c->airportClosed = 1;
    EXPECT_EQ(game.FindFreeStrip(CountryUid(1)), -1);

    XUnit* carrier = AddUnit(game, 12, 10, XPOS{8, 8});
    AddCarried(game, 11, 11, *carrier);
    carrier->stripTaken = {1, 1, 1, 0};
    EXPECT_EQ(game.FindFreeStrip(10), 3);
    carrier->stripTaken = {1, 1, 1, 1};
    EXPECT_EQ(game.FindFreeStrip(10), -1);
    // An unknown base gives 0, the same as an empty one, so the result does not prove that the
    // base exists.
    EXPECT_EQ(game.FindFreeStrip(999), 0);
}

TEST_F(QueriesTest, TransferToACapitalHoldingThreeUnitsIsRefused) {
    XCountry* c = Held(1, kSizeSmall, 1);
    c->capital = XPOS{6, 6};
    XUnit* capital = AddUnit(game, 99, CountryUid(1), c->capital, false);
    XUnit* plane = AddUnit(game, 11, 20, XPOS{10, 6}, false);
    AddCarried(game, 11, 21, *capital);
    AddCarried(game, 11, 22, *capital);
    // Two aircraft leave room for one more; the third fills the capital, and nothing else changes
    // between the two answers.
    EXPECT_TRUE(game.CanTransferTo(plane, CountryUid(1)));
    AddCarried(game, 11, 23, *capital);
    EXPECT_FALSE(game.CanTransferTo(plane, CountryUid(1)));
}

// Starts from a transfer that is allowed, breaks one condition and restores it before the next, so
// that a refusal can have a single cause.
TEST_F(QueriesTest, TransferConditions) {
    XCountry* c = Held(1, kSizeSmall, 1);
    c->capital = XPOS{6, 6};
    XUnit* plane = AddUnit(game, 11, 20, XPOS{10, 6}, false);  // 60 points, distance 4
    const int32_t uid = CountryUid(1);
    EXPECT_TRUE(game.CanTransferTo(plane, uid));
    EXPECT_FALSE(game.CanTransferTo(nullptr, uid));
    EXPECT_FALSE(game.CanTransferTo(plane, 0));
    plane->baseId = uid;
    EXPECT_FALSE(game.CanTransferTo(plane, uid)) << "already there";
    plane->baseId = 0;
    RecordFire(Main(), 20, 4100);
    EXPECT_FALSE(game.CanTransferTo(plane, uid)) << "fired this phase";
    Main().Clear();
    c->capitalOwnerSide = 2;
    EXPECT_FALSE(game.CanTransferTo(plane, uid)) << "another side's capital";
    c->capitalOwnerSide = 1;
    // Four hexes at 10 points make 40: 39 is one too few, and exactly 40 is enough.
    plane->movesLeft = 39;
    EXPECT_FALSE(game.CanTransferTo(plane, uid)) << "10 points per hex";
    plane->movesLeft = 40;
    EXPECT_TRUE(game.CanTransferTo(plane, uid));
    // Comes last, because this unit stays on the board and would refuse the checks above as well.
    AddUnit(game, 31, 4100, XPOS{7, 7});  // side 2's aura covers the capital
    EXPECT_FALSE(game.CanTransferTo(plane, uid));
}

TEST_F(QueriesTest, ChangeBaseMovesThePlaneAndEmptiesTheCapital) {
    RecordingView view;
    XCountry* c = Held(1, kSizeSmall, 1);
    c->capital = XPOS{6, 6};
    XUnit* capital = AddUnit(game, 99, CountryUid(1), c->capital, false);
    XUnit* plane = AddCarried(game, 11, 20, *capital);
    plane->strip = 0;
    c->stripTaken[0] = 1;
    XUnit* carrier = AddUnit(game, 12, 30, XPOS{12, 6});
    // Takes the aircraft at cargo place 0 of the capital to strip 2 of carrier 30 and returns its
    // id. The move has to keep both ends in step: cargo lists, strip flags, base id and position,
    // and it uses up the points that are left.
    EXPECT_EQ(game.ChangeBaseByStrip(CountryUid(1), 0, 30, 2, true), 20);
    EXPECT_EQ(plane->baseId, 30);
    EXPECT_EQ(plane->strip, 2);
    EXPECT_EQ(plane->pos, (XPOS{12, 6}));
    EXPECT_EQ(plane->movesLeft, 0);
    EXPECT_EQ(c->stripTaken[0], 0);
    EXPECT_EQ(carrier->stripTaken[2], 1);
    EXPECT_EQ(carrier->stripState[2], 2);
    EXPECT_EQ(carrier->GetCargo(0), 20);
    EXPECT_EQ(capital->GetCargoCount(), 0);
    // The capital's object stays on the board with -1 hit points once its last aircraft has gone,
    // so code that meets it must expect that value.
    EXPECT_EQ(capital->hitPoints, -1) << "a capital left without aircraft";
    EXPECT_EQ(view.airSelectionClears, std::vector<bool>{true});
    EXPECT_EQ(log.Count("CHANGED BASE: (13002) -> (30). Plane 20 (strip = 2)"), 1);

    // Back to the capital with ChangeBase: its object revives and takes the side.
    game.ChangeBase(CountryUid(1), *plane);
    EXPECT_EQ(capital->hitPoints, 1);
    EXPECT_EQ(capital->GetCargo(0), 20);
    EXPECT_EQ(carrier->GetCargoCount(), 0);
    EXPECT_EQ(plane->pos, (XPOS{6, 6}));
    EXPECT_EQ(log.Count("CHANGED BASE: (30) --20---> (13002)."), 1);
}

TEST_F(QueriesTest, BaseChangesRefuseBadStripsAndSlots) {
    XUnit* carrier = AddUnit(game, 12, 30, XPOS{12, 6});
    XUnit* plane = AddCarried(game, 11, 20, *carrier);
    // There are four strip flags, so a strip of 7 must be refused before it is used as an index.
    plane->strip = 7;  // read from a corrupt record
    AddUnit(game, 12, 31, XPOS{14, 6});
    EXPECT_EQ(game.ChangeBaseByStrip(30, 0, 31, 1, false), -1);
    // A valid strip again, so that the refusals below come from the arguments: a target strip past
    // 3, a cargo place outside the list, and a base moved onto itself.
    plane->strip = 1;
    EXPECT_EQ(game.ChangeBaseByStrip(30, 0, 31, 4, false), -1);
    EXPECT_EQ(game.ChangeBaseByStrip(30, 8, 31, 1, false), -1);
    EXPECT_EQ(game.ChangeBaseByStrip(30, -1, 31, 1, false), -1);
    EXPECT_EQ(game.ChangeBaseByStrip(30, 0, 30, 1, false), -1);
    // The cargo place is empty and gives unit 0, which is then not found; for the unknown base 99
    // the message is a different one.
    EXPECT_EQ(game.GetCargoStrip(30, 3), -1);
    EXPECT_EQ(log.Count("Plane (0) not found"), 1);
    EXPECT_EQ(game.GetCargoStrip(99, 0), -1);
    EXPECT_EQ(log.Count("Plane-unit not found in base[99], plane[0]"), 1);
    // The number is not the cargo place: the plane is at place 0 and has strip 1, and it is found
    // with 1. Nothing found gives 0, not -1.
    EXPECT_EQ(game.FindCargoBySlot(30, 1), 20);
    EXPECT_EQ(game.FindCargoBySlot(30, 2), 0);
    // Works now with the same plane, which shows that the refused calls left it on its old base.
    EXPECT_EQ(game.ChangeBaseByStrip(30, 0, 31, 1, false), 20);
}

TEST_F(QueriesTest, Boarding) {
    XUnit* ship = AddUnit(game, 10, 1, XPOS{4, 4});
    XUnit* soldier = AddUnit(game, 0, 2, XPOS{5, 5});
    EXPECT_TRUE(CanUnitBoard(*ship, *soldier));
    // One point short: boarding needs 10, and the 30 given back below rule out points as the cause
    // of the next refusal.
    soldier->movesLeft = 9;
    EXPECT_FALSE(CanUnitBoard(*ship, *soldier)) << "more than 9 points needed";
    soldier->movesLeft = 30;
    soldier->MoveTo(7, 7);
    EXPECT_FALSE(CanUnitBoard(*ship, *soldier)) << "not adjacent";
    soldier->MoveTo(5, 5);
    XUnit* plane = AddUnit(game, 11, 3, XPOS{3, 5});
    EXPECT_FALSE(CanUnitBoard(*ship, *plane));
    XUnit* enemy = AddUnit(game, 13, 4097, XPOS{4, 6});
    EXPECT_FALSE(CanUnitBoard(*ship, *enemy)) << "the carry table and the side";
    // Here the same soldier boards a unit of another type, next to it on the other side.
    XUnit* reinforcement = AddUnit(game, 98, kReinforcementUnitId, XPOS{6, 4});
    EXPECT_TRUE(CanUnitBoard(*reinforcement, *soldier)) << "type 98 takes what type 10 takes";
    EXPECT_FALSE(CanUnitBoard(*ship, *ship));
    // A ship that is itself being carried takes nobody on board, though the soldier is adjacent
    // again.
    ship->carried = 1;
    EXPECT_FALSE(CanUnitBoard(*ship, *soldier));
}

TEST_F(QueriesTest, Bombing) {
    XUnit* bomber = AddUnit(game, 11, 1, XPOS{4, 4});  // 60 points: 3 hexes
    XUnit* target = AddUnit(game, 13, 4097, XPOS{7, 7});
    XUnit* far = AddUnit(game, 13, 4098, XPOS{8, 8});
    XUnit* own = AddUnit(game, 0, 2, XPOS{5, 5});
    // From (4, 4) the hex (7, 7) is three diagonal steps away and just in reach; (8, 8) is a
    // fourth step and too far.
    EXPECT_TRUE(game.CanBomb(1, 4097, true));
    EXPECT_FALSE(game.CanBomb(1, 4098, true));
    EXPECT_FALSE(game.CanBomb(1, 2, true));
    EXPECT_TRUE(game.CanBomb(1, 2, false)) << "without the side check";
    // The ban comes from the recorded command, not from the bomber's points, and clearing the
    // history lifts it again.
    Record(Main(), std::make_unique<XBombCmd>(1, 4097));
    EXPECT_FALSE(game.CanBomb(1, 4097, true)) << "already bombed this target";
    Main().Clear();
    bomber->movesLeft = 0;
    EXPECT_FALSE(game.CanBomb(1, 4097, true));
    (void)target;
    (void)far;
    (void)own;
}

TEST_F(QueriesTest, FiredCargoCount) {
    XUnit* carrier = AddUnit(game, 12, 30, XPOS{12, 6});
    AddCarried(game, 11, 20, *carrier);
    AddCarried(game, 11, 21, *carrier);
    // The shot is recorded for one of the two aircraft, so the count shows that cargo is matched
    // with the history by unit id. An unknown carrier gives 0.
    RecordFire(Main(), 21, 4100);
    EXPECT_EQ(game.CountFiredCargo(30), 1);
    EXPECT_EQ(game.CountFiredCargo(31), 0);
}

TEST_F(QueriesTest, CaptureState) {
    XCountry* c = Held(1, kSizeSmall, 2);  // side 1's disclosed ally, held by side 2
    c->allianceSide = 1;
    EXPECT_TRUE(game.IsLostToEnemy(1));
    EXPECT_TRUE(game.IsCapturable(1));
    // Capturable is the narrower answer: once side 2 is marked as conqueror the country is still
    // lost, but it cannot be captured a second time.
    c->conquerorSide = 2;
    EXPECT_TRUE(game.IsLostToEnemy(1));
    EXPECT_FALSE(game.IsCapturable(1)) << "already conquered by the other side";
    c->invaderSide = 2;
    // Guerilla money under an invader of side 2 is money for side 1, the same rule as in the phase
    // 1 purse above, so the country is not given up yet.
    c->guerillaMoney = 3;
    EXPECT_FALSE(game.IsLostToEnemy(1)) << "the local side can still raise guerillas";
    EXPECT_FALSE(game.IsLostToEnemy(9));
}

TEST_F(QueriesTest, DeathmatchRules) {
    // Both rules answer false outside scenario type 2. The alliances below build on one another,
    // so moving a step changes the counts of those after it.
    game.SetScenarioType(2);
    XCountry* target = game.GetCountries().Create(1);
    XCountry* secret2 = game.GetCountries().Create(2);
    secret2->allianceSide = 2;
    XCountry* third = game.GetCountries().Create(3);
    XCountry* fourth = game.GetCountries().Create(4);
    // Invasion by side 1: counted over side 1's secret allies and the countries free for it.
    EXPECT_FALSE(game.CheckInvasionRule(target, 1)) << "side 1 has no secret ally";
    fourth->allianceSide = 1;
    EXPECT_FALSE(game.CheckInvasionRule(target, 1)) << "one ally, three free";
    third->allianceSide = 2;
    EXPECT_TRUE(game.CheckInvasionRule(target, 1)) << "one ally, two free";
    EXPECT_FALSE(game.CheckDisclosureRule(target)) << "neutral";

    // Disclosure of side 2's ally: side 2's secret allies against the countries free for side 1.
    EXPECT_FALSE(game.CheckDisclosureRule(secret2)) << "two allies, three free";
    target->allianceSide = 1;
    EXPECT_TRUE(game.CheckDisclosureRule(secret2)) << "two allies, two free";
    target->allianceSide = 0;
    // Once disclosed, the country passes without regard to the counts; being disabled then
    // overrules even that.
    secret2->disclosed = 1;
    EXPECT_TRUE(game.CheckDisclosureRule(secret2)) << "disclosed";
    secret2->disabled = 1;
    EXPECT_FALSE(game.CheckDisclosureRule(secret2));
    secret2->disabled = 0;
    game.SetScenarioType(0);
    EXPECT_FALSE(game.CheckDisclosureRule(secret2)) << "only in deathmatch";
    EXPECT_FALSE(game.CheckInvasionRule(target, 1));
}

// The countries are rectangles: 1 fills the left third, 2 and 3 share the middle one above each
// other, and 4 fills the right. So 1 touches 2 and 3 but not 4, and the list leaves out the
// country itself.
TEST_F(QueriesTest, NeighbourCountries) {
    AddCountry(game, 1, 0, 0, 9, 19, XPOS{2, 2});
    AddCountry(game, 2, 10, 0, 19, 9, XPOS{12, 2});
    AddCountry(game, 3, 10, 10, 19, 19, XPOS{12, 12});
    AddCountry(game, 4, 20, 0, 29, 19, XPOS{22, 2});
    // Has to follow the last AddCountry, so that the lists cover all four countries before the
    // search.
    RebuildHexLists(game);
    std::vector<int32_t> list;
    game.CollectNeighbourCountries(1, list);
    EXPECT_EQ(list, (std::vector<int32_t>{2, 3}));
    list.clear();
    game.CollectNeighbourCountries(2, list);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(QueriesTest, SyncHistoryFramesThePreviousTurns) {
    // The previous history's last two turns go behind their length: the turn before them stays
    // out. The main history gives its applied commands only.
    RecordEndTurns(Previous(), 1, 1);
    RecordFire(Previous(), 5, 4097);
    RecordEndTurns(Previous(), 2, 1);
    RecordDisclosure(Previous(), 3, 1);
    RecordEndTurns(Previous(), 1, 1);
    RecordFire(Main(), 4097, 5);
    // Appended without being applied, so it must not show up: the size checked below has no room
    // for it.
    Main().Append(std::make_unique<XSurrenderCmd>(2));  // pending
    XMemoryStream s;
    ASSERT_TRUE(game.WriteSyncHistory(s, true));
    const auto b = StreamBytes(s);
    // Frames: type, version and body size, then the body (disclosure 8 bytes, end of turn 4,
    // fire 12).
    ASSERT_EQ(b.size(), 4u + 20 + 16 + 24);
    // The length covers the previous history alone, 20 + 16 = 36; the main history follows without
    // one. The next frames therefore start at 4, 4 + 20 = 24 and 24 + 16 = 40, and the shot's body
    // at 40 + 12 = 52.
    EXPECT_EQ(I32At(b, 0), 36);
    EXPECT_EQ(I32At(b, 4), cmdtype::kDiscloseCountry);
    EXPECT_EQ(I32At(b, 24), cmdtype::kEndTurn);
    EXPECT_EQ(I32At(b, 40), cmdtype::kFire);
    EXPECT_EQ(I32At(b, 52), 4097) << "the main history's shot";
}

}  // namespace
