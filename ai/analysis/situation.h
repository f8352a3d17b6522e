#pragma once
// The computer player's picture of the map, rebuilt in every management pass and read by the
// plans, the distribution and the tactics: per hex and kind, how many turns units need to get
// there or within firing range (from a country, from a unit), how much firepower either side can
// bring to bear, which countries each side targets, and which hexes matter when a country is to
// be held or taken. It keeps nothing from one turn to the next: the grids keyed by resources are
// dropped at the end of the turn, before the plan manager deletes the resources.
//
// Grids have the map's size; only cells of hexes (column and row of equal parity) are read.
// Turn grids hold kAiNeverTurns where a kind can never be, fire-reach grids kAiUnreached where it
// has no firing position.
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "ai/base/ai_constants.h"
#include "ai/base/resources.h"
#include "model/grid/hex_heap.h"
#include "model/grid/value_grid.h"

class XCountry;
class XGameData;
class XHexGrid;
class ai2MapHelpers;
class ai2ScriptPolicy;
class ai2Tables;

class ai2Situation {
public:
    static constexpr int32_t kIds = 256;
    // Carriers bought in a country: two turn grids per country id (ready now, ready next turn).
    static constexpr int32_t kCarrierSlots = 510;
    using UnitList = std::vector<ai2RealUnit*>;
    using KindGrids = std::vector<XDoubleGrid>;  // one per kind

    // The eight hex-list tables, in the order the plans read them.
    enum HexCategory : int32_t {
        kOpponentOccupation,
        kOpponentEngagement,
        kOwnEngagement,
        kOwnOccupation,
        kVariantOpponentOccupation,
        kVariantOpponentEngagement,
        kVariantOwnEngagement,
        kVariantOwnOccupation,
        kHexCategories
    };
    // The per-country unit lists.
    enum UnitIndex : int32_t {
        kOpponentStanding,
        kOwnStanding,
        kOpponentReaching,
        kOwnReaching,
        kOwnReachingFull,
        kOpponentReachingFull,
        kUnitIndexes
    };
    // The country maps: per country, one turn grid per kind.
    enum CountryMap : int32_t {
        kOwnReachVia,
        kOwnReach,
        kOpponentReachVia,
        kOpponentReach,
        kOwnFireReachVia,
        kOwnFireReach,
        kOpponentFireReachVia,
        kOpponentFireReach,
        kOwnNavalReach,
        kOpponentNavalReach,
        kOwnNavalFireReach,
        kOpponentNavalFireReach,
        kCountryMaps
    };

    ai2Situation(XGameData& game, ai2MapHelpers& helpers, const ai2Tables& tables, const ai2ScriptPolicy& policy);

    // --- Precalculations of a management pass, in the order the pass runs them ---

    // The threat grid the pass hands over (the path finder's danger grid), kept for the searches.
    void SetThreat(const XIntGrid& threat) { threat_.Assign(threat); }
    // Per kind, what standing in each hex of that threat costs a unit of the kind.
    void BuildDangerCosts(const XIntGrid& threat);
    // Also takes the map's terrain, which every search of the pass reads.
    void ResetMasks();
    // countries: those the own side is about to disclose, which it no longer targets.
    void MapTargetCountries(const std::vector<int32_t>& countries);
    void MarkNarrowBorders();
    void IndexUnitsByCountry(const ai2ResourceList& resources);
    void BuildCountryReachMaps();
    void BuildResourceReachMaps(const ai2ResourceList& resources);
    void ChooseGuerillaHexes();
    void BuildHexCategories();
    // countries: those about to be disclosed, which no capital hop may reach yet.
    void BuildAirHopTables(const std::vector<int32_t>& countries);
    void IndexUnitsNearCapitals(const ai2ResourceList& resources);

    // --- Later in the pass ---

    void MarkOpponentReach();
    void BuildOwnStrikeMap();
    // planned: the planned purchases; their chosen set-up hexes bar the opponent.
    void BuildOpponentStrikeMaps(const std::vector<ai2MyVirtualUnit*>& planned);
    void BuildTransportTurns(const ai2GenericUnit& unit, const XByteGrid& mask);
    // costs: the unit's own cost grid to each hex.
    void BuildCarrierLegs(const ai2GenericUnit& unit, const XIntGrid& costs, const XByteGrid& mask);
    void BuildUnitTurns(const ai2RealUnit& unit, const XByteGrid& mask);
    void BuildNewCarrierTurns(const XByteGrid& mask);
    // Drops every grid keyed by a resource or a country.
    void EndOfTurn();
    // Drops every grid keyed by a resource, before the resources go.
    void ForgetResources();

