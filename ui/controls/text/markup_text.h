#pragma once
// XMarkupText: a long text written in the square-bracket markup of help, unit descriptions and
// lobby panels, rendered one named chapter at a time into word lines, or appended word by word,
// tags uninterpreted, to text lines (chat, scripted dialogs).
//
// The text may come from a file or from a server, so every tag is bounded, a malformed tag ends
// the rendering, and picture tags accept only plain resource names.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/text/markup_lines.h"

class enFont;

// The longest tag, from "[" to "]": a longer one (or one without "]") ends the rendering.
constexpr int32_t kMaxMarkupTagSpan = 250;
// Files larger than this are refused (a help text is a few hundred kilobytes).
constexpr int64_t kMaxMarkupFileSize = 16 * 1024 * 1024;
// Words outside any colour tag.
constexpr uint32_t kMarkupDefaultColour = 0x67A3D4;

// True for a file name a text may name as a picture: not empty, no path separators (/ \ :), no
// "..", no leading dot, and only printable characters.
bool IsPlainResourceName(const std::wstring& name);

class XMarkupText {
public:
    // With isText the text is copied; otherwise it is the name of a file read whole, one
    // character per byte (a missing or unreadable file gives an empty text). Characters 1 to 31
    // become blanks either way.
    XMarkupText(const std::wstring& textOrFileName, bool isText);

    void SetText(const std::wstring& text);
    void Clear();
    const std::wstring& GetText() const { return text_; }
    int32_t GetLength() const { return static_cast<int32_t>(text_.size()); }

    // Adds the items of every part of the chapter `name` to the control.
    void RenderChapter(const std::wstring& name, XMarkupWordLines& control);
    // Appends the text's words, each followed by one blank, to the control; tags are plain words.
    void AppendWords(XMarkupTextLines& control, uint32_t argb, bool useControlColour);

    // The token from `position` into `out`: a tag with its brackets, or a word split to the width
    // limit (0: none) in the font (null: no split). Returns the position after the token, or -1
    // when no token is left or a tag is malformed. Every token takes at least one character.
    int32_t NextToken(int32_t position, std::wstring& out, int32_t widthLimit, const enFont* font) const;
    // The word after `n` skipped words of a tag's text (the first is its name) into `out`; 0 when
    // the tag ends first.
    static int TagWord(const std::wstring& tag, int n, std::wstring& out);

    uint32_t defaultColour = kMarkupDefaultColour;

private:
    std::wstring text_;
};
