/*
 * Measures distances and directions between hexes by laying them out in view coordinates first.
 */
#include "model/grid/view_geometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt3 = 1.7320508075688772;

struct XPoint {
    double x;
    double y;
};

XPoint ToView(XPOS p) {
    return {1.5 * p.x, kSqrt3 / 2.0 * p.y};
}

}  // namespace

float HexPointToSegmentDistance(XPOS a, XPOS b, XPOS point) {
    const XPoint pa = ToView(a);
    const XPoint pb = ToView(b);
    const XPoint pp = ToView(point);
    const double dx = pb.x - pa.x;
    const double dy = pb.y - pa.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) return static_cast<float>(std::hypot(pp.x - pa.x, pp.y - pa.y));
    // The foot of the perpendicular as a fraction of the segment, 0 at a and 1 at b. For a (0, 0),
    // b (4, 0) and point (2, 2) it is 18 / 36 = 0.5, and the distance is 1.73.
    const double t = ((pp.x - pa.x) * dx + (pp.y - pa.y) * dy) / length2;
    if (t < 0.0 || t > 1.0) return kBeyondSegment;
    return static_cast<float>(std::fabs((pp.x - pa.x) * dy - (pp.y - pa.y) * dx) / std::sqrt(length2));
}

float HexDirectionAngle(XPOS from, XPOS to) {
    const int32_t dx = to.x - from.x;
    const int32_t dy = to.y - from.y;
    if (dx == 0) return static_cast<float>(dy < 1 ? kPi / 2.0 : 4.712389);
    if (dy == 0) return static_cast<float>(dx < 1 ? kPi : 0.0);
    const double angle = std::atan((kSqrt3 * dy * 0.5) / static_cast<double>((dx * 3) / 2));
    // The arctangent covers only half a turn, so targets to the left get pi added.
    return static_cast<float>(dx < 1 ? angle + kPi : angle);
}
