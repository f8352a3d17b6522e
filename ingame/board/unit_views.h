#pragma once
// Scene object ids of the unit, capital and country views, and the helpers of those views that
// are not members of the screen.
#include <cstdint>

#include "ingame/view/fire_arrow_key.h"
#include "model/grid/xpos.h"
#include "model/links/view_event.h"

class XCountry;
class XHexGrid;

// Effect kinds the views place: the default capital model, the two capital models that carry a
// flag besides it, the capital flags (allied to side 1, otherwise) and the fire arrow.
inline constexpr int32_t kModelDefaultCapital = 148;
inline constexpr int32_t kModelMediumCapital = 417;
inline constexpr int32_t kModelLargeCapital = 418;
inline constexpr int32_t kModelFlagSide1 = 841;
inline constexpr int32_t kModelFlagOther = 842;
inline constexpr int32_t kModelFireArrow = 106;
// A capital matching no unit type shows this many hit points at most.
inline constexpr int32_t kCapitalDefaultMaximum = 1000;

// Events the views play besides set-up (3) and removal (4).
inline constexpr int32_t kViewEventSetup = 3;
inline constexpr int32_t kViewEventCapitalColour = 9;
inline constexpr int32_t kViewEventFlagRaise = 149;
inline constexpr int32_t kViewEventFlagOther = 150;
inline constexpr int32_t kViewEventMoneyMarker = 185;
inline constexpr int32_t kViewEventMarkerCleared = 186;
inline constexpr int32_t kViewEventMoneyLabel = 187;

// Re-creates one fire arrow in the view (removal, then set-up of model 106).
void ShowFireArrow(int32_t key);
// The hex a capital model faces: the neighbour in direction 0, or the first neighbour on the grid
// that is of terrain 4.
XPOS GetCapitalFacingHex(const XHexGrid& grid, int32_t column, int32_t row);
// The SETUP event of the flag over a country's capital, as every path that raises a flag plays it,
// so that a flag raised by a notice equals the one a rebuild of the views makes.
XViewEvent CapitalFlagSetupEvent(const XHexGrid& grid, const XCountry& country);
