// How a country plan answers the offer of a transport: a quick estimate from the situation's
// grids, an exact value that plans whole trips with the path finder, and the commitment that
// records the chosen passengers, gives them their new values and reserves set-up hexes.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/country_plan.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"

namespace {

// Kinds 18 and 4 matter as a pair: a kind 4 passenger on a kind 18 transport has its value
// multiplied by Kind18Factor.
constexpr int32_t kTripKind18 = 18;
constexpr int32_t kTripKind4 = 4;
constexpr int32_t kTripLandCarrier = 6;
// A trip whose arrival figures sum beyond this was not planned.
constexpr double kTripFailed = 10000.0;

// A planned unit answers with its position field, the one CommitTransport writes. kNoPos there
// makes PlanTransportTrip choose the hex itself.
XPOS PositionOf(const ai2GenericUnit& unit) {
    return unit.AsMyVirtualUnit() ? unit.AsMyVirtualUnit()->position : unit.GetPosition();
}

}  // namespace

// Looks over the hexes for the best meeting point: the later of the two arrivals there plus the
// onward leg, less one turn and not below 0. With unit turns 2.0, carrier turns 1.5 and a leg of
// 3, the unit counts as 1, the carrier decides, and the trip is 1.5 + 3 - 1 = 3.5.
double ai2CarrierTripTurns(const XDoubleGrid& unitTurns, const XDoubleGrid& carrierTurns, const XDoubleGrid& legs) {
    const int32_t w = unitTurns.GetWidth();
    const int32_t h = unitTurns.GetHeight();
    // Grids that are empty or differ in size cannot be read cell by cell, so the answer is a
    // number large enough to be discounted like an unreachable trip.
    if (w == 0 || h == 0 || !carrierTurns.HasSize(w, h) || !legs.HasSize(w, h)) return 9999.0;
    double best = kAiNeverTurns * 3.0;
    for (int32_t y = 0; y < h; ++y) {
        // Valid hexes have x and y of the same parity: row 0 uses x = 0, 2, 4 and row 1 uses x =
        // 1, 3, 5.
        for (int32_t x = y & 1; x < w; x += 2) {
            // The epsilon makes an arrival at exactly 2.0 round down to 1, while 2.5 gives 2. The
            // carrier's turns stay fractional.
            const double v = std::max(std::floor(unitTurns.At(x, y) - kAiEpsilon), carrierTurns.At(x, y)) + legs.At(x, y);
            best = std::min(best, v);
        }
    }
    return std::max(0.0, best - 1.0);
}

// Bonus for kind 4 aboard kind 18, close to 3 at first and shrinking with the count of kind 18
// relative to the map, down to a floor of 1.1. On 100 by 50 cells the divisor is 12: a count of 0
// gives about 2.98, 10 gives about 1.32, and 12 would give 0.98 and so returns 1.1.
double ai2Plan::Kind18Factor(int32_t kind18Count) const {
    const XHexGrid& grid = board_.game.GetGrid();
    const double cells = static_cast<double>(grid.GetWidth()) * grid.GetHeight();
    if (cells <= 0.0) return 1.1;
    return std::max(1.1, 3.0 - (2.0 * kind18Count + 0.2) / (0.0024 * cells));
}

