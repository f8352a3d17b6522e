// Queries of units, hexes, countries and players: the answers for missing objects, the nearest
// free hex with its scan-order tie-break, turns to reach a hex, neighbour offsets and the
// country and money values as scripts read them.
#include <gtest/gtest.h>

#include <string>

#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/mission/country_queries.h"
#include "script/mission/unit_queries.h"
#include "script/scenario/lua_script_parser.h"
#include "script/tests/lua_runner.h"
#include "script/tests/mission_test_support.h"
#include "script/tests/script_test_support.h"

namespace {

using missiontest::FakeMissionScreen;

// The tests call the queries both directly in C++ and as Lua text. Either way the game is found
// through the fake screen, so a test takes the game away by setting screen.running to null.
class MissionQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        host = EnsureGameLuaVM();
        ASSERT_NE(host, nullptr);
        gametest::SetUpBoard(game, 20, 20, 2);
        screen.running = &game;
    }
    void TearDown() override { DeleteGameLuaVM(); }

    qrvtest::TempDir dir;
    ScriptLog log{dir};
    enLuaVM* host = nullptr;
    XGameData game;
    FakeMissionScreen screen;
};

// Scripts compare against these answers, and they differ from query to query: 0, -1, -13, 43,
// 100000, false or nil. A change to one of them changes what existing scripts decide.
TEST_F(MissionQueryTest, MissingObjectsGiveTheirFixedAnswers) {
    // Unit 3 exists, so GetDistance(999, 3) fails on account of its first unit alone.
    gametest::AddUnit(game, 0, 3, {2, 2});
    const struct {
        const char* query;
        const char* answer;
    } cases[] = {
        {"GetType(999)", "43"},
        {"GetPos(999).x .. ',' .. GetPos(999).y", "-1,-1"},
        {"GetHP(999)", "0"},
        {"GetMP(999)", "0"},
        {"GetMaxWR(999)", "0"},
        {"GetColor(999)", "0"},
        {"IsInside(999)", "false"},
        {"IsAlive(999)", "false"},
        {"IsDead(999)", "true"},
        {"IsDeployed(999)", "false"},
        {"HasFired(999)", "false"},
        {"IsCommanderUnit(999)", "false"},
        {"GetDistance(999, 3)", "-13"},
        {"GetDistance(0, 3)", "-13"},
        {"GetDistance(999, 5, 5)", "-13"},
        {"GetAliveUnitsAmount(3)", "-13"},
        {"GetUnitTurnsTo(999, 4, 4)", "100000"},
        {"CanAttackThisTurn(999, 3)", "false"},
        {"IsHexFull(6, 6)", "0"},
        {"GetCountryControl(99)", "-13"},
        {"GetTerritoryControl(99)", "-13"},
        {"GetCapitalControl(0)", "-13"},
        {"GetAlliance(0)", "-13"},
        {"GetMoney(99, 1)", "-1"},
        {"GetCountry(3, 4)", "0"},
        {"IsCapital(3, 3)", "0"},
        {"IsKilled(999)", "false"},
        {"GetRegion(5)", "nil"},
        {"IsRegionHappened(5)", "nil"},
        {"IsCaptured(5)", "nil"},
    };
    // Eval returns text, so false and nil are compared as words and numbers as Lua prints them.
    for (const auto& c : cases) EXPECT_EQ(Eval(*host, std::string("return ") + c.query), c.answer) << c.query;

    // Unit 3 still stands on the board, but with no running game it is answered like a missing
    // unit: type 43, distance -13.
    screen.running = nullptr;
    const struct {
        const char* query;
        const char* answer;
    } noGame[] = {
        {"GetType(3)", "43"},         {"GetTurnNumber(1)", "-13"},
        {"GetPlayerColor()", "-13"},  {"GetOpponentColor()", "-13"},
        {"GetBalance()", "0"},        {"HasSurrendered(1)", "false"},
        {"GetDistance(3, 3)", "-13"}, {"GetAliveUnitsAmount(1)", "-13"},
    };
    for (const auto& c : noGame)
        EXPECT_EQ(Eval(*host, std::string("return ") + c.query), c.answer) << c.query;
}

