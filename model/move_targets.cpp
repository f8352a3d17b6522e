// Where a unit can go and what it can reach: reach lists with the unit's base, carrier and
// aircraft rules, fire targets after moving, move and stored-path checks, threats to a hex and
// the thinning of a drawn path.
#include <algorithm>
#include <cstdint>

#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_rings.h"
#include "model/sides.h"
#include "model/grid/view_geometry.h"

namespace {

// CollectReachCosts and FindThreatsToHex both pass this answer as the second-last flag of the grid
// search for a unit starting from its carrier, where a search from the unit's own hex passes true.
// Both must ask here, so that a reach list and a threat list agree.
bool IsCarrierFiringFromBoard(int32_t type) {
    return type == 32 || type == 37;
}

// Aura tests need a flight class in place of kMoveClassAircraft: side 1 gets the first, every
// other side the second.
int32_t AircraftClassOf(const XUnit& unit) {
    return unit.side == 1 ? kMoveClassFlight1 : kMoveClassFlight2;
}

// Both ends count: with a range of 2 to 4, distances 2, 3 and 4 pass. A minimum above the maximum
// lets nothing pass.
bool InFireDistance(XPOS from, XPOS target, int32_t minRange, int32_t maxRange) {
    const int32_t d = HexDistanceBetween(from, target);
    return minRange <= d && d <= maxRange;
}

// Ranges and radii come from unit records: nothing beyond the grid is worth a ring.
int32_t ClampRadius(const XHexGrid& grid, int64_t radius) {
    // On a 60 x 40 grid a radius of 500 becomes 60 and one of -7 becomes -1. The parameter is
    // 64-bit so that a large value arrives here whole.
    return static_cast<int32_t>(std::clamp<int64_t>(radius, -1, std::max(grid.GetWidth(), grid.GetHeight())));
}

// Whether a move may still pay for the distance: move points against 5 x (distance - range).
bool MayReach(int64_t movePoints, int32_t distance, int32_t range) {
    // With range 3 a target at distance 9 asks for 5 x 6 = 30 points. Within range the right side
    // is zero or less, so a unit that cannot move still passes. This is only a cheap filter before
    // a real search.
    return movePoints >= 5 * (static_cast<int64_t>(distance) - range);
}

}  // namespace

// Replaces the list with the hexes the unit can reach and their costs, in one of three ways: an
// aircraft gets its own hex and places to land, a unit aboard a carrier starts from wherever the
// carrier can get, and any other unit starts from its own hex. Only the last way uses turns; the
// other two take the move points of turn 0.
void XGameData::CollectReachCosts(XPathStepList& list, XUnit& unit, const XByteGrid* mask, int32_t turns,
                                  bool fromBase) {
    list.clear();
    const int32_t moveClass = unit.GetMoveClass();
    if (moveClass == kMoveClassAircraft) {
        XPathStepList reached;
        grid_->ComputeReachableCosts(reached, kMoveClassAircraft, XPosSpan(&unit.pos, 1), unit.type.MP,
                                     unit.GetMovePoints(0), false, mask, true, false);
        // An aircraft always keeps its own hex.
        list.push_back(XPathStep{unit.pos, 0});
        for (const XPathStep& step : reached) {
            // The own hex is already in the list, so a step without cost would repeat it.
            if (step.cost <= 0) continue;
            bool landing = false;
            if (const XUnit* carrier = GetUnitAt(step.pos)) {
                // A carrier takes a landing while a place is free: with transport 4, three aboard
                // still leave room for one.
                landing = carrier->IsSpecialCarrier() && carrier->GetCargoCount() < carrier->type.transport;
            }
            if (const XCountry* country = GetCountry(GetCapitalAt(step.pos.x, step.pos.y))) {
                landing = landing || (country->capitalOwnerSide == GetLocalSide() &&
                                      CountUnitsInCapital(country->id) <= 2 && !country->airportClosed);
            }
            if (landing) list.push_back(step);
        }
        return;
    }
    // A unit whose baseId leads back to itself falls through to the plain search below.
    XUnit* carrier = (unit.carried && fromBase) ? GetUnit(unit.baseId) : nullptr;
    if (carrier && carrier != &unit) {
        XPosList starts;
        CollectReachHexes(starts, *carrier, mask, 0, false);
        // Every hex the carrier can reach becomes a start, and the cargo then spends its own
        // points from there. Passing fromBase as false ends the recursion after one level, even if
        // the carrier is itself carried.
        grid_->ComputeReachableCosts(list, moveClass, starts, unit.type.MP, unit.GetMovePoints(0), false,
                                     mask, IsCarrierFiringFromBoard(carrier->GetType()), false);
        return;
    }
    grid_->ComputeReachableCosts(list, moveClass, XPosSpan(&unit.pos, 1), unit.type.MP,
                                 unit.GetMovePoints(turns), false, mask, true, false);
}

