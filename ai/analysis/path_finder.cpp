/*
 * Builds the danger grid by adding up, unit by unit, the damage each could deal to a hex, and then
 * the threat of guerillas. Search first works out where the transports can go, then takes each
 * unit's fire positions on foot or from its carrier, and after that the hexes a transport could
 * bring it to. The grids transportReach_ and counted_ pass state between these steps, so their
 * order matters. The file also sizes the grids of the pickup search and holds the turn estimate
 * MinMeetingTurn.
 */
#include "ai/analysis/path_finder.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/guerrilla_spread.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/hex_rings.h"
#include "model/grid/path_step.h"

namespace {

// The position in this table is also the index into transportReach_, so the order here and the
// size of that array belong together.
constexpr int32_t kTransportKinds[4] = {6, 8, 16, 18};
// Units whose damage lies outside 1..20 are no danger the grid can weigh.
constexpr int32_t kMinDamage = 1;
constexpr int32_t kMaxDamage = 20;

int32_t TransportIndex(int32_t kind) {
    for (int i = 0; i < 4; ++i)
        if (kTransportKinds[i] == kind) return i;
    return -1;
}

// A position outside the mask counts as not barred.
bool IsMasked(const XByteGrid& mask, XPOS p) {
    return mask.Contains(p.x, p.y) && mask.At(p) != 0;
}

}  // namespace

// Carries the result of FirePositions to AddTransportedFire. An empty walking list means no
// transport can pick the unit up, since the meeting hexes are looked for around its entries.
struct ai2PathFinder::Reach {
    XPosList fire;            // fire positions
    XPathStepList walking;    // where it walks, with the cost (or its move points when carried)
    bool ownReach = false;    // walking is the unit's own search
    bool carrierSmall = false;  // carried by a transport of kind 6 or 8
};

ai2PathFinder::ai2PathFinder(XGameData& game) : game_(game), grid_(game.GetGrid()) {
    // No danger is known before the first search: a pickup search then sees none.
    danger_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    // The pickup search's layers take tens of megabytes on a large map: they are sized by the first
    // search that needs them, so a computer player that is only loaded, saved or never carries
    // anything does not pay for them.
}

// Allocates everything the pickup search needs in one go, with costs starting as unreached and
// landing hexes as kNoPos. The one extra entry in the state heap fits stateNext_, which starts at
// 1.
void ai2PathFinder::SizePickupGrids() {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    const int32_t cells = width * height;
    stateHeap_.assign(static_cast<size_t>(17 * cells + 1), ai2LayerHeapEntry{});
    for (ai2PickupGrid& layer : layers_) layer.Resize(width, height);
    landingCost_.Resize(width, height, kAiUnreached);
    landingValue_.Resize(width, height, kAiUnreached);
    stepCost_.Resize(width, height, 0);
    passengerCost_.Resize(width, height, 0);
    coverage_.Resize(width, height, 0.0);
    landingHex_.Resize(width, height, kNoPos);
    spreadHeap_.SetCapacity(7 * cells + 1);
}

void ai2PathFinder::CarrierReach(const XUnit& carrier, const XByteGrid& mask, XPosList& out) {
    // The carrier moves with the points it has now, while its passengers are searched with the
    // full points of their type.
    const int32_t points = carrier.GetMovePoints(0);
    grid_.FindReachableHexes(out, carrier.GetMoveClass(), carrier.pos, points, points, false, &mask, true, false);
}

