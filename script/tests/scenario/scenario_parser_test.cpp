// Scenario scripts: loading and its failures, properties read through GetProperties, the event
// table, the victory check, random secret allies, and what an information parser leaves alone
// while a game runs.
#include "script/scenario/lua_script_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lua.hpp"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/player.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/bound_objects.h"
#include "script/host/script_hosts.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/victory_check.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

// Exercises the scenario parser and the global state behind it: script properties, fired events,
// waiting scripts, the ally table and the game's Lua machine. Tests write short scripts into a
// temporary scenario root and load them with XLuaScriptParser, where 1 makes the game's parser and
// 0 one that only reads information. Loading runs the main chunk and fills the properties; Run()
// then fires the start-up events, FireEvent() fires one by number, and ResumeScenarioScripts()
// continues those that wait. The derived fixture at the end adds countries for dealing secret
// allies.
class ScenarioParserTest : public ::testing::Test {
protected:
    // The guard is global and may hold a lambda that refers to a test's locals, so it is cleared
    // on the way in as well as on the way out.
    void SetUp() override {
        SetScenarioRoot(dir.str());
        SetScenarioEventGuard(nullptr);
    }
    void TearDown() override {
        ClearRunningScenarioScripts();
        gFiredScenarioEvents.clear();
        SetScenarioEventGuard(nullptr);
        SetScenarioRoot(".");
        // Later suites start their own game host with their own start-up scripts.
        DeleteGameLuaVM();
    }
    void Write(const std::string& relative, const std::string& text) {
        WriteTextFile(dir.path() / relative, text);
    }

    qrvtest::TempDir dir;
    ScriptLog log{dir};
};

TEST_F(ScenarioParserTest, LoadFailuresLogTheirTextAndFail) {
    Write("scenarios/empty.scl", "");
    // The last name begins with a permitted folder but climbs out of the root again through "..",
    // so a check of the prefix alone would let it pass.
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"", "Nothing to parse. No name."},
        {"missing.scl", "Failed to open missing.scl"},
        {"empty.scl", "Empty file: empty.scl"},
        {"../outside.scl", "Scenario name refused: ../outside.scl"},
        {"/etc/passwd.scl", "Scenario name refused: /etc/passwd.scl"},
        {"scenarios/../../x.scl", "Scenario name refused"},
    };
    for (const Case& c : cases) {
        XLuaScriptParser parser(0);
        EXPECT_FALSE(parser.Load(c.name)) << c.name;
        // A failed load must not leave the parser claiming that it has properties.
        EXPECT_FALSE(parser.ArePropertiesRead());
        EXPECT_TRUE(log.contains(c.line)) << c.name << "\n" << log.text();
    }
}

TEST_F(ScenarioParserTest, LoadCutsAfterExtensionAndReadsProperties) {
    Write("scenarios/train/first.scl",
          "local p = GetProperties()\n"
          "p.Title = 'First'\np.Map = 'sample_planet.map'\np.ScenarioType = 2\np.iSortOrder = 7\n"
          "p.CampaignStep[30] = 'last'\np.vShowMessageBoxes[56] = false\np.SmallSecAllies = 3\n");
    XLuaScriptParser parser(0);
    // Whatever follows ".scl" is cut before the file is looked up, so this opens first.scl, and
    // GetFileName() reports the cut name. The bare name is also found inside the train folder.
    ASSERT_TRUE(parser.Load("first.scl.bak"));
    EXPECT_EQ(parser.GetFileName(), "first.scl");
    EXPECT_TRUE(parser.ArePropertiesRead());
    EXPECT_EQ(parser.GetTitle(), L"First");
    EXPECT_EQ(parser.GetMapName(), "sample_planet.map");
    EXPECT_EQ(parser.GetScenarioType(), 2);
    EXPECT_EQ(parser.GetSortOrder(), 7);
    // The script names no players; scenario type 2 by itself gives 2 here.
    EXPECT_EQ(parser.GetPlayerFaction(), 2);
    // Lua counts these arrays from 1 and C++ from 0, so CampaignStep[30] in the script is element
    // 29 here, and vShowMessageBoxes[56] is element 55.
    EXPECT_EQ(parser.properties.CampaignStep[29], "last");
    EXPECT_FALSE(parser.properties.vShowMessageBoxes[55]);
    EXPECT_TRUE(parser.properties.vShowMessageBoxes[0]);
    EXPECT_EQ(parser.properties.SmallSecAllies, 3);
    // The reset gives 1 for both disclosure values.
    EXPECT_EQ(parser.properties.FirstDisclose, 1);
    EXPECT_EQ(parser.properties.FurtherDisclose, 1);
    // A path into a scenario folder is accepted too.
    XLuaScriptParser byPath(0);
    EXPECT_TRUE(byPath.Load("./scenarios/train/first.scl"));
}

