// The screen's side of the view room: the screen as the 3D view and its overlays see it while it
// runs, what the camera operations ask of it, and the screen's camera flight to a hex, which the phases room
// asks through the screen.
#include <memory>

#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/screen_mode.h"
#include "ingame/view/room/view_room.h"
#include "ingame/view/room/view_room_screen.h"
#include "ingame/view/x3d_viewport.h"
#include "model/game_data.h"
#include "ui/focus.h"

class XGameMain::XViewLink final : public XViewRoomScreen {
public:
    explicit XViewLink(XGameMain& screen) : screen_(screen) {}

    // ---- The screen as the 3D view sees it -----------------------------------------------------
    bool GameRunning() override { return screen_.GetGame() != nullptr; }
    bool InputAllowed() override { return GameRunning() && !screen_.Mode().watchMode; }
    int32_t Phase() override { return GameRunning() ? screen_.GetGame()->GetPhase() : 0; }
    bool OwnsFocus(const XWin* focus) override { return focus == &screen_; }
    void TakeFocus() override { SetFocus(&screen_); }
    // The map calls go to the screen's own handlers, which hand over to the clicks room.
    void OnMapClick(int32_t column, int32_t row, int32_t unitId, bool alt) override {
        screen_.OnMapClick(column, row, unitId, alt);
    }
    void OnRightMapClick(int32_t column, int32_t row, int32_t unitId) override {
        screen_.OnRightMapClick(column, row, unitId);
    }
    void OnMapHover(int32_t column, int32_t row) override { screen_.OnMapHover(column, row); }
    void TakeScreenshot() override {
        if (XFrontEndLink* front = GetFrontEndLink()) front->TakeScreenshot();
    }
    void ShowOverview() override {
        if (gViewport) gViewport->ShowMapOverview();
    }

    // ---- The overlays' questions ----------------------------------------------------------------
    void InvalidateMinimap() override { screen_.Hud().InvalidateMinimap(); }
    bool RightPanelAttached() override { return screen_.Hud().IsRightPanelShown(); }

    // ---- The camera operations --------------------------------------------------------------------
    XWin& Window() override { return screen_; }
    void ShowEvent(const XViewEvent& ev) override { screen_.ShowEvent(ev); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XViewRoomScreen> XGameMain::MakeViewLink(XGameMain& screen) {
    return std::make_unique<XViewLink>(screen);
}

void XGameMain::FlyCameraToHex(int32_t col, int32_t row, bool wait) {
    viewRoom.FlyCameraToHex(col, row, wait);
}
