/*
 * Implements the base behaviour of the window tree's nodes: lifetime by reference counts, linking
 * and removal, hit testing, tooltips and default input handling. Attaching makes the parent's list
 * hold the child and the child hold its parent, so removal undoes both. Unused input climbs the
 * parent chain, and at the top it mostly ends as 0. RemoveFromParent takes a window out of the
 * tree, the modal stack, the overlays and the focus, then calls Destroy if the tree owns it.
 * Destroy detaches the children the same way before it gives up the registry's and the creator's
 * references.
 */
#include "ui/win.h"

#include <algorithm>
#include <list>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/texts/tokens.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "platform/sys/clock.h"
#include "ui/controls/menus/context_menu.h"
#include "ui/draw_target.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/tooltip.h"
#include "ui/modal_stack.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"

// The new window gains its reference before the old one loses its own, and the slot is already
// updated when Release runs, so a destructor set off by it sees the new value.
void SetWindowRef(XWin*& slot, XWin* win) {
    if (slot == win) return;
    if (win) win->AddRef();
    XWin* old = slot;
    slot = win;
    if (old) old->Release();
}

XWin::XWin() : XWin(XRect{}) {}

XWin::XWin(const XRect& initial) : rect(initial) {
    Init();
    Register();
}

XWin::~XWin() {
    // The plain pointers of the tree's roots must never outlive their window.
    for (XWin** root : {&gDesktop, &gInstantMenu, &gProgressBar, &gAppRootWindow, &gChatWindow})
        if (*root == this) *root = nullptr;
    RemoveToolTip();
    helpText.reset();
    region.reset();
    if (parent) {
        XWin* old = parent;
        // Cleared before the release, which can free the parent and run its destructor.
        parent = nullptr;
        old->Release();
    }
    // Children hold a reference on their parent, so normally none is left here; one that is
    // (a list entry whose window moved elsewhere) loses only the list's reference.
    std::vector<XWin*> left;
    // Swapped out first, so whatever a Release sets off sees an empty list and not one being
    // walked.
    left.swap(children);
    for (XWin* child : left) {
        if (child->parent == this) child->parent = nullptr;
        child->Release();
    }
}

// Takes a fresh id, so it has to run before Register, which files the window under that id. The
// rectangle and the child list stay as they are.
void XWin::Init() {
    id = AllocateWindowId();
    depth = 0;
    flags = 0;
    inModalLoop = 0;
    modalLoopLevel = 0;
    if (parent) {
        XWin* old = parent;
        parent = nullptr;
        old->Release();
    }
    region.reset();
    toolTipWin = nullptr;
    hovering = 0;
    helpText.reset();
    cursorKind = 0;
    savedCursorKind = 0;
    forwardHover = 0;
    hasContextMenu = 0;
    name.clear();
    hoverStart = plat::TickCountMs();
    alive = 1;
    destroyOnRemove = 0;
    contextMenuFill.Clear();
    contextMenuChosen.Clear();
}

void XWin::Register() {
    {
        std::lock_guard<XCriticalSection> guard(gUILock);
        auto [slot, inserted] = gWindowRegistry.try_emplace(id, this);
        // Another window found under this id is displaced and loses the registry's reference.
        if (!inserted && slot->second != this) {
            slot->second->Release();
            slot->second = this;
        }
        // A new or taken-over slot costs one reference; a repeated call for a window already
        // registered adds none.
        if (inserted || !registered_) AddRef();
        registered_ = true;
        if (!name.empty()) AddWindowName(this, name);
    }
}

void XWin::Unregister() {
    bool release = false;
    {
        std::lock_guard<XCriticalSection> guard(gUILock);
        auto slot = gWindowRegistry.find(id);
        if (slot != gWindowRegistry.end() && slot->second == this) {
            gWindowRegistry.erase(slot);
            release = registered_;
        }
        if (!name.empty()) RemoveWindowName(this, name);
        registered_ = false;
    }
    // Released outside the lock and as the last step, because this may free the window.
    if (release) Release();
}

void XWin::SetName(const std::string& newName) {
    // The old name leaves the table before it is overwritten, since the entry is removed by that
    // name. A name of 300 characters keeps its first 255.
    if (!name.empty()) RemoveWindowName(this, name);
    name = newName.size() > kMaxWindowName ? newName.substr(0, kMaxWindowName) : newName;
    // A window that left the registry keeps its name but is not found by it: the table holds no
    // reference and must never point at a freed window.
    if (registered_ && !name.empty()) AddWindowName(this, name);
}

