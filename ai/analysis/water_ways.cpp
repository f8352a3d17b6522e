/*
 * Finds the points where the map's water channels meet and the ways between them, and records each
 * country's land borders and coastal waters. Land areas and the four map edges grow outward layer
 * by layer until they touch; hexes along the contact form the boundary, and clusters of boundary
 * hexes where three regions come together become nodes. Waves running along the boundary then
 * measure the ways, and each node finally claims the water around it. The stages pass their
 * results on through shared grids of the map's size, in which -1 means not set, so their order is
 * fixed.
 */
#include "ai/analysis/water_ways.h"

#include <algorithm>
#include <deque>

#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

namespace {

constexpr int32_t kWaysWater = 1;
// Region labels: the four map edges, then the land areas.
constexpr int32_t kWaysTopEdge = 0;
constexpr int32_t kWaysBottomEdge = 1;
constexpr int32_t kWaysRightEdge = 2;
constexpr int32_t kWaysLeftEdge = 3;
// Labels from here up are land, which lets GrowRegions tell land from edges with a single
// comparison.
constexpr int32_t kWaysFirstLand = 4;
// A temporary mark in nodeGrid_, distinct from the -1 of ordinary hexes; NumberNodes replaces it
// with the node's number.
constexpr int32_t kWaysJunction = -2;
constexpr int32_t kWaysRevenueTurns = 20;

// Goes column by column. That order decides the numbers of the nodes, which region takes a hex
// that two could claim in the same layer, and which hex wins a tie in PlaceNodes.
template <class Visit>
void WaysForEachHex(const XHexGrid& grid, Visit visit) {
    for (int32_t x = 0; x < grid.GetWidth(); ++x) {
        for (int32_t y = 0; y < grid.GetHeight(); ++y) {
            if (grid.IsValidHex(x, y)) visit(XPOS{x, y});
        }
    }
}

// Neighbours off the map are left out, so the visitors can index grids of the map's size without a
// bounds check.
template <class Visit>
void WaysForEachNeighbour(const XHexGrid& grid, XPOS hex, Visit visit) {
    for (int d = 0; d < kHexDirections; ++d) {
        const XPOS n = HexNeighbour(hex, d);
        if (grid.IsValidPos(n)) visit(n);
    }
}

// Splits the hexes into connected pieces: walking the list, an unplaced hex starts a piece that
// then takes every unplaced hex next to one of its hexes. Each piece keeps the list's order.
std::vector<XPosList> WaysSplitConnected(const XPosList& hexes) {
    std::vector<int32_t> piece(hexes.size(), 0);
    int32_t pieces = 0;
    for (size_t start = 0; start < hexes.size(); ++start) {
        if (piece[start] != 0) continue;
        piece[start] = ++pieces;
        std::deque<size_t> open{start};
        while (!open.empty()) {
            const size_t at = open.front();
            open.pop_front();
            // Starting after start misses nothing, because the outer loop has already placed every
            // earlier hex.
            for (size_t j = start + 1; j < hexes.size(); ++j) {
                if (piece[j] == 0 && HexDistanceBetween(hexes[at], hexes[j]) == 1) {
                    piece[j] = pieces;
                    open.push_back(j);
                }
            }
        }
    }
    std::vector<XPosList> out(static_cast<size_t>(pieces));
    // Piece numbers start at 1, since 0 means unplaced, hence the - 1.
    for (size_t i = 0; i < hexes.size(); ++i) out[static_cast<size_t>(piece[i] - 1)].push_back(hexes[i]);
    return out;
}

}  // namespace

// Stores one border per connected stretch of own hexes facing the same neighbour. The neighbour is
// kept as an index into records, or -1 if no record has its id, so the indexes hold only while
// that list keeps its order.
void ai2MapCountry::CollectBorders(const ai2MapCountryList& records, const XHexGrid& grid) {
    borders_.clear();
    if (country_ == nullptr) return;
    const int32_t own = country_->id;
    const auto recordOf = [&](int32_t id) {
        for (size_t i = 0; i < records.size(); ++i) {
            const XCountry* c = records[i]->GetCountry();
            if (c != nullptr && c->id == id) return static_cast<int32_t>(i);
        }
        return -1;
    };
    const auto foreign = [&](XPOS n) {
        const int32_t id = grid.GetCountryIdAt(n);
        return id != 0 && id != own;
    };
    // (hex, neighbour record) pairs, newest first: the last border hex leads, and a hex's pairs
    // sit together with each neighbour once.
    struct Pair {
        XPOS hex;
        int32_t neighbour;
    };
    std::deque<Pair> pairs;
    for (const XPOS d : country_->landHexes) {
        if (!grid.IsValidPos(d)) continue;
        WaysForEachNeighbour(grid, d, [&](XPOS n) {
            if (!foreign(n)) return;
            const int32_t t = recordOf(grid.GetCountryIdAt(n));
            for (const Pair& p : pairs) {
                // The pairs of the current hex are at the front, so the first pair of another hex
                // ends the search for a duplicate.
                if (p.hex != d) break;
                if (p.neighbour == t) return;
            }
            pairs.push_front({d, t});
        });
    }
    // Each round takes out all pairs of the leading neighbour. From (c, 2), (b, 5), (a, 2) the
    // first round gathers c and a for neighbour 2 and leaves b for the next; if c and a do not
    // touch, they become two borders. A hex facing two neighbours appears in the borders of both.
    while (!pairs.empty()) {
        const int32_t t = pairs.front().neighbour;
        XPosList facing;
        std::deque<Pair> rest;
        for (const Pair& p : pairs) {
            if (p.neighbour == t) {
                facing.push_back(p.hex);
            } else {
                rest.push_back(p);
            }
        }
        pairs.swap(rest);
        for (XPosList& piece : WaysSplitConnected(facing)) borders_.push_back({std::move(piece), t});
    }
}