TEST_F(ScenarioParserTest, BoundRecordArraysRefuseIndicesOutOfRange) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    // One past the last valid index, 30 here and 56 below, raises a Lua error where it could
    // otherwise write beyond the array.
    EXPECT_EQ(Eval(*host, "local p = GetProperties(); p.CampaignStep[31] = 'x'"),
              "ERROR: array indexing out of range.");
    EXPECT_EQ(Eval(*host, "local p = GetProperties(); p.vShowMessageBoxes[57] = false"),
              "ERROR: array indexing out of range.");
    // The field is an unsigned 32-bit number, so -1 wraps round to 4294967295, which is 2 to the
    // power 32 less 1.
    EXPECT_EQ(Eval(*host, "local u = logic_getUnitDescP(5); u.unit_res_id = -1; return u.unit_res_id"),
              "4294967295");
    // An event number reads as a handle and assigning one copies the number.
    LUA_GAME_EVENT from{15, 1, 2, 3, 4, 5};
    LUA_GAME_EVENT to{};
    {
        // The raw Lua state is used directly here, so the machine's lock is held; the block ends
        // it before Eval() is called.
        std::lock_guard<XCriticalSection> guard(host->lock());
        ScriptBindingPush(host->state(), &from, "LUA_GAME_EVENT");
        lua_setglobal(host->state(), "from");
        ScriptBindingPush(host->state(), &to, "LUA_GAME_EVENT");
        lua_setglobal(host->state(), "to");
    }
    EXPECT_EQ(Eval(*host, "to.event = from.event; to.y = from.y; return tolua.type(from.event)"),
              "SCL_EVENT");
    // The bindings point at the C++ structs, so what the script assigned is visible in the local
    // variable.
    EXPECT_EQ(to.event, 15);
    EXPECT_EQ(to.y, 5);
}

// Each event: what is recorded with run false, and the arguments a handler receives.
TEST_F(ScenarioParserTest, FireEventRecordsAndPassesItsArguments) {
    // rec() counts its arguments with select('#'), which includes nil ones, so a missing argument
    // would show up as "nil" in the text.
    Write("scenarios/events.scl",
          "got = ''\n"
          "local function rec(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, "
          "...))) end "
          "got = got .. table.concat(t, ',') .. ';' end\n"
          "function OnUnitDead(u) rec('dead', u) end\n"
          "function OnCountryInvaded(c, s) rec('inv', c, s) end\n"
          "function OnBeginPhase(n) rec('phase', n) end\n"
          "function OnHexClicked(x, y, d, u, r) rec('hex', x, y, d, u, r) end\n"
          "function OnEndTurn() rec('end') end\n");
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("events.scl"));
    // Each field gets a different value, so a mix-up between arguments shows in the results.
    SCENARIO_PROPERTIES& args = parser.GetScriptEventRecord();
    args.DeadUnitID = 5;
    args.country = 12;
    args.color = 2;
    args.nRegion = 4;
    args.x = 7;
    args.y = 8;
    args.UnitID = 9;

    // An event records only its own arguments: event 0 keeps the unit but leaves country at 0,
    // although the record holds 12. Events 8 and 13 are not recorded.
    struct Case {
        int32_t number;
        bool recorded;
        LUA_GAME_EVENT expected;
    } cases[] = {
        {0, true, {0, 0, 0, 5, 0, 0}},
        {1, true, {1, 12, 2, 0, 0, 0}},
        {3, true, {3, 12, 2, 0, 0, 0}},
        {5, true, {5, 12, 2, 0, 0, 0}},
        {8, false, {}},
        {13, false, {}},
        {15, true, {15, 0, 0, 0, 0, 0}},
        {16, true, {16, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        gFiredScenarioEvents.clear();
        // With run false the event is recorded but its handler is not called, so got stays empty
        // until the later calls.
        EXPECT_EQ(parser.FireEvent(c.number, false), 1);
        ASSERT_EQ(gFiredScenarioEvents.size(), c.recorded ? 1u : 0u) << c.number;
        if (!c.recorded) continue;
        const LUA_GAME_EVENT& e = gFiredScenarioEvents[0];
        EXPECT_EQ(e.event, c.expected.event);
        EXPECT_EQ(e.country, c.expected.country);
        EXPECT_EQ(e.color, c.expected.color);
        EXPECT_EQ(e.unit, c.expected.unit);
        // Coordinates are not recorded, even for the hex click, whose arguments hold 7 and 8 at
        // this point.
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 0);
    }
    gFiredScenarioEvents.clear();
    // Numbers on either side of the event table are accepted with 1 but leave no record.
    EXPECT_EQ(parser.FireEvent(17, true), 1);
    EXPECT_EQ(parser.FireEvent(-1, true), 1);
    EXPECT_TRUE(gFiredScenarioEvents.empty());

    for (int32_t number : {0, 3, 8, 15}) EXPECT_EQ(parser.FireEvent(number, true), 1);
    // The hex handler gets x 7, y 8, then DeadUnitID 5, UnitID 9 and nRegion 4, in that order.
    EXPECT_EQ(Eval(*gGameLuaVM, "return got"), "dead,5;inv,12,2;phase,4;hex,7,8,5,9,4;");
    // A finished "OnEndTurn" empties the record.
    ASSERT_FALSE(gFiredScenarioEvents.empty());
    int waits = 0;
    // The callback stands in for the wait at the end of a turn, and one OnEndTurn must call it
    // exactly once. It refers to a local counter, so it is removed right after the event.
    SetEndTurnWait([&] { ++waits; });
    parser.FireEvent(10, true);
    SetEndTurnWait(nullptr);
    EXPECT_TRUE(gFiredScenarioEvents.empty());
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(log.contains("OnEndTurn finished"));
}

