/*
 * Edits a single line of text in place and shows the part of it around the caret. Typed
 * characters, key presses, held keys and clicks change only the text and the caret; the visible
 * part is worked out again from these two on each draw. A paste is fed through the same character
 * handler as typing, so length limit and callbacks apply to it as well. The blink state and the
 * pasting flag are shared by all inputs, while each input keeps its own repeat timer.
 */
#include "ui/controls/text/text_input_ctrl.h"

#include <algorithm>
#include <cstdio>

#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "platform/input/scan_codes.h"
#include "ui/clipboard.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/text/caret_blink.h"
#include "ui/draw_target.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"
#include "ui/ui_clock.h"

namespace {

constexpr uint32_t kTextInputEnter = 13;
constexpr uint32_t kTextInputBackspace = 8;
constexpr uint32_t kTextInputPaste = 22;

// A paste types the clipboard through OnChar; a Ctrl+V byte inside the clipboard's text must not
// start another paste of the same text, which would never end.
bool gTextInputPasting = false;

std::string LowBytes(const std::wstring& text, size_t from, size_t to) {
    std::string out;
    out.reserve(to > from ? to - from : 0);
    for (size_t i = from; i < to; ++i) out.push_back(static_cast<char>(text[i] & 0xFF));
    return out;
}

void ReleaseTextInputSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

bool ShiftHeld() {
    return gEngine && gEngine->input &&
           (gEngine->input->asyncKeyDown(plat::kScanLeftShift) ||
            gEngine->input->asyncKeyDown(plat::kScanRightShift));
}

}  // namespace

// One blink object serves every input; it is created on the first call.
XCaretBlink& XTextInputCtrl::Blink() {
    static XCaretBlink blink;
    return blink;
}

// A negative maximum becomes 0, because SetText and Paste cast it to size_t, where -1 would turn
// into a huge length.
XTextInputCtrl::XTextInputCtrl(int32_t width, int32_t maximumLength_, bool password_, int32_t kind)
    : maximumLength(std::max<int32_t>(maximumLength_, 0)), password(password_ ? 1 : 0), kind_(kind) {
    char windowName[64];
    std::snprintf(windowName, sizeof windowName, "%s #%d", "TextInputCtrl", id);
    SetName(windowName);
    if (kind == kTiles) {
        leftTile_ = LoadSprite(kLeftTileName);
        middleTile_ = LoadSprite(kMiddleTileName);
        rightTile_ = LoadSprite(kRightTileName);
    } else if (kind == kBorderStyle2 || kind == kBorderStyle1) {
        border_ = new XBorderWithBg(width + 4, 30, kind == kBorderStyle2 ? 2 : 1);
    }
    viewText_ = CreateTextSprite(L"", gUIFonts[kSystemFont13]);
    caretObject_ = CreateTextSprite(L"|", gUIFonts[kSystemFont13]);
    SetCursorKind(kTextCursor);
    SetFlags(kWinFocusable);
    SetSize(width - 8, 20);
    viewWidth = width;
}

XTextInputCtrl::~XTextInputCtrl() {
    if (viewText_) viewText_->Release();
    if (caretObject_) caretObject_->Release();
    ReleaseTextInputSprite(leftTile_);
    ReleaseTextInputSprite(middleTile_);
    ReleaseTextInputSprite(rightTile_);
    // The border is never added as a child: Draw moves and draws it by hand, so it has to be
    // destroyed here.
    if (border_) border_->Destroy();
}

void XTextInputCtrl::SetText(const std::wstring& newText) {
    text = newText.substr(0, static_cast<size_t>(maximumLength));
    caret = 0;
    firstVisible = 0;
    UpdateView();
}

void XTextInputCtrl::SetWidth(int32_t width) {
    XWin::SetSize(width, GetHeight());
    if (border_) border_->SetSize(width, border_->GetHeight());
    viewWidth = width;
}

std::wstring XTextInputCtrl::GetViewText() const {
    return viewText_ ? viewText_->text() : std::wstring();
}

