#pragma once
// The seas of the map as the computer player sees them: the water between the land areas (each
// the land reachable from a capital) and the map's edges splits into channels; where channels of
// three regions meet lies a water node, and the water ways measure how far apart two nodes are
// along the channels. Every country also gets its land borders, one segment per connected piece
// facing one neighbour, and its coastal waters, one list per connected sea area next to its land.
// The map is built whole by its constructor and never changes; a changed map needs a new one.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class XCountry;
class XCountryList;
class XHexGrid;

// The border hexes of a country facing one neighbour, one connected piece of them.
struct ai2BorderSegment {
    XPosList hexes;
    // The neighbour's index among the map's country records; -1 when it has none.
    int32_t neighbour = -1;
};

class ai2MapCountry;
using ai2MapCountryList = std::vector<std::unique_ptr<ai2MapCountry>>;

class ai2MapCountry {
public:
    explicit ai2MapCountry(XCountry* country) : country_(country) {}
    virtual ~ai2MapCountry() = default;

    // Rebuilds the border segments; records are the map's country records (the neighbours).
    void CollectBorders(const ai2MapCountryList& records, const XHexGrid& grid);
    // Rebuilds the coastal waters: the water hexes next to the country's land, in scan order,
    // split into connected areas.
    void CollectCoastalWaters(const XHexGrid& grid);
    // What the country still pays in the turns from..to (counted from now, below 20): its revenue
    // per turn for each such turn before its remaining revenue runs out.
    double ExpectedRevenue(int32_t fromTurn, int32_t toTurn) const;

    XCountry* GetCountry() const { return country_; }
    const std::vector<ai2BorderSegment>& GetBorders() const { return borders_; }
    const std::vector<XPosList>& GetCoastalWaters() const { return coastalWaters_; }

private:
    XCountry* country_;
    std::vector<ai2BorderSegment> borders_;
    std::vector<XPosList> coastalWaters_;
};

class ai2WaterNode {
public:
    virtual ~ai2WaterNode() = default;
    // The centre of the node's junction hexes.
    XPOS position = kNoPos;
    // The node's junction hexes and the water they spread over, as far as the distance to the
    // nearest region allows.
    XPosList area;
};

class ai2WaterWay {
public:
    virtual ~ai2WaterWay() = default;
    // Where the channel wave of one node last touched the wave of the other, and the length of
    // the way through that hex (twice the wave's number); -1 when the waves never met.
    XPOS hex = kNoPos;
    int32_t length = -1;
};

class ai2Map {
public:
    ai2Map(const XHexGrid& grid, const XCountryList& countries);
    virtual ~ai2Map();
    ai2Map(const ai2Map&) = delete;
    ai2Map& operator=(const ai2Map&) = delete;

    // Appends the area hexes of every listed node (indices outside the nodes, and indices listed
    // a second time, add nothing).
    void CollectNodeHexes(XPosList& out, const std::vector<int32_t>& nodes) const;

    const ai2MapCountryList& GetCountries() const { return countries_; }
    int32_t GetNodeCount() const { return static_cast<int32_t>(nodes_.size()); }
    const ai2WaterNode& GetNode(int32_t index) const { return *nodes_[static_cast<size_t>(index)]; }
    // The way from node a towards node b (both below the node count).
    const ai2WaterWay& GetWay(int32_t a, int32_t b) const {
        return *ways_[static_cast<size_t>(a) + static_cast<size_t>(b) * nodes_.size()];
    }
    // Per hex: its region (0 top edge, 1 bottom, 2 right, 3 left, from 4 the land areas in the
    // order of the countries whose capitals they hold); steps from the nearest region; 1 where
    // the hex touches another region; the node the hex belongs to (-1 none).
    const XIntGrid& GetRegions() const { return regions_; }
    const XIntGrid& GetRegionDistance() const { return distance_; }
    const XIntGrid& GetBoundary() const { return boundary_; }
    const XIntGrid& GetNodeGrid() const { return nodeGrid_; }
    // The node whose area or junction holds the hex; -1 for none and for hexes off the map.
    int32_t NodeAt(XPOS hex) const;

private:
    void Build();
    // Land labels from 4 on, one per land area that holds a capital.
    void LabelLandAreas(XIntGrid& labels) const;
    void GrowRegions(XIntGrid& labels);
    void NumberNodes();
    void PlaceNodes();
    void MeasureWays();
    void FillNodeAreas();
    bool IsWater(XPOS hex) const;

    const XHexGrid& grid_;
    const XCountryList& countryList_;
    ai2MapCountryList countries_;
    std::vector<std::unique_ptr<ai2WaterNode>> nodes_;
    XIntGrid regions_;
    XIntGrid distance_;
    XIntGrid boundary_;
    XIntGrid nodeGrid_;
    std::vector<std::unique_ptr<ai2WaterWay>> ways_;
};
