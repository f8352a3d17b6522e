#pragma once
// XTransparentMultiLineCtrl: a scrolling list of plain coloured text (chat, the brief panel).
// Text is appended in pieces and broken between characters at the wrap width into physical
// lines; a fixed pool of labels, one per 16 pixels of height, shows the visible lines, with no
// backgrounds. Resizing re-wraps everything: lines that were ended because text did not fit run
// on, lines ended by a new line stay ended.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/text/markup_lines.h"

class XPhysicalLine;
class XTextCtrl;

// One piece of coloured text, as collected from and added back to the list.
struct XTextPiece {
    uint32_t colour = 0;
    std::wstring text;
};

class XTransparentMultiLineCtrl : public XMultiLineCtrl, public XMarkupTextLines {
public:
    static constexpr int32_t kRowHeight = 16;
    static constexpr uint32_t kDefaultColour = 0x00FFFFFF;

    // wrapWidth <= 0: the list's width. Width and height both 0 leave the list without a current
    // line: it takes no text until it is given a size.
    XTransparentMultiLineCtrl(int32_t width, int32_t height, enFont* font, int32_t wrapWidth,
                              uint32_t scrollBarStyle);
    ~XTransparentMultiLineCtrl() override;

    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;

    void Relayout() override;
    void NewLine() override;

    // Appends the text in the colour, wrapping as needed; every character goes to some line.
    // Returns 1.
    int AddText(const std::wstring& text, uint32_t argb) override;
    // A new size: rows follow the height (height / 16) and all text is wrapped again at the same
    // wrap width. The same size changes nothing.
    void Resize(int32_t width, int32_t height);
    // Every segment of every line with the line's colour, and a "\n" piece (colour 0) after each
    // non-empty line that was not soft-wrapped.
    virtual int CollectText(std::vector<XTextPiece>& pieces);
    // Clears the list, then adds the pieces: a "\n" piece ends a line that holds text; otherwise
    // it is added as text.
    virtual int AddSegments(const std::vector<XTextPiece>& pieces);

    bool CurrentLineEmpty() override;
    uint32_t TextColour() override { return defaultColour; }

    XPhysicalLine* GetCurrentPhysicalLine() const { return currentPhysical; }
    XPhysicalLine* GetPhysicalLine(int32_t index);
    int32_t GetWrapWidth() const { return wrapWidth; }
    const std::vector<XTextCtrl*>& Rows() const { return rows; }

    uint32_t defaultColour = kDefaultColour;
    uint32_t lineColour = 0;
    std::vector<XTextCtrl*> rows;
    int32_t wrapWidth = 0;
    XPhysicalLine* currentPhysical = nullptr;

    // Only the transparent list's own NewLine applies to it.
    using XMultiLineCtrl::AddWord;
};