int32_t XTextInputCtrl::UpdateView() {
    const int32_t length = static_cast<int32_t>(text.size());
    // Owners may change the text directly, so caret and view start can lie past its end; both are
    // clamped before they serve as indices.
    caret = std::clamp(caret, 0, length);
    firstVisible = std::clamp(firstVisible, 0, length);
    if (caret < firstVisible) firstVisible = caret;
    // One star per character keeps the length, so caret and firstVisible index the stars just as
    // they index the text.
    const std::wstring display = password ? std::wstring(text.size(), L'*') : text;
    if (!viewText_) return 0;
    int32_t end = length;
    viewText_->setText(LowBytes(display, static_cast<size_t>(firstVisible), static_cast<size_t>(end)));
    // Each pass shows the text as it stands, then cuts one more character: the end when the
    // caret lies before it, else the start. The next test measures what this pass showed, so the
    // view ends one step past the first fitting text. A view too narrow for any character stops
    // once nothing is left to cut.
    while (TextObjectWidth(viewText_) >= viewWidth && firstVisible < end) {
        viewText_->setText(LowBytes(display, static_cast<size_t>(firstVisible), static_cast<size_t>(end)));
        // Cutting this way keeps firstVisible <= caret <= end: the end shrinks until it meets the
        // caret, and only then does the start move. With six characters and the caret at 2, the
        // end can drop to 2 before the first character is hidden.
        if (caret < end)
            --end;
        else
            ++firstVisible;
    }
    return measureTextWidthNarrow(
        LowBytes(display, static_cast<size_t>(firstVisible), static_cast<size_t>(caret)),
        gUIFonts[kSystemFont13]);
}

void XTextInputCtrl::Draw() {
    const bool phase = Blink().Step(caretShown);
    if (kind_ == kTiles && leftTile_ && middleTile_ && rightTile_) {
        DrawSpriteAt(0, 0, leftTile_);
        // The right tile ends 16 pixels beyond the window's right edge; the middle tile is
        // stretched over whatever lies between the two outer tiles.
        const float rightX = static_cast<float>(rect.left + GetWidth() + 16) - rightTile_->width;
        DrawSprite(rightTile_, rightX, static_cast<float>(rect.top));
        StretchSprite(middleTile_, static_cast<float>(rect.left) + leftTile_->width,
                      static_cast<float>(rect.top), rightX, static_cast<float>(rect.top) + leftTile_->height);
    } else if (border_) {
        border_->MoveTo(rect.left, rect.top);
        border_->Draw();
    }
    // Must run before the text is drawn, since it sets the shown text as well as returning the
    // caret's x.
    const int32_t caretX = UpdateView();
    const int32_t offset = border_ ? 6 : 12;
    const int32_t y = (GetHeight() - offset) / 2;
    DrawText(4, y, viewText_, OpaqueTextColor(textColor));
    if (HasFocus() && enabled && (phase || caretShown))
        DrawText(caretX + 3, y, caretObject_, OpaqueTextColor(textColor));
    XWin::Draw();
}

bool XTextInputCtrl::Editing() const {
    return enabled && HasFocus();
}

void XTextInputCtrl::InsertChar(wchar_t c) {
    text.insert(static_cast<size_t>(caret), 1, c);
    ++caret;
}

void XTextInputCtrl::DeleteAtCaret() {
    if (caret < static_cast<int32_t>(text.size())) text.erase(static_cast<size_t>(caret), 1);
}

bool XTextInputCtrl::Paste() {
    std::string bytes;
    if (!ReadClipboardText8(&bytes)) return false;
    // Plain clipboard text ends at its first zero byte.
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    // One byte more than the maximum is let through, so that a paste that is too long is noticed:
    // with a maximum of 10 and an empty input, ten printable bytes are inserted and the eleventh
    // reaches fullCallback.
    const size_t count = std::min(bytes.size(), static_cast<size_t>(maximumLength) + 1);
    gTextInputPasting = true;
    for (size_t i = 0; i < count; ++i) {
        // The focus is read again for each byte, because a typed byte can run a callback that
        // moves it, as a carriage return runs enterCallback. The remaining bytes then go to the
        // newly focused window, or the paste stops if there is none.
        XWin* focus = gFocusWin;
        if (!focus) break;
        XWinRef hold(focus);
        // Without the unsigned cast, a byte such as 0xE9 could be sign-extended and arrive as
        // 0xFFFFFFE9.
        focus->OnChar(static_cast<uint8_t>(bytes[i]));
    }
    gTextInputPasting = false;
    return true;
}