TEST_F(MissionQueryTest, UnitsAsScriptsReadThem) {
    XUnit* bot = gametest::AddUnit(game, 0, 3, {2, 2});
    bot->movesLeft = 17;
    bot->hitPoints = 4;
    gametest::AddUnit(game, 13, 4100, {6, 8})->side = 2;
    gametest::AddUnit(game, 13, 4101, {8, 8})->hitPoints = 0;
    EXPECT_EQ(GetType(3), 0);
    EXPECT_EQ(GetHP(3), 4);
    EXPECT_EQ(GetMP(3), 17);
    EXPECT_EQ(GetPos(3), (XPOS{2, 2}));
    EXPECT_EQ(GetColor(4100), 2);
    EXPECT_TRUE(IsAlive(3));
    EXPECT_TRUE(IsDead(4101)) << "0 hit points";
    // A step changes the column by one and the row by one, or the row alone by two. From (2, 2) to
    // (6, 8), four diagonal steps cover four columns and four rows, and one vertical step covers
    // the last two rows, which makes 5.
    EXPECT_EQ(GetDistance(3, 4100), 5);
    EXPECT_EQ(GetDistance(3, 2, 8), 3);
    EXPECT_EQ(GetDistance(0, 0, 4, 0), 4);
    // The answer is the id of the unit on the hex rather than a plain flag; an empty hex gives 0.
    EXPECT_EQ(IsHexFull(6, 8), 4100);
    EXPECT_EQ(GetAliveUnitsAmount(1), 1);
    EXPECT_EQ(GetAliveUnitsAmount(2), 1) << "the dead unit does not count";
    // The second argument filters by unit type. Unit 4100 has type 13, so type 0 finds nothing and
    // type 13 finds one.
    EXPECT_EQ(GetAliveUnitsAmount(2, 0), 0);
    EXPECT_EQ(GetAliveUnitsAmount(2, 13), 1);
    EXPECT_FALSE(IsCommanderUnit(3));
    // The name alone makes the difference: the same unit was no commander one line earlier.
    bot->SetName("Colonel");
    EXPECT_TRUE(IsCommanderUnit(3));
}

// The search spans both histories: a set-up in the previous turn counts until an end of phase
// follows it, even when that end stands in the main history.
TEST_F(MissionQueryTest, DeployedMeansSetUpSinceTheLastEndOfAPhase) {
    XHistory& previous = game.GetPreviousHistory();
    XHistory& main = game.GetMainHistory();
    previous.AddAndApply(std::make_unique<XDumbSetupCmd>(0, 0, 2, 2, -1, 50), false);
    EXPECT_TRUE(IsDeployed(50)) << "set up in the previous turn's history, no end of phase since";
    EXPECT_FALSE(IsDeployed(51));
    EXPECT_FALSE(IsDeployed(0));
    // This command concerns no unit, yet it ends the deployed state of unit 50, because it comes
    // after that unit's set-up.
    main.AddAndApply(std::make_unique<XEndPhaseCmd>(5, 2, 1), false);
    EXPECT_FALSE(IsDeployed(50));
    main.AddAndApply(std::make_unique<XDumbSetupCmd>(0, 0, 4, 4, -1, 51), false);
    EXPECT_TRUE(IsDeployed(51));
    EXPECT_EQ(Eval(*host, "return IsDeployed(51)"), "true");
}

TEST_F(MissionQueryTest, ShiftsFollowTheNeighbourTableAndRefuseOtherDirections) {
    // The index is the direction. Column plus row changes by an even number in each entry, which
    // keeps a shift on valid hexes, and opposite directions lie three apart, such as 0 with (1,
    // -1) and 3 with (-1, 1).
    const XPOS expected[] = {{1, -1}, {1, 1}, {0, 2}, {-1, 1}, {-1, -1}, {0, -2}};
    for (int32_t d = 0; d < 6; ++d) EXPECT_EQ(GetShift(d), expected[d]) << d;
    EXPECT_EQ(Eval(*host, "local p = GetShift(2) return p.x .. ',' .. p.y"), "0,2");
    for (int32_t d : {-1, 6, 100}) EXPECT_EQ(GetShift(d), kNoPos) << d;
    // One line for each of the three refused directions; the six valid ones and the Lua call add
    // none.
    EXPECT_EQ(log.count("GetShift: direction"), 3);
}

