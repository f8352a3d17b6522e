/*
 * Turns bracket markup into items for a control. Loading and SetText blank the control characters
 * first. RenderChapter then pulls tokens from NextToken one by one, takes tags apart with
 * MarkupTagName and TagWord, and keeps the open chapter, the colour stack and the link state in
 * locals, so each call starts afresh. AppendWords bypasses the tokens and cuts at blanks alone.
 * RenderChapter reads the control's width and font once, so both must stay valid until it returns.
 */
#include "ui/controls/text/markup_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/user_data/log.h"
#include "core/render/bitmap_font.h"
#include "platform/sys/files.h"
#include "ui/controls/buttons/ctrl_item.h"
#include "ui/controls/text/simple_img_ctrl_item.h"
#include "ui/controls/text/simple_text_ctrl_item.h"

namespace {

constexpr wchar_t kMarkupBlank = L' ';

// Replaces one for one, so the length and all positions stay the same; a null character is left as
// it is.
void BlankControlCharacters(std::wstring& text) {
    for (wchar_t& c : text)
        if (c >= 1 && c <= 31) c = kMarkupBlank;
}

// An opening bracket ends a word without a blank: "gold[br]" gives "gold" and then the tag. A lone
// "]" is an ordinary word character.
bool IsMarkupWordChar(wchar_t c) { return c > 32 && c != L'['; }

// The advance of one character plus the letter spacing; bounded so that a hostile font file
// cannot overflow the running width.
double MarkupAdvance(const enFont& font, wchar_t c) {
    const double advance = static_cast<double>(font.glyph(static_cast<int32_t>(c)).width()) + font.spacing;
    // std::clamp would hand a NaN through unchanged, so it is caught here; such a character counts
    // as having no width.
    if (!std::isfinite(advance)) return 0.0;
    return std::clamp(advance, -1.0e6, 1.0e6);
}

// The tag's name: after "[" up to the first character of value 32 or less or "]".
std::wstring MarkupTagName(const std::wstring& tag) {
    // Starting at 1 steps over the bracket: "[color ff0000]" gives "color", while "[]" and "[ br]"
    // give an empty name.
    size_t end = 1;
    while (end < tag.size() && tag[end] > 32 && tag[end] != L']') ++end;
    return tag.substr(1, end - 1);
}

// Leading hexadecimal digits, with or without "0x"; 0 when there are none.
uint32_t MarkupHexColour(const std::wstring& text) {
    size_t i = 0;
    if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) i = 2;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        uint32_t digit = 0;
        if (c >= L'0' && c <= L'9') digit = static_cast<uint32_t>(c - L'0');
        else if (c >= L'a' && c <= L'f') digit = static_cast<uint32_t>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F') digit = static_cast<uint32_t>(c - L'A' + 10);
        else break;
        // Digits enter from the right, so "1A" goes from 1 to 0x1A. Past eight digits the earliest
        // ones are shifted out.
        value = (value << 4) | digit;
    }
    return value;
}

// Every character outside printable ASCII becomes one "?", so names that differ only in such
// characters come out the same.
std::string MarkupNarrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

bool IsPlainResourceName(const std::wstring& name) {
    if (name.empty() || name.size() > 200 || name[0] == L'.') return false;
    if (name.find(L"..") != std::wstring::npos) return false;
    for (wchar_t c : name) {
        // Blanks and anything beyond ASCII are refused too, so MarkupNarrow later leaves an
        // accepted name unchanged.
        if (c <= 32 || c >= 127) return false;
        if (c == L'/' || c == L'\\' || c == L':') return false;
    }
    return true;
}

