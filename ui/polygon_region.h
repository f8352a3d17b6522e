#pragma once
// The hit region of a shaped window: a polygon tested with alternate (even-odd) filling.
#include <cstddef>
#include <cstdint>
#include <vector>

struct XPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const XPoint&) const = default;
};

class XPolygonRegion {
public:
    explicit XPolygonRegion(std::vector<XPoint> points) : points_(std::move(points)) {}

    // Whether the point (in the polygon's coordinates) is inside. Points on the left and top
    // edges are inside and points on the right and bottom edges are not, as a filled polygon
    // covers its pixels.
    bool Contains(int32_t x, int32_t y) const;
    const std::vector<XPoint>& Points() const { return points_; }

private:
    std::vector<XPoint> points_;
};
