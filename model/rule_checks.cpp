// The rules of play asked as questions of the game state: fire, transport, set-up, disclosure,
// the hex masks of the searches and the statistics of the HUD and the victory check. Every check
// reads the state and changes nothing.
#include <algorithm>
#include <cstdint>

#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_neighbours.h"
#include "model/sides.h"

namespace {

// Types 0 to 42 count in the tallies of living units. The loss arrays are longer, with
// kUnitTypeCount entries, so both limits must be kept apart when looping.
constexpr int32_t kAliveTypeLimit = 43;

bool IsAirAttackerClass(int32_t moveClass) {
    return IsFlightClass(moveClass);
}

// Every valid hex of the grid: f(x, y).
template <class F>
void ForEachHex(const XHexGrid& grid, F f) {
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        // A hex is valid only where x and y are both even or both odd, so row 0 visits x = 0, 2, 4
        // and row 1 visits x = 1, 3, 5.
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) f(x, y);
    }
}

void PrepareMask(const XHexGrid& grid, XByteGrid& mask) {
    // The masks built below share one convention: 0 leaves a hex open and 1 marks it.
    mask.Resize(grid.GetWidth(), grid.GetHeight(), 0);
}

}  // namespace

// --- Accessors ---

XUnit* XGameData::GetUnitAt(XPOS p) const {
    // Only units of the game are linked to its grid; the cast is checked all the same.
    return dynamic_cast<XUnit*>(grid_->GetUnitAtPos(p));
}

int32_t XGameData::GetCapitalAt(int32_t x, int32_t y) const {
    // Ids start at 1, which leaves 0 free to mean that no capital lies here; callers use the
    // result directly as a condition.
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        if (c && c->IsCapitalAt(x, y)) return id;
    }
    return 0;
}

int32_t XGameData::GetBaseIdAt(int32_t x, int32_t y) const {
    // The capital is looked up first, so its uid wins even when a special carrier stands on the
    // same hex.
    if (const int32_t capital = GetCapitalAt(x, y)) return CountryUid(capital);
    const XUnit* unit = GetUnitAt(XPOS{x, y});
    return unit && unit->IsSpecialCarrier() ? unit->id : 0;
}

// --- Fire ---

bool XGameData::CanFire(const XUnit& attacker, const XUnit& target) const {
    // Either damage value is enough to count as armed. Aircraft are refused as targets before
    // anything else is asked, even in god mode.
    if (attacker.hitPoints <= 0 || (attacker.damage == 0 && attacker.damage2 == 0) ||
        target.GetMoveClass() == kMoveClassAircraft) {
        return false;
    }
    // Aircraft leave here for the bombing rules, so the carried, god mode, range and aura tests
    // below don't apply to them in this method.
    if (attacker.GetMoveClass() == kMoveClassAircraft) return CanBomb(attacker.id, target.id, true);
    if (attacker.carried) {
        const XUnit* base = GetUnit(attacker.baseId);
        // A carried unit fires only from a base of type 32 or 37; a base id that finds no unit
        // refuses too.
        if (!base || (base->GetType() != 32 && base->GetType() != 37)) return false;
    }
    if (target.carried) return false;
    // God mode returns before the side, range and aura tests, so a distant or friendly target is
    // accepted. The sum is taken in 64 bits because two large damage values could overflow 32.
    if (godMode_)
        return attacker.hitPoints > 0 && static_cast<int64_t>(attacker.damage) + attacker.damage2 > 0;
    if (attacker.side == target.side || !attacker.IsUnitInRange(target)) return false;
    const int32_t moveClass = attacker.GetMoveClass();
    if (IsAirAttackerClass(moveClass)) {
        // A flying attacker needs both ends clear of aura for its own class: the hex it attacks
        // and the hex it stands on.
        return grid_->IsFreeOfAura(target.pos.x, target.pos.y, moveClass) &&
               grid_->IsFreeOfAura(attacker.pos.x, attacker.pos.y, moveClass);
    }
    return true;
}