int XTextInputCtrl::OnChar(uint32_t character) {
    if (!Editing()) return XWin::OnChar(character);
    if (character == kTextInputEnter) {
        enterCallback();
        return 0;
    }
    if (character >= 32) {
        if (static_cast<int32_t>(text.size()) < maximumLength)
            InsertChar(static_cast<wchar_t>(character & 0xFFFF));
        else
            fullCallback(character);
        return 0;
    }
    if (character == kTextInputBackspace) {
        // Backspace is a step left followed by a delete: in "abc" with the caret at 2, the caret
        // goes to 1 and "b" is removed. At the start of the text nothing happens.
        if (caret >= 1) {
            --caret;
            DeleteAtCaret();
        }
        return 0;
    }
    if (character == kTextInputPaste) {
        if (gTextInputPasting) return 0;
        // When the clipboard cannot be read, the character falls through to the base window.
        if (Paste()) return 0;
    }
    return XWin::OnChar(character);
}

int XTextInputCtrl::OnKeyDown() {
    if (!enabled) return XWin::OnKeyDown();
    // Each key press restarts the long delay, so Tick does not repeat a key that was only tapped.
    repeatTimer = kRepeatDelaySeconds;
    const int32_t length = static_cast<int32_t>(text.size());
    if (IsKeyDown(plat::kScanDelete, false)) {
        DeleteAtCaret();
        return 0;
    }
    // At the start of the text Left is not consumed here and can reach the base window; Right
    // behaves likewise at the end.
    if (IsKeyDown(plat::kScanLeft, false) && caret > 0) {
        --caret;
        return 0;
    }
    if (IsKeyDown(plat::kScanRight, false) && caret < length) {
        ++caret;
        return 0;
    }
    if (IsKeyDown(plat::kScanHome, false)) {
        caret = 0;
        return 0;
    }
    if (IsKeyDown(plat::kScanEnd, false)) {
        caret = length;
        return 0;
    }
    if (IsKeyDown(plat::kScanInsert, false) && ShiftHeld()) {
        if (!gTextInputPasting) Paste();
        return 0;
    }
    return XWin::OnKeyDown();
}

void XTextInputCtrl::Tick() {
    if (!Editing()) return;
    repeatTimer -= UIClock().FrameStep();
    if (repeatTimer > 0.0f) return;
    // At most one repeat happens per call, however long the frame was: at 60 frames a second a
    // step of about 0.017 s already exceeds the 0.01 s interval, so a held key acts once per
    // frame.
    repeatTimer = kRepeatSeconds;
    const int32_t length = static_cast<int32_t>(text.size());
    if (IsKeyDown(plat::kScanDelete, false)) {
        DeleteAtCaret();
        caretShown = 1;
    }
    if (IsKeyDown(plat::kScanLeft, false) && caret > 0) {
        --caret;
        caretShown = 1;
    }
    if (IsKeyDown(plat::kScanRight, false) && caret < length) {
        ++caret;
        caretShown = 1;
    }
}

int XTextInputCtrl::OnLButtonDown(XPoint point) {
    if (!enabled) return XWin::OnLButtonDown(point);
    // The caret first walks right until its x reaches the click, then back left until it is no
    // longer past it. With characters 8 pixels wide, the caret at 0 and x = 20, it goes to 3 (24)
    // and returns to 2 (16). UpdateView is called for every test because moving the caret can
    // scroll the view and so change its x.
    const int32_t x = point.x - rect.left;
    const int32_t length = static_cast<int32_t>(text.size());
    while (caret < length && UpdateView() < x) ++caret;
    while (caret > 0 && UpdateView() > x) --caret;
    return 0;
}
