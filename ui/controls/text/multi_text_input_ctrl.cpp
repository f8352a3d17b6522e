/*
 * Edits a plain string with a caret index and leaves the arrangement to a child control. Edits and
 * caret moves change the string or the index first and then call Layout, which shows the text and
 * reads the caret's position back. InsertText and DeleteAtCaret try an edit this way, ask Fits,
 * and restore the old text if the box overflows. Up, Down and mouse presses find their place by
 * stepping the index and laying out again until the position matches.
 */
#include "ui/controls/text/multi_text_input_ctrl.h"

#include <algorithm>

#include "core/engine/engine.h"
#include "core/render/screen_text.h"
#include "platform/input/scan_codes.h"
#include "ui/clipboard.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/caret_blink.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/input_routing.h"
#include "ui/looks/ui_fonts.h"
#include "ui/ui_clock.h"

namespace {

constexpr uint32_t kMultiInputEnter = 13;
constexpr uint32_t kMultiInputBackspace = 8;
constexpr uint32_t kMultiInputPaste = 22;

bool MultiInputShiftHeld() {
    return gEngine && gEngine->input &&
           (gEngine->input->asyncKeyDown(plat::kScanLeftShift) ||
            gEngine->input->asyncKeyDown(plat::kScanRightShift));
}

}  // namespace

// One blink for all inputs of this class, created on first use, so their carets share a phase.
XCaretBlink& XMultiTextInputCtrl::Blink() {
    static XCaretBlink blink;
    return blink;
}

XMultiTextInputCtrl::XMultiTextInputCtrl(int32_t width, int32_t height, int32_t maximumLength_)
    : maximumLength(std::max<int32_t>(maximumLength_, 0)) {
    SetSize(width, height);
    SetFlags(kWinFocusable);
    display_ = new XTextCtrlEx(L"", OpaqueTextColor(kTextColor), width, height, gUIFonts[kSystemFont13], 0);
    AddChildAt(0, 0, display_, false);
    caretObject_ = CreateTextSprite(L"|", gUIFonts[kSystemFont13]);
    // Needs display_ to exist already; it gives the caret a position for the empty text before the
    // first draw.
    Layout(false);
}

XMultiTextInputCtrl::~XMultiTextInputCtrl() {
    if (caretObject_) caretObject_->Release();
}

const std::wstring& XMultiTextInputCtrl::GetText() {
    // One character replaces one, so the length and the caret index stay valid.
    std::replace(text.begin(), text.end(), L'[', L'{');
    std::replace(text.begin(), text.end(), L']', L'}');
    return text;
}

void XMultiTextInputCtrl::Layout(bool keepColumn) {
    // The toolkit's light blue, drawn opaque.
    const XPoint at = display_->LayoutChars(text, OpaqueTextColor(kTextColor), caret);
    caretX = at.x;
    caretY = at.y;
    // The wanted column is a horizontal position, not a character count; only CaretUp and
    // CaretDown keep it.
    if (!keepColumn) wantedColumn = caretX;
}

// Judges the caret and text size left by the last Layout, so Layout must run after a change and
// before this.
bool XMultiTextInputCtrl::Fits() const {
    return caretY <= GetHeight() && caretX <= GetWidth() && display_->GetTextHeight(false) <= GetHeight() &&
           display_->GetTextWidth() <= GetWidth();
}

bool XMultiTextInputCtrl::InsertText(const std::wstring& inserted) {
    const std::wstring keptText = text;
    const int32_t keptCaret = caret;
    // Guards the unsigned subtraction, which would wrap if the text were longer than the maximum.
    const size_t room = text.size() < static_cast<size_t>(maximumLength) ? maximumLength - text.size() : 0;
    const size_t n = std::min(inserted.size(), room);
    // The caret must not exceed the text's length here, or insert throws.
    text.insert(static_cast<size_t>(caret), inserted, 0, n);
    caret += static_cast<int32_t>(n);
    Layout(false);
    if (Fits()) return true;
    text = keptText;
    caret = keptCaret;
    Layout(false);
    return false;
}

bool XMultiTextInputCtrl::DeleteAtCaret() {
    // With nothing to delete this counts as success, not as an overflow.
    if (caret >= static_cast<int32_t>(text.size())) return true;
    const std::wstring keptText = text;
    text.erase(static_cast<size_t>(caret), 1);
    Layout(false);
    // Removing a character lays out all the text behind it anew, so even a deletion is checked.
    if (Fits()) return true;
    text = keptText;
    Layout(false);
    return false;
}

void XMultiTextInputCtrl::Paste() {
    std::wstring copy;
    if (!ReadClipboardWide(&copy)) return;
    // Line feeds stay, so a pasted CR LF pair becomes a single line break.
    std::erase_if(copy, [](wchar_t c) { return c == L'\r' || c == L'\t'; });
    if (copy.size() > static_cast<size_t>(maximumLength))
        copy.resize(maximumLength > 0 ? static_cast<size_t>(maximumLength) - 1 : 0);
    // Too long a paste keeps its longest prefix that fits, found by cutting a tenth at a time.
    while (!InsertText(copy) && !copy.empty()) copy.resize(copy.size() - (copy.size() / 10 + 1));
}

