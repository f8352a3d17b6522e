#pragma once
// Where the combat pop-ups (the weapon choice, the passengers panel) open: beside the mouse,
// above and to the left of it when there is room, kept clear of the right panel and of the unit
// panel that the right panel shows along the screen's bottom edge. And when they close: at a
// press of a mouse button outside them.
#include <cstdint>

#include "ui/win.h"

// What the placement keeps clear of: the screen, the width the right panel takes at the right
// edge (the weapon choice passes its own width), and the x offset of the unit panel beside it.
struct XPopupLimits {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t rightPanelWidth = 0;
    int32_t unitPanelOffset = 0;
};

// The unit panel's band above the screen's bottom edge.
inline constexpr int32_t kUnitPanelBand = 130;
// How far from the mouse a pop-up opens.
inline constexpr int32_t kPopupMouseGap = 40;

// The top-left corner of a width x height pop-up for the mouse at `mouse`.
XPoint PlacePopupBesideMouse(int32_t width, int32_t height, XPoint mouse, const XPopupLimits& limits);

// The engine mouse's cursor; (0, 0) without an engine.
XPoint CurrentMousePoint();
// Whether the left or the right mouse button went down in this frame outside the rectangle.
bool MousePressedOutside(const XRect& rect);
