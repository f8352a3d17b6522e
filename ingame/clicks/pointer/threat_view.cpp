// The threat view of the quick menu: every hex of the map highlighted by its terrain and the
// capitals within reach of each other linked; any later move range takes it away again.
#include "core/base/user_data/log.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/pointer/move_range.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/event_playback.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "ui/looks/wait_cursor.h"
#include "ui/win.h"

// Switches between two uses of the one movement highlight: the terrain marks with the capital
// links, or the selected unit's range and the chooser's country. Both directions start from a
// clear, which removes the links and resets the flag. Turning on then sets the flag, shows the
// marks and sends a set-up event for each link. Without a game nothing changes.
void XMapPointer::ToggleThreatView() {
    XGameData* g = screen_.stage.Game();
    if (!g) return;
    XWinRef self(&screen_.stage.Window());
    // A wait cursor that is already up belongs to a caller and is left alone at the end.
    const bool ownCursor = gWaitCursor == nullptr;
    if (ownCursor) new XWaitCursor();  // becomes gWaitCursor; destroyed below
    // Read before the clear, which sets the flag back to 0; read later, the view could never be
    // turned off.
    const bool wasOn = hover_.threatView != 0;
    screen_.handlers.ClearMoveRange();
    if (wasOn) {
        ShowMoveRange(selection_.SelectedUnit());
        const int32_t chooser = GetClickPanels().ChooserCountry();
        // Chosen again after the range, so that the set-up hexes of a chosen unit type come back
        // and replace it.
        if (chooser != 0) screen_.handlers.SelectCountry(chooser, 0);
    } else {
        hover_.threatView = 1;
        const XHexGrid& grid = g->GetGrid();
        XBattlefieldView* view = GetBattlefieldView();
        std::vector<XHighlightMark> marks;
        for (int32_t row = 0; row < grid.GetHeight(); ++row)
            for (int32_t column = 0; column < grid.GetWidth(); ++column) {
                if (!grid.IsValidHex(column, row)) continue;
                const int32_t terrain = grid.GetTerrainAt(XPOS(column, row));
                // These two terrains get no mark, so the highlight has gaps there.
                if (terrain == 5 || terrain == 11) continue;
                AddRangeHex(*g, view, column, row, marks);
            }
        if (view) view->ShowMovementHighlight(marks);
        ForEachCapitalLink(*g, [this](int32_t linkId) {
            screen_.stage.ShowEvent(XViewEvent(viewevent::kSetup, linkId, kCapitalLinkModel));
        });
    }
    if (ownCursor && gWaitCursor) gWaitCursor->Destroy();
    LogDebug("threat view %s", hover_.threatView ? "on" : "off");
}
