#pragma once
// A game on a small board in which every phase of side 1's turn has something to do, so that a
// begin handler enters its own phase instead of skipping to the next: country 1 is invaded by
// side 2 and can still raise guerillas, country 2 is side 1's with money in its bank, country 3
// is side 1's secret ally. Side 1 is the local side; the tests' unit types are installed.
#include <memory>

#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/tests/game_test_support.h"

namespace ingametest {

inline std::unique_ptr<XGameData> PhaseBoardGame(int32_t modeFlags, int32_t phase) {
    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    game->SetModeFlags(modeFlags);
    game->SetPhase(phase);
    game->GetLocalPlayer().side = 1;
    game->GetOpponent().side = 2;
    gametest::SetUpBoard(*game, 30, 10, 3);
    gametest::AddCountry(*game, 1, 0, 0, 9, 9, XPOS{4, 4}, kSizeSmall);
    gametest::AddCountry(*game, 2, 10, 0, 19, 9, XPOS{14, 4}, kSizeSmall);
    gametest::AddCountry(*game, 3, 20, 0, 29, 9, XPOS{24, 4}, kSizeSmall);
    gametest::RebuildHexLists(*game);
    XCountry& invaded = *game->GetCountry(1);
    invaded.allianceSide = 1;
    invaded.disclosed = 1;
    invaded.invaderSide = 2;
    invaded.guerillaMoney = 5;
    XCountry& held = *game->GetCountry(2);
    held.allianceSide = 1;
    held.disclosed = 1;
    held.capitalOwnerSide = 1;
    held.bank = 10;
    XCountry& ally = *game->GetCountry(3);
    ally.allianceSide = 1;
    ally.disclosed = 0;
    return game;
}

}  // namespace ingametest