void ai2MapCountry::CollectCoastalWaters(const XHexGrid& grid) {
    coastalWaters_.clear();
    if (country_ == nullptr) return;
    // Marking on a grid first lists a water hex once, however many land hexes touch it.
    XByteGrid coast(grid.GetWidth(), grid.GetHeight(), 0);
    for (const XPOS d : country_->landHexes) {
        if (!grid.IsValidPos(d) || grid.GetTerrainAt(d) == kWaysWater) continue;
        WaysForEachNeighbour(grid, d, [&](XPOS n) {
            if (grid.GetTerrainAt(n) == kWaysWater) coast.At(n) = 1;
        });
    }
    XPosList water;
    WaysForEachHex(grid, [&](XPOS h) {
        if (coast.At(h) != 0) water.push_back(h);
    });
    // Only shore hexes are compared, so two stretches of coast on the same sea stay separate
    // pieces when no shore hexes link them.
    coastalWaters_ = WaysSplitConnected(water);
}

// Sums the revenue of the turns from fromTurn to toTurn, both included, and gives 0 for an empty
// span. The test for a positive dose also protects the division below.
double ai2MapCountry::ExpectedRevenue(int32_t fromTurn, int32_t toTurn) const {
    if (country_ == nullptr || country_->revenueDose <= 0) return 0.0;
    const int32_t turns = country_->totalRevenue / country_->revenueDose;
    const int32_t first = std::max(fromTurn, 0);
    // With a total of 100 and a dose of 30, three full doses are paid, in turns 0 to 2; asking for
    // turns 1 to 5 gives last = 2 and a result of 60. The remainder of 10 is not counted.
    const int32_t last = std::min({toTurn, turns - 1, kWaysRevenueTurns - 1});
    return last >= first ? static_cast<double>(country_->revenueDose) * (last - first + 1) : 0.0;
}

ai2Map::ai2Map(const XHexGrid& grid, const XCountryList& countries) : grid_(grid), countryList_(countries) {
    XCountryPtrList all;
    countryList_.CollectAll(all);
    for (XCountry* c : all) countries_.push_back(std::make_unique<ai2MapCountry>(c));
    // This needs a loop of its own: CollectBorders looks neighbours up in countries_, so all
    // records must exist first.
    for (const auto& record : countries_) {
        record->CollectBorders(countries_, grid_);
        record->CollectCoastalWaters(grid_);
    }
    Build();
}

ai2Map::~ai2Map() = default;

bool ai2Map::IsWater(XPOS hex) const {
    return grid_.GetTerrainAt(hex) == kWaysWater;
}

// Gives -1 off the map and where no node has a claim. A number does not mean that the hex is in
// the node's area, because the flood in FillNodeAreas claims water beyond it.
int32_t ai2Map::NodeAt(XPOS hex) const {
    return nodeGrid_.Contains(hex.x, hex.y) && grid_.IsValidPos(hex) ? nodeGrid_.At(hex) : -1;
}

// Appends to out without clearing it. Numbers out of range are skipped and a repeated node counts
// once, so {2, 5, 2} adds the areas of 2 and 5; a hex belongs to one node at most, so the areas do
// not overlap.
void ai2Map::CollectNodeHexes(XPosList& out, const std::vector<int32_t>& nodes) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int32_t n = nodes[i];
        if (n < 0 || n >= GetNodeCount()) continue;
        if (std::find(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(i), n) !=
            nodes.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        const XPosList& area = nodes_[static_cast<size_t>(n)]->area;
        out.insert(out.end(), area.begin(), area.end());
    }
}

