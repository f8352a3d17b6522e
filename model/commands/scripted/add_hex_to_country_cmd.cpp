#include "model/commands/scripted/add_hex_to_country_cmd.h"

#include "model/game_data.h"
#include "model/grid/hex_grid.h"

int XCmdAddHexToCountry::Apply(bool) {
    XGameData* game = GetOwner();
    XCountry* c = game ? game->GetCountry(CountryId()) : nullptr;
    if (!c) return 0;
    const int32_t x = fields_[1];
    const int32_t y = fields_[2];
    // Impassable for land movement (off the grid included): nothing to draw.
    if (game->GetGrid().GetMoveCostChecked(x, y, 0) == 0x01010101) return 1;
    game->GetGrid().SetCountryId(x, y, CountryId());
    c->landHexes.push_back({x, y});
    return 1;
}