XWin* XWin::GetChildById(int32_t childId) {
    XWin* win = FindWindowById(childId);
    return win && win->parent == this ? win : nullptr;
}

// The front modal window counts as shown even without a desktop. With parentOnly, having a parent
// is enough; otherwise the parent chain must reach the desktop, the instant menu or the front
// modal window.
bool XWin::IsShown(bool parentOnly) {
    if (FrontModal() == this) return true;
    if (!gDesktop) return false;
    if (parentOnly) return parent != nullptr;
    XWin* front = FrontModal();
    for (XWin* current = this; current->parent; current = current->parent) {
        XWin* up = current->parent;
        if (up->id == gDesktop->id || current == gInstantMenu || up == gInstantMenu || (front && up == front))
            return true;
    }
    return false;
}

const char* XWin::GetClassName() {
    return "XWin";
}

void XWin::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // From here on AddChild refuses new children, so the loop below can run the list empty.
    alive = 0;
    while (!children.empty()) {
        XWin* child = children.front();
        if (child->parent == this) child->RemoveFromParent();
        // A list entry the child's own removal does not reach (the child was attached elsewhere
        // afterwards, or twice here) is unlinked directly, or this loop would never end.
        if (!children.empty() && children.front() == child) {
            children.erase(children.begin());
            child->Release();
        }
    }
    Unregister();
    // The window may be freed here, so a caller that still needs it must hold its own reference,
    // as RemoveFromParent does.
    Release();  // the creator's reference
}

// Asks all children and keeps the last hit, which matches Draw, where later entries paint over
// earlier ones. A child can be hit outside its parent's rectangle, since the children are asked
// first.
XWin* XWin::HitTest(XPoint point) {
    XWin* found = nullptr;
    for (size_t i = 0; i < children.size(); ++i)
        if (XWin* hit = children[i]->HitTest(point)) found = hit;
    // Attached children are one level deeper than their parent, so a hit child normally wins over
    // this window.
    if (found && found->depth >= depth) return found;
    // Region points are relative to the window: at left 100, top 50, the point (110, 55) is tested
    // as (10, 5). The right and bottom edges of a rectangle lie outside it.
    const bool inside = region ? region->Contains(point.x - rect.left, point.y - rect.top)
                               : (point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
                                  point.y < rect.bottom);
    return inside ? this : found;
}

// The same walk as HitTest, but regions are ignored in the whole subtree.
XWin* XWin::HitTestRect(XPoint point) {
    XWin* found = nullptr;
    for (size_t i = 0; i < children.size(); ++i)
        if (XWin* hit = children[i]->HitTestRect(point)) found = hit;
    if (found && found->depth >= depth) return found;
    const bool inside =
        point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
    return inside ? this : found;
}

int XWin::OnShow() {
    return 0;
}

void XWin::Draw() {
    // List order is paint order. Walking by index with the size read anew keeps the loop valid if
    // a child's Draw adds windows.
    for (size_t i = 0; i < children.size(); ++i) children[i]->Draw();
}

// Rectangles hold screen coordinates, children's too, so a move has to shift the whole subtree.
void XWin::MoveBy(int32_t dx, int32_t dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
    for (size_t i = 0; i < children.size(); ++i) children[i]->MoveBy(dx, dy);
}

void XWin::MoveTo(int32_t x, int32_t y) {
    MoveBy(x - rect.left, y - rect.top);
}

void XWin::MoveToInParent(int32_t x, int32_t y) {
    if (parent) MoveTo(parent->rect.left + x, parent->rect.top + y);
}

// Keeps the top-left corner and leaves the children where they are.
void XWin::SetSize(int32_t width, int32_t height) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

int XWin::OnLButtonDown(XPoint point) {
    return parent ? parent->OnLButtonDown(point) : 0;
}
int XWin::OnLButtonUp(XPoint point) {
    return parent ? parent->OnLButtonUp(point) : 0;
}

// The climb stops at the first window with a context menu of its own.
int XWin::OnRButtonDown(XPoint point) {
    if (hasContextMenu) {
        ShowContextMenu(point);
        return 0;
    }
    return parent ? parent->OnRButtonDown(point) : 0;
}

