/*
 * Routes keys, characters and the mouse to windows, and runs their ticks and posted calls.
 * Handlers may destroy windows, so references are held across the calls. DispatchMouse picks the
 * window under the pointer, lets a capturing window take its place, reports movement, enter and
 * leave, then buttons and wheel, and stores the hover window last. The hover and capture windows,
 * the drag point and the posted queue carry over from one frame to the next.
 */
#include "ui/input_routing.h"

#include <deque>

#include "core/engine/engine.h"
#include "ui/controls/menus/context_menu.h"
#include "ui/focus.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"

XWin* gHoverWin = nullptr;
XWin* gCaptureWin = nullptr;

namespace {

XPoint gLastDragPoint;
bool gDragPointSet = false;
std::deque<XWin*> gPostedWindows;

constexpr uint8_t kEnter = 28;
constexpr uint8_t kPadEnter = 156;

}  // namespace

void HandleKeyPress(bool tabHeld) {
    int passOn = 1;
    if (XWin* menu = gInstantMenu) {
        XWinRef keep(menu);
        passOn = menu->OnKeyDown();
    }
    if (!passOn || tabHeld) return;
    // Read only after the top-layer window's handler, which may have moved the focus.
    if (XWin* focus = gFocusWin) {
        XWinRef keep(focus);
        if (focus->IsShown(false)) focus->OnKeyDown();
    }
}

void DeliverChar(uint32_t character) {
    XWin* menu = gInstantMenu;
    if (!menu) return;
    XWinRef keepMenu(menu);
    if (menu->OnChar(character) && gFocusWin) {
        XWinRef keep(gFocusWin);
        keep.get()->OnChar(character);
    }
}

void ResetMouseDispatch() {
    // The next dispatch then starts from the current pointer position, so no old point enters a
    // drag offset.
    gDragPointSet = false;
}

int32_t DispatchMouse(bool hoverOnly) {
    if (!gDesktop || !gEngine || !gEngine->input) return -1;
    const enMouse& mouse = gEngine->input->mouse;
    const XPoint point{mouse.posX, mouse.posY};
    const XPoint motion{mouse.x, mouse.y};

    XWin* target = WindowUnderPoint(point);
    // Counted by hand because a capturing window may replace the target below; the single Release
    // at the end pays back whichever one is held.
    if (target) target->AddRef();
    if (!gDragPointSet) {
        gLastDragPoint = point;
        gDragPointSet = true;
    }

    bool captured = false;
    if (gCaptureWin) {
        XWin* capture = gCaptureWin;
        capture->AddRef();
        // The handler gets the offset since the last drag point: moving from (100, 50) to (103,
        // 48) gives (3, -2).
        capture->OnDrag(point, XPoint{point.x - gLastDragPoint.x, point.y - gLastDragPoint.y});
        gLastDragPoint = point;
        if (target) target->Release();
        target = capture;  // the reference moves to target
        // No enter or leave while dragging.
        SetWindowRef(gHoverWin, target);
        captured = true;
    } else if (target && !hoverOnly) {
        target->OnMouseMove(point, motion);
    }

    // Taken after the move or drag handler but before the enter, leave and button handlers, so a
    // cursor changed by those shows with the next dispatch.
    const int32_t kind = target ? target->cursorKind : -1;

    if (!captured && target != gHoverWin) {
        // gHoverWin still names the old window during both calls; it is replaced at the end of the
        // dispatch.
        if (XWin* old = gHoverWin) {
            XWinRef keep(old);
            old->OnMouseLeave();
        }
        if (target) target->OnMouseEnter();
    }

    if (!hoverOnly) {
        if (mouse.isPressed(kMouseLeft)) {
            // A left press leaves the context menu open only when it lands on a direct child of
            // the menu's window; a press on no window closes it too.
            if (IsContextMenuOpen() && (!target || target->parent != gContextMenu->Window()))
                gContextMenu->Close();
            if (target) {
                if (target->flags & kWinDraggable) {
                    SetWindowRef(gCaptureWin, target);
                    // Dragging starts with the next dispatch and is measured from the press;
                    // without this the first offset would count from an older point.
                    gLastDragPoint = point;
                }
                // The nearest focusable window, from the target upwards, is offered the focus
                // before the press is delivered, so OnLButtonDown already runs with the focus
                // settled. The search stops there even if SetFocus refuses.
                for (XWin* w = target; w; w = w->parent) {
                    if (w->flags & kWinFocusable) {
                        SetFocus(w);
                        break;
                    }
                }
                target->OnLButtonDown(point);
            }
        }
        if (mouse.isReleased(kMouseLeft)) {
            // The capture ends before the release is delivered, so OnLButtonUp may start something
            // new without a drag still running.
            SetWindowRef(gCaptureWin, nullptr);
            if (target) target->OnLButtonUp(point);
        }
        if (target && mouse.isPressed(kMouseMiddle)) target->OnMButtonDown(point);
        if (target && mouse.isReleased(kMouseMiddle)) target->OnMButtonUp(point);
        if (mouse.isPressed(kMouseRight)) {
            if (IsContextMenuOpen() && gContextMenu->Window() != target) gContextMenu->Close();
            if (target) target->OnRButtonDown(point);
        }
        if (target && mouse.isReleased(kMouseRight)) target->OnRButtonUp(point);
        if (target && mouse.wheelMoved()) target->OnMouseWheel(point);
    }

    SetWindowRef(gHoverWin, target);
    if (target) target->Release();
    return kind;
}

