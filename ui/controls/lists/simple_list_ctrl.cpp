/*
 * Stacks variable-height items from the index firstVisible and attaches only those that fit whole.
 * Adding, removing, sorting, scrolling and key moves change the items or firstVisible and then go
 * through Relayout, which detaches all shown items, attaches the new ones and sets the scroll bar.
 * The scroll bar reports back through SetColumnCount, which ends in Relayout as well. An item on
 * show carries an extra reference held by the shown list, and DetachShown gives it back.
 */
#include "ui/controls/lists/simple_list_ctrl.h"

#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/drop_child.h"
#include "ui/input_routing.h"
#include "ui/ui_clock.h"

namespace {

uint32_t SimpleListNowMs() {
    return static_cast<uint32_t>(UIClock().AppTime() * 1000.0f);
}

bool SimpleListMouseHeld() {
    if (!gEngine || !gEngine->input) return false;
    const enMouse& mouse = gEngine->input->mouse;
    return mouse.isDown(kMouseLeft) || mouse.isDown(kMouseRight) || mouse.isDown(kMouseMiddle);
}

}  // namespace

XSimpleListCtrl::XSimpleListCtrl(int32_t width, int32_t height, bool showBar, uint32_t scrollBarStyle,
                                 bool multi)
    : XSimpleContainer(width, height, multi), showScrollBar(showBar ? 1 : 0) {
    // SetColumnCount is virtual, so the handler bound through the base class still reaches this
    // list's override and scrolls it.
    scrollBar = new XScrollBar(
        scrollBarStyle | kScrollVertical, height,
        XCallback<int32_t>(&XSimpleContainer::SetColumnCount, static_cast<XSimpleContainer*>(this)));
    SetFlags(kWinFocusable);
    Relayout();
}

XSimpleListCtrl::~XSimpleListCtrl() {
    DetachShown();
    // The scroll bar is attached kept alive: it is the list's to destroy.
    DropChild(scrollBar);
}

void XSimpleListCtrl::DetachShown() {
    std::vector<XCtrlItem*> old;
    // Swapping first leaves shown empty before any item is detached. An item that has meanwhile
    // gone to another parent is only released, not taken from there.
    old.swap(shown);
    for (XCtrlItem* item : old) {
        if (item->parent == this) item->RemoveFromParent();
        item->Release();
    }
}

XWin* XSimpleListCtrl::HitTestRect(XPoint point) {
    const bool inside =
        point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
    return inside ? this : nullptr;
}

int XSimpleListCtrl::OnChar(uint32_t character) {
    if (character == 9) return XWin::OnChar(character);
    if (character == 13 || character == 27 || character == 32) return parent ? parent->OnChar(character) : 0;
    if (typed_.size() < kMaxTypeAhead) {
        typed_.push_back(static_cast<char>(character & 0xFF));
        lastTyped_ = SimpleListNowMs();
    }
    // The handler may drop the list, replace the callback or change the typed text, so it runs on
    // copies while self holds the list.
    XWinRef self(this);
    const XCallback<const std::string&> handler = typeAhead_;
    const std::string typed = typed_;
    handler(typed);
    return 0;
}

void XSimpleListCtrl::Tick() {
    // Text last typed at 5000 ms is kept through 5999 and cleared at 6000.
    if (SimpleListNowMs() - lastTyped_ >= kTypeAheadPauseMs) typed_.clear();
    XWin::Tick();
}

int XSimpleListCtrl::OnMouseWheel(XPoint point) {
    if (!overflow) return 0;
    return scrollBar->OnMouseWheel(point);
}

int XSimpleListCtrl::OnKeyDown() {
    XWinRef self(this);
    if (!SimpleListMouseHeld()) {
        // The page keys move two items less than a page: with a page of 10 and item 20 current,
        // Page Down aims at 28 and Page Up at 12.
        const int32_t page = scrollBar->GetPage();
        int32_t target = 0;
        bool move = true;
        if (IsKeyDown(plat::kScanDown, false))
            target = currentIndex + 1;
        else if (IsKeyDown(plat::kScanUp, false))
            target = currentIndex - 1;
        else if (IsKeyDown(plat::kScanPageUp, false))
            target = currentIndex - page + 2;
        else if (IsKeyDown(plat::kScanPageDown, false))
            target = currentIndex + page - 2;
        else
            move = false;
        if (move) {
            SelectIfEnabled(target);
            ScrollToEnd();
        }
    }
    return XWin::OnKeyDown();
}

int XSimpleListCtrl::Clear() {
    XWinRef self(this);
    itemCount = 0;
    firstVisible = 0;
    // The shown items are children of the list, so they are detached before the container destroys
    // them.
    DetachShown();
    XSimpleContainer::Clear();
    if (scrollBar->parent) scrollBar->RemoveFromParent();
    return 0;
}

void XSimpleListCtrl::Sort(uint32_t key) {
    XSimpleContainer::Sort(key);
    Relayout();
}

