/*
 * Turns money resources into planned purchases and picks the hexes where they are to be set up. A
 * purchase collects money from a pool without changing it, creates a unit owned by store_,
 * reserves a hex on the board's planGrid and finally takes the money out of the pool. Scripted
 * purchases and defenders run through these steps themselves, while the set-up functions only
 * propose a hex and leave the reservation to the caller. Reservations make the order of purchases
 * matter, since a hex taken by one is closed to the next. The grids cost_ and mask_ are scratch
 * space that several methods overwrite.
 */
#include "ai/strategy/distributor.h"

#include <algorithm>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/naval_plan.h"
#include "ai/plans/plan_board.h"
#include "ai/plans/support_plan.h"
#include "ai/plans/target.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kDistLastTurn = 4;  // turn offsets 0..4
constexpr int32_t kDistGuerillaKind = 5;
constexpr int32_t kDistAircraftKind = 12;
// Kinds a defender may be, in the order of preference.
constexpr int32_t kDistDefenderKinds[] = {0, 13, 1};

// A missing grid and a hex outside it both read as fallback, so callers choose whether absence
// means no danger (0) or no way there (kAiUnreached).
int32_t DistCell(const XIntGrid* grid, XPOS p, int32_t fallback) {
    return grid && grid->Contains(p.x, p.y) ? grid->At(p) : fallback;
}

}  // namespace

ai2Distributor::ai2Distributor(ai2PlanBoard& board, ai2PlanSet& plans, Store& store)
    : board_(board), game_(board.game), plans_(plans), store_(store) {}

// Gathers amount own money resources of one country and slot, each counting as one, so a kind of
// value 3 needs three. Money of an earlier turn may pay for a later one, but not the reverse. On
// false, out holds an incomplete sum; the source is untouched, so the caller can simply drop it.
// amount must be at least 1, because the count is compared only after an append.
bool ai2Distributor::CollectMoney(std::vector<ai2MoneyResource*>& out, const ai2ResourceList& source,
                                  const XCountry* country, int32_t amount, int32_t turn, int32_t slot) {
    int32_t appended = 0;
    for (ai2Resource* r : source) {
        ai2MoneyResource* money = r->AsMoneyResource();
        if (!money || !money->IsOwn() || money->GetCountry() != country || money->GetTurn() > turn ||
            money->GetSlot() != slot)
            continue;
        out.push_back(money);
        if (++appended == amount) return true;
    }
    return false;
}

// The store owns the unit through a unique_ptr, so the returned pointer survives growth of the
// store but not removal of its entry.
ai2MyVirtualUnit* ai2Distributor::NewUnit(int32_t kind, XCountry* country, int32_t slot, int32_t turn,
                                          bool noCandidates) {
    store_.push_back(std::make_unique<ai2MyVirtualUnit>(game_, kind, country, slot, turn, noCandidates));
    return store_.back()->AsMyVirtualUnit();
}

// Passing kNoPos only clears the unit's position. An earlier reservation is not lifted here;
// Unreserve has to run first, while the unit still knows its old hex.
void ai2Distributor::Place(ai2MyVirtualUnit& unit, XPOS hex) {
    unit.position = hex;
    if (hex != kNoPos) board_.planGrid.Set(hex, &unit);
}

// The entry is cleared only if it still names this unit. Position alone does not prove a
// reservation: scripted aircraft get a position without one, and the hex may belong to another
// unit.
void ai2Distributor::Unreserve(const ai2MyVirtualUnit& unit) {
    if (unit.position != kNoPos && board_.planGrid.At(unit.position) == &unit) board_.planGrid.Set(unit.position, nullptr);
}

// Paid resources leave the pool at once, so no later purchase can collect them, and the emptied
// vector cannot be used to pay twice.
void ai2Distributor::Pay(ai2MyVirtualUnit& unit, std::vector<ai2MoneyResource*>& money, ai2ResourceList& pool) {
    for (ai2MoneyResource* m : money) {
        unit.AddPayment(m);
        pool.remove(m);
    }
    money.clear();
}

bool ai2Distributor::IsReserved(XPOS hex) const {
    return board_.planGrid.At(hex) != nullptr;
}

