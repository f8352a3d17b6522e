#include "ui/controls/text/text_ctrl_align.h"

#include <algorithm>

#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"

namespace {

// The words of the text: spaces and line breaks ("[br]" included) only separate them.
std::vector<std::wstring> SplitWords(std::wstring text) {
    static const std::wstring tag = L"[br]";
    for (size_t at = text.find(tag); at != std::wstring::npos; at = text.find(tag, at + 1))
        text.replace(at, tag.size(), 1, L'\n');
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

XTextCtrlAlign::XTextCtrlAlign(const std::wstring& text, int32_t width, int32_t height, uint32_t argb,
                               enFont* font, int32_t verticalAlignment)
    : font_(font), color_(argb), verticalAlignment_(verticalAlignment) {
    lineStep_ = font && font == gUIFonts[kSystemFont10] ? 11 : 16;
    text_ = text.size() > kMaxLayoutText ? text.substr(0, kMaxLayoutText) : text;
    XTextCtrlAlign::SetSize(width, height);
}

XTextCtrlAlign::~XTextCtrlAlign() = default;

void XTextCtrlAlign::SetSize(int32_t width, int32_t height) {
    XWin::SetSize(width, height);
    if (width != laidOutWidth_ || !holder_) {
        laidOutWidth_ = width;
        Layout();
    }
}

void XTextCtrlAlign::Layout() {
    // The previous words go with their holder.
    if (holder_) {
        XWin* old = holder_;
        holder_ = nullptr;
        old->RemoveFromParent();
    }
    std::vector<XTextCtrl*> words;
    for (const std::wstring& word : SplitWords(text_))
        words.push_back(new XTextCtrl(word, color_, font_, -1));
    words.push_back(new XTextCtrl(L"", color_, font_, -1));  // the list always ends with an empty word

    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t space = measureTextWidth(L" ", font_, 0);
    auto* holder = new XWin();
    int32_t y = 0;
    int32_t lines = 0;
    std::vector<XTextCtrl*> line;
    int32_t lineWidth = 0;  // words and the single spaces between them
    bool stopped = false;
    // Places the current line; false when it does not fit the height.
    auto finish = [&](bool last) {
        if (y + lineStep_ > height) return false;
        int32_t gap = space;
        int32_t x = 0;
        if (line.size() > 1 && !last)
            gap = space + (width - lineWidth) / static_cast<int32_t>(line.size() - 1);
        if (last && lines == 0) x = (width - lineWidth) / 2;  // the whole text on one line
        for (XTextCtrl* word : line) {
            holder->AddChild(word, false);
            word->MoveTo(holder->rect.left + x, holder->rect.top + y);
            x += word->GetWidth() + gap;
        }
        line.clear();
        lineWidth = 0;
        y += lineStep_;
        ++lines;
        return true;
    };
    size_t at = 0;
    for (; at < words.size(); ++at) {
        XTextCtrl* word = words[at];
        if (at + 1 == words.size()) {  // the closing empty word ends the last line
            line.push_back(word);
            stopped = !finish(true);
            break;
        }
        const int32_t wordWidth = word->GetWidth();
        const int32_t joined = line.empty() ? wordWidth : lineWidth + space + wordWidth;
        // A word wider than the control still takes a line of its own.
        if (line.empty() || joined <= width) {
            line.push_back(word);
            lineWidth = joined;
            continue;
        }
        if (!finish(false)) {
            stopped = true;
            break;
        }
        line.push_back(word);
        lineWidth = wordWidth;
    }
    // Words that found no place below the height are let go.
    if (stopped) {
        for (size_t i = at; i < words.size(); ++i)
            if (std::find(line.begin(), line.end(), words[i]) == line.end()) words[i]->Destroy();
        for (XTextCtrl* word : line) word->Destroy();
        line.clear();
    }
    lineCount_ = lines;
    holder->SetSize(width, lineStep_ * lines);
    int32_t top = (height - holder->GetHeight()) / 2;
    if (verticalAlignment_ == kAlignTop) top = 0;
    if (verticalAlignment_ == kAlignBottom) top = height - holder->GetHeight();
    holder_ = holder;
    AddChildAt(0, top, holder, false);
}
