#pragma once
// Geometry of hexes as the 3D view lays them out: a hex (column, row) lies at (1.5 x column,
// sqrt(3) / 2 x row), so neighbouring hexes are sqrt(3) apart. Pure arithmetic: any thread.
#include "model/grid/xpos.h"

inline constexpr float kBeyondSegment = 10000.0f;

// The distance of the point from the line through a and b; kBeyondSegment when the point lies
// beyond either end of the segment. For a == b, the distance from a.
float HexPointToSegmentDistance(XPOS a, XPOS b, XPOS point);
// The direction from one hex to another in radians.
float HexDirectionAngle(XPOS from, XPOS to);
