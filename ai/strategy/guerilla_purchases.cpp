// The own guerilla money spent on two kinds of strike: a kind-4 unit set up within range of an
// enemy unit that the planned fire leaves with no more hit points than one kind-4 shot removes,
// and a transport set up on the path to an enemy-held capital with enemy aircraft in it. The most
// valuable goal is bought first; the planner stops at the first goal it cannot place.
#include <algorithm>
#include <vector>

#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/plan_board.h"
#include "ai/strategy/distributor.h"
#include "ai/tactics/tactic_fire.h"
#include "ai/tactics/tactic_records.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kStrikeKind = 4;
constexpr int32_t kGuerillaAircraftKind = 12;
constexpr int32_t kCapitalCostKind = 6;
constexpr int32_t kFireNodeLimit = 1000;
// Kinds never counted as strong enemies: they do not hunt a kind-4 unit.
constexpr int32_t kWeakKinds[] = {4, 5, 6, 8, 10, 11, 12, 15, 16, 18, 20, 21};

struct MoneyEntry {
    XCountry* country = nullptr;
    int32_t amount = 0;
    ai2ResourceList money;
};

struct Goal {
    bool capital = false;
    double value = 0.0;
    XCountry* country = nullptr;  // the capital's country
    XPOS target = kNoPos;         // the enemy unit's hex
    int32_t bestPrice = 1000;
    int32_t entry = -1;
    int32_t kind = kAiNoKind;
    bool done = false;
};

bool IsWeakKind(int32_t kind) {
    return std::find(std::begin(kWeakKinds), std::end(kWeakKinds), kind) != std::end(kWeakKinds);
}

}  // namespace

