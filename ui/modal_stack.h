#pragma once
// Modal windows and overlays. Only the front (newest) modal window is drawn and hit-tested; a
// modal dialog runs a nested main loop until it is closed. Overlays (tooltips) are drawn above
// everything, the front one only.
#include <list>

class XWin;

extern std::list<XWin*> gModalStack;
extern std::list<XWin*> gOverlays;

XWin* FrontModal();
bool IsInModalStack(const XWin* win);

// Puts the window at the front of the modal stack (holding a reference) and calls its OnShow.
// Keys and characters still pending from before are dropped first: they never reach it.
void PushModal(XWin* win, bool keepAlive);
// Runs the engine's main loop nested for the window until its loop level is told to end.
void RunModalLoop(XWin* win);
// Ends every modal loop and removes every modal window without one; empties the stack.
void CloseAllModals();

// Puts the window at the front of the overlays (holding a reference); the flag is stored as
// given.
void AddOverlay(XWin* win, bool destroyOnRemove);