// Appends to the list without clearing it, unlike CollectReachCosts, so callers that want only
// this unit's hexes must pass an empty list.
void XGameData::CollectReachHexes(XPosList& list, XUnit& unit, const XByteGrid* mask, int32_t turns,
                                  bool fromBase) {
    XPathStepList reach;
    CollectReachCosts(reach, unit, mask, turns, fromBase);
    for (const XPathStep& step : reach) list.push_back(step.pos);
}

// Appends the hexes the unit can fire at, not those it can move to. It first gathers the launch
// hexes, then lays the same ring of firing offsets around each and keeps every valid target once.
void XGameData::FindReachableHexes(XPosList& list, XUnit& unit, const XByteGrid* mask, int32_t turns,
                                   bool fromBase) {
    const bool aircraft = unit.GetMoveClass() == kMoveClassAircraft;
    const int32_t testClass = aircraft ? AircraftClassOf(unit) : unit.GetMoveClass();
    const bool flight = IsFlightClass(testClass);

    XUnit* base = unit.baseId != 0 ? GetUnit(unit.baseId) : nullptr;
    if (base) {
        // Once anything aboard has fired, the base's passengers fire from where they are.
        for (int slot = 0; slot < kCargoSlots && fromBase; ++slot) {
            const int32_t cargo = base->GetCargo(slot);
            if (cargo != 0 && mainHistory_->FindFire(cargo, -1) != 0) fromBase = false;
        }
    }

    XPosList launches;
    if (!aircraft) {
        CollectReachHexes(launches, unit, mask, turns, fromBase);
    } else if (base && base != &unit && base->IsSpecialCarrier() && fromBase) {
        // The carrier moves first and the aircraft fires from any hex the carrier reaches. Without
        // a usable carrier the aircraft launches only from where it stands.
        CollectReachHexes(launches, *base, mask, 0, false);
    } else {
        launches.push_back(unit.pos);
    }

    XPosList offsets;
    // The ring is built once around (0, 0) and shifted to each launch hex below, which spares a
    // ring search for each launch.
    CollectHexRing(XPOS{0, 0}, ClampRadius(*grid_, unit.type.min_WR), ClampRadius(*grid_, unit.range),
                   offsets);

    // Rings of neighbouring launch hexes overlap heavily; these marks keep a target from being
    // listed again without searching the list.
    XByteGrid& listed = scratch_.listed;
    listed.Resize(grid_->GetWidth(), grid_->GetHeight(), 0);
    for (const XPOS& launch : launches) {
        // For flight classes an aura shuts out both the launch hex and the target; other classes
        // skip both tests.
        if (flight && !grid_->IsFreeOfAura(launch.x, launch.y, testClass)) continue;
        for (const XPOS& offset : offsets) {
            const XPOS target{launch.x + offset.x, launch.y + offset.y};
            // This must come before the marks are read, because a shifted offset can fall outside
            // the grid, even at negative coordinates.
            if (!grid_->IsValidPos(target)) continue;
            if (flight && !grid_->IsFreeOfAura(target.x, target.y, testClass)) continue;
            uint8_t& seen = listed.At(target);
            if (seen) continue;
            seen = 1;
            list.push_back(target);
        }
    }
}