XMarkupText::XMarkupText(const std::wstring& textOrFileName, bool isText) {
    if (isText) {
        SetText(textOrFileName);
        return;
    }
    const std::string path = MarkupNarrow(textOrFileName);
    const std::optional<plat::FileInfo> info = plat::GetFileInfo(path);
    if (!info || info->size <= 0) return;
    // Tested before reading, so that a file already known to be too large is not brought into
    // memory.
    if (info->size > kMaxMarkupFileSize) {
        LogWarning("markup text '%s' is too large, not loaded.", path.c_str());
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes = plat::ReadWholeFile(path);
    // The file may have grown since its size was taken, so the limit is applied again to the bytes
    // read. It also keeps the length within the int32_t positions used by NextToken.
    if (!bytes || static_cast<int64_t>(bytes->size()) > kMaxMarkupFileSize) {
        LogWarning("markup text '%s' could not be read.", path.c_str());
        return;
    }
    text_.reserve(bytes->size());
    for (uint8_t c : *bytes) text_.push_back(static_cast<wchar_t>(c));
    BlankControlCharacters(text_);
}

void XMarkupText::SetText(const std::wstring& text) {
    text_ = text;
    BlankControlCharacters(text_);
}

void XMarkupText::Clear() { text_.clear(); }

int32_t XMarkupText::NextToken(int32_t position, std::wstring& out, int32_t widthLimit,
                               const enFont* font) const {
    // Cleared before any return, so a result of -1 always comes with an empty token.
    out.clear();
    const int32_t length = GetLength();
    if (position < 0) return -1;
    int32_t pos = position;
    // Blanks, and the null characters that a file may hold, separate tokens.
    while (pos < length && text_[static_cast<size_t>(pos)] <= 32) ++pos;
    if (pos >= length) return -1;
    if (text_[static_cast<size_t>(pos)] == L'[') {
        const size_t close = text_.find(L']', static_cast<size_t>(pos));
        // The span is the distance between the two brackets, so the longest accepted tag has 251
        // characters with both counted.
        if (close == std::wstring::npos || static_cast<int64_t>(close) - pos > kMaxMarkupTagSpan) return -1;
        out = text_.substr(static_cast<size_t>(pos), close - static_cast<size_t>(pos) + 1);
        return static_cast<int32_t>(close) + 1;
    }
    const int32_t start = pos;
    double width = 0.0;
    while (pos < length && IsMarkupWordChar(text_[static_cast<size_t>(pos)])) {
        if (widthLimit != 0 && font) {
            // The running width is cut to a whole number after every character: three advances of
            // 7.6 give 7, 14 and 21, not 22.8.
            const double next = std::trunc(width + MarkupAdvance(*font, text_[static_cast<size_t>(pos)]));
            // With advances of 10 and a limit of 35, the fourth character would reach 40; the
            // token then keeps the first two characters and the third starts the next token.
            if (next > widthLimit) {
                // The character before the overflowing one starts the next token too, but every
                // token takes at least one character so that a narrow control still progresses.
                pos = std::max(start + 1, pos - 1);
                break;
            }
            width = next;
        }
        ++pos;
    }
    // A final word with nothing after it is delivered as well.
    out = text_.substr(static_cast<size_t>(start), static_cast<size_t>(pos - start));
    return pos;
}

// For "[color ff0000]", n = 0 gives "color" and n = 1 gives "ff0000".
int XMarkupText::TagWord(const std::wstring& tag, int n, std::wstring& out) {
    out.clear();
    size_t i = 1;
    const auto inWord = [&tag](size_t at) { return tag[at] > 32 && tag[at] != L']'; };
    for (int skipped = 0; skipped < n; ++skipped) {
        if (i >= tag.size() || tag[i] == L'[') return 0;
        while (i < tag.size() && inWord(i)) ++i;
        while (i < tag.size() && tag[i] <= 32) ++i;
    }
    const size_t start = i;
    while (i < tag.size() && inWord(i)) ++i;
    // An empty tag leaves start at 1, past its end, where substr would throw; the min keeps the
    // position valid.
    out = tag.substr(std::min(start, tag.size()), i - std::min(start, tag.size()));
    return 1;
}

void XMarkupText::RenderChapter(const std::wstring& name, XMarkupWordLines& control) {
    if (text_.empty()) return;
    // NextToken does not measure the blank that is added to each word below; the 20 taken off
    // leaves a margin for it.
    const int32_t widthLimit = std::abs(control.MarkupWidth()) - 20;
    enFont* font = control.MarkupFont();
    // A stack, so that the end of a nested colour returns to the outer one; a surplus closing tag
    // is ignored.
    std::vector<uint32_t> colours;
    bool open = false;
    bool inLink = false;
    std::wstring token;
    std::wstring argument;
    int32_t position = 0;
    while ((position = NextToken(position, token, widthLimit, font)) >= 0) {
        const uint32_t colour = colours.empty() ? defaultColour : colours.back();
        bool literal = token[0] != L'[';
        if (!literal) {
            const std::wstring tagName = MarkupTagName(token);
            TagWord(token, 1, argument);
            if (tagName == L"chapter") {
                // Only the chapter being rendered opens; other chapter tags change nothing.
                if (argument == name) open = true;
                continue;
            }
            // Tags outside the wanted chapter are dropped before they act, so a colour or link
            // opened there cannot leak into it.
            if (!open) continue;
            if (tagName == L"/chapter") {
                open = false;
            } else if (tagName == L"color") {
                colours.push_back(MarkupHexColour(argument));
            } else if (tagName == L"/color") {
                if (!colours.empty()) colours.pop_back();
            } else if (tagName == L"link") {
                inLink = true;
            } else if (tagName == L"/link") {
                inLink = false;
            } else if (tagName == L"br") {
                control.NewLine();
            } else if (tagName == L"img") {
                // Texts may come from a server: a picture is named, never a path.
                if (!IsPlainResourceName(argument)) {
                    LogWarning("markup picture '%s' is not a plain resource name, skipped.",
                               MarkupNarrow(argument).c_str());
                    continue;
                }
                control.AddWord(new XSimpleImgCtrlItem(MarkupNarrow(argument)));
            } else {
                // An unknown tag is shown as a word, brackets included, in the current colour.
                literal = true;
            }
        }
        // Words between the link tags are dropped, but tags there still take effect.
        if (!literal || !open || inLink) continue;
        // Texts give colours as RGB: one without an alpha byte would draw nothing at all.
        const uint32_t shown = (colour >> 24) == 0 ? colour | 0xFF000000u : colour;
        // NextToken strips the blanks between words, so one is put back here. The default colour
        // 0x67A3D4 arrives as 0xFF67A3D4.
        control.AddWord(new XSimpleTextCtrlItem(token + L" ", shown, font));
    }
}

void XMarkupText::AppendWords(XMarkupTextLines& control, uint32_t argb, bool useControlColour) {
    if (text_.empty()) return;
    // CurrentLineEmpty is also false when there is no line at all, so a line is started in that
    // case too.
    if (!control.CurrentLineEmpty()) control.NewLine();
    const uint32_t colour = useControlColour ? control.TextColour() : argb;
    size_t i = 0;
    while (i < text_.size()) {
        while (i < text_.size() && text_[i] == kMarkupBlank) ++i;
        const size_t start = i;
        while (i < text_.size() && text_[i] != kMarkupBlank) ++i;
        // Trailing blanks leave start at the end of the text, and no empty word is added for them.
        if (i > start) control.AddText(text_.substr(start, i - start) + L" ", colour);
    }
}
