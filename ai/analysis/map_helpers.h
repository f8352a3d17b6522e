#pragma once
// The computer player's map-wide queries: the hexes of countries it may still draw guerillas
// from, how likely a country is to be the opponent's secret ally, what a unit kind pays to get
// next to each hex, which capitals a group of units reaches this turn, and the resources of one
// side's units. They sit on the country adjacency, which the same object carries.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/analysis/country_adjacency.h"
#include "ai/base/resources.h"
#include "model/grid/value_grid.h"

class ai2MapHelpers : public ai2CountryAdjacency {
public:
    explicit ai2MapHelpers(XGameData& game) : ai2CountryAdjacency(game) {}

    // Sets 1 on every hex of a country other than except (may be null) that is no ally of the
    // own side, has no invader and still has guerilla money. Never clears a cell.
    void MarkCountryHexes(XByteGrid& mask, const XCountry* except) const;
    // The same for every country whose entry in skip (indexed by country id) is 0.
    void MarkCountryHexesExcept(XByteGrid& mask, const std::array<uint8_t, 256>& skip) const;
    // The chance that the country is a secret ally of the opponent: among the open countries of
    // its size class, the share that are.
    double RateCountry(const XCountry& country) const;
    // Per hex, what a unit of the kind bought at one of the sources (acting from the turn
    // offset) pays to stand next to the hex and step onto it; kImpassable where it cannot
    // within ten turns. Column 0 and row 0 are never written.
    void ComputeReachTurns(XIntGrid& out, int32_t kind, XPosSpan sources, int32_t turnOffset,
                           const XByteGrid& mask) const;
    // Appends, in the country list's order, the ids of the countries whose capital one of the
    // units (not air units, not dead ones) can reach within a turn.
    void PrepareDummyPlan(std::vector<int32_t>& out, const std::vector<ai2RealUnit*>& units) const;
    void CollectOwnRealUnits(std::vector<std::unique_ptr<ai2RealUnit>>& out) const;
    void CollectOpponentRealUnits(std::vector<std::unique_ptr<ai2RealUnit>>& out) const;

private:
    bool IsGuerillaSource(const XCountry& country) const;
    template <class Skip>
    void MarkQualifying(XByteGrid& mask, Skip skip) const;
};
