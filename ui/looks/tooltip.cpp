#include "ui/looks/tooltip.h"

#include <algorithm>

#include "core/render/complex_sprite.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

const wchar_t kBreak[] = L"[br]";
constexpr size_t kBreakLength = 4;

// The height a line label takes in the tooltip.
int32_t LineTextHeight(XTextCtrlEx* line) {
    return line->GetTextHeight(false);
}

}  // namespace

XToolTipEx::XToolTipEx(const std::wstring& text) {
    body_ = LoadSprite("8510.dds");
    strip_ = LoadSprite("850e.dds");
    // The first part goes into the first label and sizes the tooltip; every later part that
    // ends at a "[br]" becomes a line of its own, also when empty; the part after the last
    // "[br]" only when it holds text.
    size_t start = 0;
    size_t found = text.find(kBreak);
    XTextCtrlEx* first = MakeLine(text.substr(0, found));
    SetSize(first->GetTextWidth() + 16, LineTextHeight(first) + 16);
    if (found == std::wstring::npos) return;
    start = found + kBreakLength;
    for (found = text.find(kBreak, start); found != std::wstring::npos; found = text.find(kBreak, start)) {
        AddLine(text.substr(start, found - start));
        start = found + kBreakLength;
    }
    if (start < text.size()) AddLine(text.substr(start));
}

XToolTipEx::~XToolTipEx() {
    for (XTextCtrlEx* line : lines_) line->Destroy();
    if (body_) body_->Release();
    if (strip_) strip_->Release();
}

XTextCtrlEx* XToolTipEx::MakeLine(const std::wstring& text) {
    auto* line = new XTextCtrlEx(text, kTextColor, kLineWidth, kLineHeight, gUIFonts[kSystemFont10], 0);
    lines_.push_back(line);
    return line;
}

void XToolTipEx::AddLine(const std::wstring& text) {
    XTextCtrlEx* line = MakeLine(text);
    SetSize(std::max(GetWidth(), line->GetTextWidth() + 16), GetHeight() + LineTextHeight(line) + 6);
}

void XToolTipEx::Draw() {
    const float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    const float right = static_cast<float>(rect.right), bottom = static_cast<float>(rect.bottom);
    StretchSprite(strip_, left, bottom - 14.0f, right, bottom);
    StretchSprite(body_, left, top, right, bottom - 10.0f);
    int32_t y = rect.top + 3;
    for (XTextCtrlEx* line : lines_) {
        line->MoveTo(rect.left + 8, y);
        line->Draw();
        y += LineTextHeight(line) + 6;
    }
    XWin::Draw();
}