// Appends to out without clearing it. Real units come before planned ones, and the strict
// comparisons in the callers let the earlier candidate win a tie.
void ai2Plan::CollectCarriableUnits(std::vector<ai2GenericUnit*>& out, int32_t transportKind) {
    const double need = OwnNeed();
    const double g = Guerillas();
    auto consider = [&](ai2GenericUnit* u) {
        // Units already aboard are left out because the callers take them from the transport's
        // cargo; listing them here would count them twice.
        if (u->GetTurn() > 0 || u->GetTypeMP() == 0 || u->IsAboard()) return;
        if (transportKind == kTripLandCarrier) {
            const ai2Target* t = GetTargetOf(*u);
            if (t && t->isArea == 1) return;
        }
        // The cargo table stands for the attack table the model does not have: a transport
        // takes only what it can carry.
        if (u->GetWD() == 0 || !ai2KindCanCarry(transportKind, u->GetKind())) return;
        // A first filter that counts the ready turn but no travel: a unit that would not gain even
        // then is dropped before any trip is worked out.
        if (u->GetWorth() * need * ai2TurnDiscountUrgent(u->GetReadyTurn(), balance) < GetResourceValue(*u) + kAiEpsilon)
            return;
        // While guerillas and an invasion are present, a real unit that can be in the country
        // within about one turn is left to go by itself.
        if (u->AsRealUnit() && g >= 1.0 && invasion == 1 && TurnsIntoCountry(*u) <= 1.0001) return;
        out.push_back(u);
    };
    for (ai2RealUnit* u : ownUnits) consider(u);
    for (ai2MyVirtualUnit* u : purchases) consider(u);
}

// Adds the discounted worth of the cargo to the best gains that fit in the free places, using
// ready-made grids and no path search. ChooseTransportLoad gives the exact counterpart.
double ai2Plan::RateTransport(ai2GenericUnit& transport) {
    const ai2Situation& s = board_.situation;
    const double need = OwnNeed();
    const int32_t kind = transport.GetKind();
    auto w = [&](double t) { return ai2TurnDiscountUrgent(t, balance); };
    double v = 0.0;
    ai2ResourceList cargo;
    transport.CollectCargo(cargo);
    for (const ai2Resource* c : cargo) {
        const ai2GenericUnit* unit = c->AsGenericUnit();
        if (!unit) continue;
        const XDoubleGrid& legs = s.GetCarrierLegs(unit, kind);
        const XPOS p = unit->GetPosition();
        // Cargo is already picked up, so the onward leg from its present hex is the whole trip; a
        // position outside the grid counts as never arriving.
        const double t = legs.Contains(p.x, p.y) ? legs.At(p) : kAiNeverTurns;
        v += w(t) * c->GetWorth() * need;
    }
    std::vector<ai2GenericUnit*> candidates;
    CollectCarriableUnits(candidates, kind);
    std::vector<double> gains;
    for (ai2GenericUnit* l : candidates) {
        const double trip =
            ai2CarrierTripTurns(s.GetTransportTurns(l), s.GetCarrierTurns(&transport), s.GetCarrierLegs(l, kind));
        // What counts is the gain over the unit's present value, so a unit that is already well
        // used adds little or even a negative amount.
        gains.push_back(w(trip) * l->GetWorth() * need - GetResourceValue(*l));
    }
    // Cargo entries that are not units were skipped in the sum above but still take up a place
    // here.
    const int32_t places = transport.GetTransport() - static_cast<int32_t>(cargo.size());
    // Takes the largest gain again and again until the places or the positive gains run out. Gains
    // 5, 3 and -1 with three places add 8, and the third pass stops.
    for (int32_t taken = 0; taken < places; ++taken) {
        size_t chosen = gains.size();
        // An index equal to the size means nothing is chosen yet; the epsilon keeps the earlier
        // unit when two gains are nearly equal.
        for (size_t i = 0; i < gains.size(); ++i)
            if (chosen == gains.size() || gains[i] > gains[chosen] + kAiEpsilon) chosen = i;
        if (chosen == gains.size() || gains[chosen] <= 0.0) break;
        v += gains[chosen];
        // Zero marks the unit as taken, since the test above ends the loop at a gain of 0 or less.
        gains[chosen] = 0.0;
    }
    // A transport this plan already holds is rated at no less than 1.
    if (transport.owner == this) v = std::max(v, 1.0);
    return v;
}