    // --- The searches everything rests on ---

    // Turns for a kind to get from the nearest source to each hex (turn offset plus cost / move
    // points); the search ends beyond 20 turns of movement. seaCost, when not kAiUnreached, lets
    // the kind cross sea hexes at that cost. hitPoints weigh the threat met beyond the first turn.
    void ComputeReachCost(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                          int32_t turnOffset, int32_t seaCost, int32_t hitPoints);
    // Hexes the class cannot enter or the side may not enter become kAiNeverTurns.
    void MarkUnreachable(XDoubleGrid& turns, int32_t moveClass, bool own);
    void ReachTurns(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                    int32_t turnOffset, int32_t hitPoints);
    // The better of walking and riding one of the side's carriers (a land carrier, or a sea
    // carrier at its pace), the ride costing a turn more.
    void ReachTurnsViaTransport(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                                int32_t turnOffset, int32_t hitPoints);
    // Turns until a unit can stand at exactly the range from each hex.
    void FireReach(XDoubleGrid& out, const XDoubleGrid& reach, int32_t range, bool own) const;
    // Adds the unit's firepower, discounted by the turns it needs to fire on each hex, to its
    // side's pressure grid.
    void AddPressure(const ai2GenericUnit& unit);

    // --- Queries ---

    const XDoubleGrid& GetUnitReachTurns(const ai2GenericUnit* unit, bool viaTransport) const;
    const XDoubleGrid& GetUnitFireReach(const ai2GenericUnit* unit, bool viaTransport) const;
    const XDoubleGrid& GetOwnCountryReach(int32_t country, bool viaTransport, int32_t kind) const;
    const XDoubleGrid& GetOpponentCountryReach(int32_t country, bool viaTransport, int32_t kind) const;
    const XDoubleGrid& GetNavalReach(int32_t country, int32_t kind, bool own) const;
    const XDoubleGrid& GetCountryGrid(CountryMap map, int32_t country, int32_t kind) const;
    const XDoubleGrid& GetTransportTurns(const ai2GenericUnit* unit) const;
    const XDoubleGrid& GetCarrierLegs(const ai2GenericUnit* unit, int32_t kind) const;
    const XDoubleGrid& GetCarrierTurns(const ai2GenericUnit* carrier) const;
    int32_t GetAirHops(int32_t from, int32_t to, bool own) const;
    XPOS GetOwnGuerillaHex(int32_t country) const { return IdOk(country) ? ownGuerillaHex_[country] : kNoPos; }
    XPOS GetOpponentGuerillaHex(int32_t country) const {
        return IdOk(country) ? opponentGuerillaHex_[country] : kNoPos;
    }
    const UnitList& GetOpponentUnitsNearCapital(int32_t country) const;
    const UnitList& GetOwnUnitsNearCapital(int32_t country) const;
    const UnitList& GetUnits(UnitIndex index, int32_t country) const;
    const XPosList& GetHexes(HexCategory category, int32_t kind, int32_t country) const;
    const XIntGrid& GetOpponentStrikeFree() const { return opponentStrikeFree_; }
    const XIntGrid& GetOpponentStrike() const { return opponentStrike_; }
    const XIntGrid& GetOpponentFireNow() const { return opponentFireNow_; }
    const std::vector<XIntGrid>& GetOpponentStrikeByKind() const { return opponentStrikeByKind_; }
    const XIntGrid& GetOwnStrike() const { return ownStrike_; }
    XDoubleGrid GetOpponentPressure() const { return CopyOf(opponentPressure_); }
    XDoubleGrid GetOwnPressure() const { return CopyOf(ownPressure_); }

