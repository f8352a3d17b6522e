#pragma once
// The keyboard focus: one window (holding a reference) and the history of focused windows, by
// id, newest first, from which the focus is restored when the focused window leaves the tree.
#include <cstdint>
#include <list>

class XWin;

extern XWin* gFocusWin;
extern std::list<int32_t> gFocusHistory;

// Moves the focus. A window takes it only when its ancestors reach the application root window
// while no modal window is open, or reach an open modal window; otherwise nothing happens. Null
// takes the focus away and empties the history.
void SetFocus(XWin* win);

// The focused window is leaving the tree: the newest window of the history that is still
// registered and alive is offered the focus; without one (or when it is refused) no window keeps
// it and the history is emptied.
void RestoreFocusFromHistory(XWin* leaving);