// Both result lists hold one figure per passenger in order and the transport's own figure last.
// The list first gives the arrival estimates, second the pickup turns. The positions list has the
// same layout: kNoPos on entry asks for a hex to be chosen, and the chosen hex is written back.
void ai2Plan::PlanTransportTrip(std::vector<double>& first, std::vector<double>& second, ai2GenericUnit& transport,
                                const std::vector<ai2GenericUnit*>& passengers, std::vector<XPOS>& positions,
                                XPOS& end, double extraTurns) {
    first.clear();
    second.clear();
    // With nobody to carry there is no search: the trip ends where the transport starts, and the
    // one figure returned is the transport's.
    if (passengers.empty()) {
        end = positions.empty() ? kNoPos : positions.front();
        first.push_back(extraTurns);
        second.push_back(extraTurns);
        return;
    }
    ai2TripMemo& memo = board_.trips;
    ai2TripKey key;
    if (memo.IsOpen()) {
        // The key takes the positions as the caller passed them, so it has to be built before the
        // resize and the write-backs below change them.
        key = ai2TripKey{this, &transport, {passengers.begin(), passengers.end()}, positions, extraTurns};
        // The plan grid goes into the lookup because the start hexes of a trip depend on which
        // planned units hold them.
        if (const ai2Trip* kept = memo.Find(key, board_.planGrid)) {
            first = kept->first;
            second = kept->second;
            positions = kept->positions;
            end = kept->end;
            return;
        }
    }
    std::vector<std::pair<XPOS, const ai2MyVirtualUnit*>> reservationsRead;
    XGameData& game = board_.game;
    XHexGrid& grid = game.GetGrid();
    // Passengers beyond the search's limit are still answered for, with kAiNeverTurns, so the
    // result lists keep one entry per passenger.
    const size_t count = std::min<size_t>(passengers.size(), kPickupMaxPassengers);
    positions.resize(passengers.size() + 1, kNoPos);
    // A reference into the vector, valid as long as positions is not resized again below this
    // point.
    XPOS& transportEntry = positions[passengers.size()];

    // The trip's mask: blocked hexes and countries that would raise guerillas, except those the
    // planned units are bought in and the plan's own.
    XByteGrid mask;
    game.MarkBlockedHexes(mask, game.GetLocalSide());
    // Indexed by country id. An id outside 0 to 255 is not recorded, so such a country gets no
    // exception from the mask.
    std::array<uint8_t, 256> open{};
    auto openCountry = [&](const XCountry* c) {
        if (c && c->id >= 0 && c->id < 256) open[static_cast<size_t>(c->id)] = 1;
    };
    for (const ai2GenericUnit* p : passengers)
        if (const ai2MyVirtualUnit* planned = p->AsMyVirtualUnit()) openCountry(planned->GetCountry());
    if (const ai2MyVirtualUnit* planned = transport.AsMyVirtualUnit()) openCountry(planned->GetCountry());
    openCountry(&country_);
    board_.helpers.MarkCountryHexesExcept(mask, open);

    // The candidate hexes of a planned unit it may start from.
    auto startHexes = [&](const ai2GenericUnit& unit, XPOS entry) {
        // A known position is the sole start. Otherwise a planned unit offers those candidates
        // that are free of units, of foreign reservations and of hexes already named in positions;
        // a real unit without a position gets an empty list.
        XPosList hexes;
        if (entry != kNoPos) {
            hexes.push_back(entry);
            return hexes;
        }
        const ai2MyVirtualUnit* planned = unit.AsMyVirtualUnit();
        if (!planned) return hexes;
        for (XPOS h : planned->GetCandidates()) {
            if (game.GetUnitAt(h)) continue;
            const ai2MyVirtualUnit* holder = board_.planGrid.At(h);
            // Noted before the tests below, free hexes included, because a different holder later
            // could change which starts are allowed. The notes are stored with the trip.
            reservationsRead.emplace_back(h, holder);
            const bool ours = std::any_of(passengers.begin(), passengers.end(),
                                          [&](const ai2GenericUnit* p) { return p == holder; });
            // A hex held by one of this trip's own passengers stays available, since that
            // passenger is being placed anew.
            if (holder && !ours) continue;
            if (std::find(positions.begin(), positions.end(), h) != positions.end()) continue;
            hexes.push_back(h);
        }
        return hexes;
    };

    ai2TransportRequest request;
    request.count = static_cast<int32_t>(count);
    // Sized once before the loop, because the request keeps pointers to these elements and growing
    // the vector would break them.
    std::vector<XIntGrid> reach(count);
    std::vector<XPosList> starts(count);
    double running = 1.0;
    double sum = 0.0;
    for (size_t j = 0; j < count; ++j) {
        const ai2GenericUnit& p = *passengers[j];
        request.kind[j] = p.GetKind();
        request.objective[j] = GetResourceGrid(p);
        request.aboard[j] = p.IsAboard() ? 1 : 0;
        // Passengers not yet aboard count half as much for each place further back, while those
        // aboard keep full weight. If the second of three is aboard, the weights are 1, 1 and
        // 0.25, which become about 0.44, 0.44 and 0.11 once divided by their sum of 2.25.
        request.weight[j] = p.IsAboard() ? 1.0 : running;
        running *= 0.5;
        sum += request.weight[j];
        starts[j] = startHexes(p, positions[j]);
        board_.helpers.ComputeReachTurns(reach[j], p.GetKind(), XPosSpan(starts[j].data(), starts[j].size()),
                                         p.GetReadyTurn(), mask);
        request.reach[j] = &reach[j];
    }
    for (size_t j = 0; j < count; ++j) request.weight[j] /= sum;

    const int32_t slot = kPickupTransportSlot;
    request.kind[slot] = transport.GetKind();
    request.dangerLimit = transport.AsRealUnit() ? transport.AsRealUnit()->GetHP() : transport.GetTypeMP();
    const XPosList transportStarts = startHexes(transport, transportEntry);
    XIntGrid startCost(grid.GetWidth(), grid.GetHeight(), kAiUnreached);
    // Turns become movement points, the unit of the cost grid: 6 points, ready turn 1 and 0.5
    // extra turns give a start cost of 9. Fractions are cut off.
    const int32_t startValue =
        static_cast<int32_t>(transport.GetTypeMP() * (transport.GetReadyTurn() + extraTurns));
    for (XPOS h : transportStarts)
        if (startCost.Contains(h.x, h.y)) startCost.At(h) = startValue;
    // The request holds plain pointers, so startCost and the reach grids must outlive the search.
    request.reach[slot] = &startCost;

    const auto started = std::chrono::steady_clock::now();
    board_.pathFinder.SearchFrom(request, mask);
    board_.searchTimeMs +=
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();

    // Every passenger gets its figures; one the trip could not place gets "never".
    bool placed = true;
    for (size_t j = 0; j < passengers.size(); ++j) {
        if (!placed || j >= count) {
            first.push_back(kAiNeverTurns);
            second.push_back(kAiNeverTurns);
            continue;
        }
        // These figures come from the search above; the path search further down serves to find a
        // start hex and does not alter them.
        first.push_back(request.estimate[j]);
        second.push_back(request.pickupTurns[j]);
        if (positions[j] != kNoPos) continue;
        const ai2GenericUnit& p = *passengers[j];
        XByteGrid goals(grid.GetWidth(), grid.GetHeight(), 0);
        XPosList around;
        // The pickup hex and its neighbours all count as goals, so the passenger need not be able
        // to enter the pickup hex itself.
        if (grid.IsValidPos(request.pickupHex[j])) grid.CollectRings(request.pickupHex[j], 0, 1, around);
        for (XPOS h : around)
            if (goals.Contains(h.x, h.y)) goals.At(h) = 1;
        XPathStepList path;
        const int32_t mp = p.GetTypeMP();
        // Searches from the possible starts up to ten turns of movement. The first step of the
        // path is the start hex that was used, and that becomes the unit's position.
        grid.SearchVariantD(path, p.GetMovementClass(), XPosSpan(starts[j].data(), starts[j].size()), goals, mp,
                            10 * mp, &mask, false, kAiUnreached, true);
        if (path.empty()) {
            placed = false;
        } else {
            positions[j] = path.front().pos;
        }
    }
    // A transport position given by the caller is kept; the search's choice fills in an open one.
    if (transportEntry == kNoPos) transportEntry = request.markedHex[slot];
    end = request.pickupHex[slot];
    first.push_back(request.estimate[slot]);
    second.push_back(request.estimate[slot]);
    // This must come last: it moves the key and the reservation notes away and stores the results
    // as they finally stand.
    if (memo.IsOpen()) memo.Store(std::move(key), ai2Trip{first, second, positions, end, std::move(reservationsRead)});
}