// Looks at units standing on the map, whereas IsReserved looks at planned ones; a hex has to pass
// both before it can take a purchase.
bool ai2Distributor::IsFree(XPOS hex) const {
    return game_.GetUnitAt(hex) == nullptr;
}

// Asks the game's own path search, unit by unit, whether an opponent can get to the hex within its
// full MP. Carried, immobile and off-map units are skipped. Unlike the reach mask, this follows
// individual paths, and it costs up to one search per opponent unit, so callers do their cheaper
// tests first.
bool ai2Distributor::OpponentCanWalkOnto(XPOS hex) const {
    XUnitPtrList opponents;
    game_.CollectOpponentUnits(opponents);
    XPathStepList steps;
    for (const XUnit* u : opponents) {
        if (u->carried != 0 || u->type.MP <= 0 || !game_.GetGrid().IsValidPos(u->pos)) continue;
        const int32_t cost = game_.FindPath(steps, *u, hex, u->type.MP, nullptr);
        if (cost != kImpassable && cost <= u->type.MP) return true;
    }
    return false;
}

bool ai2Distributor::IsPassable(XPOS hex, int32_t kind) const {
    return game_.GetGrid().GetMoveCostChecked(hex.x, hex.y, ai2KindMovementClass(kind)) != kAiUnreached;
}

bool ai2Distributor::IsOpen(XPOS hex, int32_t kind) const {
    return IsPassable(hex, kind) && IsFree(hex) && !IsReserved(hex);
}

// Only kinds 2 and 4 are restricted. Kind 4 is refused wherever the opponent's total strike is
// above 0, and both are refused where the strike grids at index 0 or 1 are not 0. A missing grid
// or a hex outside it counts as no strike.
bool ai2Distributor::CanPlaceKindAt(int32_t kind, XPOS hex) const {
    if (kind != 2 && kind != 4) return true;
    const ai2Situation& s = board_.situation;
    if (kind == 4 && DistCell(&s.GetOpponentStrike(), hex, 0) > 0) return false;
    const std::vector<XIntGrid>& byKind = s.GetOpponentStrikeByKind();
    for (size_t k : {size_t{0}, size_t{1}})
        if (k < byKind.size() && DistCell(&byKind[k], hex, 0) != 0) return false;
    return true;
}

// Counts the holder's own money in one slot per country id. A country with none has no entry, so
// look it up with find rather than expect a 0. With exactTurn set only money of turn 0 counts;
// otherwise all money up to turn does.
std::map<int32_t, int32_t> ai2Distributor::CountMoney(const ai2GenericPlan& holder, int32_t slot, int32_t turn,
                                                      bool exactTurn) const {
    std::map<int32_t, int32_t> counts;
    for (const ai2MoneyResource* m : holder.ownMoney) {
        if (m->GetSlot() != slot || !m->GetCountry()) continue;
        if (exactTurn ? m->GetTurn() != 0 : m->GetTurn() > turn) continue;
        ++counts[m->GetCountry()->id];
    }
    return counts;
}

// --- Scripted purchases and defenders ---