TEST_F(ScenarioParserTest, GuardRefusesEventsAndStartUpEvents) {
    Write("scenarios/guarded.scl",
          "n = 0\nfunction InitialSetup() n = n + 1 end\nfunction OnUnitDead() n = n + 10 end\n");
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("guarded.scl"));
    // A guard that returns true refuses the event. It is asked with the parser concerned, so this
    // one blocks only that parser.
    SetScenarioEventGuard([&](const XLuaScriptParser& p) { return &p == &parser; });
    // Refusal is the case where FireEvent() returns 0, and it comes before recording, so the fired
    // list stays empty.
    EXPECT_EQ(parser.FireEvent(0, true), 0);
    EXPECT_TRUE(gFiredScenarioEvents.empty());
    parser.Run();
    // The two handlers add 1 and 10, so 0 shows that neither the dead-unit event nor the start-up
    // event got through.
    EXPECT_EQ(Eval(*gGameLuaVM, "return n"), "0");
    SetScenarioEventGuard(nullptr);
    parser.Run();
    EXPECT_EQ(Eval(*gGameLuaVM, "return n"), "1");
    EXPECT_TRUE(log.contains("InitialSetup started"));
}

TEST_F(ScenarioParserTest, WaitingEventIsQueuedAndResumed) {
    Write("scenarios/wait.scl",
          "step = 0\nfunction OnCommonInit() step = 1; coroutine.yield(); step = 2 end\n");
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("wait.scl"));
    // Run() goes on past a start-up handler that the script does not define: the absent
    // InitialSetup is only logged, and OnCommonInit still runs as far as its yield.
    parser.Run();
    EXPECT_TRUE(log.contains("Function does not exist: InitialSetup, Event #12"));
    ASSERT_EQ(gRunningScenarioScripts.size(), 1u);
    EXPECT_EQ(Eval(*gGameLuaVM, "return step"), "1");
    // One resume takes the script from its yield to its end. The result is null because no script
    // is left holding a scene, and the finished one leaves the list.
    EXPECT_EQ(ResumeScenarioScripts(), nullptr);
    EXPECT_TRUE(gRunningScenarioScripts.empty());
    EXPECT_EQ(Eval(*gGameLuaVM, "return step"), "2");
    EXPECT_TRUE(log.contains("OnCommonInit finished, event = #14"));
}

