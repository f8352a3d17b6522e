/*
 * Sets up the tables of the map picture, empties them between turns and answers queries on them.
 * Country tables have a slot for each id from 0 to 255, while the grids of single units are found
 * by the unit's address. The grid and list getters return references and fall back to shared empty
 * objects when a key is out of range or has no entry, so a caller tests for size and not for null.
 * EndOfTurn drops or empties many of these grids, so a reference to one must not be used beyond
 * it.
 */
#include "ai/analysis/situation.h"

#include "ai/analysis/map_helpers.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "model/countries/country.h"
#include "model/game_data.h"

namespace {

// Returned by reference on a miss, so they must outlive the call; a local object would leave the
// caller with a dangling reference.
const XDoubleGrid kNoTurns;
const ai2Situation::UnitList kNoUnits;
const XPosList kNoHexes;

}  // namespace

ai2Situation::ai2Situation(XGameData& game, ai2MapHelpers& helpers, const ai2Tables& tables,
                           const ai2ScriptPolicy& policy)
    : game_(game), grid_(game.GetGrid()), tables_(tables), helpers_(helpers), policy_(policy) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    openMask_.Resize(width, height, 0);
    for (std::vector<UnitList>& lists : unitIndex_) lists.resize(kIds);
    opponentNearCapital_.resize(kIds);
    ownNearCapital_.resize(kIds);
    ownGuerillaHex_.assign(kIds, kNoPos);
    opponentGuerillaHex_.assign(kIds, kNoPos);
    dangerCosts_.resize(kAiKindCount);
    opponentStrikeByKind_.resize(kAiKindCount);
    // One row of 256 countries per kind: kind 3 and country 10 use slot 3 * 256 + 10 = 778, the
    // index GetHexes computes.
    for (std::vector<XPosList>& lists : hexLists_) lists.resize(static_cast<size_t>(kAiKindCount) * kIds);
    ownAirHops_.assign(static_cast<size_t>(kIds) * kIds, kAiUnreached);
    opponentAirHops_.assign(static_cast<size_t>(kIds) * kIds, kAiUnreached);
    // Every hex is pushed at most once per neighbour and once as a source.
    heap_.SetCapacity(7 * width * height + 1);
}

// The capacity grows but does not shrink, so a heap with room to spare is kept. Clearing it keeps
// entries left by one search out of the next.
void ai2Situation::SizeHeap() {
    const int32_t room = 7 * grid_.GetWidth() * grid_.GetHeight() + 1;
    if (heap_.GetCapacity() < room) heap_.SetCapacity(room);
    heap_.Clear();
    if (!openMask_.HasSize(grid_.GetWidth(), grid_.GetHeight())) {
        openMask_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    }
}

XCountry* ai2Situation::Present(int32_t id) const {
    if (id < 1 || id > 254) return nullptr;
    XCountry* country = game_.GetCountry(id);
    return country && country->disabled != 1 ? country : nullptr;
}

bool ai2Situation::Available(int32_t kind, bool own) const {
    return !policy_.IsKindUnavailable(kind, own);
}

// A grid that already has the map's size keeps its contents, so a caller that needs zeros must
// fill it.
void ai2Situation::SizeToMap(XByteGrid& grid) const {
    if (!grid.HasSize(grid_.GetWidth(), grid_.GetHeight())) grid.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
}

// These maps are keyed by address. After a unit is deleted a new one may get the same address and
// would find the old unit's grids, so the maps are emptied first. newCarrierTurns_ goes by kind
// and country and stays.
void ai2Situation::ForgetResources() {
    unitReach_.clear();
    transportTurns_.clear();
    unitTurns_.clear();
    carrierLegs_.clear();
}

// Country entries stay in their maps with grids of size 0, so a later lookup finds an entry but no
// cells in it.
void ai2Situation::EndOfTurn() {
    ForgetResources();
    // Emptied, not freed: the next pass fills the same buffers.
    for (auto& map : countryMaps_) {
        for (auto& entry : map) {
            for (XDoubleGrid& g : entry.second) g.Resize(0, 0);
        }
    }
}

const XDoubleGrid& ai2Situation::GetUnitReachTurns(const ai2GenericUnit* unit, bool viaTransport) const {
    auto it = unitReach_.find(unit);
    if (it == unitReach_.end()) return kNoTurns;
    return viaTransport ? it->second.reachVia : it->second.reach;
}

const XDoubleGrid& ai2Situation::GetUnitFireReach(const ai2GenericUnit* unit, bool viaTransport) const {
    auto it = unitReach_.find(unit);
    if (it == unitReach_.end()) return kNoTurns;
    return viaTransport ? it->second.fireVia : it->second.fire;
}