// Starts from what is aboard and adds one passenger per round, the one whose whole trip raises the
// value most, until no candidate helps or the places are full. The returned value is gross: it
// still contains what the chosen passengers are worth now.
double ai2Plan::ChooseTransportLoad(std::vector<ai2GenericUnit*>& passengers, std::vector<XPOS>& positions,
                                    ai2GenericUnit& transport, int32_t kind18Count) {
    const ai2Situation& s = board_.situation;
    const double need = OwnNeed();
    const int32_t tKind = transport.GetKind();
    const double q = Kind18Factor(kind18Count);
    auto w = [&](double t) { return ai2TurnDiscountUrgent(t, balance); };
    auto areaBonus = [&](const ai2Resource& r, double bonus) {
        const ai2Target* t = GetTargetOf(r);
        return t && t->isArea == 1 ? bonus : 1.0;
    };

    std::vector<ai2GenericUnit*> candidates;
    CollectCarriableUnits(candidates, tKind);
    // The same grid estimate as in RateTransport thins out the list first, since each remaining
    // candidate costs at least one planned trip per round.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](ai2GenericUnit* l) {
                                        const double trip = ai2CarrierTripTurns(
                                            s.GetTransportTurns(l), s.GetCarrierTurns(&transport),
                                            s.GetCarrierLegs(l, tKind));
                                        return w(trip) * l->GetWorth() * need < GetResourceValue(*l) + kAiEpsilon;
                                    }),
                     candidates.end());

    passengers.clear();
    positions.clear();
    ai2ResourceList cargo;
    transport.CollectCargo(cargo);
    for (ai2Resource* c : cargo) {
        if (ai2GenericUnit* u = c->AsGenericUnit()) {
            passengers.push_back(u);
            positions.push_back(u->GetPosition());
        }
    }
    // The transport's entry goes last, the place where PlanTransportTrip expects it.
    positions.push_back(PositionOf(transport));
    XPOS end = kNoPos;
    double extra = 0.0;
    std::vector<double> f1;
    std::vector<double> f2;
    // Plans the trip with the present cargo alone. It sets the value to beat and the end hex from
    // which a separate trip would start.
    PlanTransportTrip(f1, f2, transport, passengers, positions, end, 0.0);
    double value = 0.0;
    if (!passengers.empty()) {
        double total = 0.0;
        for (double f : f1) total += std::fabs(f);
        // Cargo that cannot be delivered makes the load worth 0, and no further passengers are
        // tried.
        if (end == kNoPos || total > kTripFailed) return 0.0;
        for (size_t i = 0; i < passengers.size(); ++i)
            value += w(f1[i]) * passengers[i]->GetWorth() * need * areaBonus(*passengers[i], 1.5);
    }

    while (static_cast<int32_t>(passengers.size()) < transport.GetTransport()) {
        // Starting at the current value means a newcomer has to improve the whole load to be
        // chosen.
        double best = value;
        ai2GenericUnit* chosen = nullptr;
        std::vector<XPOS> chosenPositions;
        XPOS chosenEnd = kNoPos;
        double chosenExtra = 0.0;
        // The index advances at the bottom of the loop, because erasing a candidate moves the next
        // one into the same slot.
        for (size_t ci = 0; ci < candidates.size();) {
            ai2GenericUnit* l = candidates[ci];
            std::vector<ai2GenericUnit*> trial = passengers;
            trial.push_back(l);
            // Drops the transport's old entry, puts the newcomer after the present passengers and
            // adds the transport again from its original position.
            std::vector<XPOS> trialPositions(positions.begin(), positions.end() - 1);
            trialPositions.push_back(l->AsMyVirtualUnit() ? kNoPos : l->GetPosition());
            trialPositions.push_back(PositionOf(transport));
            XPOS trialEnd = kNoPos;
            std::vector<double> g1;
            std::vector<double> g2;
            PlanTransportTrip(g1, g2, transport, trial, trialPositions, trialEnd, 0.0);
            const size_t li = trial.size() - 1;
            // Passenger and transport may both have been given the same hex. Clearing just the
            // passenger's entry and planning again keeps the transport where it is, and startHexes
            // then skips that hex for the passenger.
            if (l->AsMyVirtualUnit() && trialPositions[li] != kNoPos && trialPositions[li] == trialPositions.back()) {
                trialPositions[li] = kNoPos;
                trialEnd = kNoPos;
                PlanTransportTrip(g1, g2, transport, trial, trialPositions, trialEnd, 0.0);
            }
            const bool carrier4 = tKind == kTripKind18 && l->GetKind() == kTripKind4;
            const double tl = g1[li];
            double vl = w(tl) * l->GetWorth() * need * (carrier4 ? q : 1.0);
            const double rv = GetResourceValue(*l);
            // A candidate worth no more on this trip than now is removed for the later rounds too.
            if (rv + kAiEpsilon > vl) {
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(ci));
                continue;
            }
            double others = 0.0;
            double h = 0.0;
            if (tKind != kTripKind18) {
                // The earlier passengers are valued afresh with the trial's figures, so a detour
                // for the newcomer that delays them lowers the total.
                for (size_t i = 0; i < li; ++i)
                    others += w(g1[i]) * trial[i]->GetWorth() * need * areaBonus(*trial[i], 1.3);
                vl = w(tl) * l->GetWorth() * need * areaBonus(*l, 1.3);
                h = g2[li];
            } else {
                // For kind 18 the pickup delay is that of the first passenger, and the earlier
                // passengers are not valued again.
                h = g2.front();
            }
            double gain = 0.0;
            if (passengers.empty()) {
                gain = vl - rv;
            } else {
                // Compares with fetching the unit on a second trip that starts at the current end
                // hex after the turns already spent. If it is worth 10 on the shared trip, 4 now
                // and 7 on a second trip, the gain is 3, not 6.
                std::vector<ai2GenericUnit*> alone{l};
                std::vector<XPOS> alonePositions{trialPositions[li], end};
                XPOS aloneEnd = kNoPos;
                std::vector<double> s1;
                std::vector<double> s2;
                PlanTransportTrip(s1, s2, transport, alone, alonePositions, aloneEnd, extra);
                const double sv = w(s1.front()) * l->GetWorth() * need * (carrier4 ? q : 1.0);
                gain = vl - std::max(rv, sv);
            }
            // A late pickup shrinks the gain: h = 0 gives 1 and h = 3 gives 0.4, approaching 0.3
            // for long waits. Both branches meet at 0.6 for h = 1.
            const double factor = h < 1.0 ? 1.0 - 0.4 * h : 0.3 / h + 0.3;
            const double j = factor * gain + others;
            if (j > best) {
                best = j;
                chosen = l;
                chosenPositions = trialPositions;
                chosenEnd = trialEnd;
                // The transport's own figure for this trip becomes the head start of the separate
                // trips weighed in the next round.
                chosenExtra = g1.back();
            }
            ++ci;
        }
        if (!chosen) break;
        passengers.push_back(chosen);
        // The gain was net of the passenger's present value, so that value is added back;
        // EvaluateTransport takes it off again.
        value = best + GetResourceValue(*chosen);
        positions = chosenPositions;
        end = chosenEnd;
        extra = chosenExtra;
        candidates.erase(std::find(candidates.begin(), candidates.end(), chosen));
    }
    return value;
}

