/*
 * Passes screen size changes to windows, finds the window under a point, draws the layers of a
 * frame and takes the tree down at exit. Hit-testing asks the top layer first, whereas drawing
 * paints it after the desktop and the modal window.
 */
#include "ui/window_tree.h"

#include "ui/controls/menus/context_menu.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_registry.h"

XWin* gDesktop = nullptr;
XWin* gInstantMenu = nullptr;
XWin* gProgressBar = nullptr;
XWin* gAppRootWindow = nullptr;
XWin* gChatWindow = nullptr;
bool (*gForwardParentlessKey)(XWin* win) = nullptr;
XScreenSize gScreenSize;

XScreenSize GetScreenSize() {
    return gScreenSize;
}

void SetScreenSize(int32_t width, int32_t height) {
    gScreenSize = XScreenSize{width, height};
    // Walking a snapshot lets a handler register or unregister windows without disturbing the
    // loop. The alive flag is read just before each call, so a window that died earlier in the
    // loop is skipped.
    std::vector<XWin*> snapshot = SnapshotRegistry();
    for (XWin* win : snapshot)
        if (win->alive) win->OnScreenResize();
    ReleaseSnapshot(snapshot);
}

XWin* WindowUnderPoint(XPoint point) {
    if (gInstantMenu)
        if (XWin* hit = gInstantMenu->HitTest(point)) return hit;
    if (XWin* front = FrontModal()) return front->HitTest(point);
    return gDesktop ? gDesktop->HitTest(point) : nullptr;
}

void DrawWindowTree() {
    if (gDesktop) gDesktop->Draw();
    if (gProgressBar) {
        gProgressBar->Draw();
        return;
    }
    if (XWin* front = FrontModal()) front->Draw();
    if (gInstantMenu) gInstantMenu->Draw();
    if (!gOverlays.empty()) gOverlays.front()->Draw();
}

void ReleaseWindowTree() {
    SetFocus(nullptr);
    SetWindowRef(gHoverWin, nullptr);
    SetWindowRef(gCaptureWin, nullptr);
    ClearPostedWindows();
    std::list<XWin*> modals;
    // The global list is emptied before the releases, so code they run cannot meet a list half let
    // go.
    modals.swap(gModalStack);
    for (XWin* win : modals) win->Release();
    std::list<XWin*> overlays;
    overlays.swap(gOverlays);
    for (XWin* win : overlays) win->Release();
    DestroyContextMenu();
    if (gDesktop) {
        XWin* desktop = gDesktop;
        gDesktop = nullptr;
        desktop->Destroy();
        desktop->Release();
    }
    // What is left belongs to creators that never destroyed their windows. The parent and child
    // links are cut first: they hold references on each other and would keep each other forever.
    std::vector<XWin*> snapshot = SnapshotRegistry();
    for (XWin* win : snapshot) {
        win->alive = 0;
        std::vector<XWin*> kids;
        kids.swap(win->children);
        for (XWin* kid : kids) {
            // For parent P and kid K, P loses the reference of K's parent link and K that of P's
            // child list. The snapshot still holds both, so neither is freed within the loop.
            if (kid->parent == win) {
                kid->parent = nullptr;
                win->Release();
            }
            kid->Release();
        }
    }
    for (XWin* win : snapshot) win->Unregister();
    ReleaseSnapshot(snapshot);
    // No reference is released for these pointers; they are cleared so that none outlives its
    // window.
    gInstantMenu = nullptr;
    gProgressBar = nullptr;
    gAppRootWindow = nullptr;
    gChatWindow = nullptr;
}