bool XGameData::IsMoveValid(XPOS target, XUnit& unit) {
    if (unit.GetMoveClass() == kMoveClassAircraft || !grid_->IsValidPos(target)) return false;
    const XCountry* country = GetCountryAt(target);
    // An untouched country secretly allied to the unit's side may not be entered from outside, but
    // a unit already standing in it may move within it.
    if (country && country->IsSecretAllyOf(unit.side) && country->IsUntouched() &&
        country->id != grid_->GetCountryIdAt(unit.pos)) {
        return false;
    }
    BuildMoveMask(scratch_.moveMask, unit.side);
    XPathStepList steps;
    return grid_->FindUnitPath(steps, unit, target, unit.GetMovePoints(0), &scratch_.moveMask, 0) !=
           kImpassable;
}

// Replays a stored path by moving the unit point by point, then puts it back. The result is the
// cost of the last leg, not the sum: legs costing 5, 10 and 5 give 5. Zero means the path is empty
// or refused.
int32_t XGameData::IsPathValid(XUnit& unit, const XPosList& path) {
    if (path.empty()) return 0;
    const int32_t moveClass = unit.GetMoveClass();
    // A class that passes blocked hexes only needs a free last point. Its steps are bounded by
    // the cost table alone, as in the search that made the path: a narrower test (water only)
    // would refuse on the other copy a move into a harbour that the sender's copy took.
    const bool passClass = moveClass == kMoveClassPassBlock;
    if (passClass && GetUnitAt(path.back())) return 0;
    XByteGrid& mask = scratch_.pathMask;
    bool maskBuilt = false;

    int32_t budget = unit.GetMovePoints(0);
    const XPOS home = unit.pos;
    int32_t lastCost = 0;
    bool failed = false;
    for (const XPOS& point : path) {
        int32_t cost = kImpassable;
        // A neighbouring point is priced straight from the cost table; a gap is bridged by a path
        // search. A point that is off the grid or blocked leaves the cost at kImpassable, which
        // fails the path below.
        if (IsAdjacentHex(unit.pos, point)) {
            if (grid_->IsValidPos(point)) {
                const bool masked = !passClass && IsHexBlockedForMove(point.x, point.y, unit.side);
                if (!masked) cost = grid_->GetMoveCost(point.x, point.y, moveClass);
            }
            if (!grid_->IsFreeOfAura(unit.pos.x, unit.pos.y, moveClass) ||
                !grid_->IsFreeOfAura(point.x, point.y, moveClass)) {
                failed = true;
            }
        } else {
            // The mask is built at the first gap and kept for later ones, so a path of
            // neighbouring steps never pays for it.
            if (!maskBuilt) {
                BuildMoveMask(mask, unit.side);
                maskBuilt = true;
            }
            XPathStepList steps;
            cost = grid_->FindUnitPath(steps, unit, point, budget, &mask, 0);
        }
        if (failed || cost >= kImpassable) {
            failed = true;
            break;
        }
        // A budget of 30 after a leg of 10 leaves 20 for the next search. The subtraction is done
        // in 64 bits and held at INT32_MIN so that it cannot wrap.
        budget = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, static_cast<int64_t>(budget) - cost));
        // The next round measures adjacency and searches from unit.pos, so the unit has to stand
        // on the point just checked.
        unit.SetPosition(point.x, point.y);
        lastCost = cost;
    }
    // Failures break out of the loop instead of returning, so that this line runs for them too; a
    // return from inside the loop would leave the unit partway along the path.
    unit.SetPosition(home.x, home.y);
    return failed ? 0 : lastCost;
}

