#pragma once
// XSimpleContainer: an ordered collection of selectable items with single or multiple selection
// (Ctrl and Shift clicks) and two callbacks, selection changed and item activated. The simple
// list, the multi-line lists and the universal menu build on it.
//
// The container owns its items: it takes the creator's reference of every item added, and
// clearing or removing an item destroys it. Items are found by window id, never by address.
#include <cstdint>
#include <vector>

#include "ui/callback.h"
#include "ui/controls/buttons/ctrl_item.h"

class XSimpleContainer : public XWin {
public:
    XSimpleContainer(int32_t width, int32_t height, bool multiSelect);
    ~XSimpleContainer() override;

    // Current index -1, every item destroyed, then the window.
    void Destroy() override;

    // The container's own operations, in their order.
    virtual int Clear();
    // key: the low 12 bits the mode (0..5), bits 0x3000 the direction (0 or 0x1000 ascending).
    virtual void Sort(uint32_t key);
    virtual int AddItem(XCtrlItem* item);
    virtual int RemoveItem(XCtrlItem* item);
    // Inserts before the existing item; 0 without inserting when that one is not held.
    virtual int InsertItem(XCtrlItem* item, XCtrlItem* existing);
    virtual XCtrlItem* GetFirstItem();
    // Wrapping: the first item's predecessor is the last item, the last one's successor the first.
    virtual XCtrlItem* GetPrevItem(XCtrlItem* item);
    virtual XCtrlItem* GetNextItem(XCtrlItem* item);
    virtual XCtrlItem* GetItem(int32_t index);
    virtual int32_t IndexOf(XCtrlItem* item);
    virtual void SelectItem(XCtrlItem* item);
    // Selects without deselecting anything: a negative index is the last item, one at or past
    // the count the first.
    virtual void SelectIndex(int32_t index);
    virtual void DeselectAll();
    virtual void SelectIfEnabled(int32_t index);
    // The press callback of every item.
    virtual int OnItemClicked(XCtrlItem* item);
    virtual int NotifySelect(XCtrlItem* item);

    // The scroll bar's change handler of the lists: the first visible index; a plain container
    // ignores it.
    virtual int SetColumnCount(int32_t index);

    void SetSelectHandler(XCallback<XCtrlItem*> handler) { selectHandler_ = std::move(handler); }
    void SetActivateHandler(XCallback<XCtrlItem*> handler) { activateHandler_ = std::move(handler); }
    const XCallback<XCtrlItem*>& ActivateHandler() const { return activateHandler_; }

    int32_t GetItemCount() const { return static_cast<int32_t>(items.size()); }
    int32_t GetCurrentIndex() const { return currentIndex; }
    XCtrlItem* GetCurrentItem() const { return currentItem; }
    const std::vector<XCtrlItem*>& GetSelection() const { return selection; }
    bool IsMultiSelect() const { return multiSelect != 0; }
    bool IsInSelection(const XCtrlItem* item) const;

    std::vector<XCtrlItem*> items;
    XCtrlItem* currentItem = nullptr;
    int32_t currentIndex = 0;
    uint8_t multiSelect = 0;
    // Each entry holds a reference, so an item dropped elsewhere is never read after it is freed.
    std::vector<XCtrlItem*> selection;

protected:
    // The press callback becomes OnItemClicked, the double click a copy of the activation callback.
    void Wire(XCtrlItem* item);
    // Takes the item off the selection (releasing the reference); false when it is not there.
    bool DropFromSelection(const XCtrlItem* item);
    void AppendToSelection(XCtrlItem* item);
    void ClearSelection();

    XCallback<XCtrlItem*> selectHandler_;
    XCallback<XCtrlItem*> activateHandler_;
};

// Whether item a goes before item b for the sort key (see XSimpleContainer::Sort). Mode 5 is not
// a strict order (its data rule looks at one side only); the container sorts with a sort that
// stays within its range whatever the comparison answers.
bool ContainerItemBefore(XCtrlItem* a, XCtrlItem* b, uint32_t key);
