// The screen's drawing on top of its children: the mouse's hex, refreshed every frame, and the
// distance tool's label beside the cursor.
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "core/render/profiler.h"
#include "core/render/screen_text.h"
#include "ingame/clicks/hover_state.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/screen_mode.h"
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
    return hover.distanceStart.x > 0 && hover.distanceStart.y > 0 ? 2 : 1;
}

void XGameMain::Draw() {
    // The screen's windows: the HUD panels, the minimap among them, and the header texts.
    enProfilerScope profile("XGameMain::Draw");
    XWin::Draw();
    if (gEngine && gEngine->input)
        hover.mousePoint = XPoint{gEngine->input->mouse.posX, gEngine->input->mouse.posY};
    if (XBattlefieldView* view = GetBattlefieldView()) {
        XPOS hex;
        if (view->PickHex(hover.mousePoint, &hex)) hover.mouseHex = hex;
    }
    if (!GetGame() || !parent || screenMode.watchMode || !gModalStack.empty()) return;
    const int32_t state = GetDistanceToolState();
    if (state == 0) {
        hover.distanceStart = XPOS(-1, -1);
        hover.distanceLabel.clear();
        return;
    }
    if (state == 2) {
        const int32_t distance = HexDistanceBetween(hover.distanceStart, hover.mouseHex);
        if (distance >= 0) hover.distanceLabel = FormatText(GetCountedText("dist_in_hexes", distance), distance);
    } else {
        hover.distanceLabel = GetText("distance_click_start");
    }
    if (hover.distanceLabel.empty()) return;
    // The renderer reads the text object when it flushes the frame, after this draw returns: the
    // screen keeps it (a new one only when the interface fonts were loaded again).
    if (!hover.distanceText || hover.distanceText->font() != gUIFonts[1])
        hover.distanceText.reset(CreateTextSprite(hover.distanceLabel, gUIFonts[1]));
    else
        hover.distanceText->setText(hover.distanceLabel);
    if (!hover.distanceText) return;
    DrawTextAt(static_cast<float>(hover.mousePoint.x - 10), static_cast<float>(hover.mousePoint.y - 20),
               hover.distanceText.get(), kDistanceLabelColour);
}

void XScreenTextRelease::operator()(enScreenText* text) const {
    if (text) text->Release();
}