int32_t XGameData::SelectWeapon(int32_t attackerId, int32_t targetId) const {
    const XUnit* attacker = GetUnit(attackerId);
    const XUnit* target = GetUnit(targetId);
    // Weapon 0 doubles as the answer for an unknown id, so the caller can't tell a missing unit
    // from a real choice of 0.
    if (!attacker || !target) return 0;
    const XPOS a = attacker->pos;
    const XPOS t = target->pos;
    const int32_t d = HexDistanceBetween(a, t);
    // For all types but 8 and 21 distance alone decides: weapon 0 against a neighbour, weapon 1
    // otherwise. The terrain rules below concern just those two types.
    if (attacker->GetType() != 8 && attacker->GetType() != 21) return d == 1 ? 0 : 1;

    if (grid_->GetTerrainAt(t) != kTerrainWater) return 0;
    if (d == 1) return 0;
    // From three hexes away weapon 1 is chosen without looking at the path; only at distance 2
    // does the terrain between decide.
    if (d != 2) return 1;
    const int32_t dx = t.x - a.x;
    const int32_t dy = t.y - a.y;
    const bool inLine = dx == 0 || std::abs(dx) == std::abs(dy);
    XPOS between1;
    XPOS between2;
    if (inLine) {
        // On a straight line a single hex lies between, the midpoint: from (10, 10) to (12, 12) it
        // is (11, 11). Both variables get it, so the final test can treat the straight and bent
        // cases alike.
        between1 = between2 = XPOS{(a.x + t.x) / 2, (a.y + t.y) / 2};
    } else {
        // The two hexes next to both.
        int found = 0;
        for (int dir = 0; dir < kHexDirections && found < 2; ++dir) {
            const XPOS n = HexNeighbour(a, dir);
            // The first common neighbour goes to between1 and the second to between2; found
            // advances only on a match and ends the loop at two.
            if (IsAdjacentHex(n, t)) (found++ == 0 ? between1 : between2) = n;
        }
        LogDebug("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        LogDebug("attack : (%d, %d), victim : (%d, %d), inter: (%d, %d), (%d, %d)", a.x, a.y, t.x, t.y,
                 between1.x - a.x, between1.y - a.y, between2.x - a.x, between2.y - a.y);
    }
    // Both hexes between must be water for weapon 1; one hex of other terrain is enough to fall
    // back to weapon 0.
    return grid_->GetTerrainAt(between1) == kTerrainWater && grid_->GetTerrainAt(between2) == kTerrainWater
               ? 1
               : 0;
}

// --- Transport ---

bool XGameData::CanUnload(const XUnit* carrier, const XUnit* unit, int32_t x, int32_t y) const {
    if (!carrier || !unit || carrier->GetMoveClass() == kMoveClassAircraft ||
        unit->GetMoveClass() == kMoveClassAircraft) {
        return false;
    }
    // The bounds test comes first so that the grid is asked for a unit only at a valid hex.
    if (!grid_->IsValidHex(x, y) || grid_->GetUnitAt(x, y)) return false;
    // The unit must name this carrier as its base and share its hex. The adjacency test at the end
    // can therefore measure from the unit's position and still mean the carrier's.
    if (unit->pos != carrier->pos || unit->baseId != carrier->id) return false;
    const XCountry* country = GetCountryAt(XPOS{x, y});
    if (country) {
        if (country->disabled) return false;
        // An untouched secret ally of the unit's side can't be entered from outside, but a carrier
        // already standing in that country may unload within it.
        if (country->IsSecretAllyOf(unit->side) && country->IsUntouched() &&
            grid_->GetCountryIdAt(carrier->pos) != country->id) {
            return false;
        }
    }
    const int32_t moveClass = unit->GetMoveClass();
    if (IsFlightClass(moveClass) && !grid_->IsFreeOfAura(x, y, moveClass)) return false;
    // Unloading is judged like a move onto the hex: the unit needs at least the hex's move cost
    // for its class, and an equal amount is enough.
    if (unit->GetMovePoints(0) < grid_->GetMoveCostChecked(x, y, moveClass)) return false;
    return IsAdjacentHex(unit->pos, XPOS{x, y});
}

