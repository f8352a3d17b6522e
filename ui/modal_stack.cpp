#include "ui/modal_stack.h"

#include <algorithm>
#include <vector>

#include "core/engine/engine.h"
#include "ui/input_routing.h"
#include "ui/win.h"
#include "ui/window_tree.h"

std::list<XWin*> gModalStack;
std::list<XWin*> gOverlays;

XWin* FrontModal() {
    return gModalStack.empty() ? nullptr : gModalStack.front();
}

bool IsInModalStack(const XWin* win) {
    return std::find(gModalStack.begin(), gModalStack.end(), win) != gModalStack.end();
}

void PushModal(XWin* win, bool keepAlive) {
    if (!win) return;
    win->destroyOnRemove = keepAlive ? 0 : 1;
    if (!gModalStack.empty() && gHoverWin) gHoverWin->OnMouseLeave();
    // Keys and characters given before the window was there were meant for what stood in front
    // then: one Return that ends a phase must not also answer the tip the new phase brings.
    if (gEngine) gEngine->dropPendingInput();
    win->AddRef();
    gModalStack.push_front(win);
    win->OnShow();
}

void RunModalLoop(XWin* win) {
    if (!win || !gEngine) return;
    win->inModalLoop = 1;
    win->modalLoopLevel = gEngine->loopDepth() + 1;
    XWinRef keep(win);
    gEngine->run();
    win->inModalLoop = 0;
    win->modalLoopLevel = 0;
}

void CloseAllModals() {
    // Oldest first; each loop-running window ends one more loop level.
    std::vector<XWin*> snapshot(gModalStack.rbegin(), gModalStack.rend());
    for (XWin* win : snapshot) win->AddRef();
    int level = 1;
    for (XWin* win : snapshot) {
        if (win->inModalLoop) {
            if (win != gChatWindow && gEngine) gEngine->exitLoop(level);
            ++level;
        } else {
            win->RemoveFromParent();
        }
    }
    std::list<XWin*> left;
    left.swap(gModalStack);
    for (XWin* win : left) win->Release();
    for (XWin* win : snapshot) win->Release();
}

void AddOverlay(XWin* win, bool destroyOnRemove) {
    if (!win) return;
    win->destroyOnRemove = destroyOnRemove ? 1 : 0;
    win->AddRef();
    gOverlays.push_front(win);
}