int XMultiTextInputCtrl::OnChar(uint32_t character) {
    if (!HasFocus()) return XWin::OnChar(character);
    const bool room = static_cast<int32_t>(text.size()) < maximumLength;
    if (character >= 32 && room) {
        InsertText(std::wstring(1, static_cast<wchar_t>(character & 0xFFFF)));
        return 0;
    }
    if (character == kMultiInputEnter && room) {
        InsertText(L"\n");
        return 0;
    }
    if (character == kMultiInputBackspace && caret > 0) {
        // Backspace steps back and deletes there, which is why it needs a caret above 0.
        --caret;
        if (!DeleteAtCaret()) ++caret;
        return 0;
    }
    if (character == kMultiInputPaste) {
        Paste();
        return 0;
    }
    return XWin::OnChar(character);
}

void XMultiTextInputCtrl::CaretUp() {
    const int32_t line = caretY;
    // The index drops before the first test, so callers must ensure that caret is above 0. With a
    // wanted column of 30 and positions 0, 12, 24 and 36 on the line above, walking back passes 36
    // and stops at 24. On the first line it runs to 0.
    do {
        --caret;
        Layout(true);
    } while (caret > 0 && !(caretY != line && caretX <= wantedColumn));
}

void XMultiTextInputCtrl::CaretDown() {
    const int32_t line = caretY;
    const int32_t length = static_cast<int32_t>(text.size());
    bool passed = false;
    // With the same positions on the line below, the walk stops at 36 and is taken back to 24. If
    // the text ends first, the caret stays at its end.
    do {
        ++caret;
        Layout(true);
        passed = caretY != line && caretX > wantedColumn;
    } while (caret < length && !passed);
    // The step that went right of the column is taken back.
    if (passed) {
        --caret;
        Layout(true);
    }
}

int XMultiTextInputCtrl::OnKeyDown() {
    // Every press starts the longer wait again; after it Tick repeats the key at its own interval.
    repeatTimer = XTextInputCtrl::kRepeatDelaySeconds;
    if (!HasFocus()) return XWin::OnKeyDown();
    const int32_t length = static_cast<int32_t>(text.size());
    // One chain, so a press does one thing even when several keys are down, and a key with nowhere
    // to go can fall through to the parent.
    if (IsKeyDown(plat::kScanDelete, false)) {
        DeleteAtCaret();
    } else if (IsKeyDown(plat::kScanLeft, false) && caret > 0) {
        --caret;
        Layout(false);
    } else if (IsKeyDown(plat::kScanRight, false) && caret < length) {
        ++caret;
        Layout(false);
    } else if (IsKeyDown(plat::kScanHome, false)) {
        caret = 0;
        Layout(false);
    } else if (IsKeyDown(plat::kScanEnd, false)) {
        caret = length;
        Layout(false);
    } else if (IsKeyDown(plat::kScanUp, false) && caret > 0) {
        CaretUp();
    } else if (IsKeyDown(plat::kScanDown, false) && caret < length) {
        CaretDown();
    } else if (IsKeyDown(plat::kScanInsert, false) && MultiInputShiftHeld()) {
        Paste();
    } else {
        return XWin::OnKeyDown();
    }
    return 0;
}

void XMultiTextInputCtrl::Tick() {
    if (!HasFocus()) return;
    repeatTimer -= UIClock().FrameStep();
    if (repeatTimer > 0.0f) return;
    // The timer is set anew rather than added to, so a long frame causes one repeat and not a
    // burst.
    repeatTimer = XTextInputCtrl::kRepeatSeconds;
    const int32_t length = static_cast<int32_t>(text.size());
    if (IsKeyDown(plat::kScanDelete, false)) {
        DeleteAtCaret();
        caretShown = 1;
    }
    if (IsKeyDown(plat::kScanLeft, false) && caret > 0) {
        --caret;
        Layout(false);
    }
    if (IsKeyDown(plat::kScanRight, false) && caret < length) {
        ++caret;
        Layout(false);
    }
}

int XMultiTextInputCtrl::OnLButtonDown(XPoint point) {
    const int32_t x = point.x - rect.left;
    const int32_t y = point.y - rect.top;
    const int32_t length = static_cast<int32_t>(text.size());
    // Walks forward while the point is right of or below the caret, then back while it is left of
    // or above it. For positions 0, 12, 24 and 36 at height 0, a press at (30, 5) runs to 36 and
    // returns to 24.
    while (caret < length && (x > caretX || y > caretY)) {
        ++caret;
        Layout(false);
    }
    while (caret > 0 && (x < caretX || y < caretY)) {
        --caret;
        Layout(false);
    }
    return XWin::OnLButtonDown(point);
}

void XMultiTextInputCtrl::Draw() {
    // Stepped before the focus test, so an input without focus also keeps the shared phase moving.
    const bool phase = Blink().Step(caretShown);
    if (HasFocus() && (phase || caretShown))
        DrawText(caretX - 1, caretY, caretObject_, OpaqueTextColor(kTextColor));
    XWin::Draw();
}
