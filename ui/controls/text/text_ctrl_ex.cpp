/*
 * Breaks a text into lines and places one child label per line. Both public layout calls end in
 * the same routine, which closes the previous labels, consumes the text line by line against the
 * control's current width, and finally shifts the finished labels for centring. The line count,
 * the widest label and the line list describe the latest layout only, so label pointers taken from
 * the list must not be kept across another one.
 */
#include "ui/controls/text/text_ctrl_ex.h"

#include <algorithm>

#include "core/render/bitmap_font.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_registry.h"

namespace {

constexpr wchar_t kLineBreak = L'\n';

void ReplaceBreakTags(std::wstring& text) {
    static const std::wstring tag = L"[br]";
    for (size_t at = text.find(tag); at != std::wstring::npos; at = text.find(tag, at + 1))
        text.replace(at, tag.size(), 1, kLineBreak);
}

}  // namespace

XTextCtrlEx::XTextCtrlEx(const std::wstring& text, uint32_t argb, int32_t width, int32_t height, enFont* font,
                         uint32_t alignment)
    : font_(font), alignment_(alignment) {
    lineStep_ = GetUIFontHeight(font) + 6;
    lineHeight_ = font && font == gUIFonts[kSystemFont10] ? 11 : 16;
    measureFont_ = gUIFonts[kSystemFont13];
    if (measureFont_) measureFont_->AddRef();
    // The size, line step and measuring font must be set before the first layout, which reads them
    // all.
    SetSize(width, height);
    WrapText(text, argb, -1);
}

XTextCtrlEx::~XTextCtrlEx() {
    if (measureFont_) measureFont_->Release();
}

float XTextCtrlEx::Advance(wchar_t c) const {
    if (!measureFont_) return 0.0f;
    return static_cast<float>(measureFont_->spacing) +
           measureFont_->glyph(static_cast<int32_t>(c & 0xFFFF)).width();
}

void XTextCtrlEx::CloseLines() {
    for (const XLine& line : lines_) CloseWindowById(line.windowId);
    lines_.clear();
}

XPoint XTextCtrlEx::WrapText(const std::wstring& text, uint32_t argb, int32_t caretIndex) {
    return Layout(text, argb, caretIndex, true);
}

XPoint XTextCtrlEx::LayoutChars(const std::wstring& text, uint32_t argb, int32_t caretIndex) {
    // Only the low byte of each character is kept, so 0x0441 becomes 0x41; the length stays the
    // same and caretIndex still fits.
    std::wstring narrow(text.size(), L'\0');
    std::transform(text.begin(), text.end(), narrow.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(c & 0xFF); });
    return Layout(std::move(narrow), argb, caretIndex, false);
}

XPoint XTextCtrlEx::Layout(std::wstring text, uint32_t argb, int32_t caretIndex, bool wordWrap) {
    if (text.size() > kMaxLayoutText) text.resize(kMaxLayoutText);
    // Replacing a four-character tag by one break shifts all later positions, so it is done only
    // when no caret index has to match the text.
    if (caretIndex < 0) ReplaceBreakTags(text);
    CloseLines();
    lineCount_ = 1;
    widest_ = 0;
    int32_t y = 0;
    XPoint caret{0, 0};
    const int32_t width = GetWidth();
    const size_t end = text.size();
    size_t pos = 0;
    // Runs at least once, so an empty text still gets one empty label.
    do {
        while (pos < end && text[pos] < 32 && text[pos] != kLineBreak) ++pos;
        std::wstring line;
        std::vector<size_t> from;  // where each character of the line stands in the text
        float sum = 0.0f;          // the line's width, added up as measureTextWidth does
        bool overflow = false;
        while (pos < end && text[pos] != kLineBreak) {
            const wchar_t c = text[pos];
            // Word wrapping drops leading and repeated spaces: "a  b" is laid out as "a b".
            // Positions in the line and in the text then differ, which is why from is kept.
            const bool dropped = c < 32 || (wordWrap && c == L' ' && (line.empty() || line.back() == L' '));
            if (dropped) {
                ++pos;
                continue;
            }
            line.push_back(c);
            from.push_back(pos);
            ++pos;
            sum += Advance(c);
            const int32_t measured = sum > 0.0f ? static_cast<int32_t>(sum) : 0;
            // A line keeps at least one character, so that a character wider than the control
            // cannot stop the layout from moving on.
            if (measured > width && line.size() > 1) {
                // Example: if "hello big world" overflows at the "r", the last space is at 9, the
                // line becomes "hello big" and the layout resumes at 10 with "world". Without a
                // space only the last character is taken back and starts the next line.
                const size_t space = wordWrap ? line.rfind(L' ') : std::wstring::npos;
                if (space != std::wstring::npos) {
                    pos = from[space] + 1;
                    line.resize(space);
                    while (!line.empty() && line.back() == L' ') line.pop_back();
                } else {
                    pos = from.back();
                    line.pop_back();
                }
                overflow = true;
                break;
            }
            // caretIndex counts the characters before the caret, so the caret stands right after
            // character caretIndex - 1. A character that overflowed has left the loop already and
            // is matched when it is laid out again on the next line.
            if (caretIndex > 0 && from.back() + 1 == static_cast<size_t>(caretIndex))
                caret = XPoint{measured, y};
        }
        auto* label = new XTextCtrl(line, argb, font_, -1);  // the tree owns it
        AddChild(label, false);
        label->MoveTo(rect.left, rect.top + y);
        lines_.push_back(XLine{label->id, lineCount_ - 1, label});
        widest_ = std::max(widest_, label->GetWidth());
        if (overflow) {
            ++lineCount_;
            y += lineStep_;
        }
        // Blank lines get no label: "a\n\nb" gives two labels, numbered 0 and 2, and a line count
        // of 3.
        while (pos < end && text[pos] == kLineBreak) {
            ++lineCount_;
            y += lineStep_;
            if (caretIndex > 0 && pos + 1 == static_cast<size_t>(caretIndex)) caret = XPoint{0, y};
            ++pos;
        }
    } while (pos < end);

    if (alignment_ & kTextCentreLines) {
        for (size_t i = 0; i < lines_.size();) {
            size_t next = i;
            int32_t sum = 0;
            while (next < lines_.size() && lines_[next].lineNumber == lines_[i].lineNumber)
                sum += lines_[next++].label->GetWidth();
            for (; i < next; ++i) lines_[i].label->MoveBy((width - sum) / 2, 0);
        }
    }
    if (alignment_ & kTextCentreBlock) {
        // With a step of 22, three lines in a height of 100 move down by (100 - 66) / 2 = 17; a
        // block taller than the control gets a negative shift.
        const int32_t shift = (GetHeight() - lineStep_ * lineCount_) / 2;
        for (const XLine& line : lines_) line.label->MoveBy(0, shift);
    }
    return caret;
}

int32_t XTextCtrlEx::GetTextHeight(bool stepped) const {
    // The 6 is the gap the constructor adds to the font height; the last line has none below it,
    // so three lines at a step of 22 give 60.
    if (stepped) return lineCount_ > 0 ? lineCount_ * lineStep_ - 6 : lineStep_;
    return lineCount_ > 0 ? lineCount_ * lineHeight_ : lineHeight_;
}
