#pragma once
// XMultiLineCtrl: a scrolling list of word lines. Words (item windows made by the caller, such
// as the markup renderer's text and picture items) are handed over one at a time; one that does
// not fit the current line starts a new line. The list always has a current line, the last one.
// Down, Up, Page Up and Page Down scroll it while it has the focus, repeating every 100 ms while
// held.
#include <cstdint>

#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/markup_lines.h"

class XSimpleLineCtrl;
class enFont;

// Milliseconds on the controls' clock of the last keyboard scroll step or pass-through, shared by
// every multi-line list.
extern uint32_t gMultiLineKeyTime;

class XMultiLineCtrl : public XSimpleListCtrl, public XMarkupWordLines {
public:
    // Lines are the list's width less this, and start this high.
    static constexpr int32_t kLineMargin = 20;
    static constexpr int32_t kLineHeight = 17;
    // Held keys scroll again after this pause.
    static constexpr uint32_t kKeyRepeatMs = 100;

    XMultiLineCtrl(int32_t width, int32_t height, enFont* font, uint32_t scrollBarStyle);
    ~XMultiLineCtrl() override;

    void Destroy() override;
    int OnKeyDown() override;
    void Tick() override;

    // The list's own operations, in their order.
    void NewLine() override;
    // Takes the creator's reference of the item. 1 when placed; 0 when it is wider than an empty
    // line: it is then destroyed and the fresh empty line stays. No layout runs: callers lay the
    // list out when they have added their words.
    int AddWord(XCtrlItem* item) override;
    int Clear() override;

    enFont* GetFont() const { return font; }
    XSimpleLineCtrl* GetCurrentLine() const { return currentLine; }
    int32_t GetLineCount() const { return GetItemCount(); }
    // Lines times the font's line height.
    int32_t GetContentHeight() const;
    // Keeps the first visible line within 0 .. lines - page (the upper bound last), then lays out.
    void ClampFirstVisible();

    int32_t MarkupWidth() override { return GetWidth(); }
    enFont* MarkupFont() override { return font; }

    enFont* font = nullptr;
    XSimpleLineCtrl* currentLine = nullptr;

private:
    bool closing_ = false;
    // Moves the first visible line by the key's step.
    void ScrollStep(uint8_t scanCode);
};
