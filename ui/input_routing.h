#pragma once
// What the engine's frame hands the window tree: key presses, typed characters and the mouse,
// then the per-frame tick and the posted windows.
#include <cstdint>

#include "ui/polygon_region.h"

class XWin;

// The window under the mouse at the end of the last dispatch; holds a reference.
extern XWin* gHoverWin;
// The window being dragged; holds a reference.
extern XWin* gCaptureWin;

// A new key press: the top-layer window's OnKeyDown, then, when it passes the key on (non-zero,
// or when there is no top-layer window), the focus window's when it is shown and Tab is not held.
void HandleKeyPress(bool tabHeld);
// A typed character: the top-layer window's OnChar and, when it returns non-zero, the focus
// window's. Without a top-layer window no window receives it.
void DeliverChar(uint32_t character);
// The frame's mouse dispatch; returns the cursor kind of the window under the mouse, -1 when
// there is none. With hoverOnly only the hover window, the capture and the cursor are refreshed.
int32_t DispatchMouse(bool hoverOnly);
// Forgets the remembered drag point (a new run starts afresh).
void ResetMouseDispatch();

// Whether the key is down in the engine keyboard's current state; with consume the press is
// taken: the key reads as up now and as down before, so nobody else sees it. Enter (28) answers
// for keypad Enter (156) too, and consuming it clears both.
bool IsKeyDown(uint8_t scanCode, bool consume);

// Ticks every live window, on a snapshot of the registry: windows created during the tick start
// ticking next frame, windows destroyed during it are skipped.
void TickWindows();

// Queues the window (holding a reference) for one OnPosted call in this frame's serving.
void PostWindow(XWin* win);
// Serves the windows posted so far, oldest first; windows posted while serving wait for the next
// frame.
void ProcessPostedWindows();
// Drops every posted window unserved.
void ClearPostedWindows();

// The busy cursor on every registered window, and back.
void SetBusyCursorAll();
void RestoreCursorAll();
