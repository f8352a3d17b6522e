#pragma once
// XTextCtrlEx: a multi-line label that lays a text out into one XTextCtrl per line, breaking
// lines between words at its width and at "[br]"; also the layout engine of tooltips, message
// boxes, hint panels and the multi-line input. Line widths are measured in systemfont13 whatever
// the label font, so every wrapped text of the toolkit breaks alike.
#include <string>
#include <vector>

#include "ui/win.h"

class enFont;
class XTextCtrl;

// Alignment bits.
constexpr uint32_t kTextCentreLines = 1;  // each line centred horizontally
constexpr uint32_t kTextCentreBlock = 2;  // the block of lines centred vertically

// The longest text a layout handles; longer texts are cut.
constexpr size_t kMaxLayoutText = 16383;

class XTextCtrlEx : public XWin {
public:
    struct XLine {
        int32_t windowId;
        int32_t lineNumber;
        XTextCtrl* label;  // a child of the control while the layout stands
    };

    XTextCtrlEx(const std::wstring& text, uint32_t argb, int32_t width, int32_t height, enFont* font,
                uint32_t alignment);
    ~XTextCtrlEx() override;

    // Lays the text out again (see text_ctrl_ex.cpp) and returns the caret's pixel position,
    // relative to the control, of the character index caretIndex, (0, 0) when the text has no
    // such position. With caretIndex < 0 "[br]" breaks the line.
    XPoint WrapText(const std::wstring& text, uint32_t argb, int32_t caretIndex);
    // The same without word wrapping, for the multi-line input: the text is taken as 8-bit
    // characters and a line ends before the first character that would not fit.
    XPoint LayoutChars(const std::wstring& text, uint32_t argb, int32_t caretIndex);

    // Not stepped: lines x line height; stepped: lines x line step - 6. One line's worth when
    // there is no line.
    int32_t GetTextHeight(bool stepped) const;
    // The width of the widest line label.
    int32_t GetTextWidth() const { return widest_; }
    int32_t GetLineCount() const { return lineCount_; }
    int32_t GetLineStep() const { return lineStep_; }
    int32_t GetLineHeight() const { return lineHeight_; }
    const std::vector<XLine>& Lines() const { return lines_; }

private:
    XPoint Layout(std::wstring text, uint32_t argb, int32_t caretIndex, bool wordWrap);
    // A character's share of a line's width in the measuring font.
    float Advance(wchar_t c) const;
    void CloseLines();

    enFont* font_ = nullptr;
    int32_t lineStep_ = 6;
    int32_t lineHeight_ = 16;
    std::vector<XLine> lines_;
    uint32_t alignment_ = 0;
    int32_t lineCount_ = 1;
    int32_t widest_ = 0;
    // Every line is measured in systemfont13; held for the control's life.
    enFont* measureFont_ = nullptr;
};
