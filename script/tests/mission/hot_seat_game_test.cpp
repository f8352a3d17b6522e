// A hot-seat game on the sample scenario: set up through the scripting layer, played through
// commands for several turns with each turn handed between the two copies of the game, saved as
// a replay and read back into a game that reaches the same state. The generated scenario script
// of a replay keeps a hostile map name inside its string when Lua reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "lua.hpp"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "model/history/replay.h"
#include "model/history/script_export.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_handover.h"
#include "platform/sys/files.h"
#include "script/scenario/lua_script_parser.h"
#include "script/host/lua_vm.h"
#include "script/mission/mission_screen.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/host/script_hosts.h"
#include "script/tests/sample_planet_game.h"
#include "script/tests/script_test_support.h"
#include "script/scenario/unit_script.h"
#include "script/scenario/victory_check.h"
#include "platform/tests/source_tree.h"

namespace {

const std::filesystem::path kContent = qrvtest::SourcePath("content");

struct UnitState {
    int32_t x, y, hp, side;
    friend bool operator==(const UnitState&, const UnitState&) = default;
};

std::map<int32_t, UnitState> UnitsOf(const XGameData& game) {
    std::map<int32_t, UnitState> units;
    for (const auto& [id, u] : game.GetUnitStore().Units())
        units[id] = {u->pos.x, u->pos.y, u->hitPoints, u->side};
    return units;
}

std::vector<int32_t> AlliancesOf(const XGameData& game) {
    std::vector<int32_t> sides;
    for (int32_t id = 1; id < XCountryList::kSlots; ++id) {
        const XCountry* c = game.GetCountries().Get(id);
        sides.push_back(c ? c->allianceSide * 10 + c->disclosed : -1);
    }
    return sides;
}

class HotSeatGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        planet = std::make_unique<qrvtest::SamplePlanetGame>(kContent, dir.path());
        ASSERT_TRUE(planet->Ready()) << planet->Error() << "\n" << log.text();
    }
    void TearDown() override {
        game.reset();
        copy.reset();
        planet.reset();
    }

    // One side's turn on its copy: the phases of a turn with a move of the unit in combat.
    void PlayTurn(XGameData& g, int32_t unitId) {
        const int32_t side = g.GetLocalSide();
        XHistory& h = g.GetMainHistory();
        ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, side), false), 1);
        ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, side), false), 1);
        g.SetPhase(2);
        XUnit* unit = g.GetUnit(unitId);
        ASSERT_NE(unit, nullptr) << unitId;
        XPosList reach;
        g.FindReachableHexes(reach, *unit, nullptr, 1, false);
        const XPOS from = unit->pos;
        XPOS to = from;
        for (const XPOS& p : reach) {
            if (!(p == from) && !g.GetUnitAt(p) && g.IsMoveValid(p, *unit)) {
                to = p;
                break;
            }
        }
        ASSERT_FALSE(to == from) << "unit " << unitId << " cannot move";
        ASSERT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(unitId, from, to), false), 1);
        EXPECT_TRUE(g.GetUnit(unitId)->pos == to);
        ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 5, side), false), 1);
        ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(5, 4, side), false), 1);
        ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(4, 6, side), false), 1);
        ASSERT_EQ(h.AddAndApply(std::make_unique<XEndTurnCmd>(side), false), 1);
        g.SetPhase(7);
    }
    // The other copy takes the turn and plays it, then keeps it as the previous turn.
    static void Receive(XGameData& g) {
        ASSERT_EQ(PullSharedCommands(g), 1);
        g.GetMainHistory().RedoToEnd(false);
        g.GetMainHistory().AppendTo(g.GetPreviousHistory(), false, false);
    }

    qrvtest::TempDir dir;
    ScriptLog log{dir};
    std::unique_ptr<qrvtest::SamplePlanetGame> planet;
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
};

TEST_F(HotSeatGameTest, PlayedThroughCommandsHandedOverAndReplayedToTheSameState) {
    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    options.runScript = true;
    ASSERT_TRUE(StartLocalGame(game, copy, "hotseat.scl", options));
    ASSERT_TRUE(game && game->IsReady()) << log.text();
    ASSERT_TRUE(copy && copy->IsReady());
    EXPECT_EQ(game->GetLocalSide(), 1);
    EXPECT_EQ(copy->GetLocalSide(), 2);
    EXPECT_EQ(game->GetOpponent().computer, 0);
    // The scenario's set-up stands in both copies alike.
    for (int32_t id : {1, 2, 4097, 4098}) EXPECT_NE(game->GetUnit(id), nullptr) << id;
    EXPECT_EQ(UnitsOf(*game), UnitsOf(*copy));
    EXPECT_EQ(AlliancesOf(*game), AlliancesOf(*copy));

    for (int32_t turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        PlayTurn(*game, turn % 2 == 0 ? 1 : 2);
        ASSERT_EQ(SendTurn(*game), 1);
        EXPECT_EQ(game->GetMainHistory().Count(), 0);
        Receive(*copy);
        EXPECT_EQ(UnitsOf(*copy), UnitsOf(*game));
        PlayTurn(*copy, turn % 2 == 0 ? 4097 : 4098);
        ASSERT_EQ(SendTurn(*copy), 1);
        Receive(*game);
        EXPECT_EQ(UnitsOf(*game), UnitsOf(*copy));
    }
    EXPECT_EQ(game->CountEndTurns(1, true, true), 3);
    EXPECT_EQ(game->CountEndTurns(2, true, true), 3);
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();

    const std::string path = dir / "hotseat.rep";
    ASSERT_TRUE(SaveReplay(*game, path));
    XReplayRecord record;
    ASSERT_TRUE(ReadReplay(path, record));
    EXPECT_EQ(record.mapName, "sample_planet.map");
    EXPECT_EQ(record.modeFlags, kModeHotSeat);
    std::unique_ptr<XGameData> replayed = BuildReplayGame(record);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->GetLocalSide(), 1);
    EXPECT_EQ(replayed->GetModeFlags(), kModeReplay | kModeHotSeat);
    replayed->GetMainHistory().RedoAll(false);
    EXPECT_EQ(UnitsOf(*replayed), UnitsOf(*game));
    EXPECT_EQ(AlliancesOf(*replayed), AlliancesOf(*game));
    EXPECT_EQ(replayed->CountEndTurns(2, true, true), 3);
}