void ai2Distributor::PlanGuerillaPurchases(ai2ResourceList& pool, UnitList& newUnits,
                                           const std::vector<ai2RealUnit*>& own,
                                           const std::vector<ai2RealUnit*>& enemies) {
    XHexGrid& grid = game_.GetGrid();
    const int32_t width = grid.GetWidth();
    const int32_t height = grid.GetHeight();
    const ai2ScriptPolicy& policy = board_.policy;

    // 1. Money entries, in the order the countries first appear in the pool.
    std::vector<MoneyEntry> entries;
    for (ai2Resource* r : pool) {
        ai2MoneyResource* m = r->AsMoneyResource();
        if (!m || !m->IsOwn() || m->GetSlot() != kAiSlotGuerilla || !m->GetCountry()) continue;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const MoneyEntry& e) { return e.country == m->GetCountry(); });
        if (it == entries.end()) {
            entries.push_back({m->GetCountry(), 0, {}});
            it = entries.end() - 1;
        }
        ++it->amount;
        it->money.push_back(m);
    }
    if (entries.empty()) return;

    // 2. Tables.
    std::vector<ai2TacticUnit> units;
    XDoubleGrid values(width, height, 0.0);
    for (ai2RealUnit* r : own) {
        if (r->IsAboard() && r->GetKind() != kGuerillaAircraftKind) continue;
        units.push_back(ai2MakeTacticUnit(*r));
        units.back().valueGrid = &values;
    }
    std::vector<ai2TacticEnemy> foes;
    for (ai2RealUnit* r : enemies) foes.push_back(ai2MakeTacticEnemy(*r, width, height));

    // 3. Blocked mask.
    XByteGrid& blocked = mask_;
    blocked.Resize(width, height, 0);
    blocked.Fill(0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = y & 1; x < width; x += 2) {
            const XPOS p{x, y};
            const XCountry* c = game_.GetCountryAt(p);
            const bool sealed = c && (c->disabled != 0 || (!c->HasInvader() && c->guerillaMoney != 0 &&
                                                           c->IsSecretAllyOf(game_.GetLocalSide())));
            if (IsReserved(p) || sealed) blocked.At(p) = 1;
        }
    }
    for (const ai2RealUnit* e : enemies) {
        const XPOS p = e->GetPosition();
        if (e->GetKind() != kGuerillaAircraftKind && blocked.Contains(p.x, p.y)) blocked.At(p) = 1;
    }

    // 4. The planned fire leaves each enemy its remaining hit points.
    if (!units.empty() && !foes.empty()) {
        ai2TacticFire fire(game_, {});
        fire.AllocateFromReach(units, foes, &blocked, kFireNodeLimit);
    } else {
        for (ai2TacticEnemy& f : foes) f.hpAfterFire = f.hpNow;
    }

    // 5. Where the strong enemies threaten a kind-4 unit.
    XUnitPtrList strong;
    for (const ai2TacticEnemy& f : foes) {
        const int32_t kind = f.unit->GetKind();
        if (f.hpNow > ai2KindWD(kStrikeKind) && f.hpAfterFire > ai2KindWD(kStrikeKind) && !IsWeakKind(kind))
            strong.push_back(f.unit->GetUnit());
    }
    ai2PathFinder& finder = board_.pathFinder;
    XIntGrid saved;
    saved.Assign(finder.GetDanger());
    finder.Search(blocked, &strong, false);
    XIntGrid strongThreat;
    strongThreat.Assign(finder.GetDanger());
    finder.SetDanger(saved);
    const XIntGrid& threat = finder.GetDanger();
    for (const ai2RealUnit* u : own) {
        const XPOS p = u->GetPosition();
        if (u->GetKind() != kGuerillaAircraftKind && blocked.Contains(p.x, p.y)) blocked.At(p) = 1;
    }
    auto threatAt = [](const XIntGrid& g, XPOS p) { return g.Contains(p.x, p.y) ? g.At(p) : 0; };

    // 6. What each enemy transport carries.
    std::vector<double> cargoWorth(foes.size(), 0.0);
    for (size_t i = 0; i < foes.size(); ++i) {
        if (!ai2KindIsTransport(foes[i].unit->GetKind())) continue;
        for (const ai2RealUnit* e : enemies)
            if (e->IsAboard() && e->GetBaseId() == foes[i].unit->GetUnitId()) cargoWorth[i] += e->GetWorth();
    }

    // 7. Enemy units one kind-4 shot destroys.
    const int32_t strikePrice = ai2KindValue(kStrikeKind);
    std::vector<Goal> goals;
    const bool strikeAvailable = !policy.IsKindUnavailable(kStrikeKind, true) && strikePrice >= 1;
    if (strikeAvailable) {
        for (size_t i = 0; i < foes.size(); ++i) {
            const ai2RealUnit& e = *foes[i].unit;
            if (e.IsAboard() || foes[i].hpAfterFire <= 0 || foes[i].hpAfterFire > ai2KindWD(kStrikeKind)) continue;
            double v = e.GetWorth() + cargoWorth[i];
            if (ai2KindIsTransport(e.GetKind())) v -= ai2KindValue(e.GetKind());
            if (v >= strikePrice) {
                Goal g;
                g.value = v - strikePrice;
                g.target = e.GetPosition();
                goals.push_back(g);
            }
        }
    }

    // 8. Enemy-held capitals with enemy aircraft.
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* y = game_.GetCountry(id);
        if (!y || y->disabled != 0 || !grid.IsValidPos(y->capital)) continue;
        if (y->IsSecretAllyOf(game_.GetLocalSide()) || y->capitalOwnerSide != game_.GetOpponentSide()) continue;
        const int32_t aircraft = game_.CountUnitsInCapital(id);
        double r = static_cast<double>(ai2KindValue(kGuerillaAircraftKind)) * aircraft -
                   ai2KindValue(kCapitalCostKind) - y->guerillaMoney;
        if (y->guerillaMoney == 0 && game_.IsLocalDisclosedEnemy(y)) {
            const auto& standing = board_.situation.GetUnits(ai2Situation::kOpponentStanding, id);
            const bool guarded = std::any_of(standing.begin(), standing.end(),
                                             [](const ai2RealUnit* u) { return u->GetKind() != kGuerillaAircraftKind; });
            if (!guarded) r += 2.0 * y->contribution;
        }
        if (r >= 0.5) {
            Goal g;
            g.capital = true;
            g.value = r;
            g.country = y;
            goals.push_back(g);
        }
    }

    // 9. The iterations: each buys the best goal still open, or ends the planner.
    XIntGrid entryAt;
    XPosList hexes;
    XPosList ring;
    for (;;) {
        for (Goal& g : goals) {
            g.bestPrice = 1000;
            g.entry = -1;
            g.kind = kAiNoKind;
        }
        for (int32_t k = 0; k < kAiKindCount; ++k) {
            const int32_t price = ai2KindValue(k);
            if (policy.IsKindUnavailable(k, true) || !ai2KindIsTransport(k)) continue;
            const int32_t moveClass = ai2KindMovementClass(k);
            const int32_t mp = ai2KindMovePoints(k);
            for (size_t e = 0; e < entries.size(); ++e) {
                if (entries[e].amount <= price || policy.IsPurchaseForbidden(k, entries[e].country, kAiSlotGuerilla)) continue;
                hexes.clear();
                game_.CollectEnterableHexes(hexes, *entries[e].country, moveClass);
                std::erase_if(hexes, [&](XPOS p) { return blocked.At(p) != 0; });
                grid.ComputeCostMap(cost_, moveClass, XPosSpan(hexes.data(), hexes.size()), mp, mp, false, &blocked);
                for (Goal& g : goals) {
                    if (!g.capital || g.done || g.bestPrice <= price) continue;
                    const XPOS c = g.country->capital;
                    if (cost_.Contains(c.x, c.y) && cost_.At(c) < kAiUnreached) {
                        g.bestPrice = price;
                        g.entry = static_cast<int32_t>(e);
                        g.kind = k;
                    }
                }
            }
        }
        if (strikeAvailable) {
            entryAt.Resize(width, height, -1);
            entryAt.Fill(-1);
            for (size_t e = 0; e < entries.size(); ++e) {
                if (entries[e].amount < strikePrice || policy.IsPurchaseForbidden(kStrikeKind, entries[e].country, kAiSlotGuerilla))
                    continue;
                hexes.clear();
                game_.CollectEnterableHexes(hexes, *entries[e].country, ai2KindMovementClass(kStrikeKind));
                for (XPOS p : hexes) {
                    if (blocked.At(p) != 0 || threatAt(strongThreat, p) >= ai2KindHP(kStrikeKind)) continue;
                    ring.clear();
                    grid.CollectRings(p, ai2KindMinWR(kStrikeKind), ai2KindWR(kStrikeKind), ring);
                    for (XPOS q : ring) {
                        if (!entryAt.Contains(q.x, q.y)) continue;
                        int32_t& held = entryAt.At(q);
                        if (held >= 0 && entries[static_cast<size_t>(held)].amount >= entries[e].amount) continue;
                        held = static_cast<int32_t>(e);
                    }
                }
            }
            const int32_t ownCount = static_cast<int32_t>(own.size());
            for (Goal& g : goals) {
                if (g.capital || g.done) continue;
                const int32_t e = entryAt.Contains(g.target.x, g.target.y) ? entryAt.At(g.target) : -1;
                if (e < 0) {
                    g.done = true;
                    continue;
                }
                if (entries[static_cast<size_t>(e)].amount == strikePrice && g.value < 4.0 && (e + ownCount) % 3 != 0) {
                    g.done = true;
                    continue;
                }
                g.entry = e;
                g.bestPrice = strikePrice;
                g.kind = kStrikeKind;
            }
        }
        Goal* best = nullptr;
        for (Goal& g : goals)
            if (!g.done && g.kind != kAiNoKind && (!best || g.value > best->value)) best = &g;
        if (!best) return;
        MoneyEntry& entry = entries[static_cast<size_t>(best->entry)];
        ai2MyVirtualUnit* unit = nullptr;
        if (best->capital) {
            hexes.clear();
            game_.CollectEnterableHexes(hexes, *entry.country, ai2KindMovementClass(best->kind));
            std::erase_if(hexes, [&](XPOS p) { return blocked.At(p) != 0; });
            XPathStepList path;
            const int32_t mp = ai2KindMovePoints(best->kind);
            const int32_t cost = grid.ComputePathSteps(path, ai2KindMovementClass(best->kind),
                                                       XPosSpan(hexes.data(), hexes.size()), best->country->capital,
                                                       mp, mp, &blocked, 0, true);
            if (cost > 0x01010100 || path.empty()) return;
            for (const XPathStep& step : path)
                if (blocked.Contains(step.pos.x, step.pos.y)) blocked.At(step.pos) = 1;
            unit = NewUnit(best->kind, entry.country, kAiSlotGuerilla, 0, true);
            unit->position = path.front().pos;
        } else {
            hexes.clear();
            game_.CollectEnterableHexes(hexes, *entry.country, ai2KindMovementClass(kStrikeKind));
            XPOS choice = kNoPos;
            int32_t least = 10;
            for (XPOS p : hexes) {
                if (blocked.At(p) != 0 || threatAt(strongThreat, p) >= ai2KindHP(kStrikeKind)) continue;
                const int32_t d = HexDistanceBetween(p, best->target);
                if (d < ai2KindMinWR(kStrikeKind) || d > ai2KindWR(kStrikeKind)) continue;
                if (threatAt(threat, p) < least) {
                    least = threatAt(threat, p);
                    choice = p;
                }
            }
            if (choice == kNoPos) return;
            unit = NewUnit(kStrikeKind, entry.country, kAiSlotGuerilla, 0, true);
            unit->position = choice;
            unit->lust = 10.0;
            unit->zeal = 0.1;
            unit->fear = 0.1;
        }
        std::vector<ai2MoneyResource*> paid;
        CollectMoney(paid, entry.money, entry.country, best->bestPrice, 0, kAiSlotGuerilla);
        for (ai2MoneyResource* m : paid) entry.money.remove(m);
        Pay(*unit, paid, pool);
        entry.amount -= best->bestPrice;
        best->done = true;
        blocked.At(unit->position) = 1;
        Place(*unit, unit->position);
        newUnits.push_back(unit);
        if (best->capital) capitalGoals_.push_back(best->country);
    }
}