void ai2Distributor::BuyScriptedUnits(UnitList& newUnits, ai2ResourceList& pool) {
    // Purchases go by country, then turn, then slot, so the needs of turn 0 draw on the pool
    // before later turns of the same country can.
    XHexGrid& grid = game_.GetGrid();
    XByteGrid closed;
    game_.MarkClosedHexes(closed);
    for (int32_t id = 0; id <= kMaxCountryId; ++id) {
        XCountry* country = game_.GetCountry(id);
        if (!country || country->disabled != 0) continue;
        for (int32_t t = 0; t <= kDistLastTurn; ++t) {
            for (int32_t s = 0; s < 3; ++s) {
                std::vector<XAIMustBuy> list;
                board_.policy.CopyMustBuyList(list, country, s);
                for (const XAIMustBuy& entry : list) {
                    const int32_t kind = entry.kind;
                    // The kind comes from script data and is used for table lookups below, so it
                    // is checked first.
                    if (kind < 0 || kind >= kAiKindCount) continue;
                    // A requested hex is honoured only for turn 0; units for later turns get no
                    // position here.
                    const XPOS requested = t == 0 ? XPOS{entry.value2, entry.value3} : kNoPos;
                    std::vector<ai2MoneyResource*> money;
                    // Too little money ends this list, so a cheaper entry further down is not
                    // tried: script order is priority. The partly filled vector is local and the
                    // pool still holds its money.
                    if (!CollectMoney(money, pool, country, ai2KindValue(kind), t, s)) break;
                    XPOS hex = kNoPos;
                    if (kind == kDistAircraftKind) {
                        if (game_.CountUnitsInCapital(id) >= 3) continue;
                        if (t == 0) hex = country->capital;
                    } else if (requested != kNoPos) {
                        const bool valid = grid.IsValidPos(requested) && grid.GetCountryIdAt(requested) == id &&
                                           !IsReserved(requested) && IsFree(requested);
                        hex = requested;
                        // If the requested hex is outside the country, occupied or reserved, a
                        // path search between it and the country's free enterable hexes supplies a
                        // substitute. With no path the entry is dropped and its money stays in the
                        // pool.
                        if (!valid) {
                            XPosList candidates;
                            game_.CollectEnterableHexes(candidates, *country, ai2KindMovementClass(kind));
                            std::erase_if(candidates, [&](XPOS p) { return IsReserved(p) || !IsFree(p); });
                            mask_.Resize(grid.GetWidth(), grid.GetHeight(), 0);
                            mask_.Fill(0);
                            if (mask_.Contains(requested.x, requested.y)) mask_.At(requested) = 1;
                            // The floor of 10 keeps the search usable for slow or immobile kinds:
                            // a kind with 4 move points searches with 10 and a limit of 1000.
                            const int32_t points = std::max(10, ai2KindMovePoints(kind));
                            XPathStepList path;
                            grid.SearchVariantD(path, ai2KindMovementClass(kind),
                                                XPosSpan(candidates.data(), candidates.size()), mask_, points,
                                                100 * points, &closed, false, kAiUnreached, true);
                            if (path.empty()) continue;
                            hex = path.front().pos;
                        }
                    }
                    // The unit is created only once money and hex are settled, so the exits above
                    // have nothing to undo.
                    ai2MyVirtualUnit* unit = NewUnit(kind, country, s, t);
                    unit->scriptTag = entry.value4;
                    newUnits.push_back(unit);
                    if (hex != kNoPos) {
                        if (kind == kDistAircraftKind) {
                            // Aircraft get the capital as position without a reservation, so
                            // several can share it and the hex stays open to a ground unit.
                            unit->position = hex;
                        } else {
                            Place(*unit, hex);
                        }
                    }
                    Pay(*unit, money, pool);
                    unit->ClearHexChoice();
                }
            }
        }
    }
}