void ai2PathFinder::Search(const XByteGrid& mask, const XUnitPtrList* units, bool directOnly) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    danger_.Resize(width, height, 0);
    counted_.Resize(width, height, 0);
    XUnitPtrList list;
    if (units) {
        list = *units;
    } else {
        game_.CollectOpponentUnits(list);
    }
    XByteGrid block;
    block.Assign(mask);
    // The block grid is a copy, so a mask of another size can be replaced by one of the map's size
    // without touching the caller's.
    if (!block.HasSize(width, height)) block.Resize(width, height, 0);

    // This pass must finish before any unit's fire is added, because a unit early in the list may
    // ride a transport that comes later in it. With directOnly the grids keep their old content,
    // which is then not read.
    if (!directOnly) {
        for (XIntGrid& g : transportReach_) g.Resize(width, height, kAiUnreached);
        for (const XUnit* unit : list) {
            const int t = TransportIndex(ai2KindToTypeIndex(unit->GetType()));
            if (t < 0) continue;
            XPathStepList reach;
            const XUnit* carrier = unit->carried ? game_.GetUnit(unit->baseId) : nullptr;
            if (carrier) {
                XPosList starts;
                CarrierReach(*carrier, block, starts);
                // FirePositions makes the same distinction for carriers of kind 18; the two places
                // have to agree.
                const bool withStarts = ai2KindToTypeIndex(carrier->GetType()) == 18;
                grid_.ComputeReachableCosts(reach, unit->GetMoveClass(), starts, unit->type.MP, unit->type.MP, false,
                                            &block, withStarts, false);
            } else {
                grid_.ComputeReachableCosts(reach, unit->GetMoveClass(), XPosSpan(&unit->pos, 1), unit->type.MP,
                                            unit->type.MP, false, &block, true, false);
            }
            for (const XPathStep& s : reach) {
                if (!transportReach_[t].Contains(s.pos.x, s.pos.y)) continue;
                int32_t& cell = transportReach_[t].At(s.pos);
                // Several transports of one kind share a grid, and the cheapest of them decides:
                // costs of 30 and 20 for a hex leave 20.
                cell = std::min(cell, s.cost);
            }
        }
    }

    for (const XUnit* unit : list) {
        // The sum is taken in 64 bits so it cannot overflow before the range check. Damage of 12
        // and 9 makes 21, and the unit is left out altogether.
        const int64_t damage = static_cast<int64_t>(unit->damage) + unit->damage2;
        if (damage < kMinDamage || damage > kMaxDamage) continue;
        Reach reach;
        FirePositions(*unit, block, directOnly, reach);
        // The marks are cleared once per unit and not again before its transported fire. A hex
        // that a unit with damage 6 can hit from three positions, on foot or after a ride,
        // therefore gains 6 and not 18.
        counted_.Fill(0);
        AddFire(*unit, reach.fire, static_cast<int32_t>(damage));
        if (!directOnly) AddTransportedFire(*unit, block, reach, static_cast<int32_t>(damage));
    }
    // This part is added for directOnly searches too.
    AddGuerillaDanger(block);
}

void ai2PathFinder::FirePositions(const XUnit& unit, const XByteGrid& mask, bool directOnly, Reach& reach) {
    const int32_t moveClass = unit.GetMoveClass();
    const XUnit* carrier = unit.carried ? game_.GetUnit(unit.baseId) : nullptr;
    // Units of movement class 4 fire only from where they stand. Their walking list stays empty,
    // so AddTransportedFire finds no hex to pick them up.
    if (moveClass == 4) {
        if (IsMasked(mask, unit.pos)) return;
        if (carrier && ai2KindToTypeIndex(carrier->GetType()) == 11) return;
        reach.fire.push_back(unit.pos);
        return;
    }
    const int32_t mp = unit.type.MP;
    // With directOnly even a carried unit is searched from its own position, as if it had no
    // carrier.
    if (directOnly || !unit.carried) {
        grid_.ComputeReachableCosts(reach.walking, moveClass, XPosSpan(&unit.pos, 1), mp, mp, false, &mask, true, false);
        reach.ownReach = true;
        for (const XPathStep& s : reach.walking) reach.fire.push_back(s.pos);
        return;
    }
    XPathStepList steps;
    // The carrier's id found no unit: the unit still walks from its own hex, but through a local
    // list, so walking stays empty and no transport is considered.
    if (!carrier) {
        grid_.ComputeReachableCosts(steps, moveClass, XPosSpan(&unit.pos, 1), mp, mp, false, &mask, true, false);
        for (const XPathStep& s : steps) reach.fire.push_back(s.pos);
        return;
    }
    // The unit may get off wherever its carrier can go this turn, so its fire positions spread
    // from all those hexes. The walking list gets the carrier's hexes instead, as the places where
    // another transport could take it over.
    XPosList starts;
    CarrierReach(*carrier, mask, starts);
    const int32_t carrierKind = ai2KindToTypeIndex(carrier->GetType());
    grid_.ComputeReachableCosts(steps, moveClass, starts, mp, mp, false, &mask, carrierKind == 18, false);
    for (const XPathStep& s : steps) reach.fire.push_back(s.pos);
    const int32_t left = unit.GetMovePoints(0);
    for (XPOS p : starts) reach.walking.push_back({p, left});
    reach.carrierSmall = carrierKind == 6 || carrierKind == 8;
}