bool XGameData::CanReload(const XUnit* newCarrier, const XUnit* oldCarrier, const XUnit* unit) const {
    if (!unit || !newCarrier || !oldCarrier || unit->GetMoveClass() == kMoveClassAircraft) return false;
    for (const XUnit* c : {newCarrier, oldCarrier}) {
        // Types 29 and 39 are excluded on both ends of the exchange, whether they would give the
        // unit or take it.
        if (c->GetType() == 29 || c->GetType() == 39) return false;
    }
    // A unit needs at least 10 move points to change carriers: 9 is refused, 10 passes. It must
    // also be aboard the old carrier, and the new one needs a free slot and must accept the unit.
    if (unit->GetMovePoints(0) <= 9 || newCarrier == oldCarrier || !newCarrier->HasFreeCargoSlot() ||
        !unit->carried || unit->baseId != oldCarrier->id || !CanUnitBoard(*newCarrier, *unit)) {
        return false;
    }
    return IsAdjacentHex(newCarrier->pos, unit->pos);
}

bool XGameData::CanTransferByStrip(int32_t source, int32_t destination, int32_t slot, int32_t side) const {
    if (source == destination || source == 0 || destination == 0) return false;
    const int32_t strip = GetCargoStrip(source, slot);
    // The strip indexes the mark arrays below, so a value outside 0 to 3 has to be refused before
    // either is read.
    if (strip < 0 || strip > 3) return false;

    bool sourceUsable = false;
    XPOS sourcePos;
    // An id is tried as a country's uid first and as a carrier's second. For a country, the unit
    // of the same id holds the cargo while the country record supplies the owner, strip marks and
    // position. An id matching neither leaves sourceUsable false.
    if (const XCountry* country = countries_->FindByUid(source)) {
        const XUnit* capital = GetUnit(source);
        sourceUsable = capital && capital->GetCargoCount() > 0 && country->capitalOwnerSide == side &&
                       country->stripMarks[static_cast<size_t>(strip)] != 2;
        sourcePos = country->capital;
    } else if (const XUnit* carrier = GetUnit(source)) {
        sourceUsable = carrier->GetCargoCount() > 0 && carrier->side == side &&
                       carrier->stripState[static_cast<size_t>(strip)] != 2;
        sourcePos = carrier->pos;
    }

    bool destinationUsable = false;
    XPOS destinationPos;
    if (const XCountry* country = countries_->FindByUid(destination)) {
        // A closed airport stops arrivals only; the source branch doesn't test it.
        if (country->airportClosed) return false;
        // A capital takes a transfer while it holds at most 2 units, a carrier while it holds at
        // most 3.
        destinationUsable = CountCarriedUnits(destination) < 3 && country->capitalOwnerSide == side;
        destinationPos = country->capital;
    } else if (const XUnit* carrier = GetUnit(destination)) {
        destinationUsable = carrier->GetCargoCount() < 4 && carrier->side == side;
        destinationPos = carrier->pos;
    }

    // Aura is tested for the flight class of the side making the transfer, not for the cargo's
    // class, and both ends have to be clear.
    const int32_t airClass = side == 1 ? kMoveClassFlight1 : kMoveClassFlight2;
    if (!grid_->IsFreeOfAura(sourcePos.x, sourcePos.y, airClass) ||
        !grid_->IsFreeOfAura(destinationPos.x, destinationPos.y, airClass)) {
        return false;
    }
    // The reach comes from unit type 11: its MP divided by 10 with the remainder dropped, so an MP
    // of 65 allows 6 hexes.
    return sourceUsable && destinationUsable &&
           HexDistanceBetween(sourcePos, destinationPos) <= GetUnitDesc(11)->MP / 10;
}

// --- Set-up ---

int32_t XGameData::GetSetupCountry(int32_t x, int32_t y) const {
    if (!grid_->IsValidHex(x, y)) return 0;
    const int32_t own = grid_->GetCountryId(x, y);
    if (own != 0) return own;
    // Only a water hex without a country of its own can borrow one from its neighbours, and in
    // assault mode not even that.
    if (grid_->GetTerrainAt(XPOS{x, y}) != kTerrainWater || modeFlags_ == kModeAssault) return 0;
    int32_t found = 0;
    for (int dir = 0; dir < kHexDirections; ++dir) {
        const XPOS n = HexNeighbour(XPOS{x, y}, dir);
        const int32_t id = grid_->GetCountryIdAt(n);
        if (id == 0) continue;
        // The neighbours that have a country must agree: 5, 0 and 5 give 5, while 5 and 7 give 0
        // because the water would belong to both.
        if (found != 0 && found != id) return 0;
        found = id;
    }
    return found;
}