TEST_F(MissionQueryTest, FreeNearestHexTakesTheFirstCheapestInScanOrder) {
    gametest::AddUnit(game, 0, 3, {4, 4});
    // Six neighbours at the same cost: column 3 comes first, and in it row 3.
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, -1), (XPOS{3, 3}));
    gametest::AddUnit(game, 0, 5, {3, 3});
    // With (3, 3) taken, the next free row in column 3 is 5. The filter -1 accepts hexes whatever
    // their country.
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, -1), (XPOS{3, 5})) << "a hex with a unit is skipped";
    // Country filters: columns 2 and 3 belong to country 1.
    gametest::AddCountry(game, 1, 2, 0, 3, 19, {3, 9});
    // The country takes column 3 out of the choice, so the scan moves on to column 4, where row 2
    // comes before row 6.
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, 0), (XPOS{4, 2})) << "filter 0 keeps hexes of no country";
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, 1), (XPOS{3, 5}));
    // A country with guerilla money is open only when the start hex lies in it.
    game.GetCountry(1)->guerillaMoney = 5;
    // The filter -1 does not override the closed country. The start (4, 4) lies outside it, so (3,
    // 5) drops out and (4, 2) is next.
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, -1), (XPOS{4, 2}));
    gametest::AddUnit(game, 0, 6, {3, 7});
    // The start now lies in country 1, which opens its hexes again. Of the neighbours of (3, 7),
    // column 2 is scanned first, and row 6 comes before row 8.
    EXPECT_EQ(GetFreeNearestHex(3, 7, 0, -1), (XPOS{2, 6})) << "from inside the country";
    // Through Lua, with the default type and filter.
    EXPECT_EQ(Eval(*host, "local p = GetFreeNearestHex(4, 4) return p.x .. ',' .. p.y"), "4,2");
    // Nothing reachable: a 0-move unit type reaches no other hex.
    EXPECT_EQ(GetFreeNearestHex(4, 4, 88, 7), kNoPos);
}

TEST_F(MissionQueryTest, FreeNearestHexFallsBackToTheScriptGameWithoutAScreen) {
    XGameData building;
    gametest::SetUpBoard(building, 10, 10, 2);
    gametest::AddUnit(building, 0, 3, {4, 4});
    screen.running = nullptr;
    // Both ways to the running game are closed here, the screen's pointer and the screen itself,
    // so only gScriptGame can supply a board.
    SetMissionScreen(nullptr);
    gScriptGame = &building;
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, -1), (XPOS{3, 3}));
    // The global must not keep pointing at a local object that ends with this test. The next line
    // also uses the null: with neither a screen nor a script game, the answer is kNoPos.
    gScriptGame = nullptr;
    EXPECT_EQ(GetFreeNearestHex(4, 4, 0, -1), kNoPos);
    SetMissionScreen(&screen);
}

TEST_F(MissionQueryTest, TurnsToAHexDivideTheCostByTheMovePoints) {
    // A coastal craft with 5 move points crosses terrain 0 at 3 a hex: four hexes cost 12.
    gametest::SetUpBoard(game, 20, 20, 0);
    // The edits go to the description of unit type 40, not to a single unit, and are made before
    // the unit is added.
    UNIT* craft = logic_getUnitDescP(40);
    craft->ability = 3;
    craft->MP = 5;
    craft->HP = 10;
    gametest::AddUnit(game, 40, 3, {2, 2});
    // From row 2 to row 10 is four steps of two rows, and 12 / 5 stays 2.4: the result is not
    // rounded up to whole turns.
    EXPECT_FLOAT_EQ(GetUnitTurnsTo(3, 2, 10), 2.4f);
    // A float 2.4 widened to Lua's double is not exactly 2.4, so the comparison needs a tolerance.
    EXPECT_EQ(Eval(*host, "return math.abs(GetUnitTurnsTo(3, 2, 10, false, true) - 2.4) < 1e-5"), "true");
    // An immobile unit is never divided by its 0 move points.
    gametest::AddUnit(game, 88, 9, {10, 10});
    EXPECT_EQ(GetUnitTurnsTo(9, 12, 10), kScriptUnreachable);
    game.GetUnit(3)->hitPoints = 0;
    // The same route took 2.4 turns above; with 0 hit points the unit counts as unable to get
    // there.
    EXPECT_EQ(GetUnitTurnsTo(3, 2, 10), kScriptUnreachable);
}

