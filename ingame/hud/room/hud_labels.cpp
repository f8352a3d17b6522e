// The screen's own labels over the battlefield, kept by the HUD room.
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/win.h"

namespace {

constexpr uint32_t kTurnsLeftColor = 0xFFFF00;
// Placed under the screen's other labels at the top.
constexpr int32_t kTurnsLeftX = 500;
constexpr int32_t kTurnsLeftY = 60;

}  // namespace

// An empty text blanks a label that already exists but does not remove it. The label stays owned
// by labels_ between calls.
void XHudRoom::ShowTurnsLeft(const std::wstring& text) {
    if (!labels_.turnsLeftText) {
        if (text.empty()) return;
        labels_.turnsLeftText.reset(new XTextCtrl(std::wstring(), kTurnsLeftColor, gUIFonts[kSystemFont13], -1));
    }
    XTextCtrl& label = *labels_.turnsLeftText;
    // Added only while it has no parent, so repeated calls do not add it twice.
    if (!label.parent) screen_.Window().AddChild(&label, true);
    label.SetText(text);
    label.MoveToInParent(kTurnsLeftX, kTurnsLeftY);
}

void XHudRoom::ShowDebugText() {
    // A second call changes nothing while the label exists.
    if (labels_.debugText) return;
    labels_.debugText = new XTextCtrl(L"xxx", 0xFFFF00, gUIFonts[1], -1);
    labels_.debugText->SetSize(100, 22);
    screen_.Window().AddChild(labels_.debugText, true);
}

// Nulling the pointer lets ShowDebugText make a new label later and makes a repeated call
// harmless.
void XHudRoom::DestroyDebugText() {
    if (!labels_.debugText) return;
    labels_.debugText->Destroy();
    labels_.debugText = nullptr;
}
