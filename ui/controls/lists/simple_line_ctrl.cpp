/*
 * Packs words into one row: each word becomes a child of the line, while an inner container tracks
 * the words so that the used width can be summed afresh.
 */
#include "ui/controls/lists/simple_line_ctrl.h"

#include <algorithm>

#include "ui/controls/lists/simple_container.h"

XSimpleLineCtrl::XSimpleLineCtrl(int32_t width, int32_t height) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    words = new XSimpleContainer(width, height, false);
    AddChild(words, false);
    words->MoveTo(rect.left, rect.top);
}

int XSimpleLineCtrl::OnLButtonDown(XPoint point) {
    return XWin::OnLButtonDown(point);
}

int XSimpleLineCtrl::OnRButtonDown(XPoint point) {
    return XWin::OnRButtonDown(point);
}

int32_t XSimpleLineCtrl::GetUsedWidth() {
    if (!words) return -1;
    int32_t used = 0;
    for (XCtrlItem* word : words->items) used += word->GetWidth();
    return used;
}

int XSimpleLineCtrl::AddWord(XCtrlItem* item) {
    if (!item || !words) return 0;
    const int32_t used = GetUsedWidth();
    const int32_t w = item->GetWidth();
    if (used + w > GetWidth()) return 0;
    AddChild(item, true);
    item->MoveTo(rect.left + used, rect.top);
    // The height must grow before the loop below, which aligns every word to the line's new bottom
    // edge.
    SetSize(GetWidth(), std::max(GetHeight(), item->GetHeight()));
    words->AddItem(item);
    // The container holds its own reference now; the creator's goes when the words are cleared.
    for (XCtrlItem* word : words->items) word->MoveTo(word->rect.left, rect.bottom - word->GetHeight());
    return 1;
}
