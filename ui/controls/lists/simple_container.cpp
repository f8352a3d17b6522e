/*
 * Keeps an ordered list of items and a selection, each holding its own reference to an item, while
 * the current item is a bare pointer that has to be cleared when its entry goes. Items are matched
 * by id, not by address. Adding an item wires its presses to OnItemClicked, which updates the
 * selection according to Ctrl and Shift and then goes through SelectItem to SelectIndex, where the
 * select handler is called. Handlers may change or destroy the container, so references are held
 * around them.
 */
#include "ui/controls/lists/simple_container.h"

#include <string_view>

#include "core/base/texts/name_compare.h"
#include "core/base/user_data/user_folders.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/lists/list_order.h"
#include "ui/drop_child.h"
#include "ui/input_routing.h"

namespace {

std::string_view ContainerTextA(XCtrlItem* item) {
    const char* text = item->GetTextA();
    return text ? std::string_view(text) : std::string_view();
}

std::wstring_view ContainerTextW(XCtrlItem* item) {
    const wchar_t* text = item->GetTextW();
    return text ? std::wstring_view(text) : std::wstring_view();
}

// The C runtime's wide case-insensitive compare folds only A to Z.
wchar_t ContainerFoldW(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

int ContainerCompareNoCaseW(std::wstring_view a, std::wstring_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t x = ContainerFoldW(a[i]);
        const wchar_t y = ContainerFoldW(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text is lower: "ab" comes before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ContainerSign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

// The low 12 bits of the key choose what is compared, and the bits 0x3000 the direction: 0 and
// 0x1000 ascend, the other two values descend. So 0x2004 sorts by GetData with the highest first.
// Equal values answer false in both directions, which lets the stable sort keep their order.
bool ContainerItemBefore(XCtrlItem* a, XCtrlItem* b, uint32_t key) {
    const uint32_t mode = key & 0xFFF;
    const uint32_t direction = key & 0x3000;
    const bool ascending = direction == 0 || direction == 0x1000;
    int order = 0;  // negative: a's value is lower
    switch (mode) {
        case 0:
            order = ContainerSign(CompareNoCase(ContainerTextA(a), ContainerTextA(b)));
            break;
        case 1:
            order = ContainerSign(ContainerTextA(a).compare(ContainerTextA(b)));
            break;
        case 2:
            order = ContainerCompareNoCaseW(ContainerTextW(a), ContainerTextW(b));
            break;
        case 3:
            order = ContainerSign(ContainerTextW(a).compare(ContainerTextW(b)));
            break;
        case 4: {
            const int32_t x = a->GetData();
            const int32_t y = b->GetData();
            order = x < y ? -1 : (x > y ? 1 : 0);
            break;
        }
        case 5:
            // This mode ignores the direction bits. An item with data 0 that is not an own alias
            // goes before one with other data; asked the other way round, the pair is compared by
            // name, so both answers can be true. Sort therefore relies on SortTolerant, which ends
            // whatever the comparison says.
            if (a->GetData() == 0 && !IsOwnAlias(std::string(ContainerTextA(a))) && b->GetData() != 0)
                return true;
            return CompareNoCase(ContainerTextA(a), ContainerTextA(b)) < 0;
        default:
            // An unknown mode puts nothing before anything, so sorting leaves the order unchanged.
            return false;
    }
    return ascending ? order < 0 : order > 0;
}

XSimpleContainer::XSimpleContainer(int32_t width, int32_t height, bool multi)
    : XWin(XRect{0, 0, width, height}), multiSelect(multi ? 1 : 0) {}

XSimpleContainer::~XSimpleContainer() {
    ClearSelection();
    std::vector<XCtrlItem*> left;
    // The list is emptied before the items are destroyed, so a call that comes back here meanwhile
    // finds no half-destroyed entries.
    left.swap(items);
    for (XCtrlItem* item : left) {
        item->Destroy();
        item->Release();
    }
}

void XSimpleContainer::Destroy() {
    XWinRef self(this);
    currentIndex = -1;
    Clear();
    XWin::Destroy();
}

bool XSimpleContainer::IsInSelection(const XCtrlItem* item) const {
    if (!item) return false;
    for (const XCtrlItem* s : selection)
        if (s->id == item->id) return true;
    return false;
}

bool XSimpleContainer::DropFromSelection(const XCtrlItem* item) {
    for (auto it = selection.begin(); it != selection.end(); ++it) {
        if ((*it)->id == item->id) {
            XCtrlItem* dropped = *it;
            selection.erase(it);
            // Released only after the entry is erased, since this may be the last reference to the
            // item.
            dropped->Release();
            return true;
        }
    }
    return false;
}

void XSimpleContainer::AppendToSelection(XCtrlItem* item) {
    item->AddRef();
    selection.push_back(item);
}

void XSimpleContainer::ClearSelection() {
    std::vector<XCtrlItem*> old;
    old.swap(selection);
    for (XCtrlItem* item : old) item->Release();
}

void XSimpleContainer::Wire(XCtrlItem* item) {
    item->SetPressHandler(XCallback<XCtrlItem*>(&XSimpleContainer::OnItemClicked, this));
    item->SetDoubleClickHandler(activateHandler_);
}

int XSimpleContainer::Clear() {
    XWinRef self(this);
    std::vector<XCtrlItem*> old;
    // Items, selection and current item are all reset before the first item is destroyed, so code
    // run by the destruction sees an empty container.
    old.swap(items);
    ClearSelection();
    currentItem = nullptr;
    currentIndex = 0;
    for (XCtrlItem* item : old) {
        RemoveAndDestroy(item);
        item->Release();
    }
    return 0;
}

void XSimpleContainer::Sort(uint32_t key) {
    SortTolerant(items, [key](XCtrlItem* a, XCtrlItem* b) { return ContainerItemBefore(a, b, key); });
}

int XSimpleContainer::AddItem(XCtrlItem* item) {
    if (!item) return 0;
    item->AddRef();
    items.push_back(item);
    Wire(item);
    return 1;
}

int XSimpleContainer::RemoveItem(XCtrlItem* item) {
    if (!item) return 0;
    const int32_t index = IndexOf(item);
    // An item no longer in the list may still be selected; dropping it from there also counts as
    // removed.
    if (index < 0) return DropFromSelection(item) ? 1 : 0;
    XWinRef self(this);
    XCtrlItem* held = items[static_cast<size_t>(index)];
    items.erase(items.begin() + index);
    DropFromSelection(held);
    // The current item is only a pointer into the items: it must not outlive its entry.
    if (currentItem == held) currentItem = nullptr;
    RemoveAndDestroy(held);
    // The list's reference goes last: it keeps the item valid through the selection drop and the
    // destruction above.
    held->Release();
    return 1;
}

int XSimpleContainer::InsertItem(XCtrlItem* item, XCtrlItem* existing) {
    if (!item) return 0;
    const int32_t at = IndexOf(existing);
    // Without a known item to insert before, nothing is added and no reference is taken.
    if (at < 0) return 0;
    item->AddRef();
    items.insert(items.begin() + at, item);
    Wire(item);
    return 1;
}

XCtrlItem* XSimpleContainer::GetFirstItem() {
    return items.empty() ? nullptr : items.front();
}

XCtrlItem* XSimpleContainer::GetPrevItem(XCtrlItem* item) {
    const int32_t index = IndexOf(item);
    if (index < 0) return nullptr;
    // Wraps from the first item to the last; a lone item is its own neighbour.
    return items[static_cast<size_t>(index == 0 ? GetItemCount() - 1 : index - 1)];
}

XCtrlItem* XSimpleContainer::GetNextItem(XCtrlItem* item) {
    const int32_t index = IndexOf(item);
    if (index < 0) return nullptr;
    return items[static_cast<size_t>(index + 1 == GetItemCount() ? 0 : index + 1)];
}

XCtrlItem* XSimpleContainer::GetItem(int32_t index) {
    return index >= 0 && index < GetItemCount() ? items[static_cast<size_t>(index)] : nullptr;
}

int32_t XSimpleContainer::IndexOf(XCtrlItem* item) {
    if (!item) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->id == item->id) return static_cast<int32_t>(i);
    return -1;
}

void XSimpleContainer::SelectItem(XCtrlItem* item) {
    const int32_t index = IndexOf(item);
    // An item not in the list becomes an index one past the end, which SelectIndex turns into the
    // first item.
    SelectIndex(index < 0 ? GetItemCount() : index);
}

void XSimpleContainer::SelectIndex(int32_t index) {
    currentIndex = 0;
    if (items.empty()) return;
    // Out of range wraps: of 5 items, -1 selects index 4 and 5 selects index 0.
    if (index < 0) index = GetItemCount() - 1;
    if (index >= GetItemCount()) index = 0;
    currentIndex = index;
    XCtrlItem* item = items[static_cast<size_t>(index)];
    item->Select();
    currentItem = item;
    // Other items are not deselected here; callers do that first. The item joins only an empty
    // selection, because the Ctrl and Shift paths have already appended theirs and would otherwise
    // hold it twice.
    if (selection.empty()) AppendToSelection(item);
    XWinRef self(this);
    XWinRef keep(item);
    // Called through a copy, so a handler that replaces the stored one does not destroy the
    // callback while it runs.
    const XCallback<XCtrlItem*> handler = selectHandler_;
    handler(item);
}

void XSimpleContainer::DeselectAll() {
    ClearSelection();
    // Walks a copy of the list, as the calls on the items may change the list itself.
    const std::vector<XCtrlItem*> snapshot = items;
    for (XCtrlItem* item : snapshot) {
        item->Deselect();
        item->OnMouseLeave();
    }
}

void XSimpleContainer::SelectIfEnabled(int32_t index) {
    XCtrlItem* item = GetItem(index);
    // Checked before anything is deselected: a missing or disabled item leaves the present
    // selection alone.
    if (!item || !item->IsEnabled()) return;
    DeselectAll();
    SelectIndex(index);
}

int XSimpleContainer::OnItemClicked(XCtrlItem* item) {
    if (!item) return 0;
    XWinRef self(this);
    XWinRef keep(item);
    const bool ctrl = IsKeyDown(plat::kScanLeftCtrl, false);
    const bool shift = IsKeyDown(plat::kScanLeftShift, false);
    if (!multiSelect || (!ctrl && !shift)) {
        DeselectAll();
        SelectItem(item);
        return 0;
    }
    if (ctrl) {
        if (IsInSelection(item)) {
            // The last selected item stays: a Ctrl click never leaves the selection empty.
            if (selection.size() < 2) return 0;
            item->Deselect();
            item->OnMouseLeave();
            DropFromSelection(item);
            return 0;
        }
        AppendToSelection(item);
    }
    if (shift) {
        // The range starts at the item selected longest, read before DeselectAll empties the
        // selection. The range is appended from that end, so the start stays in front: from 4, a
        // Shift click on 2 selects 4, 3, 2, and a next one on 6 runs from 4 again.
        int32_t anchor = selection.empty() ? 0 : IndexOf(selection.front());
        if (anchor < 0) anchor = 0;
        DeselectAll();
        const int32_t target = IndexOf(item);
        if (target >= 0) {
            const int32_t step = anchor <= target ? 1 : -1;
            for (int32_t i = anchor;; i += step) {
                XCtrlItem* ranged = GetItem(i);
                // The select handler runs for every item of the range and may shorten the list; a
                // missing item then ends the walk before the target is met.
                if (!ranged) break;
                AppendToSelection(ranged);
                SelectItem(ranged);
                if (i == target) break;
            }
        }
    }
    // After a Shift range this selects the clicked item once more, so it ends as the current one
    // and the handler hears of it last.
    SelectItem(item);
    return 0;
}

int XSimpleContainer::NotifySelect(XCtrlItem* item) {
    XWinRef self(this);
    // Runs the activate handler, not the select handler, and leaves selection and current item
    // unchanged.
    const XCallback<XCtrlItem*> handler = activateHandler_;
    handler(item);
    return 0;
}

// A plain container has no columns: the count is ignored and 0 returned.
int XSimpleContainer::SetColumnCount(int32_t) {
    return 0;
}