void ai2PathFinder::AddFire(const XUnit& unit, const std::vector<XPOS>& positions, int32_t damage) {
    const int32_t moveClass = unit.GetMoveClass();
    const bool auraChecked = moveClass == 4 || moveClass == 5 || moveClass == 6 ||
                             ai2KindToTypeIndex(unit.GetType()) == 11;
    XPosList ring;
    // The ring is collected once around the origin and shifted to each position, which saves
    // collecting it anew for every fire position.
    CollectHexRing({0, 0}, unit.type.min_WR, unit.GetWR(), ring);
    for (XPOS p : positions) {
        for (XPOS o : ring) {
            const XPOS h{p.x + o.x, p.y + o.y};
            // The map check has to come first, as the shifted hex may lie outside counted_.
            if (!grid_.IsValidPos(h) || counted_.At(h)) continue;
            if (auraChecked && !grid_.IsFreeForSide(h.x, h.y, unit.side)) continue;
            counted_.At(h) = 1;
            danger_.At(h) += damage;
        }
    }
}

// Finds where transports could set the unit down and adds its fire from there. A transport must be
// able to come next to a hex of the walking list; its further reach from that meeting hex gives
// the possible landings. The two grids differ in the last step: landing holds hexes the unit fires
// from, carried holds hexes it still has to step off from.
void ai2PathFinder::AddTransportedFire(const XUnit& unit, const XByteGrid& mask, const Reach& reach,
                                       int32_t damage) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    const int32_t mp = unit.GetMovePoints(0);
    const int32_t kind = ai2KindToTypeIndex(unit.GetType());
    XByteGrid carried(width, height, 0);
    XByteGrid landing(width, height, 0);
    for (int t = 0; t < 4; ++t) {
        const int32_t k = kTransportKinds[t];
        bool run = false;
        if (k == 6 || k == 8) {
            // Changing from one transport to another is allowed only here, and only from a carrier
            // of kind 6 or 8. The other kinds take units that are not carried.
            run = (!unit.carried || reach.carrierSmall) && mp >= 20 && ai2KindCanCarry(k, kind);
        } else if (k == 16) {
            run = !unit.carried && mp >= 20 && ai2KindCanCarry(k, kind);
        } else {
            run = !unit.carried && mp >= 10 && ai2KindCanCarry(k, kind);
        }
        if (!run) continue;
        const int32_t least = k == 18 ? 10 : 20;
        XIntGrid seed(width, height, kAiUnreached);
        bool seeded = false;
        for (const XPathStep& e : reach.walking) {
            if (reach.ownReach && e.cost < least) continue;
            for (int d = 0; d < kHexDirections; ++d) {
                const XPOS n = HexNeighbour(e.pos, d);
                if (!grid_.IsValidPos(n) || IsMasked(mask, n)) continue;
                const int32_t r = transportReach_[t].At(n);
                if (r <= 0 || r >= kAiUnreached) continue;
                // The seed is what the transport has already paid to get here, so its onward
                // search starts from that cost and not from a fresh turn.
                seed.At(n) = r;
                seeded = true;
            }
        }
        if (!seeded) continue;
        XIntGrid costs;
        const int32_t points = ai2KindMovePoints(k);
        grid_.ComputeCostMap2(costs, ai2KindMovementClass(k), seed, points, points, false, &mask);
        // Kind 18 puts the unit straight onto the hexes it reaches; the other kinds only bring it
        // beside its landing hex.
        XByteGrid& target = k == 18 ? landing : carried;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = y & 1; x < width; x += 2) {
                if (costs.Contains(x, y) && costs.At(x, y) < kAiUnreached) target.At(x, y) = 1;
            }
        }
    }
    const int32_t moveClass = unit.GetMoveClass();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = y & 1; x < width; x += 2) {
            // The step off the transport must be onto an unbarred hex that costs the unit's own
            // movement class at most 10.
            if (IsMasked(mask, {x, y}) || grid_.GetMoveCost(x, y, moveClass) > 10) continue;
            for (int d = 0; d < kHexDirections; ++d) {
                const XPOS n = HexNeighbour({x, y}, d);
                // Only carried is read while landing is written, so a landing found in this loop
                // cannot lead to another one further inland.
                if (grid_.IsValidPos(n) && carried.At(n)) {
                    landing.At(x, y) = 1;
                    break;
                }
            }
        }
    }
    std::vector<XPOS> positions;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = y & 1; x < width; x += 2)
            if (landing.At(x, y)) positions.push_back({x, y});
    }
    // The marks in counted_ still hold the unit's fire on foot, so only hexes it could not hit
    // that way gain danger.
    AddFire(unit, positions, damage);
}