bool XGameData::CanSetupUnit(int32_t x, int32_t y, const UNIT& type, int32_t side, int32_t phase) const {
    const int32_t countryId = GetSetupCountry(x, y);
    // The purchase table is split by faction: row 1 for types of the local player's faction, row 0
    // for the others.
    const int32_t row = type.race == localPlayer_->GetFaction() ? 1 : 0;
    // This test comes before every god mode exception, so god mode doesn't open types barred in
    // the country.
    if (!IsPurchaseAllowed(row, type.type, countryId)) {
        LogNotice("Can't setup unit cause of it's unit type is not avaiable in this country");
        return false;
    }
    const XCountry* country = GetCountry(countryId);
    if (type.ability == kMoveClassAircraft && countryId != 0) {
        // Owner and race must add up to 2, so race 1 needs a capital held by side 1 and any other
        // race one held by side 2. The capital must also hold fewer than three units.
        if (!country || country->airportClosed || CountUnitsInCapital(countryId) >= 3 ||
            country->capitalOwnerSide + (type.race == 1 ? 1 : 0) != 2) {
            return false;
        }
        // Aircraft are based in the capital, so this branch returns without the occupancy and
        // terrain tests below. God mode waives the price but not the airport, owner and capacity
        // rules.
        return GetAvailableMoney(country, phase, side) >= type.value || godMode_;
    }
    if (grid_->GetUnitAt(x, y)) return false;
    // Outside god mode a hex without a country is refused here, so the money test below runs only
    // with a country id other than 0.
    if (countryId == 0 && !godMode_) return false;
    if (!godMode_ && GetAvailableMoney(country, phase, side) < type.value) return false;
    // Terrain is checked last and binds god mode as well.
    return XHexGrid::IsPassable(type, *grid_, x, y);
}

// --- Disclosure ---

int32_t XGameData::GetDisclosureAllowance() const {
    if (!scenarioRules_) return 0;
    // The first allowance applies until the previous history counts an ended turn of the local
    // side; from then on the further one does. The obligation test below switches on the same
    // count.
    return previousHistory_->CountEndTurns(GetLocalSide(), true) > 0 ? scenarioRules_->GetFurtherDisclose()
                                                                     : scenarioRules_->GetFirstDisclose();
}

bool XGameData::IsDisclosureObliged() const {
    // The obligation can exist only before the local side's first counted turn end.
    if (previousHistory_->CountEndTurns(GetLocalSide(), true) > 0) return false;
    return scenarioRules_ && scenarioRules_->IsFirstDisclosureObliged();
}

int32_t XGameData::GetRemainingDisclosures() const {
    const int32_t allies = countries_->CountUndisclosedAllies(GetLocalSide());
    // The cap is applied before this phase's disclosures are subtracted. With 5 allies left, an
    // allowance of 2 and 1 disclosure made, 1 remains. With 1 ally left and 2 made the difference
    // is -1, which the clamp below turns into 0.
    const int32_t left =
        std::min(allies, GetDisclosureAllowance()) - mainHistory_->CountDisclosuresThisPhase();
    return std::max(0, left);
}

int32_t XGameData::GetObligedDisclosures() const {
    return IsDisclosureObliged() ? GetRemainingDisclosures() : 0;
}

// --- Country lists ---

void XGameData::CollectGuerillaCountries(XCountryPtrList& list) const {
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = countries_->Get(id);
        // Matches are appended in id order and the list isn't emptied first, so earlier entries
        // stay. The other collectors here do the same.
        if (c && c->CanRaiseGuerilla(GetLocalSide())) list.push_back(c);
    }
}

void XGameData::CollectGuerillaCountryIds(std::vector<int32_t>& list) const {
    XCountryPtrList countries;
    CollectGuerillaCountries(countries);
    for (const XCountry* c : countries) list.push_back(c->id);
}

void XGameData::CollectDeploymentCountries(XCountryPtrList& list) const {
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = countries_->Get(id);
        // The bank is compared with zero rather than tested for being positive, so a negative
        // balance also qualifies.
        if (c && c->IsControlledBy(GetLocalSide(), *grid_) && c->bank != 0) list.push_back(c);
    }
}