double ai2Plan::EvaluateTransport(ai2GenericUnit& transport, int32_t kind18Count) {
    std::vector<ai2GenericUnit*> passengers;
    std::vector<XPOS> positions;
    double v = ChooseTransportLoad(passengers, positions, transport, kind18Count);
    // The present values of all passengers, cargo included, are what their old use would yield, so
    // what remains is the transport's own contribution.
    for (const ai2GenericUnit* p : passengers) v -= GetResourceValue(*p);
    return transport.owner == this ? std::max(1.0, v) : v;
}

// Chooses the load anew and then writes it into the plan. The choice has to finish before the
// first SetResourceValue, because it compares against the values that this loop overwrites.
void ai2Plan::CommitTransport(ai2GenericUnit& transport, ai2ReservationGrid& reservations, int32_t kind18Count) {
    std::vector<ai2GenericUnit*> passengers;
    std::vector<XPOS> positions;
    ChooseTransportLoad(passengers, positions, transport, kind18Count);
    std::vector<double> f1;
    std::vector<double> f2;
    XPOS end = kNoPos;
    // Planned once more with the chosen positions, because ChooseTransportLoad returns the load
    // and the hexes but not the passengers' turns.
    PlanTransportTrip(f1, f2, transport, passengers, positions, end, 0.0);
    const double need = OwnNeed();
    const double q = Kind18Factor(kind18Count);
    std::string line;
    char buffer[64];
    for (size_t i = 0; i < passengers.size(); ++i) {
        ai2GenericUnit& p = *passengers[i];
        const bool carrier4 = p.GetKind() == kTripKind4 && transport.GetKind() == kTripKind18;
        // The recorded value leaves out the area bonus, which served to compare loads, but keeps
        // the kind 18 factor.
        SetResourceValue(p, ai2TurnDiscountUrgent(f1[i], balance) * p.GetWorth() * need * (carrier4 ? q : 1.0));
        transportOf[&p] = &transport;
        if (ai2MyVirtualUnit* planned = p.AsMyVirtualUnit()) {
            // The old hex is released before the new one is reserved, so a unit that keeps its hex
            // still ends up with a reservation.
            if (planned->position != kNoPos) reservations.Set(planned->position, nullptr);
            planned->position = positions[i];
            if (positions[i] != kNoPos) reservations.Set(positions[i], planned);
            const int32_t id = planned->GetCountry() ? planned->GetCountry()->id : 0;
            std::snprintf(buffer, sizeof buffer, " V-%s(%d)", ai2KindTag(p.GetKind()).c_str(), id);
        } else {
            std::snprintf(buffer, sizeof buffer, " %s(%d)", ai2KindTag(p.GetKind()).c_str(),
                          p.AsRealUnit() ? p.AsRealUnit()->GetUnitId() : 0);
        }
        line += buffer;
    }
    if (ai2MyVirtualUnit* planned = transport.AsMyVirtualUnit()) {
        if (planned->position != kNoPos) reservations.Set(planned->position, nullptr);
        // The last entry is the transport's. A real transport already stands on the map and needs
        // no reservation.
        planned->position = positions.empty() ? kNoPos : positions.back();
        if (planned->position != kNoPos) reservations.Set(planned->position, planned);
    }
    aiLog(line);
}

// Appends one record for each real transport of the plan, even if it carries nobody, with real and
// planned passengers in separate lists.
void ai2Plan::ArrangeTransports(std::vector<ai2TransportRecord>& out) {
    for (ai2RealUnit* t : ownUnits) {
        if (!ai2KindIsTransport(t->GetKind())) continue;
        ai2TransportRecord record;
        record.transport = t;
        for (ai2RealUnit* u : ownUnits)
            if (GetTransportOf(*u) == t) record.units.push_back(u);
        for (ai2MyVirtualUnit* u : purchases)
            if (GetTransportOf(*u) == t) record.purchases.push_back(u);
        out.push_back(std::move(record));
    }
}