const XDoubleGrid& ai2Situation::GetCountryGrid(CountryMap map, int32_t country, int32_t kind) const {
    if (map < 0 || map >= kCountryMaps || kind < 0 || kind >= kAiKindCount) return kNoTurns;
    const auto& grids = countryMaps_[static_cast<size_t>(map)];
    auto it = grids.find(country);
    if (it == grids.end()) return kNoTurns;
    // Relies on each country's entry holding kAiKindCount grids: kind is checked against that
    // constant and not against the vector's length.
    return it->second[static_cast<size_t>(kind)];
}

const XDoubleGrid& ai2Situation::GetOwnCountryReach(int32_t country, bool viaTransport, int32_t kind) const {
    return GetCountryGrid(viaTransport ? kOwnReachVia : kOwnReach, country, kind);
}

const XDoubleGrid& ai2Situation::GetOpponentCountryReach(int32_t country, bool viaTransport, int32_t kind) const {
    return GetCountryGrid(viaTransport ? kOpponentReachVia : kOpponentReach, country, kind);
}

const XDoubleGrid& ai2Situation::GetNavalReach(int32_t country, int32_t kind, bool own) const {
    return GetCountryGrid(own ? kOwnNavalReach : kOpponentNavalReach, country, kind);
}

const XDoubleGrid& ai2Situation::GetTransportTurns(const ai2GenericUnit* unit) const {
    auto it = transportTurns_.find(unit);
    return it == transportTurns_.end() ? kNoTurns : it->second;
}

const XDoubleGrid& ai2Situation::GetCarrierLegs(const ai2GenericUnit* unit, int32_t kind) const {
    auto it = carrierLegs_.find(unit);
    if (it == carrierLegs_.end() || kind < 0 || kind >= kAiKindCount) return kNoTurns;
    return it->second[static_cast<size_t>(kind)];
}

// A planned carrier is looked up by kind, country and readiness, so plans that agree in these
// share one grid; any other carrier is looked up by its address.
const XDoubleGrid& ai2Situation::GetCarrierTurns(const ai2GenericUnit* carrier) const {
    if (!carrier) return kNoTurns;
    if (const ai2MyVirtualUnit* planned = carrier->AsMyVirtualUnit()) {
        const int32_t kind = planned->GetKind();
        const XCountry* country = planned->GetCountry();
        const int32_t ready = planned->GetReadyTurn() > 0 ? 1 : 0;
        if (!country || kind < 0 || kind >= kAiKindCount || newCarrierTurns_.empty()) return kNoTurns;
        // Kind 2 in country 7 with a ready turn above 0 gives 2 * 510 + 2 * 7 + 1 = 1035. Ids up
        // to 254 stay within their kind's 510 slots, since 2 * 254 + 1 = 509.
        const size_t index = static_cast<size_t>(kind) * kCarrierSlots + 2 * static_cast<size_t>(country->id) + ready;
        return index < newCarrierTurns_.size() ? newCarrierTurns_[index] : kNoTurns;
    }
    auto it = unitTurns_.find(carrier);
    return it == unitTurns_.end() ? kNoTurns : it->second;
}

// The table has a direction: from 3 to 5 is read at 3 * 256 + 5 = 773, the way back at 5 * 256 + 3
// = 1283. An id out of range gets the same answer as a pair without a connection.
int32_t ai2Situation::GetAirHops(int32_t from, int32_t to, bool own) const {
    if (!IdOk(from) || !IdOk(to)) return kAiUnreached;
    const std::vector<int32_t>& table = own ? ownAirHops_ : opponentAirHops_;
    return table[static_cast<size_t>(from) * kIds + to];
}

const ai2Situation::UnitList& ai2Situation::GetOpponentUnitsNearCapital(int32_t country) const {
    return IdOk(country) ? opponentNearCapital_[country] : kNoUnits;
}

const ai2Situation::UnitList& ai2Situation::GetOwnUnitsNearCapital(int32_t country) const {
    return IdOk(country) ? ownNearCapital_[country] : kNoUnits;
}

const ai2Situation::UnitList& ai2Situation::GetUnits(UnitIndex index, int32_t country) const {
    if (index < 0 || index >= kUnitIndexes || !IdOk(country)) return kNoUnits;
    return unitIndex_[static_cast<size_t>(index)][country];
}

const XPosList& ai2Situation::GetHexes(HexCategory category, int32_t kind, int32_t country) const {
    if (category < 0 || category >= kHexCategories || kind < 0 || kind >= kAiKindCount || !IdOk(country)) {
        return kNoHexes;
    }
    return hexLists_[static_cast<size_t>(category)][static_cast<size_t>(kind) * kIds + country];
}
