// The hexes a selected unit can reach and where a chosen unit type can be set up, as the 3D view's
// highlight; taking it away also takes away the threat view's capital links.
#include <algorithm>
#include <string>

#include "core/base/user_data/log.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/pointer/move_range.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/event_playback.h"
#include "model/countries/country.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/value_grid.h"

// Collects coloured marks for hexes and hands the 3D view the whole list at once; an empty list
// takes the highlight away. The range and the shown set-up hexes clear the old highlight through
// the screen's handlers, gather marks with AddRangeHex and then show them. ClearMoveRange also
// ends the threat view, so code that turns hover_.threatView on must do so after a clear. The
// reference AddRangeHex returns holds only until the list grows again.
XHighlightMark& AddRangeHex(const XGameData& game, XBattlefieldView* view, int32_t column, int32_t row,
                            std::vector<XHighlightMark>& list) {
    XHighlightMark mark;
    const XHexGrid& grid = game.GetGrid();
    const int32_t terrain = grid.IsValidHex(column, row) ? grid.GetTerrainAt(XPOS(column, row)) : -1;
    float colour[4] = {1.0f, 0.7f, 0.0f, 0.5f};
    switch (terrain) {
        case 1: colour[0] = 0.0f; colour[1] = 0.0f; colour[2] = 1.0f; colour[3] = 1.0f; break;
        case 4: colour[0] = 1.0f; colour[1] = 1.0f; colour[2] = 1.0f; colour[3] = 1.0f; break;
        case 6:
        case 8: colour[0] = 0.0f; colour[1] = 0.7f; colour[2] = 0.0f; colour[3] = 1.0f; break;
        case 7:
        case 9: colour[0] = 0.5f; colour[1] = 0.1f; colour[2] = 0.0f; colour[3] = 1.0f; break;
        case 12: colour[0] = 0.0f; colour[1] = 1.0f; colour[2] = 1.0f; colour[3] = 1.0f; break;
        default: break;
    }
    std::copy(colour, colour + 4, mark.colour);
    float point[3] = {0.0f, 0.0f, 0.0f};
    // Without a view, or when the view gives no centre, the mark is still added with the point it
    // was built with. HighlightSetupHexes counts marks, so its answer must not depend on the view.
    if (view && view->HexCentre(XPOS(column, row), point)) {
        mark.point.x = point[0];
        mark.point.y = point[1];
        mark.point.z = point[2];
    }
    list.push_back(mark);
    return list.back();
}

void ForEachCapitalLink(const XGameData& game, const std::function<void(int32_t linkId)>& visit) {
    for (int32_t first = 1; first <= kMaxCountryId; ++first) {
        const XCountry* a = game.GetCountry(first);
        if (!a || a->airportClosed == 1) continue;
        // Starting above first gives each pair once and never pairs a country with itself.
        for (int32_t second = first + 1; second <= kMaxCountryId; ++second) {
            const XCountry* b = game.GetCountry(second);
            if (!b || b->airportClosed == 1) continue;
            if (HexDistanceBetween(a->capital, b->capital) > kCapitalLinkReach) continue;
            // The first uid goes above the low 16 bits and the second into them: uids 3 and 17
            // give 3 * 65536 + 17 = 196625. Links are set up and removed by this same id, so both
            // sides must keep one packing.
            visit(static_cast<int32_t>(static_cast<uint32_t>(a->GetUid()) << 16) | b->GetUid());
        }
    }
}

void XMapPointer::ShowMoveRange(int32_t unitId) {
    // Cleared before the unit is looked up, so an id without a unit leaves the map with no
    // highlight.
    screen_.handlers.ClearMoveRange();
    XGameData* g = screen_.stage.Game();
    XUnit* unit = g ? g->GetUnit(unitId) : nullptr;
    if (!unit) return;
    // An aircraft gets no hexes: its base is marked as selected instead.
    if (unit->GetMoveClass() == kSelAircraftClass) {
        XViewEvent ev(viewevent::kSelect, unit->baseId, 0);
        screen_.stage.ShowEvent(ev);
        return;
    }
    static XByteGrid mask;
    g->BuildMoveMask(mask, g->GetLocalSide());
    XPosList reach;
    // If the test blocks the unit, reach stays empty and so does the highlight; god mode or
    // implicit undo skips the test.
    if (SelGodMode(*g) || SelImplicitUndoOn() || !tests_.IsFireBlocked(*unit))
        g->CollectReachHexes(reach, *unit, &mask, 0, false);
    XBattlefieldView* view = GetBattlefieldView();
    std::vector<XHighlightMark> marks;
    for (const XPOS& hex : reach) {
        if (hex == unit->pos) continue;
        // A carried unit is offered only hexes next to its own, however far its reach goes.
        if (unit->carried && HexDistanceBetween(hex, unit->pos) != 1) continue;
        AddRangeHex(*g, view, hex.x, hex.y, marks);
    }
    if (view) view->ShowMovementHighlight(marks);
}

void XMapPointer::ClearMoveRange() {
    XBattlefieldView* view = GetBattlefieldView();
    if (view) view->ShowMovementHighlight({});
    if (!hover_.threatView) return;
    if (XGameData* g = screen_.stage.Game()) {
        // No list of links is kept, so the pairs are worked out again to remove them.
        ForEachCapitalLink(*g, [this](int32_t linkId) {
            screen_.stage.ShowEvent(XViewEvent(viewevent::kRemove, linkId, kCapitalLinkModel));
        });
    }
    hover_.threatView = 0;
    LogDebug("threat view off");
}

int32_t XMapPointer::HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) {
    XGameData* g = screen_.stage.Game();
    if (!g) return 0;
    const XCountry* country = g->GetCountry(countryId);
    // God mode needs no hex list: the answer is 1 for an existing country, and the highlight on
    // the map stays as it is.
    if (SelGodMode(*g)) return country ? 1 : 0;
    // This comes before the country and type are checked, so a call with show for country 0 still
    // takes the old hexes away.
    if (show) screen_.handlers.ClearMoveRange();
    const UNIT* type = GetUnitDesc(unitType);
    if (!country || !type) return 0;
    XBattlefieldView* view = GetBattlefieldView();
    std::vector<XHighlightMark> marks;
    std::string shown;
    for (const XPosList* hexes : {&country->landHexes, &country->waterHexes})
        for (const XPOS& hex : *hexes)
            if (g->CanSetupUnit(hex.x, hex.y, *type, g->GetLocalSide(), 0)) {
                AddRangeHex(*g, view, hex.x, hex.y, marks);
                shown += (shown.empty() ? "" : ", ") + std::to_string(hex.x) + " " + std::to_string(hex.y);
            }
    if (show && view) {
        view->ShowMovementHighlight(marks);
        LogDebug("setup hexes of country %d for type %d: %s", countryId, unitType, shown.c_str());
    }
    // Land and water hexes count together: 3 and 2 that pass give 5. The count is the same with
    // show off, which lets CanStillBuyIn ask without touching the map.
    return static_cast<int32_t>(marks.size());
}
