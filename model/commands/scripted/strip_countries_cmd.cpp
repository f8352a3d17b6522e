/*
 * Clears the country id of every valid hex, then empties the country table, and redraws the map if
 * shown.
 */
#include "model/commands/scripted/strip_countries_cmd.h"

#include "model/country_list.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/grid/hex_grid.h"

int XCmdStripCountries::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    XHexGrid& grid = game->GetGrid();
    // The hexes let go of their countries first, so none still carries the id of a country that
    // has been freed.
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (grid.IsValidHex(x, y)) grid.SetCountryId(x, y, 0);
        }
    }
    XGameView* view = GetGameView();
    if (show && view) view->ClearAllUnitModels();
    // Clear() frees every country with its hex lists and leaves the table empty.
    game->GetCountries().Clear();
    if (show && view) view->RebuildMapView(grid, game->GetCountries());
    return 1;
}
