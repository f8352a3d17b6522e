// The scenario's rules object: sides without units, the disclosure rules of the game's scenario,
// and the factory the game model builds scenarios through.
#include <gtest/gtest.h>

#include <memory>

#include "model/game_data.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_store.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/victory_check.h"

namespace {

// The unit is handed to the store with std::move, so later lines reach it by id only. hitPoints is
// set after construction, so the value passed here holds whatever the constructor chose, and 0
// makes a dead unit.
void AddUnit(XGameData& game, int32_t type, int32_t id, int32_t hitPoints) {
    UNIT* desc = logic_getUnitDescP(type);
    desc->HP = 10;
    desc->MP = 10;
    auto unit = std::make_unique<XUnit>(*desc, id, &game);
    unit->hitPoints = hitPoints;
    game.GetUnitStore().Add(std::move(unit));
}

TEST(VictoryRulesTest, SideWithoutUnitsCountsLivingUnitsBelowType43) {
    XGameData game;
    XScenario scenario(&game);
    AddUnit(game, 99, 4097, 0);   // side 2's capital object
    // Type 42 is the highest type that still counts, so this unit tests the edge of the limit.
    AddUnit(game, 42, 4098, 5);   // type 42 counts
    AddUnit(game, 13, 4099, 0);   // dead
    AddUnit(game, 88, 4100, 10);  // type 88 does not count
    AddUnit(game, 0, 1, 10);      // side 1 unit
    EXPECT_FALSE(scenario.IsSideWithoutUnits(1));
    // What remains of ids 4097 to 4100 is two units at 0 hit points and a living one of type 88,
    // and none of these count. Unit 1 is still alive, yet the answer for 1 turns true: it hangs on
    // the 4097 group, while the answer for 2 hangs on unit 1.
    game.GetUnitStore().Erase(4098);
    EXPECT_TRUE(scenario.IsSideWithoutUnits(1));
    EXPECT_FALSE(scenario.IsSideWithoutUnits(2));
    game.GetUnitStore().Erase(1);
    EXPECT_TRUE(scenario.IsSideWithoutUnits(2));
}

TEST(VictoryRulesTest, DisclosureRulesComeFromTheGamesScenarioElseDefaults) {
    XGameData game;
    XScenario scenario(&game);
    // No script parser has been made yet in this test, so these are the defaults.
    EXPECT_EQ(scenario.GetFirstDisclose(), 2);
    EXPECT_EQ(scenario.GetFurtherDisclose(), 1);
    EXPECT_FALSE(scenario.IsFirstDisclosureObliged());

    XLuaScenarioFactory factory;
    std::unique_ptr<XScenarioScript> script = factory.CreateScript(true);
    auto* parser = dynamic_cast<XLuaScriptParser*>(script.get());
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->GetRunEvents(), 1);
    EXPECT_EQ(GetGameScenarioParser(), parser);
    // This call also points the global gScriptGame at the local game object.
    parser->SetGameData(&game);
    EXPECT_EQ(parser->properties.pGameData, &game);
    EXPECT_EQ(parser->properties.cl, &game.GetCountries());
    EXPECT_EQ(gScriptGame, &game);
    std::unique_ptr<XScenarioRules> rules = factory.CreateRules(game, 2, 1, 0);
    EXPECT_NE(dynamic_cast<XScenario*>(rules.get()), nullptr);
    script.reset();
    EXPECT_EQ(GetGameScenarioParser(), nullptr);
    // gScriptGame must be cleared by hand before game goes out of scope, or it would dangle into
    // later tests.
    gScriptGame = nullptr;
    DeleteGameLuaVM();
}

}  // namespace