int XSimpleListCtrl::AddItem(XCtrlItem* item) {
    if (!item) return 0;
    XSimpleContainer::AddItem(item);
    ++itemCount;
    Relayout();
    return 1;
}

int XSimpleListCtrl::InsertItem(XCtrlItem* item, XCtrlItem* existing) {
    if (!item) return 0;
    const int result = XSimpleContainer::InsertItem(item, existing);
    // The count follows what is held: an item that found no place is not counted (it stays
    // its creator's).
    if (result) ++itemCount;
    Relayout();
    return result;
}

int XSimpleListCtrl::RemoveItem(XCtrlItem* item) {
    if (!item) return 0;
    XWinRef self(this);
    // This has to be asked before the removal, after which the index lookup would no longer find
    // the item and the count would stay too high.
    const bool held = IndexOf(item) >= 0;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if ((*it)->id == item->id) {
            XCtrlItem* detached = *it;
            shown.erase(it);
            if (detached->parent == this) detached->RemoveFromParent();
            detached->Release();
            break;
        }
    }
    XSimpleContainer::RemoveItem(item);
    if (held) --itemCount;
    Relayout();
    return 0;
}

int XSimpleListCtrl::NotifySelect(XCtrlItem* item) {
    return XSimpleContainer::NotifySelect(item);
}

int XSimpleListCtrl::SetColumnCount(int32_t index) {
    firstVisible = index;
    Relayout();
    return 0;
}

// Rebuilds the view from scratch. Starting past the first item counts as overflow in itself, so
// the scroll bar stays available even when all the remaining items fit.
void XSimpleListCtrl::Relayout() {
    XWinRef self(this);
    DetachShown();
    if (scrollBar->parent) scrollBar->RemoveFromParent();
    itemWidth = GetWidth() - scrollBar->GetWidth();
    overflow = firstVisible > 0 ? 1 : 0;
    if (items.empty()) return;
    const int32_t height = GetHeight();
    int32_t y = 0;
    for (int32_t i = firstVisible < 0 ? 0 : firstVisible; i < GetItemCount(); ++i) {
        XCtrlItem* item = items[static_cast<size_t>(i)];
        const int32_t h = item->GetHeight();
        // An item that would fit only in part is left out. With a height of 100 and items of 30,
        // three are shown and the fourth, ending at 120, sets overflow.
        if (y + h > height) {
            overflow = 1;
            break;
        }
        item->MoveTo(rect.left, rect.top + y + 1);
        item->SetSize(itemWidth, h);
        item->AddRef();
        shown.push_back(item);
        AddChild(item, true);
        y += h;
    }
    // The page is counted from item 0 and not from the first visible one, so scrolling doesn't
    // change it. Ten items of 30 in a height of 100 give a page of 3 and a range of 7, and index 7
    // shows the last three.
    int32_t page = 0;
    for (int32_t used = 0; page < GetItemCount(); ++page) {
        used += items[static_cast<size_t>(page)]->GetHeight();
        if (used > height) break;
    }
    scrollBar->SetRange(itemCount - page, firstVisible, page);
    scrollBar->SetLength(height);
    if (showScrollBar && overflow) {
        AddChildFirst(scrollBar, true);
        scrollBar->MoveTo(rect.right - scrollBar->GetWidth() + 1 + scrollBarOffsetX,
                          rect.top + scrollBarOffsetY);
    }
}

// Puts the current item at the top when it lies at or above the first visible one. Otherwise it
// walks back from the current item while the heights fit, which puts that item at the bottom: with
// items of 30, a height of 100 and item 5 current, items 5, 4 and 3 use 90, so 3 becomes the
// first.
void XSimpleListCtrl::ScrollToEnd() {
    if (firstVisible >= currentIndex) {
        firstVisible = currentIndex;
    } else if (currentIndex < GetItemCount()) {
        int32_t used = 0;
        int32_t first = currentIndex;
        for (int32_t i = currentIndex; i >= 0; --i) {
            used += items[static_cast<size_t>(i)]->GetHeight();
            if (used > GetHeight()) break;
            first = i;
        }
        firstVisible = first;
    }
    Relayout();
}

int32_t XSimpleListCtrl::GetFirstVisible() {
    return firstVisible;
}

// An item counts as visible only when it fits whole: the heights from the first visible item
// through this one must not exceed the list's height.
bool XSimpleListCtrl::IsItemVisible(XCtrlItem* item) {
    const int32_t index = IndexOf(item);
    if (index < 0 || index < firstVisible) return false;
    int32_t used = 0;
    for (int32_t i = firstVisible; i <= index; ++i) used += items[static_cast<size_t>(i)]->GetHeight();
    return used <= GetHeight();
}

void XSimpleListCtrl::SetScrollHandler(XCallback<const std::string&> handler) {
    typeAhead_ = std::move(handler);
}

XScrollBar* XSimpleListCtrl::GetScrollBar() {
    return scrollBar;
}

void XSimpleListCtrl::SetScrollBarOffset(int32_t x, int32_t y) {
    scrollBarOffsetX = x;
    scrollBarOffsetY = y;
}
