// The combat stage on the sample planet with the sample unit types: a unit of the other side put
// next to the computer player's units is fired at, and the rules take every command.
#include <gtest/gtest.h>

#include "ai/strategy/ai2_player.h"
#include "ai/tests/sample_planet_fixture.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/links/local_game_link.h"
#include "model/player.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"

namespace {

std::unique_ptr<XPlayer> SampleComputer(int32_t faction) {
    auto player = std::make_unique<XPlayer>();
    player->SetFaction(faction);
    player->computer = 1;
    return player;
}

using SamplePlanetFire = aitest::SamplePlanetTest;

TEST_F(SamplePlanetFire, UnitsOfTheOtherSideNextToTheComputersAreFiredAtWithoutARefusal) {
    std::unique_ptr<XLocalScenario> scenario = GetLocalGameLink()->CreateScenario();
    ASSERT_TRUE(scenario && scenario->Load(aitest::kDeathmatch));
    XCountryList countries;
    ASSERT_TRUE(countries.LoadFromMap(scenario->GetMapName()));
    scenario->AssignRandomCountries(countries, 1, 2, nullptr, nullptr, 2, 10);
    scenario.reset();
    XGameData red(aitest::kDeathmatch, aitest::kDeathmatchMode, 0, SampleComputer(1), SampleComputer(0),
                  &countries, true);
    ASSERT_TRUE(red.IsReady());

    // Beside each armed unit of the computer's side, a unit of the other side of the same type.
    XUnitPtrList own;
    red.CollectLocalUnits(own);
    XHexGrid& grid = red.GetGrid();
    int32_t placed = 0;
    int32_t nextId = 9000;
    for (XUnit* u : own) {
        if (u->damage <= 0 || u->carried || u->type.type >= 43 || placed >= 4) continue;
        for (int dir = 0; dir < kHexDirections; ++dir) {
            const XPOS at = HexNeighbour(u->pos, dir);
            if (!grid.IsValidPos(at) || grid.GetUnitAtPos(at) ||
                !XHexGrid::IsPassable(u->type, grid, at.x, at.y)) {
                continue;
            }
            auto enemy = std::make_unique<XUnit>(u->type, nextId++, &red);
            XUnit* raw = enemy.get();
            raw->side = red.GetOpponentSide();
            red.GetUnitStore().Add(std::move(enemy));
            raw->MoveTo(at.x, at.y);
            ++placed;
            break;
        }
    }
    ASSERT_GT(placed, 0) << "the sample game starts with armed units of the computer's side";

    const ai2RefusalCounts before = GetAiRefusalCounts();
    const int64_t shots = GetAiShotCount();
    XAI2 ai(red);
    ai.PlayTurn();
    EXPECT_EQ(GetAiRefusalCounts().issued, before.issued);
    EXPECT_GE(GetAiShotCount() - shots, placed) << "every placed unit is within reach of one";
}

}  // namespace