bool IsKeyDown(uint8_t scanCode, bool consume) {
    if (!gEngine || !gEngine->input) return false;
    enKeyboard& keyboard = gEngine->input->keyboard;
    const bool enter = scanCode == kEnter;
    const bool down = keyboard.isDown(scanCode) || (enter && keyboard.isDown(kPadEnter));
    if (consume && down) {
        // For keys other than Enter the pair holds the same code twice, and repeating the two bit
        // operations changes nothing.
        for (uint8_t code : {scanCode, enter ? kPadEnter : scanCode}) {
            keyboard.state[code] &= static_cast<uint8_t>(~plat::kKeyDownBit);
            keyboard.prevState[code] |= plat::kKeyDownBit;
        }
    }
    return down;
}

void TickWindows() {
    std::vector<XWin*> snapshot = SnapshotRegistry();
    for (XWin* win : snapshot)
        if (win->alive) win->Tick();
    ReleaseSnapshot(snapshot);
}

void PostWindow(XWin* win) {
    if (!win) return;
    // Each post takes its own reference, given back when it is served or cleared; a window posted
    // twice is served twice.
    win->AddRef();
    gPostedWindows.push_back(win);
}

void ProcessPostedWindows() {
    std::deque<XWin*> serving;
    // The swap leaves the shared queue empty, so a window posted from OnPosted joins the next
    // serving and does not alter the deque being walked.
    serving.swap(gPostedWindows);
    for (XWin* win : serving) {
        win->OnPosted();
        win->Release();
    }
}

void ClearPostedWindows() {
    std::deque<XWin*> left;
    left.swap(gPostedWindows);
    for (XWin* win : left) win->Release();
}

void SetBusyCursorAll() {
    std::vector<XWin*> snapshot = SnapshotRegistry();
    for (XWin* win : snapshot) {
        // A window already busy is skipped, since saving its kind again would overwrite the one to
        // go back to.
        if (win->cursorKind == kCursorBusy) continue;
        win->savedCursorKind = win->cursorKind;
        win->cursorKind = kCursorBusy;
    }
    ReleaseSnapshot(snapshot);
}

// Puts back the saved kinds; a saved kind that is itself busy becomes 0, so a window is not handed
// the busy cursor again.
void RestoreCursorAll() {
    std::vector<XWin*> snapshot = SnapshotRegistry();
    for (XWin* win : snapshot)
        win->cursorKind = win->savedCursorKind == kCursorBusy ? 0 : win->savedCursorKind;
    ReleaseSnapshot(snapshot);
}
