// Each sample scenario builds its opening position through the game script functions: a game
// made from the scenario on the sample planet holds, in its previous-turn history, the set-up
// the scenario's InitialSetup issued, every command applied.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/files/file_system.h"
#include "model/scenario/ai_hints.h"
#include "model/commands/command_types.h"
#include "model/countries/country.h"
#include "model/scenario/event_regions.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "model/player.h"
#include "platform/sys/files.h"
#include "script/scenario/lua_script_parser.h"
#include "script/host/lua_vm.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_paths.h"
#include "script/host/script_hosts.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"
#include "script/mission/turn_flow_functions.h"
#include "script/scenario/unit_script.h"
#include "platform/tests/source_tree.h"
#include "script/tests/sample_planet_game.h"

namespace {

const std::filesystem::path kOpeningsContent = qrvtest::SourcePath("content");

// Each test gets its own scratch copy of the sample planet, and games are built on it by scenario
// name. A game is local to its test body, so it is gone before TearDown takes the planet, the Lua
// VM and the map file system away.
class SampleOpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        planet = std::make_unique<qrvtest::SamplePlanetGame>(kOpeningsContent, dir.path());
        // The planet's constructor does not stop at a failed step, so Ready must be asked before
        // anything is built on it.
        ASSERT_TRUE(planet->Ready()) << planet->Error() << "\n" << log.text();
        fileSystem = std::make_unique<enFileSystemManager>(dir.str() + "/data/*.dat", dir.str() + "/data");
        SetMapFileSystem(fileSystem.get());
        // Regions are global, and a test that counts them must not see those of an earlier one.
        gEventRegions.clear();
    }
    void TearDown() override {
        gFiredScenarioEvents.clear();
        gEventRegions.clear();
        // The archive is closed while its file system is still set; the pointer is then withdrawn
        // before the fileSystem member it refers to is destroyed.
        CloseMapArchive();
        SetMapFileSystem(nullptr);
        planet.reset();
    }

    // The local player has faction 1 and the opponent, a computer, faction 0. Both players are
    // moved into the game. The scenario's name is looked up under the root that SamplePlanetGame
    // set.
    std::unique_ptr<XGameData> Build(const std::string& scenario) {
        auto local = std::make_unique<XPlayer>();
        local->SetFaction(1);
        auto opponent = std::make_unique<XPlayer>();
        opponent->SetFaction(0);
        opponent->computer = 1;
        return std::make_unique<XGameData>(scenario, 0, 0, std::move(local), std::move(opponent), nullptr,
                                           true);
    }

    // Declared first and so destroyed last: the log, the planet and the file system all use this
    // folder.
    qrvtest::TempDir dir;
    ScriptLog log{dir};
    std::unique_ptr<qrvtest::SamplePlanetGame> planet;
    std::unique_ptr<enFileSystemManager> fileSystem;
};

