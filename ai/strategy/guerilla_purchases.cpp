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
#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tactics/tactic_records.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/units/unit.h"

namespace {

// Kinds the planner singles out: the unit bought for strikes, the aircraft whose numbers make a
// capital worth attacking, and the kind whose value is charged against a capital goal.
constexpr int32_t kStrikeKind = 4;
constexpr int32_t kGuerillaAircraftKind = 12;
constexpr int32_t kCapitalCostKind = 6;
constexpr int32_t kFireNodeLimit = 1000;
// Kinds never counted as strong enemies: they do not hunt a kind-4 unit.
constexpr int32_t kWeakKinds[] = {4, 5, 6, 8, 10, 11, 12, 15, 16, 18, 20, 21};

// The guerilla money of one paying country. The amount starts as the number of resources in the
// list, since one money resource pays one unit of price, and a purchase lowers both.
struct MoneyEntry {
    XCountry* country = nullptr;
    int32_t amount = 0;
    ai2ResourceList money;
};

// A strike on an enemy unit or, when capital is set, a transport sent to a capital; target serves
// the first and country the second. The value is fixed when the goal is made, while bestPrice,
// entry and kind are worked out anew in each iteration, and done closes the goal for the rest of
// the run.
struct Goal {
    bool capital = false;
    double value = 0.0;
    XCountry* country = nullptr;  // the capital's country
    XPOS target = kNoPos;         // the enemy unit's hex
    // Ceiling for the price search: a transport kind priced at 1000 or more is never taken.
    int32_t bestPrice = 1000;
    // Index into entries_, -1 while no entry can pay.
    int32_t entry = -1;
    int32_t kind = kAiNoKind;
    bool done = false;
};

bool IsWeakKind(int32_t kind) {
    return std::find(std::begin(kWeakKinds), std::end(kWeakKinds), kind) != std::end(kWeakKinds);
}

}  // namespace

// One run of the guerilla planner: its tables and goals, built step by step, then its purchases.
class ai2Distributor::GuerillaPlanner {
public:
    // Binds references to the caller's pool and unit lists and to the distributor's mask_, so the
    // planner must not outlive the call that makes it, and it overwrites whatever mask_ held
    // before.
    GuerillaPlanner(ai2Distributor& d, ai2ResourceList& pool, UnitList& newUnits, const std::vector<ai2RealUnit*>& own,
                    const std::vector<ai2RealUnit*>& enemies)
        : d_(d),
          game_(d.game_),
          grid_(d.game_.GetGrid()),
          width_(grid_.GetWidth()),
          height_(grid_.GetHeight()),
          policy_(d.board_.policy),
          pool_(pool),
          newUnits_(newUnits),
          own_(own),
          enemies_(enemies),
          blocked_(d.mask_) {}

