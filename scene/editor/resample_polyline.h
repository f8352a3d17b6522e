#pragma once
// Lines through the decoration editor's markers: points at equal distance along a polyline (for
// surfaces and rows of lights) and the Catmull-Rom samples of a river bank.
#include <vector>

#include "platform/gfx/gfx_math.h"

// Points step apart along the straight segments of P0..Pn, whose first and last points are doubled
// markers (P0 = P1, Pn-1 = Pn): starts with P1; walks each segment in hundredths of its length and,
// once a point lies step or more from the last output, bisects back to one within 0.1 of step.
// The last marker is in the output only when it lies a multiple of step along the line (within
// 0.1). A step that is not above 0 gives the first point alone.
std::vector<plat::gfx::Vec3> resamplePolyline(const std::vector<plat::gfx::Vec3>& points, float step);

// The markers with the first and the last doubled (none for an empty list).
std::vector<plat::gfx::Vec3> DoubledEnds(const std::vector<plat::gfx::Vec3>& markers);

// A bank of m markers (m >= 2) as 4 (m - 1) + 1 points: each window of four doubled-end control
// points sampled at 0, 0.25, 0.5 and 0.75, and the last window also at 1.
std::vector<plat::gfx::Vec3> SampleRiverBank(const std::vector<plat::gfx::Vec3>& markers);
