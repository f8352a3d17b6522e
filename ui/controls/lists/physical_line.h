#pragma once
// XPhysicalLine: one line of plain coloured text in a transparent multi-line list. Text is
// appended in pieces (segments) and broken between characters where it no longer fits the
// line's width; the line draws nothing itself (the list shows its text through a pool of
// labels). Presses on it go to the list.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/buttons/ctrl_item.h"

class enFont;

class XPhysicalLine : public XCtrlItem {
public:
    XPhysicalLine(int32_t width, int32_t height, uint32_t argb, enFont* font);

    int OnLButtonDown(XPoint point) override;

    // Appends the head of `text` that fits and takes the colour. 1 when the whole text was
    // taken; 0 when only a head was, the remainder then in `rest` (which may be `text` itself).
    // An empty line always takes at least one character, so that a width narrower than a glyph
    // still makes progress.
    int Append(const std::wstring& text, uint32_t argb, std::wstring& rest);

    const std::vector<std::wstring>& Segments() const { return segments; }
    const std::wstring& GetLineText() const { return text; }
    uint32_t GetColour() const { return colour; }

    std::vector<std::wstring> segments;
    std::wstring text;
    uint32_t colour = 0;
    int32_t softWrapped = 0;
    enFont* font = nullptr;
};