// Tests the target against every hex the unit can reach, starting from its carrier if it is aboard
// one. A unit that has already fired is asked for its move points with turns -1 instead of 0.
bool XGameData::CanAttackThisTurn(XUnit& unit, XPOS target, const XByteGrid* mask) {
    XPosList reach;
    const bool fired = mainHistory_->FindFire(unit.id, -1) != 0;
    CollectReachHexes(reach, unit, mask, fired ? -1 : 0, true);
    return std::any_of(reach.begin(), reach.end(), [&](const XPOS& p) {
        return InFireDistance(p, target, unit.type.min_WR, unit.range);
    });
}

// Appends the ids of units and capitals not on the local side that could strike the hex. Each unit
// is tried through its cargo and then with its own weapons, with MayReach sparing the costly
// searches for those too far off; capitals follow in a loop of their own.
void XGameData::FindThreatsToHex(std::vector<int32_t>& list, int32_t x, int32_t y) {
    const XPOS target{x, y};
    const int32_t localSide = GetLocalSide();
    XByteGrid& mask = scratch_.threatsMask;
    MarkBlockedHexes(mask, GetOpponentSide());

    XUnitPtrList all;
    units_->CollectUnits(all, kAnySide);
    for (XUnit* unit : all) {
        const int32_t moveClass = unit->GetMoveClass();
        if (IsFlightClass(moveClass)) {
            if (!grid_->IsFreeOfAura(unit->pos.x, unit->pos.y, moveClass)) continue;
            // A target under an aura rules out a flight unit without transport room, but a
            // transport goes on, since its cargo may still strike.
            if (unit->type.transport <= 0 && !grid_->IsFreeOfAura(x, y, moveClass)) continue;
        }
        if (unit->side == localSide || moveClass == kMoveClassAircraft || unit->carried ||
            unit->hitPoints <= 0) {
            continue;
        }
        // Capitals are left to the loop at the end.
        if (IsCountryUid(unit->id)) continue;
        const int32_t distance = HexDistanceBetween(unit->pos, target);

        if (unit->type.transport > 0) {
            XUnitPtrList cargo;
            CollectCargo(cargo, *unit);
            const bool mayReach = std::any_of(cargo.begin(), cargo.end(), [&](const XUnit* e) {
                // Carrier and cargo points add up here: 20 and 30 points with range 2 let a target
                // up to distance 12 through, since 5 x 10 = 50.
                return MayReach(static_cast<int64_t>(unit->type.MP) + e->type.MP, distance, e->range);
            });
            if (mayReach) {
                XPosList carrierReach;
                // Found once for the carrier and shared by all its cargo: aircraft fire straight
                // from these hexes, while other units search onward from them.
                CollectReachHexes(carrierReach, *unit, &mask, 0, false);
                const int32_t carrierAir = AircraftClassOf(*unit);
                for (XUnit* e : cargo) {
                    if (e->damage <= 0) continue;
                    const bool eAircraft = e->GetMoveClass() == kMoveClassAircraft;
                    if (eAircraft && !grid_->IsFreeOfAura(x, y, carrierAir)) continue;
                    XPosList reached;
                    if (!eAircraft) {
                        grid_->ComputeReachableList(reached, e->GetMoveClass(), carrierReach, e->type.MP,
                                                    e->GetMovePoints(0), false, &mask,
                                                    IsCarrierFiringFromBoard(unit->GetType()), false);
                    }
                    const XPosList& positions = eAircraft ? carrierReach : reached;
                    if (std::any_of(positions.begin(), positions.end(), [&](const XPOS& p) {
                            return InFireDistance(p, target, e->type.min_WR, e->range);
                        })) {
                        // The carrier is reported, not the unit aboard, so one cargo unit able to
                        // strike is enough to stop looking.
                        list.push_back(unit->id);
                        break;
                    }
                }
            }
        }

        if (unit->damage > 0 && MayReach(unit->type.MP, distance, unit->range)) {
            XPosList reach;
            CollectReachHexes(reach, *unit, &mask, 0, false);
            if (std::any_of(reach.begin(), reach.end(), [&](const XPOS& p) {
                    return InFireDistance(p, target, unit->type.min_WR, unit->range);
                })) {
                list.push_back(unit->id);
            }
        }
    }

    // Capitals launch their aircraft.
    const int32_t airClass = localSide == 2 ? kMoveClassFlight1 : kMoveClassFlight2;
    // The class is the one the other side's aircraft fly under. If an aura closes the target to
    // it, no capital can strike and the loop is pointless.
    if (!grid_->IsFreeOfAura(x, y, airClass)) return;
    // Integer division: 110 move points give a radius of 5.
    const int32_t radius = GetUnitDesc(11)->MP / 20;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        if (!c || c->capitalOwnerSide == localSide) continue;
        const XUnit* capital = GetUnit(c->GetUid());
        if (!capital || capital->GetCargoCount() == 0) continue;
        if (!grid_->IsFreeOfAura(c->capital.x, c->capital.y, airClass)) continue;
        if (HexDistanceBetween(c->capital, target) <= radius) list.push_back(c->GetUid());
    }
}

