#pragma once
// The computer player's danger grid: for every hex, how much damage the opponent's units could
// deal there next turn, counting units that walk, units that one of the opponent's transports
// could carry, and guerilla danger around the countries the plans evaluate. Callers read the grid
// right after Search; it stays as it is until the next Search.
//
// It also plans transport operations (SearchFrom): the layer grids, heaps and landing estimates of
// that search are members, allocated once for the map and reused by every call.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/analysis/pickup_search.h"
#include "model/grid/hex_heap.h"
#include "model/grid/value_grid.h"
#include "model/units/unit_store.h"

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

    // Plans one transport operation and writes the request's out fields. Reads the danger grid:
    // before any Search it is zero everywhere. Refused (only the estimates written, 1000000) when
    // a passenger or the transport has no move points, two passengers are marked, or a grid the
    // request names is missing or not of the map's size; a count outside 1..4 leaves the request
    // as it was.
    void SearchFrom(ai2TransportRequest& request, const XByteGrid& mask);
    int32_t GetSearchCount() const { return searchCount_; }
    // The landing estimate of the last SearchFrom, per hex (kImpassable where none).
    const XIntGrid& GetLandingCost() const { return landingCost_; }
    const XPosGrid& GetLandingHexes() const { return landingHex_; }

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

    // The pickup search (pickup_search.cpp).
    struct Route;
    // The pickup search's grids and heaps for the map's size (the map keeps its size during a
    // game; a player made before its map was read gets them at its first search).
    void SizePickupGrids();
    void PrepareLanding(const ai2TransportRequest& request, const XByteGrid& mask);
    void EstimateTurns(const ai2TransportRequest& request, const ai2LayerHeapEntry& entry,
                       const ai2PickupState& state, double* out) const;
    // The steps of SearchFrom.
    bool AcceptsRequest(const ai2TransportRequest& request) const;
    bool PickupOpen(const XByteGrid& mask, int32_t x, int32_t y) const;
    // Clears the layers and seeds the start layer on every hex the transport reaches; false when none.
    bool SeedPickupStates(const ai2TransportRequest& request, const XByteGrid& mask);
    // A state with every passenger aboard: the best route so far when it is cheaper or dominates.
    void ConsiderRoute(const ai2TransportRequest& request, const ai2LayerHeapEntry& top, const ai2PickupState& cur,
                       Route& best) const;
    void ExpandPickups(const ai2TransportRequest& request, const ai2LayerHeapEntry& top, const ai2PickupState& cur);
    void ExpandSteps(const ai2TransportRequest& request, const ai2LayerHeapEntry& top, const ai2PickupState& cur,
                     const XByteGrid& mask, int32_t transportClass);
    void WriteRoute(ai2TransportRequest& request, const Route& best, const XByteGrid& mask,
                    int32_t transportClass) const;
    ai2LayerHeapEntry PopState();
    void PushState(const ai2LayerHeapEntry& entry);
    void UpdateState(int32_t index, const ai2LayerHeapEntry& entry);
    void PlaceState(int32_t index, const ai2LayerHeapEntry& entry);
    void SiftStateDown(int32_t slot, const ai2LayerHeapEntry& entry);
    void SiftStateUp(int32_t slot, const ai2LayerHeapEntry& entry);
    // Stores the state and keeps its place in the heap: pushed when it was not in it.
    void StoreState(int32_t layer, XPOS hex, const ai2PickupState& state);
    static bool Precedes(const ai2LayerHeapEntry& a, const ai2LayerHeapEntry& b) {
        return a.cost < b.cost || (a.cost == b.cost && a.layer < b.layer);
    }
    int32_t DangerAt(int32_t x, int32_t y) const {
        return danger_.Contains(x, y) ? danger_.At(x, y) : 0;
    }

    XGameData& game_;
    XHexGrid& grid_;
    EvaluatedCountries evaluated_;
    XIntGrid danger_;
    // Per transport kind 6, 8, 16, 18: the cheapest cost at which such a transport reaches a hex.
    XIntGrid transportReach_[4];
    XByteGrid counted_;

    int32_t searchCount_ = 0;
    std::vector<ai2LayerHeapEntry> stateHeap_;
    int32_t stateNext_ = 1;
    std::array<ai2PickupGrid, kPickupLayers> layers_;
    XIntGrid landingCost_, landingValue_, stepCost_, passengerCost_;
    XDoubleGrid coverage_;
    XPosGrid landingHex_;
    XHexHeap spreadHeap_;
    int32_t transportPoints_ = 0;
};