TEST_F(MissionQueryTest, CountriesMoneyAndPlayers) {
    XCountry* c = gametest::AddCountry(game, 4, 10, 0, 19, 19, {12, 6});
    gametest::RebuildHexLists(game);
    // The code combines the four fields. Side 2 gives 2 undisclosed, 1 disclosed and 6 once side 1
    // has conquered it; side 1 gives 4, 3 and 7 in the same way. A disabled country gives 0 even
    // where the other fields would give 3, and a side outside 0 to 2 gives -13.
    const struct {
        int32_t alliance, disclosed, conqueror, disabled;
        int32_t code;
    } alliances[] = {
        {0, 0, 0, 0, 5}, {2, 0, 0, 0, 2}, {2, 1, 0, 0, 1}, {2, 1, 1, 0, 6},   {1, 0, 0, 0, 4},
        {1, 1, 0, 0, 3}, {1, 1, 2, 0, 7}, {1, 1, 0, 1, 0}, {3, 0, 0, 0, -13},
    };
    // One country object serves every row, so all four fields are written each time and nothing
    // carries over from the row before.
    for (const auto& a : alliances) {
        c->allianceSide = a.alliance;
        c->disclosed = a.disclosed;
        c->conquerorSide = a.conqueror;
        c->disabled = a.disabled;
        EXPECT_EQ(GetAlliance(4), a.code) << a.alliance << a.disclosed << a.conqueror << a.disabled;
    }
    // Three different amounts show which field each money kind reads: 0 the resources, 5 the
    // disclosure money, 6 the bank. Kinds outside the range, such as 7 and -1, give -1.
    c->resources = 25;
    c->disclosureMoney = 7;
    c->bank = 300;
    EXPECT_EQ(GetMoney(4, 0), 25);
    EXPECT_EQ(GetMoney(4, 5), 7);
    EXPECT_EQ(GetMoney(4, 6), 300);
    EXPECT_EQ(GetMoney(4, 7), -1);
    EXPECT_EQ(GetMoney(4, -1), -1);
    // At the end of the turn the computer player's copy is read.
    XGameData copy;
    // The copy's bank differs from the 300 in the running game, so the answer tells which of the
    // two was read.
    gametest::AddCountry(copy, 4, 0, 0, 1, 1, {0, 0})->bank = 120;
    screen.computer = &copy;
    game.SetPhase(6);
    EXPECT_EQ(GetMoney(4, 6), 120);
    // Leaving phase 6 brings back the running game's 300, although the computer's copy is still
    // set.
    game.SetPhase(2);
    EXPECT_EQ(GetMoney(4, 6), 300);
    EXPECT_EQ(GetGamePhase(), 2);
    EXPECT_EQ(GetCountry(12, 6), 4);
    EXPECT_EQ(GetCountry(12, 7), 0) << "parities differ: no hex";
    EXPECT_EQ(GetCountry(100, 100), 0);
    // Like IsHexFull, this gives a number rather than a flag: the country whose capital stands on
    // the hex.
    EXPECT_EQ(IsCapital(12, 6), 4);
    EXPECT_EQ(GetPlayerColor(), 1);
    EXPECT_EQ(GetOpponentColor(), 2);
    EXPECT_EQ(GetTurnNumber(1), 0);
    // These two answers come from the screen, not from the game's data.
    screen.selectedUnit = 12;
    screen.allActed = true;
    EXPECT_EQ(Eval(*host, "return GetSelectedUnit()"), "12");
    EXPECT_EQ(Eval(*host, "return AllUnitsMovedAndFiredIfCould()"), "true");
    // Leaving the argument out must mean the same as passing 0; the amount itself is not checked
    // here.
    EXPECT_EQ(Eval(*host, "return GetBalance(0) == GetBalance()"), "true");
    EXPECT_EQ(Eval(*host, "return GetAILevel()"), "1");
}

}  // namespace
