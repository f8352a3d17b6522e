#include "model/commands/strip_countries_cmd.h"

#include "model/country_list.h"
#include "model/game_data.h"
#include "model/hex_grid.h"

int XCmdStripCountries::Apply(bool) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    XHexGrid& grid = game->GetGrid();
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (grid.IsValidHex(x, y)) grid.SetCountryId(x, y, 0);
        }
    }
    // Clear() frees every country with its hex lists and leaves the table empty.
    game->GetCountries().Clear();
    return 1;
}
