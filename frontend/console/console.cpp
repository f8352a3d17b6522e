/*
 * Builds the console window from a tiled background, a command line and a list of text controls.
 * Enter records the typed line in the history, passes it to a replaceable runner and then echoes
 * it through AddLine, which trims and repositions the shown lines. Up and Down move one index
 * through that history and rewrite the command line from it. A global pointer, set at the end of
 * the constructor, lets other code reach the console.
 */
#include "frontend/console/console.h"

#include "platform/input/scan_codes.h"
#include "script/host/lua_vm.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

XConsole* gConsole = nullptr;

void RunInEngineHost(const char* line) {
    if (gEngineLuaVM) gEngineLuaVM->doString(line);
}

XConsoleRunner gConsoleRunner = &RunInEngineHost;

// The command line: the key that opens the console also closes it, so the grave accent is never
// typed into the line but handed to the console.
class XConsoleInput : public XTextInputCtrl {
public:
    XConsoleInput() : XTextInputCtrl(XConsole::kInputWidth, XConsole::kInputLength, false, kTiles) {}
    int OnChar(uint32_t character) override {
        if (character == XConsole::kGraveAccent) return XWin::OnChar(character);
        return XTextInputCtrl::OnChar(character);
    }
};

std::wstring WidenConsoleText(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // Going through unsigned char keeps bytes above 0x7F from being sign-extended where char is
    // signed: 0xE9 becomes 0x00E9.
    for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

std::string NarrowConsoleText(const std::wstring& text) {
    std::string narrow;
    narrow.reserve(text.size());
    // Only the low byte survives, so a character above 0xFF changes: 0x0416 becomes 0x16.
    for (wchar_t c : text) narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
}

}  // namespace

void SetConsoleRunner(XConsoleRunner runner) {
    // Null restores the default, so OnEnter can call the runner without a check.
    gConsoleRunner = runner ? runner : &RunInEngineHost;
}

XConsole* CreateConsole() {
    return new XConsole();
}

XConsole* GetConsole() {
    return gConsole;
}

XConsole::XConsole() {
    result = 0;
    cancelKey = 0;
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kHeight, kSkin);
    AddChild(background_, false);
    background_->SetSize(kWidth, kHeight);
    background_->MoveToInParent(0, 0);
    input_ = new XConsoleInput();
    input_->SetEnterHandler(XCallback<>(&XConsole::OnEnter, this));
    background_->AddChild(input_, false);
    input_->MoveToInParent(kInputPlace.x, kInputPlace.y);
    OnScreenResize();
    gConsole = this;
}

XConsole::~XConsole() {
    // If a console made later has taken over the pointer, it stays.
    if (gConsole == this) gConsole = nullptr;
}

XTextInputCtrl* XConsole::GetInput() const {
    return input_;
}

void XConsole::Draw() {
    XWin::Draw();
}

int XConsole::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

int XConsole::OnSetFocus() {
    const int result = XDialog::OnSetFocus();
    SetFocus(input_);
    return result;
}

int XConsole::OnChar(uint32_t character) {
    if (character == kEscape || character == kGraveAccent) {
        Close(1);
        return 0;
    }
    return XDialog::OnChar(character);
}

void XConsole::AddLine(const char* text) {
    auto* line = new XTextCtrl(WidenConsoleText(text ? text : ""), kLineColour, gUIFonts[kSystemFont10], -1);
    shown_.push_back(line);
    background_->AddChild(line, false);
    // Each call adds one line, so removing one is enough to hold the limit.
    if (static_cast<int32_t>(shown_.size()) > kMaxShownLines) {
        XTextCtrl* oldest = shown_.front();
        shown_.pop_front();
        oldest->RemoveFromParent();
    }
    LayOutLines();
}

void XConsole::LayOutLines() {
    const int32_t n = static_cast<int32_t>(shown_.size());
    int32_t i = 0;
    for (XTextCtrl* line : shown_) {
        // The newest line stays at y 280 and older ones stack upwards: with 22 lines the oldest is
        // at 290 - 220 = 70.
        line->MoveToInParent(kLineX, kNewestLineY + kLineStep - kLineStep * n + kLineStep * i);
        ++i;
    }
}

int XConsole::OnEnter() {
    XWinRef self(this);
    const std::string line = NarrowConsoleText(input_->GetText());
    history_.push_back(line);
    position_ = history_.size();
    // An empty line enters the history but is neither run nor shown. The command runs before its
    // echo, so lines it adds itself appear above the echo.
    if (!line.empty()) {
        gConsoleRunner(line.c_str());
        AddLine(line.c_str());
    }
    input_->SetText(L"");
    input_->UpdateView();
    SetFocus(input_);
    return 0;
}

void XConsole::ShowHistoryEntry() {
    // The position one past the last entry gives an empty line; a half-typed command is
    // overwritten, not kept.
    input_->SetText(position_ < history_.size() ? WidenConsoleText(history_[position_]) : std::wstring());
    input_->UpdateView();
}

int XConsole::OnKeyDown() {
    if (IsKeyDown(plat::kScanUp, false)) {
        if (position_ > 0) --position_;
        ShowHistoryEntry();
        return 0;
    }
    if (IsKeyDown(plat::kScanDown, false)) {
        if (position_ < history_.size()) ++position_;
        ShowHistoryEntry();
        return 0;
    }
    return XDialog::OnKeyDown();
}