TEST_F(ScenarioParserTest, VictoryCheckTable) {
    // A number is cut towards zero, so 1.9 gives 1, and a value too large for the result, such as
    // 1e30, gives 0. No value, a string, a script error and an absent function give 0 too, the
    // same as a game that goes on.
    struct Case {
        const char* body;
        int32_t expected;
    } cases[] = {
        {"function CheckForVictory() return 1.9 end", 1},
        {"function CheckForVictory() return -1 end", -1},
        {"function CheckForVictory() return 2 end", 2},
        {"function CheckForVictory() end", 0},
        {"function CheckForVictory() return 'won' end", 0},
        {"function CheckForVictory() error('broken') end", 0},
        {"function CheckForVictory() return 1e30 end", 0},
        {"x = 1", 0},
    };
    for (const Case& c : cases) {
        Write("scenarios/victory.scl", c.body);
        XLuaScriptParser parser(1);
        ASSERT_TRUE(parser.Load("victory.scl"));
        XScenario scenario(nullptr);
        EXPECT_EQ(scenario.CheckForVictory(), c.expected) << c.body;
    }
    EXPECT_TRUE(log.contains("broken"));
    EXPECT_TRUE(log.contains("no CheckForVictory() function in the scenario!!!"));
}

TEST_F(ScenarioParserTest, InformationParserLeavesTheRunningGameAlone) {
    Write("scenarios/game.scl",
          "GetProperties().Title = 'Game'\nfunction OnCommonInit() coroutine.yield() end\n");
    Write("scenarios/other.scl", "GetProperties().Title = 'Other'\nOther = 1\n");
    XLuaScriptParser game(1);
    ASSERT_TRUE(game.Load("game.scl"));
    game.Run();
    ASSERT_EQ(gRunningScenarioScripts.size(), 1u);
    // Serves as a marker: if loading another scenario reset the event regions, the count below
    // would change.
    gEventRegions.push_back(MAP_REGION{3, 0, 1, 4, 5, 2});
    {
        XLuaScriptParser info(0);
        ASSERT_TRUE(info.Load("other.scl"));
        EXPECT_EQ(info.GetTitle(), L"Other");
    }
    EXPECT_EQ(gRunningScenarioScripts.size(), 1u);
    EXPECT_EQ(gEventRegions.size(), 1u);
    EXPECT_EQ(gScriptProperties.Title, "Game");
    EXPECT_TRUE(gGameLuaVM->hasFunction("OnCommonInit"));
    EXPECT_FALSE(gGameLuaVM->hasFunction("Other"));
    // A scenario read for a list that never ends is cut off and leaves the game alone.
    Write("scenarios/loops.scl", "GetProperties().Title = 'Loops'\nwhile true do end\n");
    XLuaScriptParser info(0);
    ASSERT_TRUE(info.Load("loops.scl"));
    EXPECT_EQ(info.properties.Title, "Loops");
    EXPECT_EQ(gScriptProperties.Title, "Game");
    EXPECT_TRUE(log.contains("Script loops.scl stopped in its main chunk (at loops.scl:2)")) << log.text();
}

TEST_F(ScenarioParserTest, ScenesStartOnePerFrame) {
    Write("scenarios/scenes.scl",
          "order = ''\n"
          "function OnUnitDead() StartMOB(2); order = order .. 'a' end\n"
          "function OnCountryInvaded() StartMOB(2); order = order .. 'b' end\n");
    // Both handlers start a scene first and add their letter after it, so order shows how far each
    // script has come.
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("scenes.scl"));
    parser.FireEvent(0, true);
    parser.FireEvent(3, true);
    ASSERT_EQ(gRunningScenarioScripts.size(), 2u);
    EXPECT_TRUE(IsScenarioScriptBusy());
    enLuaScriptInstance* first = gRunningScenarioScripts[0];
    enLuaScriptInstance* second = gRunningScenarioScripts[1];
    // The first call starts only the first scene and returns its script. The second call lets that
    // script finish, adding "a", and starts the other scene. The third finishes the second script,
    // adding "b", and has no scene to return.
    EXPECT_EQ(ResumeScenarioScripts(), first);
    EXPECT_EQ(second->state, enLuaScriptInstance::kSequence);
    EXPECT_EQ(ResumeScenarioScripts(), second);
    EXPECT_EQ(Eval(*gGameLuaVM, "return order"), "a");
    EXPECT_EQ(ResumeScenarioScripts(), nullptr);
    EXPECT_TRUE(gRunningScenarioScripts.empty());
    EXPECT_EQ(Eval(*gGameLuaVM, "return order"), "ab");
    EXPECT_FALSE(IsScenarioScriptBusy());
}