// Appends the country's land hexes and then its water hexes, leaving out those the class cannot
// enter.
void XGameData::CollectEnterableHexes(XPosList& list, const XCountry& country, int32_t moveClass) const {
    for (const XPosList* hexes : {&country.landHexes, &country.waterHexes}) {
        for (const XPOS& p : *hexes) {
            if (grid_->GetMoveCostChecked(p.x, p.y, moveClass) != kImpassable) list.push_back(p);
        }
    }
}

// Tells whether r can be dropped so that the path runs straight from p to s. Every hex close to
// that line must be unblocked and share r's move cost and country, so that the shorter line
// crosses no border or change of ground.
bool XGameData::IsStraightLineClear(XPOS p, XPOS r, XPOS s, int32_t moveClass, const XByteGrid* mask) const {
    const int32_t x0 = std::max(0, std::min({p.x, r.x, s.x}));
    const int32_t x1 = std::min(grid_->GetWidth() - 1, std::max({p.x, r.x, s.x}));
    const int32_t y0 = std::max(0, std::min({p.y, r.y, s.y}));
    const int32_t y1 = std::min(grid_->GetHeight() - 1, std::max({p.y, r.y, s.y}));
    const int32_t cost = grid_->GetMoveCostChecked(r.x, r.y, moveClass);
    const int32_t country = grid_->GetCountryIdAt(r);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const XPOS h{x, y};
            // The start p is exempt, so its own ground or a block on it does not matter; s is
            // tested like the rest.
            if (!grid_->IsValidPos(h) || h == p) continue;
            if (HexPointToSegmentDistance(p, s, h) >= 1.1f) continue;
            // A hex outside the mask counts as unblocked.
            if (mask && mask->Contains(x, y) && mask->At(x, y) != 0) return false;
            if (grid_->GetMoveCostChecked(x, y, moveClass) != cost) return false;
            if (grid_->GetCountryIdAt(h) != country) return false;
        }
    }
    return true;
}

// Drops one inner point at a time and starts over, because each removal gives the remaining points
// new neighbours. The first and last points always stay, and the loop ends when a full pass
// removes nothing.
void XGameData::SmoothViewPath(XPosList& points, const XUnit& unit, const XByteGrid* mask) {
    if (!mask) {
        BuildMoveMask(scratch_.smoothMask, unit.side);
        mask = &scratch_.smoothMask;
    }
    const int32_t moveClass = unit.GetMoveClass();
    while (points.size() > 2) {
        bool removed = false;
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const XPOS p = points[i - 1];
            const XPOS r = points[i];
            const XPOS s = points[i + 1];
            if (GetCapitalAt(r.x, r.y) != 0) continue;
            // Where the path bends back so that the point after s lies within two hexes of p, r
            // stays to keep the bend visible.
            if (i + 2 < points.size() && HexDistanceBetween(points[i + 2], p) < 3) continue;
            if (!IsStraightLineClear(p, r, s, moveClass, mask)) continue;
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            break;
        }
        if (!removed) break;
    }
}
