#pragma once
// XToolTipEx: the hover tooltip every window shows for its help text. Each "[br]"-separated part
// of the text is one wrapped black label in the smallest interface font, on a body picture with
// a bottom strip below it. It is shown as an overlay and destroyed when it is removed.
#include <string>
#include <vector>

#include "ui/win.h"

class XTextCtrlEx;

class XToolTipEx : public XWin {
public:
    static constexpr int32_t kLineWidth = 300;
    static constexpr int32_t kLineHeight = 16;
    static constexpr uint32_t kTextColor = 0xFF000000;

    explicit XToolTipEx(const std::wstring& text);
    ~XToolTipEx() override;

    // Appends one line label; the tooltip widens to it and grows by its height plus 6.
    void AddLine(const std::wstring& text);
    void Draw() override;

    const std::vector<XTextCtrlEx*>& Lines() const { return lines_; }

private:
    XTextCtrlEx* MakeLine(const std::wstring& text);

    // The labels are the tooltip's own windows, drawn by it and destroyed with it.
    std::vector<XTextCtrlEx*> lines_;
    enComplexSprite* body_ = nullptr;
    enComplexSprite* strip_ = nullptr;
};
