#pragma once
// XWin: the node of the retained window tree that every screen, dialog, panel and control
// derives from. Windows are reference counted and never deleted directly: a new window holds
// its creator's reference and the registry's; its parent's child list holds one more, and the
// child holds one on its parent. A child added without keep-alive belongs to the tree and is
// destroyed when it is removed; one added with keep-alive stays its creator's, who destroys it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/ref_counted.h"
#include "ui/callback.h"
#include "ui/polygon_region.h"

struct XRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Window flags.
constexpr uint32_t kWinFocusable = 4;  // a Tab stop, and the focus target of a left click
constexpr uint32_t kWinDraggable = 8;  // captured by a left press and moved by the mouse

// Mouse-cursor kinds; 18 is the busy cursor.
constexpr int32_t kCursorDefault = 0;
constexpr int32_t kCursorBusy = 18;

// Longest window name kept.
constexpr size_t kMaxWindowName = 255;

class enComplexSprite;
class enScreenText;

// Tooltip timing: the mouse rests this long on a window before its tooltip shows, and the
// tooltip goes once it has rested this long.
constexpr uint32_t kToolTipDelayMs = 500;
constexpr uint32_t kToolTipLastMs = 14999;

class XWin : public RefCounted {
public:
    XWin();
    explicit XWin(const XRect& rect);
    ~XWin() override;

    // The 31 operations, in their order.
    virtual bool IsShown(bool parentOnly);
    virtual const char* GetClassName();
    virtual void Destroy();
    virtual XWin* HitTest(XPoint point);
    virtual XWin* HitTestRect(XPoint point);
    virtual int OnShow();
    virtual void Draw();
    virtual void MoveBy(int32_t dx, int32_t dy);
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void MoveToInParent(int32_t x, int32_t y);
    virtual void SetSize(int32_t width, int32_t height);
    virtual int OnLButtonDown(XPoint point);
    virtual int OnLButtonUp(XPoint point);
    virtual int OnRButtonDown(XPoint point);
    virtual int OnRButtonUp(XPoint point);
    virtual int OnMButtonDown(XPoint point);
    virtual int OnMButtonUp(XPoint point);
    virtual int OnMouseMove(XPoint point, XPoint delta);
    virtual int OnMouseEnter();
    virtual int OnMouseLeave();
    virtual int OnChar(uint32_t character);
    virtual int OnMouseWheel(XPoint point);
    virtual int OnKeyDown();
    virtual int OnDrag(XPoint point, XPoint delta);
    virtual int OnSetFocus();
    virtual int OnKillFocus(XWin* newFocus);
    virtual void Tick();
    virtual int OnPosted();
    virtual int OnScreenResize();
    virtual void ShowContextMenu(XPoint point);

    // Identity and registry.
    void Init();
    void Register();
    void Unregister();
    void SetName(const std::string& newName);
    const std::string& GetName() const { return name; }
    // The registered window of that id when this window is its parent.
    XWin* GetChildById(int32_t childId);

    // Tree.
    int AddChild(XWin* child, bool keepAlive);
    int AddChildFirst(XWin* child, bool keepAlive);
    int AddChildAt(int32_t x, int32_t y, XWin* child, bool keepAlive);
    void SetDepth(int32_t newDepth);
    bool RemoveFromParent();
    void Close(int levels);

    // Geometry.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void SetFlags(uint32_t newFlags) { flags = newFlags; }

    // Hit regions, relative to the window's top-left corner.
    const XPolygonRegion* SetRegion(int count, const XPoint* points);
    const XPolygonRegion* SetRegionFromText(const char* textKey);

    void SetHelpText(const wchar_t* text);
    const wchar_t* GetHelpText() const { return helpText ? helpText->c_str() : nullptr; }

    // Tooltips: shown after the mouse rested on the window for kToolTipDelayMs, until it rested
    // kToolTipLastMs (the base Tick runs this); HideToolTips takes this window's tooltip and
    // those of every descendant off the screen.
    void ShowToolTip();
    void HideToolTips();

    // Drawing relative to the window's top-left corner.
    void DrawSpriteAt(int32_t x, int32_t y, enComplexSprite* sprite, uint32_t drawFlags = 0);
    void DrawText(int32_t x, int32_t y, enScreenText* text, uint32_t argb);

    // Focus.
    bool HasFocus() const;
    void FocusNext();
    void FocusPrev();

    // Cursors and context menus.
    void SetCursorKind(int32_t kind);
    void SetContextMenu(XCallback<XWin*> chosen, XCallback<XWin*> fill);

    int32_t id = -1;
    std::string name;
    int32_t depth = 0;
    std::vector<XWin*> children;
    XRect rect;
    uint32_t flags = 0;
    uint8_t inModalLoop = 0;
    // The engine's loop level of the window's own modal loop (1 the outermost), while it runs.
    int32_t modalLoopLevel = 0;
    std::unique_ptr<XPolygonRegion> region;
    XWin* parent = nullptr;
    uint8_t alive = 0;
    uint8_t destroyOnRemove = 0;
    int32_t cursorKind = 0;
    int32_t savedCursorKind = 0;
    std::optional<std::wstring> helpText;
    uint32_t hoverStart = 0;
    XWin* toolTipWin = nullptr;
    int32_t hovering = 0;
    uint8_t forwardHover = 0;
    uint8_t hasContextMenu = 0;
    XCallback<XWin*> contextMenuFill;
    XCallback<XWin*> contextMenuChosen;

private:
    // Takes the shown tooltip off the screen and ends the hover.
    void RemoveToolTip();
    // Unlinks the first entry of child from the child list, releasing the list's reference.
    bool UnlinkChild(XWin* child);
    bool registered_ = false;
    // Destroy has run: a second call would release the creator's reference twice.
    bool destroyed_ = false;
};

// Holds a reference on a window for a scope.
class XWinRef {
public:
    explicit XWinRef(XWin* win) : win_(win) {
        if (win_) win_->AddRef();
    }
    ~XWinRef() {
        if (win_) win_->Release();
    }
    XWinRef(const XWinRef&) = delete;
    XWinRef& operator=(const XWinRef&) = delete;
    XWin* get() const { return win_; }

private:
    XWin* win_;
};

// Points a reference-holding global at a window: the new one gains a reference, the old one
// loses its reference.
void SetWindowRef(XWin*& slot, XWin* win);
