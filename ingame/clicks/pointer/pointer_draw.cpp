// The screen's drawing on top of its children: the mouse's hex, refreshed every frame, and the
// distance tool's label beside the cursor.
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "core/render/screen_text.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/front_end_link.h"
#include "ingame/view/battlefield_view.h"
#include "model/grid/hex_distance.h"
#include "ui/draw_target.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/win.h"

namespace {

constexpr uint32_t kDistanceLabelColour = 0xFFFFFF00;

}  // namespace

int32_t XMapPointer::GetDistanceToolState() const {
    XFrontEndLink* front = GetFrontEndLink();
    if (!front || !front->IsDistanceToolOn()) return 0;
    return hover_.distanceStart.x > 0 && hover_.distanceStart.y > 0 ? 2 : 1;
}

void XMapPointer::DrawPointer() {
    if (gEngine && gEngine->input)
        hover_.mousePoint = XPoint{gEngine->input->mouse.posX, gEngine->input->mouse.posY};
    if (XBattlefieldView* view = GetBattlefieldView()) {
        XPOS hex;
        if (view->PickHex(hover_.mousePoint, &hex)) hover_.mouseHex = hex;
    }
    if (!screen_.stage.Game() || !screen_.stage.Window().parent || screen_.stage.InWatchMode() || !gModalStack.empty()) return;
    const int32_t state = GetDistanceToolState();
    if (state == 0) {
        hover_.distanceStart = XPOS(-1, -1);
        hover_.distanceLabel.clear();
        return;
    }
    if (state == 2) {
        const int32_t distance = HexDistanceBetween(hover_.distanceStart, hover_.mouseHex);
        if (distance >= 0) hover_.distanceLabel = FormatText(GetCountedText("dist_in_hexes", distance), distance);
    } else {
        hover_.distanceLabel = GetText("distance_click_start");
    }
    if (hover_.distanceLabel.empty()) return;
    // The renderer reads the text object when it flushes the frame, after this draw returns: the
    // screen keeps it (a new one only when the interface fonts were loaded again).
    if (!hover_.distanceText || hover_.distanceText->font() != gUIFonts[1])
        hover_.distanceText.reset(CreateTextSprite(hover_.distanceLabel, gUIFonts[1]));
    else
        hover_.distanceText->setText(hover_.distanceLabel);
    if (!hover_.distanceText) return;
    DrawTextAt(static_cast<float>(hover_.mousePoint.x - 10), static_cast<float>(hover_.mousePoint.y - 20),
               hover_.distanceText.get(), kDistanceLabelColour);
}

void XScreenTextRelease::operator()(enScreenText* text) const {
    if (text) text->Release();
}
