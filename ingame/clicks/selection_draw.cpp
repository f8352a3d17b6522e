// The screen's drawing on top of its children: the mouse's hex, refreshed every frame, and the
// distance tool's label beside the cursor.
#include "core/base/text_format.h"
#include "core/base/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "core/render/profiler.h"
#include "core/render/screen_text.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/view/battlefield_view.h"
#include "model/grid/hex_distance.h"
#include "ui/draw_target.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"

namespace {

constexpr uint32_t kDistanceLabelColour = 0xFFFFFF00;

}  // namespace

int32_t XGameMain::GetDistanceToolState() {
    XFrontEndLink* front = GetFrontEndLink();
    if (!front || !front->IsDistanceToolOn()) return 0;
    return distanceStart.x > 0 && distanceStart.y > 0 ? 2 : 1;
}

void XGameMain::Draw() {
    // The screen's windows: the HUD panels, the minimap among them, and the header texts.
    enProfilerScope profile("XGameMain::Draw");
    XWin::Draw();
    if (gEngine && gEngine->input) mousePoint = XPoint{gEngine->input->mouse.posX, gEngine->input->mouse.posY};
    if (XBattlefieldView* view = GetBattlefieldView()) {
        XPOS hex;
        if (view->PickHex(mousePoint, &hex)) mouseHex = hex;
    }
    if (!GetGame() || !parent || watchMode || !gModalStack.empty()) return;
    const int32_t state = GetDistanceToolState();
    if (state == 0) {
        distanceStart = XPOS(-1, -1);
        distanceLabel.clear();
        return;
    }
    if (state == 2) {
        const int32_t distance = HexDistanceBetween(distanceStart, mouseHex);
        if (distance >= 0) distanceLabel = FormatText(GetText("dist_in_hexes"), distance);
    } else {
        distanceLabel = GetText("distance_click_start");
    }
    if (distanceLabel.empty()) return;
    // The renderer reads the text object when it flushes the frame, after this draw returns: the
    // screen keeps it (a new one only when the interface fonts were loaded again).
    if (!distanceText || distanceText->font() != gUIFonts[1])
        distanceText.reset(CreateTextSprite(distanceLabel, gUIFonts[1]));
    else
        distanceText->setText(distanceLabel);
    if (!distanceText) return;
    DrawTextAt(static_cast<float>(mousePoint.x - 10), static_cast<float>(mousePoint.y - 20),
               distanceText.get(), kDistanceLabelColour);
}

void XGameMain::XScreenTextRelease::operator()(enScreenText* text) const {
    if (text) text->Release();
}
