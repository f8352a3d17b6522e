#pragma once
// What the markup renderer writes into. Word lines hold one item window per word or picture and
// start a new line when an item does not fit; text lines hold plain coloured text that they wrap
// themselves. The multi-line lists implement these; tests record what they receive.
#include <cstdint>
#include <string>

class XCtrlItem;
class enFont;

class XMarkupWordLines {
public:
    virtual ~XMarkupWordLines() = default;
    // The absolute width of the control: the renderer splits words that are wider than it.
    virtual int32_t MarkupWidth() = 0;
    virtual enFont* MarkupFont() = 0;
    virtual void NewLine() = 0;
    // Takes the new item (the creator's reference). 1 when placed; 0 when the item is wider
    // than an empty line: the control then destroys it.
    virtual int AddWord(XCtrlItem* item) = 0;
};

class XMarkupTextLines {
public:
    virtual ~XMarkupTextLines() = default;
    // True when the control has a current line that holds no text yet.
    virtual bool CurrentLineEmpty() = 0;
    virtual void NewLine() = 0;
    virtual int AddText(const std::wstring& text, uint32_t argb) = 0;
    // The colour owners give plain text in this control.
    virtual uint32_t TextColour() = 0;
};