void ai2PathFinder::AddGuerillaDanger(const XByteGrid& mask) {
    // Calling an empty std::function would throw, so without a source of countries this part is
    // skipped.
    if (!evaluated_) return;
    std::vector<const XCountry*> countries;
    evaluated_(countries);
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    for (const XCountry* country : countries) {
        const int32_t g = country ? country->guerillaMoney : 0;
        if (g <= 0) continue;
        // Each country gets a grid of its own: its spreads overlap and the strongest counts, while
        // different countries add up. Where a country's best value is 6 and another's is 4, the
        // danger rises by 10.
        XIntGrid spread(width, height, 0);
        XPosList land;
        XPosList sea;
        for (XPOS p : country->landHexes)
            if (!IsMasked(mask, p)) land.push_back(p);
        for (XPOS p : country->waterHexes)
            if (!IsMasked(mask, p)) sea.push_back(p);
        // With 6 points the land hexes spread 6 at radius 1 and 2 and 3 at radius 4, the water
        // hexes 3 at radius 2 and 3, and both together 4 at radius 1.
        ai2ForEachGuerrillaSpread(g, land, sea, [&](const XPosList& starts, int32_t value, int32_t radius,
                                                    int32_t moveClass, int32_t budget) {
            Spread(mask, starts, value, radius, moveClass, budget, spread);
        });
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = y & 1; x < width; x += 2) danger_.At(x, y) += spread.At(x, y);
        }
    }
}

// Writes the value around every hex reachable from the start hexes within the budget. A cell keeps
// the larger of its old and new value, so the order of a country's spreads does not matter.
void ai2PathFinder::Spread(const XByteGrid& mask, const XPosList& from, int32_t value, int32_t radius,
                           int32_t moveClass, int32_t budget, XIntGrid& spread) {
    if (from.empty()) return;
    XPosList reached;
    grid_.ComputeReachableList(reached, moveClass, from, budget, budget, false, &mask, true, false);
    XPosList ring;
    CollectHexRingAt({0, 0}, radius, ring);
    for (XPOS r : reached) {
        for (XPOS o : ring) {
            const XPOS h{r.x + o.x, r.y + o.y};
            if (grid_.IsValidPos(h)) spread.At(h) = std::max(spread.At(h), value);
        }
    }
}

double ai2PathFinder::MinMeetingTurn(const XDoubleGrid& a, const XDoubleGrid& b, const XDoubleGrid& c) {
    double best = 10000.0;
    for (int32_t y = 0; y < c.GetHeight(); ++y) {
        for (int32_t x = 0; x < c.GetWidth(); ++x) {
            if (!a.Contains(x, y) || !b.Contains(x, y)) continue;
            // The small subtraction makes a whole number round down to the one before: a = 3.0
            // gives 2, while 3.2 gives 3. With b = 1.5 and c = 2, a = 3.0 leads to 2 + 2 = 4, and
            // the result is 3 if no cell is lower.
            const double v = std::max(std::floor(a.At(x, y) - 0.0001), b.At(x, y)) + c.At(x, y);
            best = std::min(best, v);
        }
    }
    // If no cell comes below the starting 10000, the caller gets 9999.
    return std::max(best - 1.0, 0.0);
}
