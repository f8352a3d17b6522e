#pragma once
// The playing surface of one game: width x height cells in doubled coordinates, each with its
// country, terrain, the unit standing on it and the two sides' aura counters; the movement costs,
// rings, border tracers and every path and reach search work on it.
//
// A grid belongs to one game copy and is used by the thread that owns that copy. Each grid owns
// its search heap and search buffers, so searches on different grids may run at the same time;
// two searches on the same grid may not (the second is refused with a log line).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streams/stream.h"
#include "model/countries/country_lookup.h"
#include "model/grid/hex_cell.h"
#include "model/grid/hex_edge.h"
#include "model/grid/hex_heap.h"
#include "model/grid/hex_unit.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_search_scratch.h"
#include "model/grid/path_step.h"
#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class XHexSearchRun;
struct UNIT;

class XHexGrid {
public:
    static constexpr int32_t kDefaultSide = 256;
    // Grid sections of larger maps are refused.
    static constexpr int32_t kMaxSide = 1024;
    static constexpr int32_t kHeapEntriesPerCell = 7;

    // A grid of kDefaultSide x kDefaultSide new cells.
    XHexGrid();
    // A grid of one cell, for one that a Read or Resize sizes next: the default size is megabytes
    // of cells, search heap and search buffers that would be filled only to be thrown away.
    struct SizedLater {};
    explicit XHexGrid(SizedLater);
    XHexGrid(const XHexGrid&) = delete;
    XHexGrid& operator=(const XHexGrid&) = delete;

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }

    // Equal parity, both 0 or more, inside the grid.
    bool IsValidHex(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && ((x ^ y) & 1) == 0;
    }
    bool IsValidPos(XPOS p) const { return IsValidHex(p.x, p.y); }

    // New cells (country 0, terrain 1, no unit, no aura) and a heap of seven entries per cell.
    // Sizes of 0 or less or above kMaxSide are refused with a log line (false, grid unchanged).
    bool Resize(int32_t width, int32_t height);

    // The cell of a valid hex; an empty cell (terrain kTerrainNone) for any other position.
    const XHexCell& GetCell(int32_t x, int32_t y) const;

    int32_t GetCountryId(int32_t x, int32_t y) const { return GetCell(x, y).country; }
    int32_t GetCountryIdAt(XPOS p) const { return GetCell(p.x, p.y).country; }
    XHexUnit* GetUnitAt(int32_t x, int32_t y) const { return GetCell(x, y).unit; }
    XHexUnit* GetUnitAtPos(XPOS p) const { return GetCell(p.x, p.y).unit; }
    int32_t GetTerrainAt(XPOS p) const { return GetCell(p.x, p.y).terrain; }
    // Change one cell; positions that are not hexes and terrains outside 0..12 change nothing.
    void SetCountryId(int32_t x, int32_t y, int32_t country);
    void SetTerrain(int32_t x, int32_t y, int32_t terrain);

    // Links a unit to a hex or, given none, clears it, keeping auras and pontoon terrain in step
    // with what stands there. Positions that are not hexes are ignored.
    void PlaceUnit(int32_t x, int32_t y, XHexUnit* unit);
    // One zone of the side on the hex and its six neighbours (side 1 counts in aura1, any other
    // side in aura2).
    void AddAura(int32_t x, int32_t y, int32_t side);
    void RemoveAura(int32_t x, int32_t y, int32_t side);
    void ClearAuras();
    // Side 1: no zone of side 2; side 2: no zone of side 1; any other side: true.
    bool IsFreeForSide(int32_t x, int32_t y, int32_t side) const;
    // Class 6: no zone of side 2; class 5: no zone of side 1; other classes: true.
    bool IsFreeOfAura(int32_t x, int32_t y, int32_t moveClass) const;

    static XPOS MirrorPoint(XPOS p, XPOS centre) { return {2 * centre.x - p.x, 2 * centre.y - p.y}; }

    // The grid section: int32 rows, int32 columns, then per cell int32 terrain and int32 country,
    // rows upward and columns upward within a row, both parities. Read refuses sizes of 0 or less,
    // above kMaxSide or longer than the stream holds (grid unchanged); cells with a terrain
    // outside 0..12 or a country outside 0..254 keep the reset values. False on any refusal or
    // failed read, with one log line.
    bool Read(XStream& stream);
    bool Write(XStream& stream) const;

    // The cost of entering a hex for a movement class; impassable (kImpassable) for a position
    // that is not a hex or a class outside 0..8.
    int32_t GetMoveCost(int32_t x, int32_t y, int32_t moveClass) const;
    int32_t GetMoveCostChecked(int32_t x, int32_t y, int32_t moveClass) const;
    // Whether the type's movement class can enter the hex (any position; not a hex: false).
    static bool IsPassable(const UNIT& type, const XHexGrid& grid, int32_t x, int32_t y);

    XHexHeap& GetHeap() { return heap_; }

    // --- Rings and borders ---

    // Appends the ring of radius r in ring order, keeping only hexes of the grid; r = 0 appends
    // the centre without a test.
    void CollectRing(XPOS centre, int32_t r, XPosList& list) const;
    // Rings from, from + 1, ..., to.
    void CollectRings(XPOS centre, int32_t from, int32_t to, XPosList& list) const;

    bool IsCountryBorderEdge(XPOS p, int32_t dir) const;
    bool IsCoastEdge(XPOS p, int32_t dir) const;
    // Appends the outline of the country whose hex list is given (its first hex starts the
    // trace): runs of land-border sides, each closed by kHexEdgeSeparator.
    void TraceCountryBorder(XHexEdgeList& edges, const XPosList& countryHexes) const;
    // For each hex of the list and each neighbour in another country (not 0), appends the hex.
    void CollectForeignNeighbourHexes(XPosList& list, const XPosList& countryHexes) const;
    // For a hex whose country the table holds: value = -1 and bit i of mask for each neighbour i
    // in another country (not 0). mask = 0 otherwise; without a table too.
    void GetForeignNeighbourMask(int32_t x, int32_t y, int32_t& value, int32_t& mask,
                                 const XCountryLookup* countries) const;
    // Appends one edge list per coastline of the map.
    void TraceCoastlines(std::vector<XHexEdgeList>& coastlines) const;

    // --- Searches ---
    //
    // Shared arguments: moveClass 0..8 (5 and 6 move in flights); turnPoints a, the move points
    // per turn; budget b, the most points the move may use (kImpassable for no limit); leaveCost
    // off: a hex's value is the cost of reaching and entering it; on: the cost of leaving every
    // hex before it on the way; block: a mask whose non-zero bytes bar hexes (none for no mask);
    // flatWaterCost: when not kImpassable, the cost of entering a terrain-1 hex. Grids given as
    // masks, seeds, goals or scores must have the grid's size; a search given anything else, or
    // a class outside 0..8, logs a line and finds nothing. With a or b 0 (or negative) no search
    // runs and each member answers from its starts alone.

    // Cost map of everything reachable from the starts; out is resized and kImpassable where
    // unreached. extraCost, when given, is added to the cost of entering each hex.
    void ComputeCostMap(XIntGrid& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints, int32_t budget,
                        bool leaveCost, const XByteGrid* block, int32_t flatWaterCost = kImpassable,
                        const XIntGrid* extraCost = nullptr);
    // The same from every hex of seeds below kImpassable, starting at its seed value.
    void ComputeCostMap2(XIntGrid& out, int32_t moveClass, const XIntGrid& seeds, int32_t turnPoints,
                         int32_t budget, bool leaveCost, const XByteGrid* block,
                         int32_t flatWaterCost = kImpassable);
    // The same from every hex whose seed byte is set.
    void SearchVariantB(XIntGrid& out, int32_t moveClass, const XByteGrid& seeds, int32_t turnPoints,
                        int32_t budget, bool leaveCost, const XByteGrid* block);
    // ComputeCostMap plus, for each reached hex, the start its best route began at.
    void ComputeCostMapWithOrigins(XIntGrid& out, XPosGrid& origins, int32_t moveClass, XPosSpan starts,
                                   int32_t turnPoints, int32_t budget, bool leaveCost, const XByteGrid* block,
                                   int32_t flatWaterCost = kImpassable);
    // The reached hexes in the order they are settled (out cleared first). includeStarts off:
    // a start is listed only when it can be left and re-entered; onward on: only hexes from which
    // the move can go on.
    void ComputeReachableList(XPosList& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints,
                              int32_t budget, bool leaveCost, const XByteGrid* block, bool includeStarts,
                              bool onward);
    // The same with each hex's cost.
    void ComputeReachableCosts(XPathStepList& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints,
                               int32_t budget, bool leaveCost, const XByteGrid* block, bool includeStarts,
                               bool onward);
    // The cheapest path from one of the starts to a hex within approach hexes of the target:
    // steps from the first hex after the start (the start too with includeStart) to the end hex,
    // each with the cost spent. Returns the end hex's cost, kImpassable with an empty list when
    // there is none.
    int32_t ComputePathSteps(XPathStepList& out, int32_t moveClass, XPosSpan starts, XPOS target,
                             int32_t turnPoints, int32_t budget, const XByteGrid* block, int32_t approach = 0,
                             bool includeStart = false);
    // The path to the cheapest hex whose goal byte is set; skipStartGoal: a start is no goal.
    int32_t SearchVariantD(XPathStepList& out, int32_t moveClass, XPosSpan starts, const XByteGrid& goals,
                           int32_t turnPoints, int32_t budget, const XByteGrid* block, bool skipStartGoal,
                           int32_t flatWaterCost, bool includeStart);
    // Among the reachable hexes whose target byte is set, the one with the lowest 6 x score (plus
    // its cost with addCost); the first of equal scores wins. out is (-1, -1) and the result
    // false when there is none.
    bool SearchVariantA(XPOS& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints, int32_t budget,
                        bool leaveCost, const XByteGrid* block, const XIntGrid& scores,
                        const XByteGrid& targets, bool addCost);
    // From a hex, the path to the hex nearest to the sources (by the sources' leave-cost map)
    // that the detour allows: the way there plus its distance to the sources may exceed the
    // from-hex's distance by at most slack. Ties go to the lower score (mode 0); mode 1 considers
    // only hexes scoring below threshold. Returns the path's cost; kImpassable and an empty path
    // when no hex is better than the from-hex; 0 when no search runs.
    int32_t SearchVariantC(XPathStepList& out, int32_t moveClass, int32_t fromX, int32_t fromY,
                           XPosSpan sources, int32_t turnPoints, int32_t budget, const XByteGrid* sourceBlock,
                           const XByteGrid* block, const XIntGrid* scores, int32_t threshold, int32_t slack,
                           int32_t mode);
    // SearchVariantC without scores.
    int32_t SearchVariantE(XPathStepList& out, int32_t moveClass, int32_t fromX, int32_t fromY,
                           XPosSpan sources, int32_t turnPoints, int32_t budget, const XByteGrid* sourceBlock,
                           const XByteGrid* block, int32_t slack);

    // One-start and per-unit forms.
    int32_t FindPathSteps(XPathStepList& steps, int32_t moveClass, XPOS start, XPOS target,
                          int32_t turnPoints, int32_t budget, const XByteGrid* block, int32_t approach = 0);
    int32_t FindUnitPath(XPathStepList& steps, const XHexUnit& unit, XPOS target, int32_t budget,
                         const XByteGrid* block, int32_t approach = 0);
    int32_t FindUnitPathFrom(XPathStepList& steps, const XHexUnit& unit, XPOS start, XPOS target,
                             int32_t budget, const XByteGrid* block, int32_t approach = 0);
    int32_t FindGoalPathFrom(XPathStepList& steps, int32_t moveClass, XPOS start, const XByteGrid& goals,
                             int32_t turnPoints, int32_t budget, const XByteGrid* block, bool skipStartGoal,
                             int32_t flatWaterCost);
    int32_t FindUnitGoalPath(XPathStepList& steps, const XHexUnit& unit, const XByteGrid& goals,
                             int32_t budget, const XByteGrid* block);
    int32_t FindUnitGoalPathFrom(XPathStepList& steps, const XHexUnit& unit, XPOS start,
                                 const XByteGrid& goals, int32_t budget, const XByteGrid* block);
    void FindReachableHexes(XPosList& list, int32_t moveClass, XPOS start, int32_t turnPoints, int32_t budget,
                            bool leaveCost, const XByteGrid* block, bool includeStarts, bool onward);
    void FindUnitReachableHexes(XPosList& list, const XHexUnit& unit, int32_t budget, bool leaveCost,
                                const XByteGrid* block, bool includeStarts, bool onward);
    void ComputeUnitCostMap(XIntGrid& out, const XHexUnit& unit, int32_t budget, bool leaveCost,
                            const XByteGrid* block);