// Covers hexes the opponent can reach, first with units already in newUnits that have no hex, then
// with new purchases. It should therefore follow the scripted purchases, whose unplaced units
// would otherwise miss their chance. Candidates are rebuilt for each slot, and hexes reserved in
// an earlier slot drop out.
void ai2Distributor::BuyDefenders(UnitList& newUnits, ai2ResourceList& pool) {
    const ai2Situation& s = board_.situation;
    const XByteGrid& reach = s.GetOpponentReachMask();
    const XDoubleGrid pressure = s.GetOwnPressure();
    for (int32_t slot = 0; slot < 3; ++slot) {
        for (int32_t id = 0; id <= kMaxCountryId; ++id) {
            XCountry* country = game_.GetCountry(id);
            if (!country || country->disabled != 0) continue;
            struct Candidate {
                XPOS hex;
                double score;
            };
            std::vector<Candidate> candidates;
            if (game_.IsControlledByLocal(country) || country->IsUntouched()) {
                for (XPOS p : country->landHexes) {
                    if (!IsFree(p) || IsReserved(p) || !reach.Contains(p.x, p.y) || reach.At(p) == 0) continue;
                    const double own = pressure.Contains(p.x, p.y) ? pressure.At(p) : 0.0;
                    // Low own pressure comes first: pressures of 0.5 and 0.2 give scores of 50 and
                    // 20, so the second hex is covered first. Equal scores keep the order of
                    // landHexes.
                    candidates.push_back({p, 100.0 * own});
                }
                std::stable_sort(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
            }
            // An own capital that an opponent unit can walk into is held before anything else: its
            // loss may end the game. The reach mask stops the opponent at the first hex inside a
            // country the own side controls, while the rules let a unit walk on to an open
            // capital; and the own pressure there counts units that may leave it in the combat.
            const XPOS capital = country->capital;
            if (game_.IsControlledByLocal(country) && country->capitalOwnerSide == game_.GetLocalSide() &&
                game_.GetGrid().IsValidPos(capital) && IsFree(capital) && !IsReserved(capital) &&
                OpponentCanWalkOnto(capital)) {
                // The capital may already be a candidate; removing it first prevents two units
                // being placed on the same hex.
                std::erase_if(candidates, [&](const Candidate& c) { return c.hex == capital; });
                candidates.insert(candidates.begin(), {capital, 0.0});
            }
            // An open capital held by the opponent's side is added after the sort, so it is filled
            // last whatever its score.
            if (country->capitalOwnerSide == game_.GetOpponentSide() && game_.GetGrid().IsValidPos(capital) &&
                IsFree(capital) && !IsReserved(capital))
                candidates.push_back({capital, 0.0});
            size_t next = 0;
            // Units already paid for are used before money is spent. Their slot does not matter,
            // but they must belong to this country, be due by turn 0 and still lack a hex.
            for (ai2MyVirtualUnit* unit : newUnits) {
                if (next >= candidates.size()) break;
                const int32_t k = unit->GetKind();
                if ((k == 0 || k == 13 || k == 1) && unit->GetCountry() == country && unit->position == kNoPos &&
                    unit->GetTurn() <= 0)
                    Place(*unit, candidates[next++].hex);
            }
            int32_t kind = kAiNoKind;
            // The first permitted kind in order of preference is used for all purchases of this
            // country and slot. If the scripts forbid all of them nothing is bought, though
            // existing units were placed above.
            for (int32_t k : kDistDefenderKinds) {
                if (!board_.policy.IsPurchaseForbidden(k, country, slot)) {
                    kind = k;
                    break;
                }
            }
            if (kind == kAiNoKind) continue;
            // One defender is bought per remaining candidate until hexes or money run out.
            // Skipping an impassable hex costs nothing, because the money collected for it has not
            // left the pool.
            while (next < candidates.size()) {
                std::vector<ai2MoneyResource*> money;
                if (!CollectMoney(money, pool, country, ai2KindValue(kind), 0, slot)) break;
                // The rules take a unit only where it can stand: a hex it cannot enter is skipped.
                if (!IsPassable(candidates[next].hex, kind)) {
                    ++next;
                    continue;
                }
                ai2MyVirtualUnit* unit = NewUnit(kind, country, slot, 0);
                Pay(*unit, money, pool);
                newUnits.push_back(unit);
                Place(*unit, candidates[next++].hex);
                unit->ClearHexChoice();
            }
        }
    }
}

// --- Set-up hexes ---

XPOS ai2Distributor::ChooseSetupHex(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind,
                                    int32_t mode) {
    // The result is only a proposal: nothing is reserved, so the caller must place its unit before
    // asking for another. kNoPos means that no hex fits or that the mode is unknown.
    switch (mode) {
        case 0:
            return NearEnemies(plan, target, country, kind);
        case 1:
            return Front(plan, target, country, kind);
        case 2:
            return Defence(plan, target, country, kind);
        case 3:
            return Nearest(plan, target, country, kind);
        default:
            return kNoPos;
    }
}

// Spreads a cost map from the enemy positions, bounded by 10 times the kind's WR (30 for a WR of
// 3), and takes the first suitable land hex it has reached. That is the first in landHexes order,
// not the closest. A target's enemies replace those of the plan, and with no enemies there is no
// hex.
XPOS ai2Distributor::NearEnemies(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind) {
    const std::vector<ai2RealUnit*>& enemies = target ? target->enemyUnits : plan.enemyUnits;
    XPosList starts;
    for (const ai2RealUnit* u : enemies) starts.push_back(u->GetPosition());
    if (starts.empty()) return kNoPos;
    game_.GetGrid().ComputeCostMap(cost_, 4, XPosSpan(starts.data(), starts.size()), 10, 10 * ai2KindWR(kind), false,
                                   &board_.situation.GetBlockedMask(true));
    for (XPOS p : country.landHexes)
        if (IsOpen(p, kind) && CanPlaceKindAt(kind, p) && DistCell(&cost_, p, kAiUnreached) != kAiUnreached) return p;
    return kNoPos;
}

// Picks the open hex with the lowest value in the target's or plan's grid for this kind, adding a
// penalty for lying further from the plan's country than the kind's range. Without such a grid the
// values read as kAiUnreached and nothing is chosen. The guerilla kind follows a rule of its own.
XPOS ai2Distributor::Front(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind) {
    const XCountry& own = plan.GetCountry();
    if (kind == kDistGuerillaKind) {
        if (&country != &own) return kNoPos;
        const XPOS p = board_.situation.GetOwnGuerillaHex(own.id);
        if (p == kNoPos || !game_.GetGrid().IsValidPos(p) || !IsFree(p) || IsReserved(p)) return kNoPos;
        int32_t open = 0;
        for (int dir = 0; dir < kHexDirections; ++dir) {
            const XPOS n = HexNeighbour(p, dir);
            if (game_.GetGrid().GetMoveCostChecked(n.x, n.y, 1) != kAiUnreached) ++open;
        }
        // The guerilla hex is used only if it is hard to get at: with two passable neighbours it
        // is taken, with three it is refused.
        return open <= 2 ? p : kNoPos;
    }
    XHexGrid& grid = game_.GetGrid();
    const bool adjacent = board_.helpers.AreAdjacent(country.id, own.id);
    if (adjacent) {
        mask_.Resize(grid.GetWidth(), grid.GetHeight(), 0);
        mask_.Fill(0);
        // starts is a copy, so it can grow while the loop runs over own.landHexes. Because the
        // loop does not visit the added hexes, exactly one ring of passable hexes belonging to no
        // country is joined to the land.
        XPosList starts = own.landHexes;
        for (XPOS p : own.landHexes) mask_.At(p) = 1;
        for (XPOS p : own.landHexes) {
            for (int dir = 0; dir < kHexDirections; ++dir) {
                const XPOS n = HexNeighbour(p, dir);
                // The bounds are tested before mask_ is read, which keeps neighbours at the map
                // edge from indexing outside it. The mask also stops a hex shared by two land
                // hexes from being added twice.
                if (n.x <= 0 || n.y <= 0 || n.x >= grid.GetWidth() || n.y >= grid.GetHeight() || !grid.IsValidPos(n) ||
                    mask_.At(n) || grid.GetCountryIdAt(n) != 0 || grid.GetMoveCostChecked(n.x, n.y, 0) == kAiUnreached)
                    continue;
                mask_.At(n) = 1;
                starts.push_back(n);
            }
        }
        grid.ComputeCostMap(cost_, 4, XPosSpan(starts.data(), starts.size()), 10, 40, false,
                            &board_.situation.GetBlockedMask(true));
    }
    const ai2Grid* field = target ? target->GetKindEntry(kind) : plan.GetKindGrid(kind);
    const int64_t range = 10 * static_cast<int64_t>(ai2KindWR(kind));
    // A country that still has guerillaMoney and no invader admits only hexes within range.
    const bool farAllowed = country.guerillaMoney <= 0 || country.HasInvader();
    // 64 bits are needed because a distance may be added on top of kAiUnreached. Such a sum is
    // never below the starting value of best, so the hex is not chosen.
    int64_t best = kAiUnreached;
    XPOS choice = kNoPos;
    for (XPOS p : country.landHexes) {
        if (!IsOpen(p, kind) || !CanPlaceKindAt(kind, p)) continue;
        int64_t v = DistCell(field, p, kAiUnreached);
        // Without adjacency cost_ was not filled for this call and may hold an older map, so the
        // distance counts as 0.
        const int64_t d = adjacent ? DistCell(&cost_, p, kAiUnreached) : 0;
        if (d > range) {
            if (!farAllowed) continue;
            // With WR 2 the range is 20: a hex of value 15 at distance 35 scores 15 + 15 = 30 and
            // loses to one of value 25 within range.
            v += d - range;
        }
        if (v < best) {
            best = v;
            choice = p;
        }
    }
    return choice;
}

// Proposes a hex only while the plan's own country is short of defence. Defence is the HP of units
// standing there, of plan units that can arrive soon enough and of planned purchases; threat is
// the WD of opponents reaching it, plus guerillaMoney if it is no ally.
XPOS ai2Distributor::Defence(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind) {
    const XCountry& own = plan.GetCountry();
    if (game_.IsTerritoryOfLocal(&own) && own.totalRevenue > 0) return kNoPos;
    const ai2Situation& s = board_.situation;
    double defence = 0.0;
    for (const ai2RealUnit* u : s.GetUnits(ai2Situation::kOwnStanding, own.id)) defence += u->GetHP();
    const double urgent = ai2TurnDiscountUrgent(2.0, plan.balance);
    XHexGrid& grid = game_.GetGrid();
    for (ai2RealUnit* u : plan.ownUnits) {
        // Units inside the country were counted by the loop above; counting them again would hide
        // a shortage.
        if (grid.GetCountryIdAt(u->GetPosition()) == own.id) continue;
        if (plan.RateResourceReach(*u, false) >= urgent) defence += u->GetHP();
    }
    for (const ai2MyVirtualUnit* u : plan.purchases) defence += u->GetTypeHP();
    double threat = 0.0;
    for (const ai2RealUnit* u : s.GetUnits(ai2Situation::kOpponentReaching, own.id)) threat += u->GetWD();
    if (!game_.IsLocalAlly(&own)) threat += own.guerillaMoney;
    // With a threat of 4, a defence of 9 is enough and 8 is not. If both are 0 the search goes on,
    // so an empty country can still get a unit.
    if (defence > 2.0 * threat) return kNoPos;
    if (&country == &own) return Front(plan, target, country, kind);
    // From another country the unit goes to the first open hex the helpers list for the two
    // countries, with no comparison of costs.
    for (XPOS p : board_.helpers.GetPairHexes(country.id, own.id))
        if (IsFree(p) && !IsReserved(p) && IsPassable(p, kind)) return p;
    return kNoPos;
}

// Uses the same value grid as Front but without range or distance penalty. The strict comparison
// keeps the earlier hex on a tie and never accepts an unreached one.
XPOS ai2Distributor::Nearest(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind) {
    const ai2Grid* field = target ? target->GetKindEntry(kind) : plan.GetKindGrid(kind);
    int32_t best = kAiUnreached;
    XPOS choice = kNoPos;
    for (XPOS p : country.landHexes) {
        if (!IsOpen(p, kind) || !CanPlaceKindAt(kind, p)) continue;
        const int32_t v = DistCell(field, p, kAiUnreached);
        if (v < best) {
            best = v;
            choice = p;
        }
    }
    return choice;
}

// Shared by naval and support purchases. It compares water hexes by the given grid alone, without
// the strike test used on land, and returns kNoPos if the grid is null or reaches no open hex.
XPOS ai2Distributor::CheapestWater(const ai2GenericPlan&, const ai2Grid* field, const XCountry& country,
                                   int32_t kind) {
    int32_t best = kAiUnreached;
    XPOS choice = kNoPos;
    for (XPOS p : country.waterHexes) {
        if (!IsOpen(p, kind)) continue;
        const int32_t v = DistCell(field, p, kAiUnreached);
        if (v < best) {
            best = v;
            choice = p;
        }
    }
    return choice;
}

// The value grid comes from the plan itself, so the hex suits that plan's goals and not those of
// the country that pays.
XPOS ai2Distributor::ChooseNavalHex(const ai2NavalPlan& plan, const XCountry& country, int32_t kind) {
    return CheapestWater(plan, plan.GetKindGrid(kind), country, kind);
}

XPOS ai2Distributor::ChooseSupportHex(const ai2SupportPlan& plan, const XCountry& country, int32_t kind) {
    return CheapestWater(plan, plan.GetKindGrid(kind), country, kind);
}