    // The order matters: the fire plan needs the blocked mask, the threat map and the strike goals
    // need the hit points that fire leaves, and the strike goals also need the cargo worth.
    // Without guerilla money nothing is built.
    void Run() {
        CollectMoneyEntries();
        if (entries_.empty()) return;
        BuildTables();
        BuildBlockedMask();
        PlanFire();
        MapStrongThreat();
        WeighCargo();
        AddStrikeGoals();
        AddCapitalGoals();
        // Ends by itself: an iteration that returns true has closed one goal, so there are at most
        // as many purchases as goals.
        while (BuyBestGoal()) {
        }
    }

private:
    // 1. Money entries, in the order the countries first appear in the pool.
    void CollectMoneyEntries() {
        for (ai2Resource* r : pool_) {
            ai2MoneyResource* m = r->AsMoneyResource();
            if (!m || !m->IsOwn() || m->GetSlot() != kAiSlotGuerilla || !m->GetCountry()) continue;
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const MoneyEntry& e) { return e.country == m->GetCountry(); });
            if (it == entries_.end()) {
                entries_.push_back({m->GetCountry(), 0, {}});
                // push_back may move the vector's storage, so the iterator is taken again.
                it = entries_.end() - 1;
            }
            ++it->amount;
            it->money.push_back(m);
        }
    }

    // 2. Tables.
    void BuildTables() {
        values_ = XDoubleGrid(width_, height_, 0.0);
        for (ai2RealUnit* r : own_) {
            // Units aboard take no part in the fire plan, except those of kind 12.
            if (r->IsAboard() && r->GetKind() != kGuerillaAircraftKind) continue;
            units_.push_back(ai2MakeTacticUnit(*r));
            // The own units share one zeroed grid by pointer, so values_ must stay in place while
            // units_ is in use.
            units_.back().valueGrid = &values_;
        }
        for (ai2RealUnit* r : enemies_) foes_.push_back(ai2MakeTacticEnemy(*r, width_, height_));
    }

    // 3. Blocked mask.
    void BuildBlockedMask() {
        blocked_.Resize(width_, height_, 0);
        blocked_.Fill(0);
        for (int32_t y = 0; y < height_; ++y) {
            // A hex exists only where x and y have the same parity: row 3 visits x = 1, 3, 5 and
            // so on.
            for (int32_t x = y & 1; x < width_; x += 2) {
                const XPOS p{x, y};
                const XCountry* c = game_.GetCountryAt(p);
                // Closed to set-up are disabled countries, and secret allies of the local side
                // that have guerilla money and no invader.
                const bool sealed = c && (c->disabled != 0 || (!c->HasInvader() && c->guerillaMoney != 0 &&
                                                               c->IsSecretAllyOf(game_.GetLocalSide())));
                if (d_.IsReserved(p) || sealed) blocked_.At(p) = 1;
            }
        }
        for (const ai2RealUnit* e : enemies_) {
            const XPOS p = e->GetPosition();
            // Kind 12 does not block its hex; the bounds test skips units whose position lies off
            // the grid.
            if (e->GetKind() != kGuerillaAircraftKind && blocked_.Contains(p.x, p.y)) blocked_.At(p) = 1;
        }
    }

    // 4. The planned fire leaves each enemy its remaining hit points.
    void PlanFire() {
        if (!units_.empty() && !foes_.empty()) {
            ai2TacticFire fire(game_, {});
            fire.AllocateFromReach(units_, foes_, &blocked_, kFireNodeLimit);
        } else {
            // With no own unit to fire, an enemy keeps the hit points it has now; the goals read
            // hpAfterFire in either case.
            for (ai2TacticEnemy& f : foes_) f.hpAfterFire = f.hpNow;
        }
    }

    // 5. Where the strong enemies threaten a kind-4 unit.
    void MapStrongThreat() {
        // A strong enemy has more hit points than one kind-4 shot removes, both now and after the
        // planned fire, and is not of a weak kind. With a shot of 4, an enemy that the fire takes
        // from 9 to 3 is left out, since it can be a strike target itself.
        XUnitPtrList strong;
        for (const ai2TacticEnemy& f : foes_) {
            const int32_t kind = f.unit->GetKind();
            if (f.hpNow > ai2KindWD(kStrikeKind) && f.hpAfterFire > ai2KindWD(kStrikeKind) && !IsWeakKind(kind))
                strong.push_back(f.unit->GetUnit());
        }
        ai2PathFinder& finder = d_.board_.pathFinder;
        XIntGrid saved;
        // The search overwrites the finder's danger grid, which is still needed to rank hexes, so
        // the grid is copied first and put back once the strong enemies' result is saved.
        saved.Assign(finder.GetDanger());
        finder.Search(blocked_, &strong, false);
        strongThreat_.Assign(finder.GetDanger());
        finder.SetDanger(saved);
        // Points at the finder's own grid, by now restored to the general danger; another search
        // during the run would change what it shows.
        threat_ = &finder.GetDanger();
        // Own units enter the mask only now, so the fire plan and the search above ran without
        // them. From here on a marked hex is one where no purchase may be set up.
        for (const ai2RealUnit* u : own_) {
            const XPOS p = u->GetPosition();
            if (u->GetKind() != kGuerillaAircraftKind && blocked_.Contains(p.x, p.y)) blocked_.At(p) = 1;
        }
    }

    // A position off the grid counts as unthreatened.
    static int32_t ThreatAt(const XIntGrid& g, XPOS p) { return g.Contains(p.x, p.y) ? g.At(p) : 0; }

    // 6. What each enemy transport carries.
    void WeighCargo() {
        // An enemy aboard adds its worth to the transport whose unit id is its base id: passengers
        // worth 3 and 5 give 8. Other entries stay 0.
        cargoWorth_.assign(foes_.size(), 0.0);
        for (size_t i = 0; i < foes_.size(); ++i) {
            if (!ai2KindIsTransport(foes_[i].unit->GetKind())) continue;
            for (const ai2RealUnit* e : enemies_)
                if (e->IsAboard() && e->GetBaseId() == foes_[i].unit->GetUnitId()) cargoWorth_[i] += e->GetWorth();
        }
    }

    // 7. Enemy units one kind-4 shot destroys.
    void AddStrikeGoals() {
        strikePrice_ = ai2KindValue(kStrikeKind);
        strikeAvailable_ = !policy_.IsKindUnavailable(kStrikeKind, true) && strikePrice_ >= 1;
        if (!strikeAvailable_) return;
        for (size_t i = 0; i < foes_.size(); ++i) {
            const ai2RealUnit& e = *foes_[i].unit;
            // The planned fire already destroys units left with 0 or less, and one shot does not
            // finish those above the kind-4 damage. With a damage of 4, units left with 1 to 4 hit
            // points qualify.
            if (e.IsAboard() || foes_[i].hpAfterFire <= 0 || foes_[i].hpAfterFire > ai2KindWD(kStrikeKind)) continue;
            double v = e.GetWorth() + cargoWorth_[i];
            // A transport's own kind value is taken off, so it counts mainly for its cargo: worth
            // 6, cargo 8 and kind value 6 give 8, and at a strike price of 5 the goal's value is
            // 3. A gain of exactly 0 still makes a goal.
            if (ai2KindIsTransport(e.GetKind())) v -= ai2KindValue(e.GetKind());
            if (v >= strikePrice_) {
                Goal g;
                g.value = v - strikePrice_;
                g.target = e.GetPosition();
                goals_.push_back(g);
            }
        }
    }

    // 8. Enemy-held capitals with enemy aircraft.
    void AddCapitalGoals() {
        for (int32_t id = 1; id <= kMaxCountryId; ++id) {
            XCountry* y = game_.GetCountry(id);
            if (!y || y->disabled != 0 || !grid_.IsValidPos(y->capital)) continue;
            if (y->IsSecretAllyOf(game_.GetLocalSide()) || y->capitalOwnerSide != game_.GetOpponentSide()) continue;
            const int32_t aircraft = game_.CountUnitsInCapital(id);
            // Value of the aircraft there, less the kind-6 value and the country's guerilla money.
            // With a kind-12 value of 10, three aircraft, a kind-6 value of 8 and 5 of money, r is
            // 30 - 8 - 5 = 17.
            double r = static_cast<double>(ai2KindValue(kGuerillaAircraftKind)) * aircraft -
                       ai2KindValue(kCapitalCostKind) - y->guerillaMoney;
            // A disclosed enemy country without guerilla money adds twice its contribution when no
            // standing opponent unit other than kind 12 is found there; the aircraft do not count
            // as a guard.
            if (y->guerillaMoney == 0 && game_.IsLocalDisclosedEnemy(y)) {
                const auto& standing = d_.board_.situation.GetUnits(ai2Situation::kOpponentStanding, id);
                const bool guarded = std::any_of(standing.begin(), standing.end(), [](const ai2RealUnit* u) {
                    return u->GetKind() != kGuerillaAircraftKind;
                });
                if (!guarded) r += 2.0 * y->contribution;
            }
            if (r >= 0.5) {
                Goal g;
                g.capital = true;
                g.value = r;
                g.country = y;
                goals_.push_back(g);
            }
        }
    }

    // 9. One iteration: buys the best goal still open; false ends the planner.
    bool BuyBestGoal() {
        // Prices start afresh because the last purchase took money from an entry and blocked
        // hexes.
        for (Goal& g : goals_) {
            g.bestPrice = 1000;
            g.entry = -1;
            g.kind = kAiNoKind;
        }
        PriceCapitalGoals();
        if (strikeAvailable_) PriceStrikeGoals();
        Goal* best = nullptr;
        // On equal value the earlier goal wins, and strike goals were added before capitals. A
        // capital that no entry can pay for or reach has no kind and is passed over.
        for (Goal& g : goals_)
            if (!g.done && g.kind != kAiNoKind && (!best || g.value > best->value)) best = &g;
        if (!best) return false;
        MoneyEntry& entry = entries_[static_cast<size_t>(best->entry)];
        ai2MyVirtualUnit* unit = best->capital ? PlaceCapitalTransport(*best, entry) : PlaceStrikeUnit(*best, entry);
        if (!unit) return false;
        Buy(*best, entry, *unit);
        return true;
    }

    // The cheapest transport kind that some money entry can buy and bring to each open capital.
    void PriceCapitalGoals() {
        for (int32_t k = 0; k < kAiKindCount; ++k) {
            const int32_t price = ai2KindValue(k);
            if (policy_.IsKindUnavailable(k, true) || !ai2KindIsTransport(k)) continue;
            const int32_t moveClass = ai2KindMovementClass(k);
            const int32_t mp = ai2KindMovePoints(k);
            for (size_t e = 0; e < entries_.size(); ++e) {
                // The entry must hold more than the price, so a transport at 6 needs 7; a strike,
                // by contrast, may take an entry's last money.
                if (entries_[e].amount <= price ||
                    policy_.IsPurchaseForbidden(k, entries_[e].country, kAiSlotGuerilla))
                    continue;
                hexes_.clear();
                game_.CollectEnterableHexes(hexes_, *entries_[e].country, moveClass);
                std::erase_if(hexes_, [&](XPOS p) { return blocked_.At(p) != 0; });
                // One search from all open set-up hexes of the entry serves all the capital goals.
                // cost_ is the distributor's work grid and is overwritten for each kind and entry.
                grid_.ComputeCostMap(d_.cost_, moveClass, XPosSpan(hexes_.data(), hexes_.size()), mp, mp, false,
                                     &blocked_);
                for (Goal& g : goals_) {
                    // A goal switches only to a cheaper kind; on equal price the first kind and
                    // entry found stay.
                    if (!g.capital || g.done || g.bestPrice <= price) continue;
                    const XPOS c = g.country->capital;
                    if (d_.cost_.Contains(c.x, c.y) && d_.cost_.At(c) < kAiUnreached) {
                        g.bestPrice = price;
                        g.entry = static_cast<int32_t>(e);
                        g.kind = k;
                    }
                }
            }
        }
    }

    // The richest money entry that can set up a kind-4 unit in range of each open strike target.
    void PriceStrikeGoals() {
        // Works outwards from the set-up hexes: the grid holds, per hex, the richest entry that
        // can put a kind-4 unit in range of it, so a goal then needs a single lookup.
        entryAt_.Resize(width_, height_, -1);
        entryAt_.Fill(-1);
        for (size_t e = 0; e < entries_.size(); ++e) {
            if (entries_[e].amount < strikePrice_ ||
                policy_.IsPurchaseForbidden(kStrikeKind, entries_[e].country, kAiSlotGuerilla))
                continue;
            hexes_.clear();
            game_.CollectEnterableHexes(hexes_, *entries_[e].country, ai2KindMovementClass(kStrikeKind));
            for (XPOS p : hexes_) {
                // A hex where the strong enemies' threat reaches the unit's hit points is refused.
                // PlaceStrikeUnit repeats this test, and the two must stay alike or a priced goal
                // may find no hex.
                if (blocked_.At(p) != 0 || ThreatAt(strongThreat_, p) >= ai2KindHP(kStrikeKind)) continue;
                ring_.clear();
                grid_.CollectRings(p, ai2KindMinWR(kStrikeKind), ai2KindWR(kStrikeKind), ring_);
                for (XPOS q : ring_) {
                    if (!entryAt_.Contains(q.x, q.y)) continue;
                    int32_t& held = entryAt_.At(q);
                    // Equal money keeps the earlier entry: with entries of 8, 8 and 10, the first
                    // holds the hex until the third takes it.
                    if (held >= 0 && entries_[static_cast<size_t>(held)].amount >= entries_[e].amount) continue;
                    held = static_cast<int32_t>(e);
                }
            }
        }
        const int32_t ownCount = static_cast<int32_t>(own_.size());
        for (Goal& g : goals_) {
            if (g.capital || g.done) continue;
            const int32_t e = entryAt_.Contains(g.target.x, g.target.y) ? entryAt_.At(g.target) : -1;
            // Closed for good, as during the run the money only shrinks and the mask only fills.
            if (e < 0) {
                g.done = true;
                continue;
            }
            // An entry's last money goes to a gain below 4 only when e + ownCount divides by 3:
            // entry 1 with 10 own units gives 11 and drops the goal, with 11 units it gives 12 and
            // keeps it. Nothing here is random, so the same position gives the same choice.
            if (entries_[static_cast<size_t>(e)].amount == strikePrice_ && g.value < 4.0 && (e + ownCount) % 3 != 0) {
                g.done = true;
                continue;
            }
            g.entry = e;
            g.bestPrice = strikePrice_;
            g.kind = kStrikeKind;
        }
    }

    // A transport set up at the start of its path to the capital, the path kept free; null when
    // the capital cannot be reached.
    ai2MyVirtualUnit* PlaceCapitalTransport(const Goal& goal, MoneyEntry& entry) {
        hexes_.clear();
        game_.CollectEnterableHexes(hexes_, *entry.country, ai2KindMovementClass(goal.kind));
        std::erase_if(hexes_, [&](XPOS p) { return blocked_.At(p) != 0; });
        XPathStepList path;
        const int32_t mp = ai2KindMovePoints(goal.kind);
        const int32_t cost = grid_.ComputePathSteps(path, ai2KindMovementClass(goal.kind),
                                                    XPosSpan(hexes_.data(), hexes_.size()), goal.country->capital,
                                                    mp, mp, &blocked_, 0, true);
        if (cost > 0x01010100 || path.empty()) return nullptr;
        // These marks last for the planner's run; Buy reserves the set-up hex alone for the rest
        // of the pass.
        for (const XPathStep& step : path)
            if (blocked_.Contains(step.pos.x, step.pos.y)) blocked_.At(step.pos) = 1;
        ai2MyVirtualUnit* unit = d_.NewUnit(goal.kind, entry.country, kAiSlotGuerilla, 0, true);
        unit->position = path.front().pos;
        return unit;
    }

    // A kind-4 unit on the least threatened hex in range of the target; null when there is none.
    ai2MyVirtualUnit* PlaceStrikeUnit(const Goal& goal, MoneyEntry& entry) {
        hexes_.clear();
        game_.CollectEnterableHexes(hexes_, *entry.country, ai2KindMovementClass(kStrikeKind));
        XPOS choice = kNoPos;
        // Also a limit: a hex with a general danger of 10 or more is not chosen, so null can
        // follow even for a priced goal. The strong threat decides which hexes are allowed, the
        // general danger ranks them, and the first hex stays on a tie.
        int32_t least = 10;
        for (XPOS p : hexes_) {
            if (blocked_.At(p) != 0 || ThreatAt(strongThreat_, p) >= ai2KindHP(kStrikeKind)) continue;
            const int32_t d = HexDistanceBetween(p, goal.target);
            if (d < ai2KindMinWR(kStrikeKind) || d > ai2KindWR(kStrikeKind)) continue;
            if (ThreatAt(*threat_, p) < least) {
                least = ThreatAt(*threat_, p);
                choice = p;
            }
        }
        if (choice == kNoPos) return nullptr;
        ai2MyVirtualUnit* unit = d_.NewUnit(kStrikeKind, entry.country, kAiSlotGuerilla, 0, true);
        unit->position = choice;
        unit->lust = 10.0;
        unit->zeal = 0.1;
        unit->fear = 0.1;
        return unit;
    }

    // Pays the unit from the entry's money and places it.
    void Buy(Goal& goal, MoneyEntry& entry, ai2MyVirtualUnit& unit) {
        // The entry's list and the pool point to the same resources, so the paid ones must leave
        // both; otherwise a later purchase would count them again.
        std::vector<ai2MoneyResource*> paid;
        CollectMoney(paid, entry.money, entry.country, goal.bestPrice, 0, kAiSlotGuerilla);
        for (ai2MoneyResource* m : paid) entry.money.remove(m);
        Pay(unit, paid, pool_);
        entry.amount -= goal.bestPrice;
        goal.done = true;
        // The mask keeps later purchases of this run off the hex, while Place reserves it for the
        // rest of the pass.
        blocked_.At(unit.position) = 1;
        d_.Place(unit, unit.position);
        newUnits_.push_back(&unit);
        // The management pass reads this list when it updates the plans and sets the country's
        // plan to invade.
        if (goal.capital) d_.capitalGoals_.push_back(goal.country);
    }

    ai2Distributor& d_;
    XGameData& game_;
    XHexGrid& grid_;
    const int32_t width_;
    const int32_t height_;
    const ai2ScriptPolicy& policy_;
    ai2ResourceList& pool_;
    UnitList& newUnits_;
    const std::vector<ai2RealUnit*>& own_;
    const std::vector<ai2RealUnit*>& enemies_;
    XByteGrid& blocked_;

    std::vector<MoneyEntry> entries_;
    std::vector<ai2TacticUnit> units_;
    XDoubleGrid values_;
    std::vector<ai2TacticEnemy> foes_;
    XIntGrid strongThreat_;
    const XIntGrid* threat_ = nullptr;
    // Parallel to foes_, 0 for units that are no transports.
    std::vector<double> cargoWorth_;
    std::vector<Goal> goals_;
    int32_t strikePrice_ = 0;
    bool strikeAvailable_ = false;
    XIntGrid entryAt_;
    // Work lists, cleared before each use.
    XPosList hexes_;
    XPosList ring_;
};

// The planner lives for this one call. Paid money leaves the pool, so later buyers cannot count
// it, and bought units are appended after those already in newUnits.
void ai2Distributor::PlanGuerillaPurchases(ai2ResourceList& pool, UnitList& newUnits,
                                           const std::vector<ai2RealUnit*>& own,
                                           const std::vector<ai2RealUnit*>& enemies) {
    GuerillaPlanner(*this, pool, newUnits, own, enemies).Run();
}
