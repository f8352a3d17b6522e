#pragma once
// Which countries of the map border which: per pair of country ids (0..255, 0 for hexes without a
// country) whether they touch, each country's neighbour countries, its border hexes and, per
// pair, the hexes of one country that touch the other. Built once from the map (the map does not
// change during a game); a hex of no country that land units can cross joins the countries around
// it, so two countries with a strip of passable no-man's land between them are neighbours.
//
// Hexes of column 0 and row 0 count as neighbours like any other hex of the map.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/grid/xpos.h"

class XCountry;
class XGameData;

class ai2CountryAdjacency {
public:
    static constexpr int32_t kIds = 256;

    explicit ai2CountryAdjacency(XGameData& game);

    // Whether country a borders country b.
    bool AreAdjacent(int32_t a, int32_t b) const;
    // The hexes of country a that touch country b.
    const XPosList& GetPairHexes(int32_t a, int32_t b) const;
    // The countries (not id 0) that border the country, each once, in the order they were found.
    const std::vector<XCountry*>& GetNeighbours(int32_t country) const;
    // The country's hexes that touch another country id (0 included), in map order.
    const XPosList& GetBorderHexes(int32_t country) const;

protected:
    XGameData& game_;

private:
    static bool IsId(int32_t id) { return id >= 0 && id < kIds; }

    std::vector<uint8_t> adjacency_;  // row b, column a: a borders b
    std::vector<std::vector<XCountry*>> neighbours_;
    std::vector<XPosList> borderHexes_;
    // Key l * kIds + k: hexes of k touching l. Only the pairs that touch: a full table of 65536
    // lists costs more to make and free than the whole map walk.
    std::unordered_map<int32_t, XPosList> pairHexes_;
};
