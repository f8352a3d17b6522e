/*
 * Answers a script's questions about countries, turns, balance and the screen's selection from the
 * current state, changing nothing in the game. Country queries resolve their id through
 * FindCountry in the game that GetRunningGame gives, while selection and panel queries ask the
 * mission screen itself. A missing game, screen or record yields a fixed value, so a script can
 * ask before a game exists.
 */
#include "script/mission/country_queries.h"

#include "core/base/user_data/settings.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "script/mission/mission_screen.h"
#include "script/mission/unit_queries.h"

namespace {

constexpr int32_t kNoMoney = -1;

// Ids of 0 and below are turned away before the lookup. A non-null result also proves that a
// running game exists, which is why callers use GetRunningGame() again without a check.
const XCountry* FindCountry(int32_t id) {
    XGameData* game = GetRunningGame();
    return game && id > 0 ? game->GetCountry(id) : nullptr;
}

}  // namespace

int32_t GetCountryControl(int32_t country) {
    const XCountry* c = FindCountry(country);
    return c ? c->GetCountryControl(GetRunningGame()->GetGrid()) : kScriptNoObject;
}

// The test side > 0 keeps a result of 0 from matching an invaderSide of 0. With side 2,
// invaderSide 2 and guerillaMoney 5 the answer is -1; once that money is 0 the answer is 2.
int32_t GetTerritoryControl(int32_t country) {
    const XCountry* c = FindCountry(country);
    if (!c) return kScriptNoObject;
    const int32_t side = c->GetTerritoryControl(GetRunningGame()->GetGrid());
    // An invader does not hold a country whose guerilla still has money.
    if (side > 0 && side == c->invaderSide && c->guerillaMoney > 0) return -1;
    return side;
}

int32_t GetCapitalControl(int32_t country) {
    const XCountry* c = FindCountry(country);
    return c ? c->capitalOwnerSide : kScriptNoObject;
}

// The order of the tests decides: disabled wins over any side, and conquerorSide counts only once
// the country is disclosed. For example, allianceSide 2 with conquerorSide 1 gives 2 while
// undisclosed and 6 afterwards. An allianceSide outside 0..2 gives kScriptNoObject.
int32_t GetAlliance(int32_t country) {
    const XCountry* c = FindCountry(country);
    if (!c) return kScriptNoObject;
    if (c->disabled) return kAllianceClosed;
    if (c->allianceSide == 0) return kAllianceNeutral;
    if (c->allianceSide == 2) {
        if (!c->disclosed) return 2;
        return c->conquerorSide == 1 ? 6 : 1;
    }
    if (c->allianceSide == 1) {
        if (!c->disclosed) return 4;
        return c->conquerorSide == 2 ? 7 : 3;
    }
    return kScriptNoObject;
}

// Asks the screen rather than GetRunningGame, because it may need the computer player's copy too;
// a game known only through XJudgedGameScope therefore gives -1.
int32_t GetMoney(int32_t country, int32_t kind) {
    XMissionScreen* screen = GetMissionScreen();
    XGameData* game = screen ? screen->GetRunningGame() : nullptr;
    if (!game) return kNoMoney;
    // At the end of a turn the computer player's copy holds the money the turn left.
    if (game->GetPhase() == kPhaseEndTurn) {
        // Without a computer player's copy the running game stays the source.
        if (XGameData* copy = screen->GetComputerGame()) game = copy;
    }
    const XCountry* c = country > 0 ? game->GetCountry(country) : nullptr;
    if (!c) return kNoMoney;
    switch (kind) {
        case 0:
            return c->resources;
        case 1:
            return c->totalRevenue;
        case 2:
            return c->revenueDose;
        case 3:
            return c->contribution;
        case 4:
            return c->guerillaMoney;
        case 5:
            return c->disclosureMoney;
        case 6:
            return c->bank;
        default:
            return kNoMoney;
    }
}

int32_t GetCountry(int32_t column, int32_t row) {
    XGameData* game = GetRunningGame();
    // The hex is validated before the grid is read, so a position off the grid gives 0 instead of
    // reaching GetCountryId.
    if (!game || !game->GetGrid().IsValidHex(column, row)) return 0;
    return game->GetGrid().GetCountryId(column, row);
}

int32_t IsCapital(int32_t column, int32_t row) {
    XGameData* game = GetRunningGame();
    return game ? game->GetCapitalAt(column, row) : 0;
}

int32_t GetTurnNumber(int32_t side) {
    XGameData* game = GetRunningGame();
    return game ? game->CountEndTurns(side, false, false) : kScriptNoObject;
}

int32_t GetGamePhase() {
    XGameData* game = GetRunningGame();
    return game ? game->GetPhase() : 0;
}

bool HasSurrendered(int32_t side) {
    XGameData* game = GetRunningGame();
    return game && game->HasSurrendered(side);
}

int32_t GetBalance() {
    XGameData* game = GetRunningGame();
    return game ? game->GetBalance(game->GetLocalSide()) : 0;
}

int32_t GetBalance(int32_t side) {
    XGameData* game = GetRunningGame();
    if (!game) return 0;
    // Any value other than 1 or 2 falls back to the local side, so GetBalance(0) equals
    // GetBalance().
    return game->GetBalance(side == 1 || side == 2 ? side : game->GetLocalSide());
}

int32_t GetPlayerColor() {
    XGameData* game = GetRunningGame();
    return game ? game->GetLocalSide() : kScriptNoObject;
}

int32_t GetOpponentColor() {
    XGameData* game = GetRunningGame();
    return game ? game->GetOpponent().GetSide() : kScriptNoObject;
}

int32_t GetAILevel() {
    return GetSettingInt("misc", "AILevel", 1);
}

int32_t GetSelectedUnit() {
    XMissionScreen* screen = GetMissionScreen();
    return screen ? screen->GetSelectedUnit() : 0;
}

int32_t GetSelectedCountry() {
    XMissionScreen* screen = GetMissionScreen();
    return screen ? screen->GetSelectedCountry() : 0;
}

bool IsDesantInfoDisplaying() {
    XMissionScreen* screen = GetMissionScreen();
    return screen && screen->IsDesantInfoDisplaying();
}

bool AllUnitsMovedAndFiredIfCould() {
    XMissionScreen* screen = GetMissionScreen();
    return screen && screen->AllUnitsActed();
}
