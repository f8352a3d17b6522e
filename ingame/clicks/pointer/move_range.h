#pragma once
// The move-range highlight's pieces shared by the range, the set-up hexes and the threat view:
// one coloured mark per hex (colour by terrain), and the pairs of capitals the threat view links.
#include <cstdint>
#include <functional>
#include <vector>

#include "ingame/view/battlefield_overlays.h"

class XBattlefieldView;
class XGameData;

// Capitals at most this many hexes apart are linked in the threat view.
inline constexpr int32_t kCapitalLinkReach = 12;

// Appends the hex's mark (its colour by the hex's terrain; a hex off the grid gets the default
// colour) with its world point from the view when there is one; returns the new element.
XHighlightMark& AddRangeHex(const XGameData& game, XBattlefieldView* view, int32_t column, int32_t row,
                            std::vector<XHighlightMark>& list);

// The threat view's capital pairs: countries 1..254 not excluded from links, capitals at most
// kCapitalLinkReach apart; the lower id first. Calls back with the link's object id.
void ForEachCapitalLink(const XGameData& game, const std::function<void(int32_t linkId)>& visit);