int XWin::OnRButtonUp(XPoint point) {
    return parent ? parent->OnRButtonUp(point) : 0;
}
int XWin::OnMButtonDown(XPoint point) {
    return parent ? parent->OnMButtonDown(point) : 0;
}
int XWin::OnMButtonUp(XPoint point) {
    return parent ? parent->OnMButtonUp(point) : 0;
}

int XWin::OnMouseMove(XPoint point, XPoint delta) {
    // Any movement restarts the resting time, and does so again in each parent the call reaches.
    if (delta.x != 0 || delta.y != 0) hoverStart = plat::TickCountMs();
    return parent ? parent->OnMouseMove(point, delta) : 0;
}

int XWin::OnMouseEnter() {
    hoverStart = plat::TickCountMs();
    hovering = 1;
    if (forwardHover && parent) parent->OnMouseEnter();
    return 0;
}

int XWin::OnMouseLeave() {
    RemoveToolTip();
    if (forwardHover && parent) parent->OnMouseLeave();
    return 0;
}

// Tab on the focused window becomes a focus step made by its parent, backwards with either Shift
// held, and goes no further. Everything else climbs to the parent.
int XWin::OnChar(uint32_t character) {
    if (character == 9 && parent && HasFocus()) {
        const bool shift = gEngine && gEngine->input &&
                           (gEngine->input->asyncKeyDown(plat::kScanLeftShift) ||
                            gEngine->input->asyncKeyDown(plat::kScanRightShift));
        if (shift)
            parent->FocusPrev();
        else
            parent->FocusNext();
        return 0;
    }
    return parent ? parent->OnChar(character) : 0;
}

int XWin::OnMouseWheel(XPoint point) {
    return parent ? parent->OnMouseWheel(point) : 0;
}

int XWin::OnKeyDown() {
    if (parent) return parent->OnKeyDown();
    // The test against this keeps the root window from calling itself without end.
    if (gForwardParentlessKey && gAppRootWindow && gAppRootWindow != this && gForwardParentlessKey(this))
        return gAppRootWindow->OnKeyDown();
    return 0;
}

// Moves first, then pushes the window back from the left and top edges, then from the right and
// bottom. The last push wins for oversized windows: 900 wide on an 800 screen with left at 0 ends
// at left -100.
int XWin::OnDrag(XPoint point, XPoint delta) {
    MoveBy(delta.x, delta.y);
    const int32_t dx = rect.left < 0 ? -rect.left : 0;
    const int32_t dy = rect.top < 0 ? -rect.top : 0;
    if (dx || dy) MoveBy(dx, dy);
    const XScreenSize screen = GetScreenSize();
    const int32_t rx = rect.right > screen.width ? screen.width - rect.right : 0;
    const int32_t ry = rect.bottom > screen.height ? screen.height - rect.bottom : 0;
    if (rx || ry) MoveBy(rx, ry);
    return 0;
}

// Holds a reference while focused, which OnKillFocus drops; an override of either must keep the
// pair balanced.
int XWin::OnSetFocus() {
    AddRef();
    return 1;
}

int XWin::OnKillFocus(XWin*) {
    Release();
    return 1;
}

void XWin::Tick() {
    const enMouse* mouse = gEngine && gEngine->input ? &gEngine->input->mouse : nullptr;
    const bool inside = mouse && mouse->posX >= rect.left && mouse->posX < rect.right &&
                        mouse->posY >= rect.top && mouse->posY < rect.bottom;
    if (hovering && inside)
        ShowToolTip();
    else if (toolTipWin)
        RemoveToolTip();
}