TEST_F(SampleOpeningTest, EachScenarioSetsUpItsOpeningPosition) {
    // A bank1 of -1 means the bank is not checked.
    const struct {
        const char* name;
        int32_t units;  // set up on each side
        int32_t alliance1, alliance2;
        int32_t bank1;
    } cases[] = {
        {"training.scl", 4, 1, 2, 40},
        {"hotseat.scl", 4, 1, 2, 30},
        {"versus_ai.scl", 4, 1, 2, 30},
        {"deathmatch.scl", 3, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<XGameData> game = Build(c.name);
        ASSERT_TRUE(game->IsReady()) << log.text();
        const XHistory& setup = game->GetPreviousHistory();
        // For 4 units a side this asks for more than 8 commands. Together with the next check it
        // shows that the set-up went through the history and that each command in it took effect.
        EXPECT_GT(setup.Count(), 2 * c.units);
        EXPECT_EQ(setup.CountApplied(), setup.Count()) << "every set-up command could be made";
        // The set-up belongs to the previous turn, so the turn about to be played starts with no
        // commands.
        EXPECT_EQ(game->GetMainHistory().Count(), 0);
        int32_t side1 = 0;
        int32_t side2 = 0;
        for (const auto& [id, unit] : game->GetUnitStore().Units()) {
            // Types from 43 up are left out of the counts in the table.
            if (unit->GetType() >= 43) continue;
            EXPECT_TRUE(game->GetGrid().IsValidPos(unit->pos)) << id;
            (unit->side == 1 ? side1 : side2)++;
        }
        EXPECT_EQ(side1, c.units);
        EXPECT_EQ(side2, c.units);
        ASSERT_NE(game->GetUnit(1), nullptr);
        // All four scenarios put units 1 and 4097 on the same hexes, so these positions are not in
        // the table.
        EXPECT_EQ(game->GetUnit(1)->pos, (XPOS{5, 9}));
        EXPECT_EQ(game->GetUnit(4097)->pos, (XPOS{13, 5}));
        EXPECT_EQ(game->GetCountry(1)->allianceSide, c.alliance1);
        EXPECT_EQ(game->GetCountry(2)->allianceSide, c.alliance2);
        if (c.bank1 >= 0) {
            EXPECT_EQ(game->GetCountry(1)->bank, c.bank1);
        }
        // The log runs on through the loop, so an error in one scenario also fails the rounds
        // after it; the first trace named is the one to look at.
        EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();
        EXPECT_FALSE(log.contains("cannot be made")) << log.text();
        game.reset();
        // Cleared after the game is destroyed, so the next round does not start with a pointer to
        // it.
        gScriptGame = nullptr;
    }
}

TEST_F(SampleOpeningTest, TheScenarioAgainstTheComputerUsesRegionsObjectivesAndHints) {
    std::unique_ptr<XGameData> game = Build("versus_ai.scl");
    ASSERT_TRUE(game->IsReady()) << log.text();
    ASSERT_EQ(gEventRegions.size(), 2u);
    EXPECT_EQ(gEventRegions[0], (XEventRegion{1, 0, 1, 14, 6, 2}));
    EXPECT_EQ(gEventRegions[1], (XEventRegion{2, 4098, 2, 6, 8, 2}));
    EXPECT_EQ(game->GetUnit(4098)->name, "Vanguard");
    EXPECT_FALSE(game->IsPurchaseAllowed(0, 11, 2)) << "the computer buys no bombers";
    // The briefing's objectives.
    TakePendingObjectives();
    Eval(*gGameLuaVM, "OnShowObjectives()");
    EXPECT_EQ(TakePendingObjectives(),
              (std::vector<std::string>{"obj_capture_enemy_capital",
                                        "Reach the roads before the capital of Osterlin."}));
    // Once region 1 has been reached, the script no longer lists the objective about the roads.
    Eval(*gGameLuaVM, "OnRegion(1)");
    Eval(*gGameLuaVM, "OnShowObjectives()");
    EXPECT_EQ(TakePendingObjectives(), (std::vector<std::string>{"obj_capture_enemy_capital"}));
    // The hooks the computer player runs.
    gAIHints.ResetAnswers();
    EXPECT_EQ(Eval(*gGameLuaVM, "aiUnit(4098)"), "nil");
    // The same hex as region 2 above, which also names unit 4098.
    EXPECT_EQ(gAIHints.attraction, (XPOS{6, 8}));
    EXPECT_EQ(gAIHints.lust, 1.5);
    // Answers stay in gAIHints until reset. Without this, the hex given for 4098 would still
    // stand, and the check for 4099, for which the script names no hex, would mean nothing.
    gAIHints.ResetAnswers();
    Eval(*gGameLuaVM, "aiUnit(4099)");
    EXPECT_EQ(gAIHints.attraction, kAIInitialPosition);
    gAIHints.ResetAnswers();
    Eval(*gGameLuaVM, "aiDefence(4)");
    EXPECT_EQ(gAIHints.answer, -1);
    std::vector<XAIMustBuy> buy;
    std::vector<int32_t> notBuy;
    // The script fills these two local vectors through pointers that gAIHints holds, so the
    // pointers are taken back right after the call, before the vectors go out of scope.
    gAIHints.SetBuyLists(&buy, &notBuy);
    Eval(*gGameLuaVM, "aiMustBuyOnDeployment(2)");
    gAIHints.SetBuyLists(nullptr, nullptr);
    EXPECT_EQ(buy.size(), 1u);
    EXPECT_EQ(notBuy.size(), 1u);
    gAIHints.ResetAnswers();
}

}  // namespace