void XGameData::CollectMoneyCountries(XCountryPtrList& list) const {
    const int32_t side = GetLocalSide();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = countries_->Get(id);
        if (!c) continue;
        const bool controlled = c->IsControlledBy(side, *grid_) && (c->bank != 0 || c->totalRevenue != 0);
        // Both reasons meet in one condition, so a country that satisfies the two is still listed
        // once.
        if (controlled || (c->IsDisclosedEnemyOf(side) && c->contribution != 0)) list.push_back(c);
    }
}

void XGameData::CollectSecretAllies(XCountryPtrList& list) const {
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = countries_->Get(id);
        if (c && c->IsSecretAllyOf(GetLocalSide())) list.push_back(c);
    }
}

// --- Hex masks ---

void XGameData::MarkClosedHexes(XByteGrid& mask) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
        if (c && c->disabled) mask.At(x, y) = 1;
    });
}

void XGameData::MarkOccupiedHexes(XByteGrid& mask) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
        if (grid_->GetUnitAt(x, y) || (c && c->disabled)) mask.At(x, y) = 1;
    });
}

void XGameData::MarkBlockedHexes(XByteGrid& mask, int32_t side) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        const XUnit* unit = GetUnitAt(XPOS{x, y});
        const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
        // A unit of another side blocks even with no hit points. A unit of the given side blocks
        // only while alive and of a type with no MP; its other units leave the hex open.
        const bool blocked = (unit && unit->side != side) ||
                             (unit && unit->side == side && unit->hitPoints > 0 && unit->type.MP == 0) ||
                             (c && c->disabled);
        if (blocked) mask.At(x, y) = 1;
    });
}

void XGameData::MarkForbiddenHexes(XByteGrid& mask, int32_t side) const {
    // This call must come first because it sizes and clears the mask; the loop below only adds
    // marks to it.
    MarkBlockedHexes(mask, side);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
        if (c && c->IsSecretAllyOf(side) && c->IsUntouched()) mask.At(x, y) = 1;
    });
}

void XGameData::MarkImmobileHexes(XByteGrid& mask, int32_t side) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        const XUnit* unit = GetUnitAt(XPOS{x, y});
        const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
        // Here the unit's side doesn't matter, unlike in the blocked mask: any living unit whose
        // type has no MP marks the hex, and a mobile enemy doesn't.
        const bool immobile = (unit && unit->hitPoints > 0 && unit->type.MP == 0) || (c && c->disabled) ||
                              (c && c->IsSecretAllyOf(side) && c->IsUntouched());
        if (immobile) mask.At(x, y) = 1;
    });
}

void XGameData::MarkUnavailableHexes(XByteGrid& mask, int32_t side) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        const XUnit* unit = GetUnitAt(XPOS{x, y});
        const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
        // For own units this asks the unit itself for its move points instead of its type's MP.
        // Secret allies go through the disclosure rule rather than the untouched test used by the
        // other masks.
        const bool unavailable = (unit && (unit->side != side || unit->GetMovePoints(0) == 0)) ||
                                 (c && c->disabled) ||
                                 (c && c->IsSecretAllyOf(side) && CheckDisclosureRule(c));
        if (unavailable) mask.At(x, y) = 1;
    });
}

void XGameData::MarkNonWaterHexes(XByteGrid& mask) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        if (grid_->GetTerrainAt(XPOS{x, y}) != kTerrainWater) mask.At(x, y) = 1;
    });
}

bool XGameData::IsHexBlockedForMove(int32_t x, int32_t y, int32_t side) const {
    // Any unit blocks, whatever its side or hit points, which makes this stricter than the blocked
    // mask.
    if (grid_->GetUnitAt(x, y)) return true;
    const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
    return c && (c->disabled || (c->IsSecretAllyOf(side) && c->IsUntouched()));
}

void XGameData::BuildMoveMask(XByteGrid& mask, int32_t side) const {
    PrepareMask(*grid_, mask);
    ForEachHex(*grid_, [&](int32_t x, int32_t y) {
        // The mask is built from the single-hex question, so a rule changed there applies to both.
        if (IsHexBlockedForMove(x, y, side)) mask.At(x, y) = 1;
    });
}

// --- Other checks ---