void XWin::ShowToolTip() {
    // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFF00 to 0x100 gives 512
    // ms.
    const uint32_t rested = plat::TickCountMs() - hoverStart;
    if (rested < kToolTipDelayMs || rested > kToolTipLastMs) {
        // This also clears hovering, so a tooltip taken away by movement or by age returns only
        // after the mouse enters again.
        if (toolTipWin) RemoveToolTip();
        return;
    }
    if (!helpText || helpText->empty() || toolTipWin) return;
    auto* tip = new XToolTipEx(*helpText);  // the overlay list destroys it when it is removed
    tip->AddRef();                          // toolTipWin's own reference
    toolTipWin = tip;
    AddOverlay(tip, true);
    // Placed once, below the mouse, and kept inside the screen.
    const XPoint mouse = gEngine && gEngine->input
                             ? XPoint{gEngine->input->mouse.posX, gEngine->input->mouse.posY}
                             : XPoint{0, 0};
    const XScreenSize screen = GetScreenSize();
    const int32_t width = tip->GetWidth();
    const int32_t height = tip->GetHeight();
    // On an 800 wide screen, a tip 100 wide with the mouse at 750 would overflow, so x becomes 685
    // and the tip spans 686 to 786.
    const int32_t x = mouse.x + width > screen.width ? screen.width - width - 15 : mouse.x;
    const int32_t y = mouse.y + height + 15 > screen.height ? screen.height - height - 14 : mouse.y + 16;
    tip->MoveTo(x + 1, y);
}

void XWin::RemoveToolTip() {
    XWin* tip = toolTipWin;
    // Cleared before the removal, so a nested call finds no tooltip and cannot release it twice.
    toolTipWin = nullptr;
    hovering = 0;
    if (!tip) return;
    // Works on an overlay too, because RemoveFromParent also drops the window from the overlay
    // list.
    tip->RemoveFromParent();
    tip->Release();
}

void XWin::HideToolTips() {
    RemoveToolTip();
    for (size_t i = 0; i < children.size(); ++i) children[i]->HideToolTips();
}

void XWin::DrawSpriteAt(int32_t x, int32_t y, enComplexSprite* sprite, uint32_t) {
    DrawSprite(sprite, static_cast<float>(x + rect.left), static_cast<float>(y + rect.top));
}

void XWin::DrawText(int32_t x, int32_t y, enScreenText* text, uint32_t argb) {
    DrawTextAt(static_cast<float>(x + rect.left), static_cast<float>(y + rect.top), text, argb);
}

int XWin::OnPosted() {
    return 0;
}

int XWin::OnScreenResize() {
    return 0;
}

void XWin::ShowContextMenu(XPoint point) {
    if (!gContextMenu) return;
    XWin* host = FrontModal() ? FrontModal() : gAppRootWindow;
    XWin* menu = gContextMenu->Window();
    // One menu serves all windows. It is attached only while it has no parent, and with
    // keep-alive, so its removal does not destroy it.
    if (host && menu && !menu->parent) host->AddChild(menu, true);
    gContextMenu->SetOwner(this);
    gContextMenu->SetChosenHandler(contextMenuChosen);
    gContextMenu->OpenAt(point);
    contextMenuFill(menu);
}

// Returns what the child's OnShow returns, or 0 with nothing attached when the child is null or
// this window was destroyed.
int XWin::AddChild(XWin* child, bool keepAlive) {
    if (!child || !alive) return 0;
    child->destroyOnRemove = keepAlive ? 0 : 1;
    child->AddRef();
    children.push_back(child);
    child->SetDepth(depth + 1);
    // Moves the child's parent reference here. The former parent's list keeps its entry, which
    // Destroy and the destructor allow for.
    if (child->parent != this) {
        AddRef();
        if (child->parent) child->parent->Release();
        child->parent = this;
    }
    return child->OnShow();
}

// The front of the list is painted first and loses to later siblings in HitTest, so the child lies
// beneath them.
int XWin::AddChildFirst(XWin* child, bool keepAlive) {
    if (!child) return 0;
    child->destroyOnRemove = keepAlive ? 0 : 1;
    child->AddRef();
    children.insert(children.begin(), child);
    child->SetDepth(depth + 1);
    if (child->parent != this) {
        AddRef();
        if (child->parent) child->parent->Release();
        child->parent = this;
    }
    return child->OnShow();
}

int XWin::AddChildAt(int32_t x, int32_t y, XWin* child, bool keepAlive) {
    if (!child || !alive) return 0;
    const int result = AddChild(child, keepAlive);
    // OnShow has already run inside AddChild, so it sees the position from before this move.
    child->MoveTo(rect.left + x, rect.top + y);
    return result;
}

void XWin::SetDepth(int32_t newDepth) {
    depth = newDepth;
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetDepth(newDepth + 1);
}

bool XWin::UnlinkChild(XWin* child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return false;
    children.erase(it);
    child->Release();
    return true;
}

