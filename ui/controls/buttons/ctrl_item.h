#pragma once
// XCtrlItem: the selectable item every row, header, menu entry, tab and knob derives from. It has
// four states (normal, hover, pressed, disabled), a selected flag, an integer value, a data word
// (the integer sort key of lists) and three callbacks: press (at the left button's press, with
// the item), click (at the press, when one was set) and double click (at the second and every
// further release on the item since the pointer entered it, with the item).
//
// Callbacks may remove, release or replace the item that calls them: the item holds a reference
// on itself while it calls out.
#include <cstdint>

#include "ui/callback.h"
#include "ui/win.h"

class XCtrlItem : public XWin {
public:
    enum State : int32_t { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
    static constexpr size_t kNameSize = 16;

    XCtrlItem();
    ~XCtrlItem() override;

    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    // The item's own operations, in their order.
    virtual void Select();
    virtual void Deselect();
    // The texts lists sort the item by; the base has none (null).
    virtual const char* GetTextA();
    virtual int32_t GetData();
    virtual const wchar_t* GetTextW();
    virtual void SetClickHandler(XCallback<> click);
    virtual void SetPressHandler(XCallback<XCtrlItem*> press);
    virtual bool IsEnabled();
    virtual void Disable();
    virtual void Enable();
    virtual bool IsSelected();
    virtual void SetState(int32_t newState);
    virtual void SetValue(int32_t newValue);
    virtual int32_t GetValue();
    // The item's 8-bit name (empty in the base; derived items return their own). Hides the
    // window's registry name, which callers reach through an XWin pointer.
    virtual const char* GetName();

    void SetData(int32_t word) { data = word; }
    void SetDoubleClickHandler(XCallback<XCtrlItem*> doubleClick) { doubleClick_ = std::move(doubleClick); }

    int32_t state = kNormal;
    uint8_t selected = 0;
    uint8_t clickHandlerSet = 0;
    // Completed clicks since the pointer last entered or left the item.
    int32_t clickCount = 0;
    int32_t value = 0;
    char itemName[kNameSize] = {};
    int32_t data = 0;

protected:
    XCallback<> click_;
    XCallback<XCtrlItem*> press_;
    XCallback<XCtrlItem*> doubleClick_;
};
