#pragma once
// XSimpleLineCtrl: one line of a multi-line list, a row of word items (text, picture and link
// items of the markup) placed side by side from its left edge and sharing its bottom edge. The
// line grows to its tallest word. Presses on a line go to the list; a line is never selected by
// the mouse.
#include <cstdint>

#include "ui/controls/buttons/ctrl_item.h"

class XSimpleContainer;

class XSimpleLineCtrl : public XCtrlItem {
public:
    XSimpleLineCtrl(int32_t width, int32_t height);

    int OnLButtonDown(XPoint point) override;
    int OnRButtonDown(XPoint point) override;

    // The summed widths of the words; -1 without a words container.
    int32_t GetUsedWidth();
    // 1 when the word is placed (the line then owns it); 0 when it does not fit the rest of the
    // line (a word ending exactly at the right edge fits).
    int AddWord(XCtrlItem* item);

    XSimpleContainer* GetWords() const { return words; }

    // Tracks the words; the line's first child, destroyed with it.
    XSimpleContainer* words = nullptr;
};