private:
    friend class XHexSearchRun;

    int32_t Index(int32_t x, int32_t y) const { return x + y * width_; }
    void ChangeAura(int32_t x, int32_t y, int32_t side, int32_t delta);
    // Applies (sign +1) or undoes (sign -1) what a unit standing on a hex does to the grid.
    void ApplyUnitEffects(int32_t x, int32_t y, const XHexUnit& unit, int sign);
    // One border or coast walk from its start hex (steps 2 and 3 of both tracers).
    template <class IsEdge, class OnEdge, class OnLeave>
    bool WalkOutline(XPOS start, IsEdge isEdge, OnEdge onEdge, OnLeave onLeave) const;

    // Keeps a cell's search codes in step with the cell.
    void SyncCode(size_t index) {
        const XHexCell& c = cells_[index];
        codes_[index] = static_cast<uint8_t>((c.terrain & kCodeTerrainMask) | (c.aura1 > 0 ? kCodeAura1 : 0) |
                                             (c.aura2 > 0 ? kCodeAura2 : 0));
        const auto x = static_cast<int32_t>(index % static_cast<size_t>(width_));
        const auto y = static_cast<int32_t>(index / static_cast<size_t>(width_));
        if (((x ^ y) & 1) == 0) hexCodes_[static_cast<size_t>(HexIndex(x, y))] = codes_[index];
    }
    // A hex's place in hexCodes_.
    int32_t HexIndex(int32_t x, int32_t y) const { return (x >> 1) + 1 + (y + 2) * hexStride_; }

    // What the searches read of each cell, one byte instead of a whole cell: the terrain and
    // whether each side's aura covers it.
    static constexpr uint8_t kCodeTerrainMask = 0x0F;
    static constexpr uint8_t kCodeAura1 = 0x10;
    static constexpr uint8_t kCodeAura2 = 0x20;
    static constexpr int kCodeCount = 0x40;
    // Terrain 15: no class enters it.
    static constexpr uint8_t kCodeOffMap = 0x0F;
    // Hexes and padding above and below (two rows) and beside (one hex) in hexCodes_.
    static constexpr int32_t kHexPadRows = 2;
    static constexpr int32_t kHexPadColumns = 1;

    std::vector<XHexCell> cells_;
    std::vector<uint8_t> codes_;
    // The codes of the hexes alone, a row's hexes side by side (the cells of the other parity are
    // never hexes), framed by off-map codes: a cost map then reads half the memory and finds
    // every neighbour without a bounds test. Row length hexStride_.
    std::vector<uint8_t> hexCodes_;
    int32_t hexStride_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    XHexHeap heap_;
    std::unique_ptr<XPathSearchScratch> scratch_;
};
