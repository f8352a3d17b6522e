#pragma once
// Where a side sees the battlefield when it first gets the screen: over its own capital (or, with
// none, its units), never over the map's middle, which is open sea on most maps, nor over the
// other side's army.
#include "model/grid/xpos.h"

class XBattlefieldView;
class XGameData;

// The hex a side looks at first: the first capital it holds, else the first of its units.
bool FirstViewHex(const XGameData& game, XPOS* hex);
// The camera state (a 16-float world matrix) that looks at the side's first view hex along the
// camera's present direction; the camera itself is left where it is. False when the side holds
// neither a capital nor a unit.
bool FirstViewCamera(XBattlefieldView& view, const XGameData& game, float out[16]);
// Puts the camera at once over the side's first view hex.
void ShowFirstView(XBattlefieldView& view, const XGameData& game);
// Whether the game's camera block holds a view the side kept (it holds a mark until then).
bool HasKeptCamera(const XGameData& game);
