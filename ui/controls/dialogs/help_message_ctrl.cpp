/*
 * Stacks hint texts in one panel, placing each below the summed heights of those before it, and
 * returns the total so that the caller knows the height in use.
 */
#include "ui/controls/dialogs/help_message_ctrl.h"

#include "core/base/user_data/settings.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_registry.h"

namespace {

// Hints stand over the battlefield: cyan or yellow alone did not read on light grass or snow.
constexpr uint32_t kHintOutline = 0xE0000000;

}  // namespace

// The setting is read once, so a later change affects only panels made after it.
XHelpMessageCtrl::XHelpMessageCtrl()
    : helpNotAllowed_(GetSettingInt("misc", "HelpIsNotAllowed", 0) != 0 ? 1 : 0) {}

XHelpMessageCtrl::~XHelpMessageCtrl() = default;

int32_t XHelpMessageCtrl::AddMessage(const std::wstring& text) {
    if (helpNotAllowed_) return 0;
    // The colour flips before use, so the first hint after construction or Clear is cyan and the
    // second yellow.
    lastColor_ = lastColor_ == kYellow ? kCyan : kYellow;
    int32_t above = 0;
    // With hints 20 and 34 high already present, the next one starts 54 below the panel's top.
    for (const XTextCtrlEx* message : messages_) above += message->GetTextHeight(false);
    // Hints are plain colours; drawn opaque.
    auto* message =
        new XTextCtrlEx(text, OpaqueTextColor(lastColor_), maxWidth_, 20, gUIFonts[kSystemFont13], 0);
    for (const XTextCtrlEx::XLine& line : message->Lines())
        if (line.label) line.label->SetOutline(kHintOutline);
    messages_.push_back(message);
    AddChild(message, false);
    message->MoveTo(rect.left, rect.top + above);
    const int32_t height = above + message->GetTextHeight(false);
    SetSize(0, height);
    return height;
}

void XHelpMessageCtrl::Clear() {
    // Resetting the colour gives the same hints the same colours at every refill.
    lastColor_ = kYellow;
    for (XTextCtrlEx* message : messages_) CloseWindowById(message->id);
    messages_.clear();
}