    // Read directly by the plans.
    const XByteGrid& GetForbiddenMask(bool own) const { return own ? forbiddenOwn_ : forbiddenOpponent_; }
    const XByteGrid& GetBlockedMask(bool own) const { return own ? blockedOwn_ : blockedOpponent_; }
    const XByteGrid& GetOpenMask() const { return openMask_; }
    const XIntGrid& GetTargetCountries(bool own) const { return own ? ownTargets_ : opponentTargets_; }
    const XByteGrid& GetNarrowBorders(bool own) const { return own ? ownNarrow_ : opponentNarrow_; }
    const std::vector<XIntGrid>& GetDangerCosts() const { return dangerCosts_; }
    const XByteGrid& GetOpponentReachMask() const { return opponentReach_; }
    const XIntGrid& GetThreat() const { return threat_; }

private:
    struct UnitReach {
        XDoubleGrid reach, reachVia, fire, fireVia;
    };

    static bool IdOk(int32_t id) { return id >= 0 && id < kIds; }
    static XDoubleGrid CopyOf(const XDoubleGrid& grid) {
        XDoubleGrid copy;
        copy.Assign(grid);
        return copy;
    }
    // Present countries: ids 1..254 whose country exists and is not disabled.
    XCountry* Present(int32_t id) const;
    bool Available(int32_t kind, bool own) const;
    void SizeToMap(XByteGrid& grid) const;
    // The hexes within the kind's weapon range of p (every step costs the same), added through
    // the category scratch.
    void AddRange(XPosList& list, XPOS p, int32_t kind);
    void AddHex(XPosList& list, XPOS p, int32_t kind);
    void AddLand(XPosList& list, const XCountry& country, int32_t kind);
    void ClearSeen() { seen_.Fill(0); }
    void BuildCategoriesOf(const XCountry& country, int32_t kind);
    void FillAirHops(std::vector<int32_t>& table, int32_t side, const std::vector<int32_t>& skip) const;
    void AddRadius(XIntGrid& grid, const XPosList& from, int32_t steps, int32_t value);

    XGameData& game_;
    XHexGrid& grid_;
    const ai2Tables& tables_;
    ai2MapHelpers& helpers_;
    const ai2ScriptPolicy& policy_;
    XByteGrid forbiddenOwn_, forbiddenOpponent_, blockedOwn_, blockedOpponent_;
    XByteGrid openMask_;
    XIntGrid ownTargets_, opponentTargets_;
    XByteGrid ownNarrow_, opponentNarrow_;
    // [category][kind * kIds + country]
    std::array<std::vector<XPosList>, kHexCategories> hexLists_;
    std::array<std::vector<UnitList>, kUnitIndexes> unitIndex_;
    std::vector<UnitList> opponentNearCapital_, ownNearCapital_;
    // Looked up by resource, never walked: the order of addresses decides nothing.
    std::unordered_map<const ai2GenericUnit*, UnitReach> unitReach_;
    // [map] country id -> one grid per kind
    std::array<std::map<int32_t, KindGrids>, kCountryMaps> countryMaps_;
    std::vector<XPOS> ownGuerillaHex_, opponentGuerillaHex_;
    std::unordered_map<const ai2GenericUnit*, XDoubleGrid> transportTurns_;
    std::unordered_map<const ai2GenericUnit*, XDoubleGrid> unitTurns_;
    std::vector<XDoubleGrid> newCarrierTurns_;  // [kind * 510 + 2 * country + ready turn]
    std::unordered_map<const ai2GenericUnit*, KindGrids> carrierLegs_;
    std::vector<XIntGrid> dangerCosts_;
    XByteGrid opponentReach_;
    std::vector<XIntGrid> opponentStrikeByKind_;
    XIntGrid opponentStrikeFree_, opponentStrike_, opponentFireNow_;
    XIntGrid threat_;
    XIntGrid ownStrike_;
    XDoubleGrid opponentPressure_, ownPressure_;
    std::vector<int32_t> ownAirHops_, opponentAirHops_;  // [from * kIds + to]
    // Scratch of the searches, kept between calls.
    XHexHeap heap_;
    XIntGrid cost_;
    XByteGrid seen_;
    XIntGrid countryIds_;  // the map's country per hex, taken when the masks are reset
    // The cost of entering each hex per movement class 0..8 (and kImpassable for any other
    // class), and the sea hexes: the map as the masks were reset, read by every search.
    std::array<XIntGrid, 10> moveCosts_;
    XByteGrid sea_;
    void TakeTerrain();
    // Empties the search heap, sized for the map (a situation made before its map was read gets
    // its room at the first search).
    void SizeHeap();
    const int32_t* MoveCosts(int32_t moveClass);
};
