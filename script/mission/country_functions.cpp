/*
 * Carries out the country and player calls of scenario scripts. Most of them wrap their arguments
 * in a command object and pass it to AddScriptCommand. Player differs: it writes straight into
 * gScriptProperties and keeps the records it makes in gScriptPlayers.
 */
#include "script/mission/country_functions.h"

#include <memory>
#include <vector>

#include "model/commands/scripted/add_hex_to_country_cmd.h"
#include "model/commands/scripted/alliance_cmd.h"
#include "model/commands/scripted/capital_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/scripted/restrict_purchase_cmd.h"
#include "model/commands/scripted/strip_countries_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/game_data.h"
#include "model/grid/hex_rings.h"
#include "model/player.h"
#include "script/mission/mission_screen.h"
#include "script/mission/script_commands.h"
#include "script/scenario/scenario_properties.h"

namespace {

constexpr int32_t kMoneyDisclose = 5;
constexpr int32_t kSelectorHuman = 0;
constexpr int32_t kSelectorComputer = -1;
// Passed by the overloads that take no country.
constexpr int32_t kEveryCountry = 0;

// Every player record a script made. Parsers copy the properties with their pointers, so a record
// is never freed while the program runs; a few records per scenario load are all this keeps.
std::vector<std::unique_ptr<XPlayer>> gScriptPlayers;
// The slot the next Player call fills: false for player1, true for player2. It outlives a single
// script, so Player has to bring it back in line after a reset.
bool gNextIsSecond = false;

void Restrict(uint8_t allowed, int32_t selector, int32_t unitType, int32_t country) {
    AddScriptCommand(std::make_unique<XCmdRestrictPurchase>(allowed, selector, unitType, country));
}

}  // namespace

void StripCountries() {
    AddScriptCommand(std::make_unique<XCmdStripCountries>());
}

void AddHexToCountry(int32_t country, int32_t column, int32_t row) {
    AddScriptCommand(std::make_unique<XCmdAddHexToCountry>(country, column, row));
}

void AddCircumferenceHexesToCountry(int32_t country, int32_t column, int32_t row) {
    XPosList ring;
    CollectHexRing(XPOS{column, row}, 1, 1, ring);
    for (const XPOS& hex : ring) AddHexToCountry(country, hex.x, hex.y);
}

void PlaceCapital(int32_t country, int32_t column, int32_t row) {
    if (country == 0) return;
    // XCmdCapital carries position, model and airport state together. Each caller fills in its own
    // part and passes -1 for the rest.
    AddScriptCommand(std::make_unique<XCmdCapital>(country, column, row, -1, -1));
}

void _SetCapitalModel(int32_t country, int32_t model) {
    if (country == 0) return;
    AddScriptCommand(std::make_unique<XCmdCapital>(country, -1, -1, model, -1));
}

void SetAirport(int32_t country, bool open) {
    AddScriptCommand(std::make_unique<XCmdCapital>(country, -1, -1, -1, open ? 1 : 0));
}

void Country(int32_t country, int32_t alliance) {
    if (country == 0) return;
    AddScriptCommand(std::make_unique<XAllianceCmd>(country, alliance));
}

void Money(int32_t country, int32_t kind, int32_t amount) {
    if (country == 0) return;
    AddScriptCommand(std::make_unique<XMoneyCmd>(country, kind, amount));
}

void Disclose(int32_t country) {
    XGameData* game = GetRunningGame();
    // The local side comes from the running game, so without one neither command is added.
    if (!game) return;
    AddScriptCommand(std::make_unique<XDiscloseCountryCmd>(country, game->GetLocalSide()));
    AddScriptCommand(std::make_unique<XMoneyCmd>(country, kMoneyDisclose, 0));
}

void PlayerCannotBuy(int32_t country, int32_t unitType) {
    Restrict(0, kSelectorHuman, unitType, country);
}

// A single argument is the unit type, not the country: PlayerCannotBuy(7) restricts unit type 7
// with country 0.
void PlayerCannotBuy(int32_t unitType) {
    Restrict(0, kSelectorHuman, unitType, kEveryCountry);
}

void PlayerCanBuy(int32_t country, int32_t unitType) {
    Restrict(1, kSelectorHuman, unitType, country);
}

void PlayerCanBuy(int32_t unitType) {
    Restrict(1, kSelectorHuman, unitType, kEveryCountry);
}

void AICannotBuy(int32_t unitType) {
    Restrict(0, kSelectorComputer, unitType, kEveryCountry);
}

void Player(int32_t computer, int32_t faction, int32_t) {
    // A value other than 0 or 1 makes no record and leaves the slot order as it was.
    if ((computer != 0 && computer != 1) || (faction != 0 && faction != 1)) return;
    auto player = std::make_unique<XPlayer>();
    player->computer = computer;
    player->SetFaction(faction);
    // A reset of the properties empties both fields: the next record goes to player1 again.
    SCENARIO_PROPERTIES& p = gScriptProperties;
    if (!p.player1 && !p.player2) gNextIsSecond = false;
    (gNextIsSecond ? p.player2 : p.player1) = player.get();
    // Without a reset, the first record goes to player1, the second to player2, and a third
    // replaces the pointer in player1. The replaced record stays alive in gScriptPlayers.
    gNextIsSecond = !gNextIsSecond;
    // Moving the unique pointer, or growing the vector later, does not move the record itself, so
    // the raw pointer stored above stays valid.
    gScriptPlayers.push_back(std::move(player));
}