namespace {

// Takes the window of that id out of a list that holds a reference to it.
void DropListedWindow(std::list<XWin*>& list, int32_t id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const XWin* win) { return win->id == id; });
    if (it == list.end()) return;
    XWin* win = *it;
    list.erase(it);
    win->Release();
}

}  // namespace

bool XWin::RemoveFromParent() {
    // Every step below may drop a reference this window lives on; it stays valid until the end.
    XWinRef self(this);

    // Done while the child list is intact, so the descendants' tooltips go too.
    HideToolTips();
    if (gContextMenu && IsContextMenuOpen() && gContextMenu->Owner() == this) gContextMenu->Close();

    if (XWin* up = parent) {
        up->UnlinkChild(this);
        parent = nullptr;
        up->Release();
    }
    // It leaves the modal stack wherever it stands: a dialog whose loop ends while a box pushed
    // later still stands in front of it (a warning over a tip) would otherwise stay on the stack,
    // held beyond the end of the screens and of the device.
    DropListedWindow(gModalStack, id);
    DropListedWindow(gOverlays, id);
    if (gFocusWin && gFocusWin->id == id) RestoreFocusFromHistory(this);
    if (gHoverWin == this) SetWindowRef(gHoverWin, nullptr);
    // Comes last, once no list or parent link above holds the window; self keeps it valid until
    // the return.
    if (destroyOnRemove) Destroy();
    return true;
}

void XWin::Close(int levels) {
    if (this == gChatWindow) return;
    if (inModalLoop) {
        // The levels count from the window's own loop: one nested inside it (a dialog of a
        // screen opened while this window waits, as a main menu waits for its slide) is not
        // this window's to end, and its own loop ends once the nested one returns.
        if (gEngine) {
            // With an own level of 1 and a loop depth of 3, nested is 2 and Close(1) passes 3. An
            // own level of 0 passes levels unchanged.
            const int nested = std::max(0, gEngine->loopDepth() - modalLoopLevel);
            gEngine->exitLoop(levels + (modalLoopLevel > 0 ? nested : 0));
        }
        return;
    }
    if (IsShown(true)) RemoveFromParent();
}

int32_t XWin::GetWidth() const {
    return std::abs(rect.right - rect.left);
}
int32_t XWin::GetHeight() const {
    return std::abs(rect.bottom - rect.top);
}

// Copies the points. The returned region belongs to the window and lasts until the next one is
// set; invalid input keeps the current region.
const XPolygonRegion* XWin::SetRegion(int count, const XPoint* points) {
    if (count <= 0 || !points) return nullptr;
    region = std::make_unique<XPolygonRegion>(std::vector<XPoint>(points, points + count));
    return region.get();
}

// Reads a count from 1 to 20, then an x and a y for each point, so a count of 3 needs six more
// numbers. A text that ends early leaves the region unchanged.
const XPolygonRegion* XWin::SetRegionFromText(const char* textKey) {
    const std::string text = WStringToString(GetText(textKey));
    const char* pos = text.c_str();
    int32_t count = 0;
    pos = ReadIntToken(pos, count);
    if (!pos || count < 1 || count > 20) return nullptr;
    std::vector<XPoint> points(static_cast<size_t>(count));
    for (XPoint& p : points) {
        pos = ReadIntToken(pos, p.x);
        if (pos) pos = ReadIntToken(pos, p.y);
        if (!pos) return nullptr;
    }
    return SetRegion(count, points.data());
}

// Null removes the text; an empty text is stored, but ShowToolTip shows nothing for it.
void XWin::SetHelpText(const wchar_t* text) {
    if (text)
        helpText = std::wstring(text);
    else
        helpText.reset();
}

bool XWin::HasFocus() const {
    return gFocusWin && gFocusWin->id == id;
}

void XWin::SetCursorKind(int32_t kind) {
    // The busy cursor is sticky: this method cannot replace it, so it ends only when cursorKind is
    // written directly.
    if (cursorKind == kCursorBusy) return;
    savedCursorKind = cursorKind;
    cursorKind = kind;
}

// ShowContextMenu hands chosen to the shared menu and calls fill itself, after the menu has
// opened.
void XWin::SetContextMenu(XCallback<XWin*> chosen, XCallback<XWin*> fill) {
    contextMenuChosen = std::move(chosen);
    contextMenuFill = std::move(fill);
    hasContextMenu = 1;
}
