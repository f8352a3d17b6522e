/*
 * Moves the keyboard focus between windows and remembers who held it. SetFocus applies the modal
 * rule and makes the change; stepping between siblings and restoring from the history both go
 * through it, so either can be refused. The history keeps ids instead of pointers, so an entry may
 * outlive its window and is looked up in the registry when used.
 */
#include "ui/focus.h"

#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"

XWin* gFocusWin = nullptr;
std::list<int32_t> gFocusHistory;

namespace {

// Whether the window may take the focus: its ancestors must reach the application root window
// while no modal window is open, or an open modal window.
bool MayTakeFocus(XWin* win) {
    // The walk starts at the window itself. A control inside an open modal window is accepted
    // there, while one outside climbs on to the root and is refused as long as the stack is not
    // empty.
    for (XWin* w = win; w; w = w->parent) {
        if (gAppRootWindow && w->id == gAppRootWindow->id) return gModalStack.empty();
        if (IsInModalStack(w)) return true;
    }
    return false;
}

}  // namespace

void SetFocus(XWin* win) {
    if (win == gFocusWin) return;
    if (win && !MayTakeFocus(win)) return;
    // The focus handlers can release windows, so both the new and the old one are held until the
    // function ends.
    XWinRef keep(win);
    XWin* old = gFocusWin;
    XWinRef keepOld(old);
    if (old) old->OnKillFocus(win);
    SetWindowRef(gFocusWin, win);
    if (win) {
        gFocusHistory.push_front(win->id);
        win->OnSetFocus();
    } else {
        gFocusHistory.clear();
    }
}

void RestoreFocusFromHistory(XWin* leaving) {
    XWinRef keep(leaving);
    for (auto it = gFocusHistory.begin(); it != gFocusHistory.end();) {
        if (*it == leaving->id) {
            it = gFocusHistory.erase(it);
            continue;
        }
        XWin* candidate = FindWindowById(*it);
        if (!candidate || !candidate->alive) {
            it = gFocusHistory.erase(it);
            continue;
        }
        // This may push the candidate's id onto the list again; the loop ends here whether the
        // focus was taken or refused.
        SetFocus(candidate);
        break;
    }
    if (gFocusWin == leaving) {
        leaving->OnKillFocus(nullptr);
        SetWindowRef(gFocusWin, nullptr);
        gFocusHistory.clear();
    }
}

void XWin::FocusNext() {
    const size_t n = children.size();
    if (n == 0) return;
    size_t start = n;
    for (size_t i = 0; i < n; ++i)
        if (children[i]->HasFocus()) {
            start = i;
            break;
        }
    if (start == n) {
        // The focus is elsewhere: one pass from the first child.
        for (size_t i = 0; i < n; ++i)
            if (children[i]->flags & kWinFocusable) {
                SetFocus(children[i]);
                return;
            }
        return;
    }
    for (size_t step = 1; step < n; ++step) {
        // The modulo wraps round: with 4 children and the focus on 3, the steps try 0, 1 and 2.
        XWin* next = children[(start + step) % n];
        if (next->flags & kWinFocusable) {
            SetFocus(next);
            return;
        }
    }
}

void XWin::FocusPrev() {
    const size_t n = children.size();
    if (n == 0) return;
    size_t start = n;
    for (size_t i = 0; i < n; ++i)
        if (children[i]->HasFocus()) {
            start = i;
            break;
        }
    if (start == n) {
        for (size_t i = n; i-- > 0;)
            if (children[i]->flags & kWinFocusable) {
                SetFocus(children[i]);
                return;
            }
        return;
    }
    for (size_t step = 1; step < n; ++step) {
        // Adding n first keeps the unsigned index from dropping below zero: with 4 children and
        // the focus on 0, it tries 3, 2 and 1.
        XWin* prev = children[(start + n - step) % n];
        if (prev->flags & kWinFocusable) {
            SetFocus(prev);
            return;
        }
    }
}