bool XGameData::IsHexFreeForLocalSide(int32_t x, int32_t y) const {
    if (grid_->GetUnitAt(x, y)) return false;
    const XCountry* c = GetCountry(grid_->GetCountryId(x, y));
    // A secret ally of the local side is never free here, touched or not, and disabled countries
    // aren't tested.
    return !(c && c->IsSecretAllyOf(GetLocalSide()));
}

int32_t XGameData::CountEnemyUnitsOn(const XCountry& country) const {
    int32_t n = 0;
    for (const XPOS& p : country.landHexes) {
        const XUnit* unit = GetUnitAt(p);
        // Only living units on the country's land hexes count, so ships on adjoining water are
        // left out.
        if (unit && unit->hitPoints > 0 && unit->IsNotOwnedBy(*localPlayer_)) ++n;
    }
    return n;
}

namespace {

// Rings around the unit's hex from radius 1 outward: each starts radius steps away in
// direction 4 and walks radius steps in each direction 0..5, testing before each step.
template <class Test>
XPOS FindInRings(const XHexGrid& grid, XPOS centre, Test test) {
    const int32_t maxRadius = std::max(grid.GetWidth(), grid.GetHeight()) - 1;
    // Rings grow outward, so the first hit is at the smallest radius; among equals the earliest on
    // the walk wins. The centre itself isn't tested.
    for (int32_t r = 1; r <= maxRadius; ++r) {
        const XPOS o4 = GetHexNeighbourOffset(4);
        XPOS p{centre.x + o4.x * r, centre.y + o4.y * r};
        for (int dir = 0; dir < kHexDirections; ++dir) {
            for (int32_t step = 0; step < r; ++step) {
                // Radius 2 gives six sides of two steps, 12 hexes. Testing before stepping
                // includes the start hex and avoids testing it again when the ring closes. Rings
                // run past the map's edge, so validity is checked before the test sees the
                // position.
                if (grid.IsValidPos(p) && test(p)) return p;
                p = HexNeighbour(p, dir);
            }
        }
    }
    return kNoPos;
}

}  // namespace

XPOS XGameData::FindNearestEnemyUnit(const XUnit& unit) const {
    return FindInRings(*grid_, unit.pos, [&](XPOS p) {
        const XUnit* other = GetUnitAt(p);
        return other && other->side != unit.side;
    });
}

XPOS XGameData::FindNearestForeignHex(const XUnit& unit) const {
    const int32_t ownCountry = grid_->GetCountryIdAt(unit.pos);
    return FindInRings(*grid_, unit.pos, [&](XPOS p) {
        const XCountry* c = GetCountry(grid_->GetCountryIdAt(p));
        // The unit's own country is skipped even when its capital is held by someone else, so the
        // result always lies in a different country.
        return c && !c->disabled && c->id != ownCountry && c->capitalOwnerSide != unit.side;
    });
}

XPOS XGameData::GetInitialFacing(const XUnit& unit) const {
    const XPOS enemy = FindNearestEnemyUnit(unit);
    const XPOS foreign = FindNearestForeignHex(unit);
    // An enemy unit is preferred unless it is more than 8 hexes farther than the foreign hex: with
    // that hex at distance 3, an enemy at 11 is chosen and one at 12 is not. When neither exists
    // the result is kNoPos.
    if (enemy != kNoPos && (foreign == kNoPos || HexDistanceBetween(unit.pos, foreign) + 8 >=
                                                     HexDistanceBetween(unit.pos, enemy))) {
        return enemy;
    }
    return foreign;
}

// --- Statistics ---

void XGameData::CountAliveUnitsByType(int32_t counts[43]) const {
    std::fill(counts, counts + kAliveTypeLimit, 0);
    for (const auto& [id, unit] : units_->Units()) {
        const int32_t type = unit->GetType();
        // The range test protects the array, since types of 43 and above also occur among the
        // units.
        if (type >= 0 && type < kAliveTypeLimit && unit->hitPoints > 0) ++counts[type];
    }
}

