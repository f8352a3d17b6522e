#pragma once
// The computer player's danger grid: for every hex, how much damage the opponent's units could
// deal there next turn, counting units that walk, units that one of the opponent's transports
// could carry, and guerilla danger around the countries the plans evaluate. Callers read the grid
// right after Search; it stays as it is until the next Search.
//
// The transport pickup search and its grids come with the combat stage (a later part of the
// player); this object already owns the danger grid they read.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/grid/value_grid.h"
#include "model/unit_store.h"

class XCountry;
class XGameData;
class XHexGrid;
class XUnit;

class ai2PathFinder {
public:
    // Appends the countries of the plans whose evaluation flag is set, in the plans' order.
    using EvaluatedCountries = std::function<void(std::vector<const XCountry*>& out)>;

    explicit ai2PathFinder(XGameData& game);

    // The plans' countries for the guerilla danger; none until the plans exist.
    void SetEvaluatedCountries(EvaluatedCountries source) { evaluated_ = std::move(source); }

    // Rebuilds the danger grid from the listed units (the opponent's units for null), honouring
    // the mask (non-zero bytes bar a hex). directOnly leaves out the transports' part.
    void Search(const XByteGrid& mask, const XUnitPtrList* units, bool directOnly);
    const XIntGrid& GetDanger() const { return danger_; }
    // Restores a danger grid a caller saved before a search of its own.
    void SetDanger(const XIntGrid& danger) { danger_.Assign(danger); }

    // Over every cell: max(floor(a - 0.0001), b) + c; the least of them less one, at least 0
    // (10000 when nothing is less).
    static double MinMeetingTurn(const XDoubleGrid& a, const XDoubleGrid& b, const XDoubleGrid& c);

private:
    struct Reach;
    // The hexes a unit could fire from, and where it walks this turn.
    void FirePositions(const XUnit& unit, const XByteGrid& mask, bool directOnly, Reach& reach);
    // Adds the unit's damage around every fire position, each hex once per unit.
    void AddFire(const XUnit& unit, const std::vector<XPOS>& positions, int32_t damage);
    void AddTransportedFire(const XUnit& unit, const XByteGrid& mask, const Reach& reach, int32_t damage);
    void AddGuerillaDanger(const XByteGrid& mask);
    void Spread(const XByteGrid& mask, const XPosList& from, int32_t value, int32_t radius, int32_t moveClass,
                int32_t budget, XIntGrid& spread);
    // The carrier's reachable hexes this turn (with its move points left).
    void CarrierReach(const XUnit& carrier, const XByteGrid& mask, XPosList& out);

    XGameData& game_;
    XHexGrid& grid_;
    EvaluatedCountries evaluated_;
    XIntGrid danger_;
    // Per transport kind 6, 8, 16, 18: the cheapest cost at which such a transport reaches a hex.
    XIntGrid transportReach_[4];
    XByteGrid counted_;
};
