/*
 * Routes the profile screens' modal questions through one replaceable record of callables, and
 * adds small helpers for input, focus and placement. Callers fetch the record and invoke a member,
 * which opens the real dialog or runs a substitute. The record is shared by the whole program, so
 * replacing it affects later calls from every screen.
 */
#include "lobby/profile/profile_screen_dialogs.h"

#include "core/engine/system_info.h"
#include "frontend/profiles/confirm_password_dlg.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/clock.h"
#include "ui/controls/dialogs/net_message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/input_routing.h"
#include "ui/win.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kRefusalTip = 1;

XProfileScreenDialogs RealDialogs() {
    XProfileScreenDialogs real;
    real.tip = [](const std::wstring& text) { ShowTipDialog(kRefusalTip, text.c_str(), nullptr); };
    real.confirmPassword = []() -> std::optional<std::string> {
        auto* dialog = new XConfirmPasswordDlg();
        // A nonzero result means cancelled. The text is read before Destroy, and an empty entry is
        // still an answer, distinct from none.
        const bool cancelled = dialog->DoModal(false) != 0;
        const std::string text = dialog->GetText();
        dialog->Destroy();
        if (cancelled) return std::nullopt;
        return text;
    };
    real.serverMessage = [](const XNetMessageInfo& message) {
        (new XNetMessageBox(message, "net_visit_site"))->DoModal(true);
    };
    real.systemInfo = [] { return GetSystemInfo(DefaultSystemProbe(), plat::SystemClock()); };
    return real;
}

XProfileScreenDialogs gDialogs = RealDialogs();

}  // namespace

XProfileScreenDialogs& ProfileScreenDialogs() {
    return gDialogs;
}

void SetProfileScreenDialogs(XProfileScreenDialogs dialogs) {
    const XProfileScreenDialogs real = RealDialogs();
    // Gaps are filled from the real dialogs, not from the record in use, so earlier substitutes do
    // not linger.
    if (!dialogs.tip) dialogs.tip = real.tip;
    if (!dialogs.confirmPassword) dialogs.confirmPassword = real.confirmPassword;
    if (!dialogs.serverMessage) dialogs.serverMessage = real.serverMessage;
    if (!dialogs.systemInfo) dialogs.systemInfo = real.systemInfo;
    gDialogs = std::move(dialogs);
}

std::string NarrowInput(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    // Length is kept, but the high byte is lost: U+0141 becomes 0x41, the letter A.
    for (const wchar_t c : text) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

bool MoveFocusByArrows(XWin* screen) {
    // Down is tested first, so with both keys pressed the focus moves once, forwards.
    if (IsKeyDown(plat::kScanDown, false)) {
        screen->FocusNext();
        return true;
    }
    if (IsKeyDown(plat::kScanUp, false)) {
        screen->FocusPrev();
        return true;
    }
    return false;
}

void PlaceBottomRight(XWin* screen) {
    const XScreenSize size = GetScreenSize();
    screen->MoveTo(size.width - screen->GetWidth(), size.height - screen->GetHeight());
}
