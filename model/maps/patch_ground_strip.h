#pragma once
// The triangle strip of a terrain patch's grid of vertices, without the cells that lie wholly
// under the water. The water is drawn opaque over every cell with ground below its level, so the
// sea floor under it is never seen; drawn, it cost a software rasteriser the ground's whole
// shading over every pixel of the sea.
#include <cstdint>
#include <vector>

struct XPatchGroundStrip {
    // A cell is left out when its four corners lie at least this far below the water.
    static constexpr float kDepthLeftOut = 1.0f;
};

// The strip over (cellsX + 1) x (cellsZ + 1) vertices, row by row from the north (vertex i *
// (cellsX + 1) + j; heights in that order): each row's runs of kept cells from the west, every
// pair of vertices starting on the southern row, so that the triangles turn clockwise seen from
// above, the runs joined by degenerate triangles. With no cell kept, three indices of vertex 0,
// which draw nothing.
std::vector<uint16_t> PatchGroundStrip(int32_t cellsX, int32_t cellsZ, const std::vector<float>& heights,
                                       float water);
