#pragma once
// XTextCtrlAlign: a justified multi-line label made of one XTextCtrl per word. Every line but the
// last fills the width; a text of one line is centred. The block sits at the top, the bottom or
// the middle of the control.
#include <string>
#include <vector>

#include "ui/win.h"

class enFont;
class XTextCtrl;

// Vertical alignments; any other value centres the block.
constexpr int32_t kAlignTop = 4;
constexpr int32_t kAlignBottom = 8;

class XTextCtrlAlign : public XWin {
public:
    XTextCtrlAlign(const std::wstring& text, int32_t width, int32_t height, uint32_t argb, enFont* font,
                   int32_t verticalAlignment);
    ~XTextCtrlAlign() override;

    // A new width lays the kept text out again.
    void SetSize(int32_t width, int32_t height) override;

    // The holder of the placed words (a child), or null before a layout.
    XWin* Holder() const { return holder_; }
    int32_t GetLineStep() const { return lineStep_; }
    int32_t GetLineCount() const { return lineCount_; }

private:
    void Layout();

    enFont* font_ = nullptr;
    uint32_t color_ = 0;
    int32_t verticalAlignment_ = 0;
    int32_t lineStep_ = 16;
    XWin* holder_ = nullptr;
    int32_t lineCount_ = 0;
    std::wstring text_;
    int32_t laidOutWidth_ = 0;
};
