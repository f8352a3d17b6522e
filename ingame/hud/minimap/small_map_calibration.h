#pragma once
// Where the hex grid lies on the minimap pictures of each map: per map file name four numbers for
// the large picture and four for the small one, each an x offset, a y offset, a width and a
// height in hex units. Hex (x, y) lands at ((x + x offset) x W / width, (y + y offset) x H /
// height) of a W x H picture; a width or height of 0 or less stands for the grid's column or row
// count. Maps missing from the table use the default row: the whole grid on the whole picture.
#include <string>

struct XSmallMapPlacement {
    float x0 = 0, y0 = 0, width = 0, height = 0;
};

struct XSmallMapCalibration {
    const char* mapName;  // "" for the default row, the last one
    XSmallMapPlacement large;
    XSmallMapPlacement small;
};

// The row of a map file name, matched without regard to case; the default row otherwise.
const XSmallMapCalibration& FindSmallMapCalibration(const std::string& mapName);
// The default row.
const XSmallMapCalibration& DefaultSmallMapCalibration();
