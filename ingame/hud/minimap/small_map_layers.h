#pragma once
// The game as the minimap's layers see it: the countries' areas with their control and mark, their
// traced outlines, and the per-frame markers (units, capitals, the camera's view), in the plain
// records of the renderer's mini-map layers.
#include <vector>

#include "core/render/minimap_layers.h"
#include "model/countries/country_list.h"

class XGameData;

// Every present country in id order, marked ones highlighted, with its land and sea hexes.
std::vector<enMiniMapCountry> SmallMapCountries(const XGameData& game, const XCountryPtrList& marked);
// The outline of every country with hexes: each traced side as a line of its two corners.
std::vector<enMiniMapOutline> SmallMapOutlines(const XGameData& game);
// Units with hit points, capitals (a capital shows both a large and a small dot, the small one
// as a marker of its owner's colour) and the view's corners. The corners are given without the
// placement's offset, which the renderer adds back: the view frame is scaled, not moved.
enMiniMapMarkers SmallMapMarkers(const XGameData& game, const float* viewCorners, float x0, float y0);