// Floods the land from each capital, so countries joined by land share the label of the first one.
// Land that no capital reaches keeps -1, and GrowRegions later hands it out to the regions just
// like water.
void ai2Map::LabelLandAreas(XIntGrid& labels) const {
    int32_t label = kWaysFirstLand - 1;
    for (const auto& record : countries_) {
        const XCountry* c = record->GetCountry();
        if (c == nullptr || !grid_.IsValidPos(c->capital) || labels.At(c->capital) != -1) continue;
        ++label;
        labels.At(c->capital) = label;
        std::deque<XPOS> open{c->capital};
        while (!open.empty()) {
            const XPOS at = open.front();
            open.pop_front();
            WaysForEachNeighbour(grid_, at, [&](XPOS n) {
                if (labels.At(n) != -1 || IsWater(n)) return;
                labels.At(n) = label;
                open.push_back(n);
            });
        }
    }
}

void ai2Map::GrowRegions(XIntGrid& labels) {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    WaysForEachHex(grid_, [&](XPOS p) {
        if (labels.At(p) >= kWaysFirstLand) distance_.At(p) = 0;
    });
    // The edges are regions of their own: the top row starts at once, the others one layer later.
    const auto edge = [&](XPOS p, int32_t label, int32_t distance) {
        if (!grid_.IsValidPos(p)) return;
        labels.At(p) = label;
        distance_.At(p) = distance;
    };
    // The edges overwrite any land label on the rim, and later edges overwrite earlier ones: hex
    // (0, 0), if valid, ends as left edge with distance 1. Changing the order of the four loops
    // would change the corners.
    for (int32_t x = 0; x < w; ++x) edge({x, 0}, kWaysTopEdge, 0);
    for (int32_t x = 0; x < w; ++x) edge({x, h - 1}, kWaysBottomEdge, 1);
    for (int32_t y = 0; y < h; ++y) edge({w - 1, y}, kWaysRightEdge, 1);
    for (int32_t y = 0; y < h; ++y) edge({0, y}, kWaysLeftEdge, 1);

    // Hexes claimed in this pass get distance layer + 1 and so wait for the next pass, which keeps
    // all regions growing at the same pace.
    for (int32_t layer = 0;; ++layer) {
        bool grew = false;
        WaysForEachHex(grid_, [&](XPOS p) {
            if (distance_.At(p) != layer) return;
            WaysForEachNeighbour(grid_, p, [&](XPOS n) {
                if (labels.At(n) == -1) {
                    labels.At(n) = labels.At(p);
                    distance_.At(n) = layer + 1;
                    grew = true;
                } else if (labels.At(n) != labels.At(p)) {
                    // The hex marks only itself, yet both sides of a contact end up marked: a
                    // visited hex takes its unlabelled neighbours, so a neighbour with another
                    // label was labelled before either of the two was visited.
                    boundary_.At(p) = 1;
                }
            });
        });
        if (!grew) break;
    }
    // A boundary hex that touches boundary hexes of two other regions is where channels meet.
    WaysForEachHex(grid_, [&](XPOS p) {
        if (boundary_.At(p) != 1) return;
        int32_t first = -1;
        bool two = false;
        WaysForEachNeighbour(grid_, p, [&](XPOS n) {
            if (boundary_.At(n) != 1 || labels.At(n) == labels.At(p)) return;
            if (first == -1) {
                first = labels.At(n);
            } else if (labels.At(n) != first) {
                two = true;
            }
        });
        // For example, a boundary hex of region 4 next to boundary hexes of regions 5 and 0. This
        // needs the finished boundary_, hence a second walk over the map.
        if (two) nodeGrid_.At(p) = kWaysJunction;
    });
}

void ai2Map::NumberNodes() {
    int32_t next = 0;
    // nodeGrid_ gets its number only when a hex leaves the queue, so this grid remembers the hexes
    // already queued; without it a hex could be queued several times.
    XByteGrid numbered(grid_.GetWidth(), grid_.GetHeight(), 0);
    WaysForEachHex(grid_, [&](XPOS p) {
        if (nodeGrid_.At(p) != kWaysJunction || numbered.At(p) != 0) return;
        const int32_t node = next++;
        numbered.At(p) = 1;
        std::deque<XPOS> open{p};
        while (!open.empty()) {
            const XPOS at = open.front();
            open.pop_front();
            nodeGrid_.At(at) = node;
            WaysForEachNeighbour(grid_, at, [&](XPOS n) {
                if (nodeGrid_.At(n) != kWaysJunction || numbered.At(n) != 0) return;
                numbered.At(n) = 1;
                open.push_back(n);
            });
        }
    });
    for (int32_t i = 0; i < next; ++i) nodes_.push_back(std::make_unique<ai2WaterNode>());
}