void XGameData::GatherUnitStatistics(int32_t counts[100]) const {
    std::fill(counts, counts + kUnitTypeCount, 0);
    // Losses are derived, not recorded: set-ups in both histories minus the units still alive. Six
    // set up and four alive make two lost. The histories add to the array, so it has to be zeroed
    // first.
    previousHistory_->CountSetupsByType(counts);
    mainHistory_->CountSetupsByType(counts);
    int32_t alive[kAliveTypeLimit];
    CountAliveUnitsByType(alive);
    // Types from 43 on keep their full set-up count, because no living units are subtracted for
    // them.
    for (int32_t type = 0; type < kAliveTypeLimit; ++type) counts[type] -= alive[type];
}

float XGameData::GetScoreRatio() const {
    int32_t losses[kUnitTypeCount];
    GatherUnitStatistics(losses);
    int64_t own = 0;
    int64_t enemy = 0;
    for (int32_t type = 0; type < kUnitTypeCount; ++type) {
        const UNIT* desc = GetUnitDesc(type);
        const int64_t value = static_cast<int64_t>(losses[type]) * desc->value;
        (desc->race == localPlayer_->GetFaction() ? own : enemy) += value;
    }
    LogDebug("SCORE    my deads : %d", static_cast<int32_t>(own));
    LogDebug("SCORE enemy deads : %d", static_cast<int32_t>(enemy));
    // Adding 1 to both sums avoids dividing by zero when nothing of one's own is lost and makes
    // the ratio 1 when neither side has losses. Enemy losses of 299 against 99 give 3.
    return static_cast<float>(enemy + 1) / static_cast<float>(own + 1);
}

void XGameData::SumUnitValues(int32_t side, int32_t& own, int32_t& other) const {
    int64_t mine = 0;
    int64_t theirs = 0;
    for (const auto& [id, unit] : units_->Units()) {
        if (unit->GetType() >= kAliveTypeLimit || unit->hitPoints <= 0) continue;
        (unit->side == side ? mine : theirs) += unit->type.value;
    }
    // The sums are kept in 64 bits and saturate at the 32-bit limits instead of wrapping.
    own = static_cast<int32_t>(std::clamp<int64_t>(mine, INT32_MIN, INT32_MAX));
    other = static_cast<int32_t>(std::clamp<int64_t>(theirs, INT32_MIN, INT32_MAX));
}

void XGameData::CollectCargo(XUnitPtrList& list, const XUnit& unit) const {
    for (int slot = 0; slot < kCargoSlots; ++slot) {
        // Slots whose id finds no unit are skipped, so the list holds no nulls but its positions
        // don't match slot numbers.
        if (XUnit* cargo = GetUnit(unit.GetCargo(slot))) list.push_back(cargo);
    }
}

int32_t XGameData::GetDominantSide() const {
    // No side is called dominant until at least ten turn ends of side 1 are counted.
    if (previousHistory_->CountEndTurns(1, true) <= 9) return 0;
    int64_t units[3] = {0, 0, 0};
    int64_t money[3] = {0, 0, 0};
    for (const auto& [id, unit] : units_->Units()) {
        if (unit->GetType() >= kAliveTypeLimit || unit->hitPoints <= 0) continue;
        // Any side other than 1 is counted as side 2, which keeps the index inside the array.
        ++units[unit->side == 1 ? 1 : 2];
    }
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        if (!c) continue;
        const int32_t control = c->GetCountryControl(*grid_);
        if (control == 1 || control == 2) {
            money[control] += static_cast<int64_t>(c->bank) + c->totalRevenue;
        } else if (control == 0) {
            // A country under nobody's control counts for the side it is secretly allied to, with
            // its disclosure money in place of its bank.
            if (c->IsSecretAllyOf(1)) money[1] += static_cast<int64_t>(c->disclosureMoney) + c->totalRevenue;
            if (c->IsSecretAllyOf(2)) money[2] += static_cast<int64_t>(c->disclosureMoney) + c->totalRevenue;
        }
    }
    const int32_t own = GetLocalSide() == 1 ? 1 : 2;
    const int32_t enemy = own == 1 ? 2 : 1;
    // The result is relative to the local player: 1 when it dominates, 2 when the enemy does.
    // Units and money must both be at least double, so 8 units to 4 with money 100 to 50 returns
    // 1, while 8 to 5 returns 0 whatever the money.
    if (units[own] >= 2 * units[enemy] && money[own] >= 2 * money[enemy]) return 1;
    if (units[enemy] >= 2 * units[own] && money[enemy] >= 2 * money[own]) return 2;
    return 0;
}