// Outside the in-game screen (a computer-against-computer run, a whole game played without a
// window) the scenario is asked about the game the link is given: the capitals it holds decide.
TEST_F(HotSeatGameTest, TheLinkJudgesTheGameItIsGivenWithoutAScreen) {
    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    XLocalGameLink* link = GetLocalGameLink();
    ASSERT_NE(link, nullptr);
    const struct {
        int32_t country;
        int32_t holder;
        int32_t winner;
    } cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        gLocalTurnStream->Reset();
        ASSERT_TRUE(StartLocalGame(game, copy, "hotseat.scl", options));
        ASSERT_TRUE(game && game->IsReady()) << log.text();
        if (c.country != 0) game->GetCountry(c.country)->capitalOwnerSide = c.holder;
        EXPECT_EQ(link->CheckForVictory(*game), c.winner);
        // The judged game is not left behind for the script functions.
        EXPECT_EQ(GetRunningGame(), nullptr);
    }
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();
}

TEST_F(HotSeatGameTest, TheGeneratedScriptKeepsAHostileMapNameInItsString) {
    const std::string hostile = "x\" os.exit(3) --\r\n]] pwned = 1 --";
    XGameData bare;
    XMemoryStream text(4096);
    bare.GetMainHistory().ExportScript(text, hostile);
    const int32_t size = text.Size();
    std::string script(static_cast<size_t>(size), '\0');
    text.Seek(0, 0);
    text.Read(script.data(), size);

    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    const char* prelude = "local p = {} function GetProperties() return p end function Player() end";
    ASSERT_EQ(luaL_dostring(L, prelude), 0);
    ASSERT_EQ(luaL_loadbuffer(L, script.data(), script.size(), "=generated"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "scenario");
    lua_getfield(L, -1, "Map");
    size_t length = 0;
    const char* map = lua_tolstring(L, -1, &length);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::string(map, length), hostile);
    lua_getglobal(L, "pwned");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_getglobal(L, "InitialMOB");
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_close(L);
}

}  // namespace

// Scripts that never end, at the top of the scenario, in the event the loader starts and in one
// the game fires, and a pattern whose matching would backtrack for minutes: each is stopped with
// one line naming the script and the event, and the game goes on playing.
TEST_F(HotSeatGameTest, RunawayScriptsAreStoppedAndTheGameGoesOn) {
    const auto original = plat::ReadWholeFile((dir.path() / "scenarios" / "hotseat.scl").string());
    ASSERT_TRUE(original);
    const std::string hostile = std::string(original->begin(), original->end()) +
                                "\nfunction OnCommonInit() while true do end end\n"
                                "endTurns = 0\n"
                                "function OnEndTurn()\n"
                                "    endTurns = endTurns + 1\n"
                                "    if endTurns == 1 then while true do end end\n"
                                "    patternAnswer = string.find(string.rep('a', 28),\n"
                                "        string.rep('a?', 28) .. string.rep('a', 28) .. 'b')\n"
                                "end\n"
                                "while true do end\n";
    WriteTextFile(dir.path() / "scenarios" / "runaway.scl", hostile);

    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    options.runScript = true;
    ASSERT_TRUE(StartLocalGame(game, copy, "runaway.scl", options));
    ASSERT_TRUE(game && game->IsReady()) << log.text();
    EXPECT_TRUE(log.contains("Script runaway.scl stopped in its main chunk (at runaway.scl:")) << log.text();
    EXPECT_TRUE(log.contains("Script runaway.scl stopped in OnCommonInit (at runaway.scl:")) << log.text();
    // The set-up above the endless loop stands.
    for (int32_t id : {1, 2, 4097, 4098}) EXPECT_NE(game->GetUnit(id), nullptr) << id;

    XLocalGameLink* link = GetLocalGameLink();
    ASSERT_NE(link, nullptr);
    const int stops = log.count("instruction limit reached");
    EXPECT_TRUE(link->FireEvent(*game, kEventOnEndTurn, 1));
    EXPECT_EQ(log.count("Script runaway.scl stopped in OnEndTurn (at runaway.scl:"), 1) << log.text();
    EXPECT_EQ(log.count("instruction limit reached"), stops + 1);
    EXPECT_TRUE(link->FireEvent(*game, kEventOnEndTurn, 1));
    EXPECT_TRUE(log.contains("pattern too complex")) << log.text();

    // The game plays on: a turn of commands, handed over to the other copy.
    PlayTurn(*game, 1);
    ASSERT_EQ(SendTurn(*game), 1);
    Receive(*copy);
    EXPECT_EQ(UnitsOf(*copy), UnitsOf(*game));
}