// Puts each node on the hex of its cluster whose farthest fellow hex is nearest. In a straight
// chain of five hexes the ends score 4 and the middle 2, so the middle wins. It must run before
// FillNodeAreas, which gives node numbers to water outside the clusters.
void ai2Map::PlaceNodes() {
    std::vector<XPosList> groups(nodes_.size());
    WaysForEachHex(grid_, [&](XPOS p) {
        const int32_t n = nodeGrid_.At(p);
        if (n >= 0) groups[static_cast<size_t>(n)].push_back(p);
    });
    XIntGrid steps(grid_.GetWidth(), grid_.GetHeight(), -1);
    for (size_t n = 0; n < groups.size(); ++n) {
        int32_t best = -1;
        for (const XPOS from : groups[n]) {
            // The step grid serves all clusters, so the cells of this one are reset before each
            // new start.
            for (const XPOS g : groups[n]) steps.At(g) = -1;
            steps.At(from) = 0;
            int32_t farthest = 0;
            std::deque<XPOS> open{from};
            while (!open.empty()) {
                const XPOS at = open.front();
                open.pop_front();
                farthest = std::max(farthest, steps.At(at));
                WaysForEachNeighbour(grid_, at, [&](XPOS q) {
                    if (nodeGrid_.At(q) != static_cast<int32_t>(n) || steps.At(q) != -1) return;
                    steps.At(q) = steps.At(at) + 1;
                    open.push_back(q);
                });
            }
            if (best == -1 || farthest < best) {
                best = farthest;
                nodes_[n]->position = from;
            }
        }
    }
}

// Starts a wave from every node at once, along boundary hexes only. The table holds k * k entries,
// with the way from a to b at a + b * k: with three nodes, the way from 2 to 1 is at 5. Pairs
// whose waves never touch keep a default ai2WaterWay.
void ai2Map::MeasureWays() {
    const size_t k = nodes_.size();
    ways_.clear();
    for (size_t i = 0; i < k * k; ++i) ways_.push_back(std::make_unique<ai2WaterWay>());
    XIntGrid wave(grid_.GetWidth(), grid_.GetHeight(), -1);
    XPosList current;
    for (size_t n = 0; n < k; ++n) {
        const XPOS p = nodes_[n]->position;
        wave.At(p) = static_cast<int32_t>(n);
        current.push_back(p);
    }
    for (int32_t r = 0; !current.empty(); ++r) {
        XPosList next;
        for (const XPOS at : current) {
            WaysForEachNeighbour(grid_, at, [&](XPOS q) {
                if (boundary_.At(q) != 1) return;
                if (wave.At(q) == -1) {
                    wave.At(q) = wave.At(at);
                    next.push_back(q);
                    return;
                }
                ai2WaterWay& way =
                    *ways_[static_cast<size_t>(wave.At(at)) + static_cast<size_t>(wave.At(q)) * k];
                // Both waves have gone about r steps when they touch, so a contact in round 3
                // gives length 6. A wave also touches its own hexes, which fills the entries where
                // both nodes are the same.
                way.length = 2 * r;
                way.hex = at;
            });
        }
        current.swap(next);
    }
}

void ai2Map::FillNodeAreas() {
    // Each node's junction spreads over the water around it; the hexes it reaches keep the
    // region distance of their junction hex less the steps from it, and the area is what stays
    // above 0.
    XIntGrid left(grid_.GetWidth(), grid_.GetHeight(), -1);
    std::deque<XPOS> open;
    WaysForEachHex(grid_, [&](XPOS p) {
        // All clusters start together, so a water hex goes to the node whose flood gets there
        // first.
        if (nodeGrid_.At(p) < 0) return;
        left.At(p) = distance_.At(p);
        open.push_back(p);
    });
    while (!open.empty()) {
        const XPOS at = open.front();
        open.pop_front();
        WaysForEachNeighbour(grid_, at, [&](XPOS q) {
            if (!IsWater(q) || nodeGrid_.At(q) != -1) return;
            nodeGrid_.At(q) = nodeGrid_.At(at);
            // From a junction hex with distance 3, the hexes one and two steps away keep 2 and 1
            // and belong to the area, while the third has 0 and does not. The flood still goes on
            // past it.
            left.At(q) = left.At(at) - 1;
            open.push_back(q);
        });
    }
    WaysForEachHex(grid_, [&](XPOS p) {
        const int32_t n = nodeGrid_.At(p);
        if (n >= 0 && left.At(p) > 0) nodes_[static_cast<size_t>(n)]->area.push_back(p);
    });
}

// Meant to run once, from the constructor: NumberNodes appends to nodes_ without clearing it, and
// the node numbers are indexes into that list.
void ai2Map::Build() {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    regions_.Resize(w, h, -1);
    LabelLandAreas(regions_);
    distance_.Resize(w, h, -1);
    boundary_.Resize(w, h, -1);
    nodeGrid_.Resize(w, h, -1);
    GrowRegions(regions_);
    NumberNodes();
    PlaceNodes();
    MeasureWays();
    FillNodeAreas();
}
