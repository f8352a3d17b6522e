#include "ui/polygon_region.h"

bool XPolygonRegion::Contains(int32_t x, int32_t y) const {
    const size_t n = points_.size();
    if (n < 3) return false;
    // Sample at the pixel's centre, so that an edge never passes exactly through the sample.
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = points_[i].x, yi = points_[i].y;
        const double xj = points_[j].x, yj = points_[j].y;
        if ((yi > py) != (yj > py)) {
            const double crossX = xj + (py - yj) * (xi - xj) / (yi - yj);
            if (px < crossX) inside = !inside;
        }
    }
    return inside;
}
