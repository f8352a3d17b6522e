// The small panels a click opens on a hex: a carrier's cargo or a capital's garrison, run modally
// in the passengers panel (one at a time).
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "model/countries/country.h"
#include "model/player.h"
#include "ui/win.h"

namespace {

// Decides whether a clicked hex has contents to show and runs the passengers panel for them.
// OpenHexContents closes what is open and picks the case, while the two Show methods refuse to
// start if a passengers panel is still up. Ownership, which god mode grants for every unit,
// decides whether a carrier is also selected.
bool PanelOwnUnit(const XGameData& game, const XUnit& unit) {
    return SelGodMode(game) || unit.IsOwnedBy(game.GetLocalPlayer());
}

}  // namespace

bool XMapOrders::OpenHexContents(int32_t column, int32_t row) {
    XClickPanels& panels = GetClickPanels();
    // Closing comes before the map checks, so a click off the map or on an empty hex still closes
    // the panels.
    if (panels.IsPassengersPanelShown()) panels.ClosePassengersPanel();
    if (panels.IsWeaponChooserShown()) panels.CloseWeaponChooser();
    XGameData* g = screen_.stage.Game();
    if (!g || !g->IsOnMap(column, row)) return false;
    XUnit* unit = g->GetUnitAt(XPOS(column, row));
    if (!unit) return false;
    const bool loaded = unit->GetCargoCount() > 0;
    // An ordinary loaded transport opens in any phase and for any owner. A special carrier opens
    // only in phase 2 and only for its owner or in god mode.
    if (unit->type.transport > 0 && loaded && !unit->IsSpecialCarrier()) return ShowCargoPanel(unit, column, row);
    if (g->GetPhase() == 2 && unit->IsSpecialCarrier() && loaded && PanelOwnUnit(*g, *unit))
        return ShowCargoPanel(unit, column, row);
    return false;
}

bool XMapOrders::ShowCargoPanel(XUnit* carrier, int32_t, int32_t) {
    XClickPanels& panels = GetClickPanels();
    XGameData* g = screen_.stage.Game();
    if (!g || !carrier || panels.IsPassengersPanelShown()) return false;
    XWinRef self(&screen_.stage.Window());
    panels.CloseWeaponChooser();
    // The id is kept before SelectUnit runs, so the panel does not need the carrier pointer
    // afterwards.
    const int32_t carrierId = carrier->id;
    if (PanelOwnUnit(*g, *carrier)) screen_.handlers.SelectUnit(carrierId, 0);
    panels.RunPassengersPanel(carrierId);
    return true;
}

bool XMapOrders::ShowCapitalPanel(int32_t countryId, int32_t column, int32_t row) {
    XClickPanels& panels = GetClickPanels();
    XGameData* g = screen_.stage.Game();
    if (!g || panels.IsPassengersPanelShown()) return false;
    XWinRef self(&screen_.stage.Window());
    panels.CloseWeaponChooser();
    // The unit standing on the capital is selected even when the garrison is empty and no panel
    // follows.
    if (const XUnit* standing = g->IsOnMap(column, row) ? g->GetUnitAt(XPOS(column, row)) : nullptr)
        screen_.handlers.SelectUnit(standing->id, 0);
    if (g->CountUnitsInCapital(countryId) <= 0) return false;
    // The panel takes one kind of id for both uses, so the country id is turned into a uid first.
    panels.RunPassengersPanel(CountryUid(countryId));
    return true;
}