TEST_F(ScenarioParserTest, ConstructionResetsSharedStateOnlyWhenNoGameRuns) {
    Write("scenarios/waits.scl", "function OnCommonInit() coroutine.yield() end\n");
    {
        XLuaScriptParser game(1);
        ASSERT_TRUE(game.Load("waits.scl"));
        game.Run();
        // Level 0 and density 0, then six counts of 1. Element [0][0] serves below as the sign of
        // whether the shared table was reset.
        SetAllies(0, 0, 1, 1, 1, 1, 1, 1);
        ASSERT_EQ(gRunningScenarioScripts.size(), 1u);
        XLuaScriptParser info(0);
        EXPECT_EQ(gRunningScenarioScripts.size(), 1u);
        EXPECT_EQ(gRandomAllyTable[0][0], 1);
        // A new game's parser takes over: the old game's state goes.
        XLuaScriptParser next(1);
        EXPECT_TRUE(gRunningScenarioScripts.empty());
        EXPECT_EQ(gRandomAllyTable[0][0], 0);
        EXPECT_EQ(GetGameScenarioParser(), &next);
        { XLuaScriptParser copy(1); }
        // The copy went; the game still runs, so an information parser leaves its state alone.
        EXPECT_EQ(GetGameScenarioParser(), &next);
        // The table was cleared when the new game's parser took over, so it needs a fresh value
        // before the next information parser can be seen to spare it.
        SetAllies(0, 0, 2, 0, 0, 0, 0, 0);
        XLuaScriptParser info2(0);
        EXPECT_EQ(gRandomAllyTable[0][0], 2);
    }
    // The block has ended and its game parsers are gone, so no game is registered. From here on
    // even an information parser may reset the shared state.
    EXPECT_EQ(GetGameScenarioParser(), nullptr);
    gScriptProperties.Title = "left over";
    SetAllies(4, 4, 1, 0, 0, 0, 0, 0);
    XLuaScriptParser info(0);
    EXPECT_EQ(gScriptProperties.Title, "");
    EXPECT_EQ(gScriptProperties.FirstDisclose, 1);
    EXPECT_TRUE(gScriptProperties.vShowMessageBoxes[55]);
    // Level 4 and density 4 are row 4 * 5 + 4 = 24, the last one, so the reset reaches the end of
    // the table.
    EXPECT_EQ(gRandomAllyTable[24][0], 0);
}

TEST_F(ScenarioParserTest, AccessorsAndMapFileNames) {
    XLuaScriptParser parser(0);
    // An empty wallpaper name is reported as null, not as an empty string.
    EXPECT_EQ(parser.GetWallpaper(), nullptr);
    parser.properties.Wallpaper = "wall.dds";
    EXPECT_STREQ(parser.GetWallpaper(), "wall.dds");
    XPlayer computer;
    computer.faction = 0;
    computer.computer = 1;
    XPlayer person;
    person.faction = 1;
    parser.properties.player1 = &computer;
    parser.properties.player2 = &person;
    // The first player is the computer, so the faction comes from the person in second place. With
    // two persons, as below, the first player's faction counts, and scenario type 2 overrides
    // both.
    EXPECT_EQ(parser.GetPlayerFaction(), 1);
    computer.computer = 0;
    EXPECT_EQ(parser.GetPlayerFaction(), 0);
    parser.properties.ScenarioType = 2;
    EXPECT_EQ(parser.GetPlayerFaction(), 2);
    parser.properties.Title = "no such key here";
    // A title that is not a known text key is shown as it stands.
    EXPECT_EQ(parser.GetTitle(), L"no such key here");

    struct Case {
        const char* name;
        bool map;
    } cases[] = {{"planet.map", true}, {"PLANET.DAT", true}, {"planet.map.bak", false}, {"planet.scl", false},
                 {"", false},          {"x.dat.map", true},  {"a.map.map", true}};
    for (const Case& c : cases) EXPECT_EQ(IsMapFileName(c.name), c.map) << c.name;
    // Only the first 63 characters count.
    EXPECT_FALSE(IsMapFileName(std::string(60, 'a') + ".map"));
    // 59 letters and ".map" make exactly 63 characters. With 60 letters the last one, "p", is lost
    // and the extension no longer matches.
    EXPECT_TRUE(IsMapFileName(std::string(59, 'a') + ".map"));
}

