#pragma once
// XSimpleListCtrl: a vertical list view over a container: the items stacked from a first visible
// index, a vertical scroll bar shown only when they overflow, keyboard moves of the selection,
// wheel scrolling and a type-ahead text that a pause of a second starts afresh.
//
// The list shows its items as children added kept alive, so taking them out of view never
// destroys them; the container part owns them.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/lists/simple_container.h"

class XScrollBar;

class XSimpleListCtrl : public XSimpleContainer {
public:
    // The type-ahead text holds at most this many characters (a 2048-byte buffer with its end).
    static constexpr size_t kMaxTypeAhead = 2047;
    // Characters typed within this pause make one type-ahead text.
    static constexpr uint32_t kTypeAheadPauseMs = 1000;

    XSimpleListCtrl(int32_t width, int32_t height, bool showScrollBar, uint32_t scrollBarStyle,
                    bool multiSelect);
    ~XSimpleListCtrl() override;

    XWin* HitTestRect(XPoint point) override;
    int OnChar(uint32_t character) override;
    int OnMouseWheel(XPoint point) override;
    int OnKeyDown() override;
    void Tick() override;

    int Clear() override;
    void Sort(uint32_t key) override;
    int AddItem(XCtrlItem* item) override;
    int RemoveItem(XCtrlItem* item) override;
    int InsertItem(XCtrlItem* item, XCtrlItem* existing) override;
    int NotifySelect(XCtrlItem* item) override;
    // First visible := index, then a layout: the scroll bar's change handler.
    int SetColumnCount(int32_t index) override;

    // The list's own operations, in their order.
    virtual void Relayout();
    // Scrolls so that the current item is shown.
    virtual void ScrollToEnd();
    virtual int32_t GetFirstVisible();
    virtual bool IsItemVisible(XCtrlItem* item);
    // The type-ahead callback, called with the whole typed text after each character.
    virtual void SetScrollHandler(XCallback<const std::string&> handler);
    virtual XScrollBar* GetScrollBar();

    // Added to the scroll bar's place by the next layout.
    void SetScrollBarOffset(int32_t x, int32_t y);

    const std::string& GetTypedText() const { return typed_; }
    bool IsOverflowing() const { return overflow != 0; }
    int32_t GetShownCount() const { return static_cast<int32_t>(shown.size()); }
    int32_t GetItemWidth() const { return itemWidth; }

    int32_t scrollBarOffsetX = 0;
    int32_t scrollBarOffsetY = 0;
    XScrollBar* scrollBar = nullptr;
    int32_t itemWidth = 0;
    int32_t firstVisible = 0;
    // The items attached to the list; each entry holds a reference.
    std::vector<XCtrlItem*> shown;
    uint8_t showScrollBar = 0;
    uint8_t overflow = 0;
    int32_t itemCount = 0;

protected:
    // Detaches every shown item and releases the shown list.
    void DetachShown();

private:
    std::string typed_;
    XCallback<const std::string&> typeAhead_;
    uint32_t lastTyped_ = 0;
};
