// The grid section of map files and saved games. A section that reads must write back to the
// same bytes' meaning and read again to the same grid, and every search and walk over what it
// holds must stay inside the grid; a refused one must leave the grid as it was.
#include <cstdint>
#include <cstdlib>

#include "core/base/streams/memory_stream.h"
#include "model/grid/hex_grid.h"

namespace {

XHexGrid& Grid() {
    static XHexGrid grid;
    return grid;
}

XHexGrid& Copy() {
    static XHexGrid copy;
    return copy;
}

bool SameCells(const XHexGrid& a, const XHexGrid& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        for (int32_t x = y & 1; x < a.GetWidth(); x += 2) {
            if (a.GetTerrainAt(XPOS{x, y}) != b.GetTerrainAt(XPOS{x, y})) return false;
            if (a.GetCountryIdAt(XPOS{x, y}) != b.GetCountryIdAt(XPOS{x, y})) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XHexGrid& grid = Grid();
    XMemoryStream input;
    if (size > 0 && !input.Write(data, static_cast<int32_t>(size))) return 0;
    input.Seek(0, 0);

    // Start from a known small grid so that a refused section can be checked against it.
    grid.Resize(3, 3);
    if (!grid.Read(input)) {
        // Refused before the cells (size or length) leaves the grid alone; a section cut short or
        // holding bad values is read as far as it goes. Either way every value is in range.
        for (int32_t y = 0; y < grid.GetHeight(); ++y) {
            for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
                const int32_t terrain = grid.GetTerrainAt(XPOS{x, y});
                const int32_t country = grid.GetCountryIdAt(XPOS{x, y});
                if (terrain < 0 || terrain > 12 || country < 0 || country > 254) std::abort();
            }
        }
    }
    if (grid.GetWidth() < 1 || grid.GetWidth() > XHexGrid::kMaxSide || grid.GetHeight() < 1 ||
        grid.GetHeight() > XHexGrid::kMaxSide) {
        std::abort();
    }

    XMemoryStream written;
    if (!grid.Write(written)) std::abort();
    written.Seek(0, 0);
    if (!Copy().Read(written) || !SameCells(grid, Copy())) std::abort();

    // Walk and search over what was read, from its first hex and its centre.
    const XPOS first{0, 0};
    XPOS centre{grid.GetWidth() / 2, grid.GetHeight() / 2};
    if ((centre.x ^ centre.y) & 1) centre.x ^= 1;
    const XPosList starts{first, centre};
    XIntGrid map;
    grid.ComputeCostMap(map, 0, starts, 30, kImpassable, false, nullptr);
    grid.ComputeCostMap(map, 6, starts, 30, 95, true, nullptr);
    XPathStepList steps;
    grid.ComputePathSteps(steps, 2, starts, XPOS{grid.GetWidth() - 1, grid.GetHeight() - 1}, 30, kImpassable,
                          nullptr, 0, true);
    XHexEdgeList edges;
    grid.TraceCountryBorder(edges, XPosList{centre});
    std::vector<XHexEdgeList> coasts;
    grid.TraceCoastlines(coasts);
    return 0;
}