// Adds a country list to the parser fixture, with helpers that fill it by size and count what was
// dealt to a side.
class AllyDealTest : public ScenarioParserTest {
protected:
    // Ids run on from 1 through small, medium and large, so 10, 5 and 4 give ids 1 to 10, 11 to 15
    // and 16 to 19.
    void MakeCountries(int small, int medium, int large) {
        int id = 1;
        for (int sizeClass = 0; sizeClass < 3; ++sizeClass) {
            const int n = sizeClass == 0 ? small : sizeClass == 1 ? medium : large;
            for (int i = 0; i < n; ++i) countries.Create(id++)->sizeClass = sizeClass;
        }
    }
    // Goes through the whole id range and skips ids that have no country.
    int Count(int side, int sizeClass) {
        int n = 0;
        for (int id = 1; id <= 254; ++id)
            if (XCountry* c = countries.Get(id); c && c->allianceSide == side && c->sizeClass == sizeClass)
                ++n;
        return n;
    }
    XCountryList countries;
};

TEST_F(AllyDealTest, LevelMinusOneUsesPropertiesAdjustedByPlayerFlags) {
    Write("scenarios/allies.scl",
          "local p = GetProperties()\np.SmallSecAllies = 2\np.MediumSecAllies = 1\np.LargeSecAllies = 1\n"
          "p.RevenueTurnsCount = 0\n");
    MakeCountries(10, 5, 4);
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("allies.scl"));
    XPlayer a;
    a.side = 1;
    a.flags = 0x01 | 0x08 | 0x02 | 0x04;  // +1 -1 small, +1 medium, +1 large
    XPlayer b;
    b.side = 2;
    // Level -1 takes the script's own counts, not the table. The flags turn side 1's 2, 1, 1 into
    // 2 + 1 - 1 = 2 small, 2 medium and 2 large; side 2 has no flags and keeps 2, 1, 1.
    EXPECT_EQ(parser.AssignRandomCountries(countries, 1, -1, &a, &b, -1, -1), 1);
    EXPECT_EQ(Count(1, 0), 2);
    EXPECT_EQ(Count(1, 1), 2);
    EXPECT_EQ(Count(1, 2), 2);
    EXPECT_EQ(Count(2, 0), 2);
    EXPECT_EQ(Count(2, 1), 1);
    EXPECT_EQ(Count(2, 2), 1);
    // Revenue turns -1 with RevenueTurnsCount 0: no revenue left anywhere.
    for (int id = 1; id <= 19; ++id) EXPECT_EQ(countries.Get(id)->totalRevenue, 0);
    EXPECT_TRUE(log.contains("Small Countries: 10"));
    EXPECT_TRUE(log.contains("Large Countries: 4"));
}

TEST_F(AllyDealTest, TableEntriesByLevelAndDensityAndMissingCountries) {
    Write("scenarios/table.scl", "-- the table is filled natively below\n");
    MakeCountries(3, 3, 3);
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("table.scl"));
    SetAllies(1, 2, 1, 1, 0, 2, 0, 1);
    // Density -1 falls back to density 2, which is why the entry above is written there. The own
    // side is 2 this time, so the first three counts must land on side 2 and not on side 1.
    EXPECT_EQ(parser.AssignRandomCountries(countries, 2, 1, nullptr, nullptr, -1, 3), 1);
    EXPECT_EQ(Count(2, 0), 1);  // own counts for the own side
    EXPECT_EQ(Count(2, 1), 1);
    EXPECT_EQ(Count(1, 0), 2);  // opponent counts
    EXPECT_EQ(Count(1, 2), 1);
    // An explicit number of revenue turns, 3 here, is multiplied by the country's dose.
    EXPECT_EQ(countries.Get(1)->totalRevenue, 3 * countries.Get(1)->revenueDose);

    SetAllies(0, 0, 5, 0, 0, 0, 0, 0);
    parser.AssignRandomCountries(countries, 1, 0, nullptr, nullptr, 0, 0);
    // Five small allies are asked for and three exist, so two draws fail. The earlier deal had
    // used up the three small countries, so exactly two misses also shows that a new deal frees
    // them first.
    EXPECT_EQ(log.count("!!! COULD NOT GET RANDOM COUNTRY"), 2);
}

}  // namespace
