/*
 * Shares out resources among plans in an auction that makes one award at a time.
 * DistributeResources builds an auction and calls Run, which sets up a table of plans by
 * resources, values each plan's row, and then repeatedly gives away the resource with the best
 * score until no bid is worth anything. Money is grouped into blocks by slot and country, and only
 * the first piece of a block is on offer. Each award changes later bids through the winner's kind
 * weights, re-evaluated rows and proximity bonuses, so the order of steps in Give matters.
 */
#include "ai/strategy/resource_auction.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/situation.h"
#include "ai/base/ai_constants.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/avia_plan.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/naval_plan.h"
#include "ai/plans/plan_board.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

namespace {

constexpr double kAuctionGuerillaWorth = 1.33;
constexpr double kAuctionMargin = 1.2;
constexpr double kAuctionBonusCeiling = 0.7;
constexpr int32_t kAuctionProximityClass = 1;
constexpr int32_t kAuctionProximityPoints = 20;

// Gives an index for the block tables: money without a country shares index 0, and ids are forced
// into 0..254.
int32_t AuctionCountry(const XCountry* c) {
    return c ? std::clamp(c->id, 0, 254) : 0;
}

// A plan with zero weight contributes nothing instead of dividing by zero.
double AuctionDivide(double x, double w) {
    return w > 0.0 ? x / w : 0.0;
}

double AuctionOwnWeight(const ai2GenericPlan& p) {
    return p.ownPriority + p.ownPriorityBonus;
}

double AuctionEnemyWeight(const ai2GenericPlan& p) {
    return p.enemyPriority + p.enemyPriorityBonus;
}

// The steepness multiplier of a country plan's strength ratio.
double AuctionSteepness(double s, double ratio) {
    // Equals 1 at a ratio of 1 and climbs towards s as the ratio grows. With s = 5 and a ratio of
    // 6 it is 1 + 4 * (1 - e^-1), about 3.53.
    return 1.0 + (s - 1.0) * (1.0 - std::exp((1.0 - ratio) / 5.0));
}

}  // namespace

// Turns the strength ratio into multipliers for own and enemy resources. The stronger side's
// factor starts at the steepness and the weaker side's at its inverse, then the state of the
// country limits them. For an untouched country that is neither being invaded nor disclosed, a
// ratio of 6 gives own 3.53 and enemy 0.28, and the last step lowers the latter to 0.1.
ai2CountryFactors ai2ComputeCountryFactors(double ratio, const ai2CountryState& state) {
    double s = 5.0;
    if (state.heldByOwnSide || (state.untouched && state.disclosing)) s = 15.0;
    if (state.disclosedEnemy) s = 3.0;
    ai2CountryFactors f;
    if (ratio >= 1.0) {
        const double m = AuctionSteepness(s, ratio);
        f.own = m;
        f.enemy = 1.0 / m;
    } else {
        const double m = AuctionSteepness(s, 1.0 / ratio);
        f.own = 1.0 / m;
        f.enemy = m;
    }
    // A country held by neither side and no longer untouched ends with both factors at 1, so the
    // ratio has no effect there. A country held by one side fixes that side's factor at 1 and caps
    // the other's at 1.
    if (state.heldByOwnSide || state.disclosing) {
        f.own = 1.0;
        f.enemy = std::min(f.enemy, 1.0);
    } else if (!state.untouched && !state.heldByOpponent) {
        f.own = 1.0;
    }
    if (state.heldByOpponent) {
        f.own = std::min(f.own, 1.0);
        f.enemy = 1.0;
    } else if (!state.untouched && !state.heldByOwnSide) {
        f.enemy = 1.0;
    }
    // Pushes factors below 1 further down, with a floor of 0.1: 0.8 becomes 0.6, and 0.55 or less
    // becomes 0.1.
    if (state.untouched && !state.invading) {
        if (f.own < 1.0) f.own = std::max(0.1, 2.0 * f.own - 1.0);
        if (f.enemy < 1.0) f.enemy = std::max(0.1, 2.0 * f.enemy - 1.0);
    }
    return f;
}

// New purchases go into the caller's store because plans keep pointers to them after the auction
// has gone; the store must outlive those plans.
ai2ResourceAuction::ai2ResourceAuction(ai2PlanBoard& board, const std::vector<ai2GenericPlan*>& plans,
                                       const ai2ResourceList& resources,
                                       std::function<int32_t(const ai2Resource&)> previousCountry,
                                       std::vector<std::unique_ptr<ai2Resource>>& store)
    : board_(board),
      game_(board.game),
      plans_(plans),
      resources_(resources.begin(), resources.end()),
      previousCountry_(std::move(previousCountry)),
      store_(store) {}

std::vector<size_t>& ai2ResourceAuction::Block(const ai2MoneyResource& money) {
    return blocks_[static_cast<size_t>(std::clamp(money.GetSlot(), 0, kSlots - 1) * kCountries +
                                       AuctionCountry(money.GetCountry()))];
}

// Runs in step with the size of the block: SetUp counts each piece of money once and GiveMoney
// lowers both together.
int32_t& ai2ResourceAuction::BlockCount(const ai2MoneyResource& money) {
    return blockCounts_[static_cast<size_t>(std::clamp(money.GetSlot(), 0, kSlots - 1) * kCountries +
                                            AuctionCountry(money.GetCountry()))];
}

std::vector<ai2Resource*> ai2ResourceAuction::BlockResources(const ai2MoneyResource& money) {
    std::vector<ai2Resource*> out;
    for (size_t i : Block(money)) out.push_back(resources_[i]);
    return out;
}

void ai2ResourceAuction::SetUp() {
    const size_t n = plans_.size();
    const size_t m = resources_.size();
    value_.assign(n * m, 0.0);
    bonus_.assign(n * m, 0.0);
    kind_.assign(n * m, kAiNoKind);
    taken_.assign(m, 0);
    offered_.assign(m, 1);
    blocks_.assign(static_cast<size_t>(kSlots * kCountries), {});
    blockCounts_.assign(static_cast<size_t>(kSlots * kCountries), 0);
    for (size_t j = 0; j < m; ++j) {
        ai2Resource& r = *resources_[j];
        const ai2RealUnit* unit = r.AsRealUnit();
        // Own cargo is withdrawn from bidding at once; Give hands it over together with its
        // transport.
        if (unit && unit->IsOwn() && unit->IsAboard()) taken_[j] = 1;
        if (const ai2MoneyResource* money = r.AsMoneyResource()) {
            std::vector<size_t>& block = Block(*money);
            // Keeps the block sorted by ready turn, with equal turns in input order. Pieces a, b
            // and c ready on turns 0, 2 and 0 end up as a, c, b.
            auto at = block.begin();
            while (at != block.end() && resources_[*at]->GetReadyTurn() <= money->GetReadyTurn()) ++at;
            block.insert(at, j);
        }
    }
    // Needs a second loop, since the front of a block is settled only when all money has been
    // inserted.
    for (size_t j = 0; j < m; ++j) {
        const ai2MoneyResource* money = resources_[j]->AsMoneyResource();
        if (!money) continue;
        ++BlockCount(*money);
        if (Block(*money).front() != j) offered_[j] = 0;
    }
}

// Fills one cell with an unscaled value and, for money, the kind it would buy. The optional sums
// collect worth times value divided by the plan's weight, for country plans alone; EvaluatePlan
// uses them for its strength ratio.
void ai2ResourceAuction::EvaluateCell(bool moneyAsMoney, size_t i, size_t j, double* ownSum, double* enemySum) {
    ai2GenericPlan& plan = *plans_[i];
    ai2Plan* country = plan.AsPlan();
    ai2Resource& r = *resources_[j];
    double& value = value_[At(i, j)];
    int32_t& kind = kind_[At(i, j)];
    value = 0.0;
    kind = country ? kAiNoKind : 0;
    if (taken_[j] || !offered_[j]) return;
    ai2RealUnit* unit = r.AsRealUnit();
    // A value of 0 in each row means that an opponent's unit aboard a transport wins no bid and is
    // not awarded.
    if (unit && unit->IsAboard()) {
        if (country && unit->IsOwn()) taken_[j] = 1;
        return;
    }
    const bool own = r.IsOwn();
    auto addSum = [&](double v) {
        if (!country) return;
        if (own && ownSum) *ownSum += AuctionDivide(r.GetWorth() * v, AuctionOwnWeight(plan));
        if (!own && enemySum) *enemySum += AuctionDivide(r.GetWorth() * v, AuctionEnemyWeight(plan));
    };
    if (const ai2MoneyResource* money = r.AsMoneyResource()) {
        const std::vector<ai2Resource*> block = BlockResources(*money);
        // The whole block enters the sum through its front piece, because the other pieces are not
        // on offer. This happens even when the block is too small to buy anything and the cell
        // stays at 0.
        if (country) addSum(country->EvaluateMoneyBlock(block));
        if (country && BlockCount(*money) < plan.GetMinPurchasePrice()) return;
        if (moneyAsMoney) {
            kind = kAiNoKind;
            value = plan.EvaluateResource(r);
        } else {
            value = plan.EvaluatePurchase(kind, block);
            // When no purchase is worthwhile, the money is valued as plain money under kind 0.
            if (value < kAiEpsilon || kind == kAiNoKind) {
                value = plan.EvaluateResource(r);
                kind = 0;
            }
        }
        return;
    }
    if (unit && own && country) {
        // For a country plan a loaded transport is worth what it carries, so an empty one is worth
        // 0 and draws no bid from it.
        if (ai2KindIsTransport(unit->GetKind())) {
            ai2ResourceList cargo;
            unit->CollectCargo(cargo);
            for (ai2Resource* c : cargo) value += plan.EvaluateResource(*c);
        } else {
            value = plan.EvaluateResource(r);
        }
    } else {
        value = plan.EvaluateResource(r);
    }
    // Added before the two multipliers below, so they affect the bidding but not the strength
    // ratio.
    addSum(value);
    if (!country || !unit) return;
    if (previousCountry_ && previousCountry_(r) == country->GetCountryId()) value *= 1.2;
    const XCountry& y = country->GetCountry();
    // Opponent units standing in a contested country weigh more. A forceRatio of 0.75 and a blend
    // of 0.2 give 1 + max(1.5, 0.6), a factor of 2.5.
    if (!own && game_.IsContested(&y) && game_.GetGrid().GetCountryIdAt(unit->GetPosition()) == y.id)
        value *= 1.0 + std::max(6.0 * (country->forceRatio - 0.5), 3.0 * country->blend);
}

void ai2ResourceAuction::EvaluatePlanRow(bool moneyAsMoney, size_t i, double* ownSum, double* enemySum) {
    for (size_t j = 0; j < resources_.size(); ++j) EvaluateCell(moneyAsMoney, i, j, ownSum, enemySum);
}

// Multiplies the cell in place, so it must run exactly once after each EvaluateCell; a second run
// would apply the factor twice.
void ai2ResourceAuction::ScaleCell(size_t i, size_t j) {
    const ai2Plan* country = plans_[i]->AsPlan();
    if (!country || taken_[j] || !offered_[j]) return;
    const ai2Resource& r = *resources_[j];
    double& value = value_[At(i, j)];
    value *= r.IsOwn() ? country->ownResourceFactor : country->enemyResourceFactor;
    const ai2MoneyResource* money = r.AsMoneyResource();
    if (money && money->GetSlot() == kAiSlotGuerilla && money->GetCountry() == &country->GetCountry()) value *= 2.0;
}

void ai2ResourceAuction::ScaleRow(size_t i) {
    for (size_t j = 0; j < resources_.size(); ++j) ScaleCell(i, j);
}

void ai2ResourceAuction::EvaluateResourceColumn(bool moneyAsMoney, size_t j) {
    for (size_t i = 0; i < plans_.size(); ++i) {
        EvaluateCell(moneyAsMoney, i, j, nullptr, nullptr);
        ScaleCell(i, j);
    }
}


// Values the row first, derives the country's factors from the sums, and only then scales the row.
// Both sums start at a tiny amount, so a plan with nothing on either side gets a ratio of 1 and
// neutral factors instead of a division by zero.
void ai2ResourceAuction::EvaluatePlan(bool moneyAsMoney, size_t i) {
    ai2GenericPlan& plan = *plans_[i];
    ai2Plan* country = plan.AsPlan();
    if (!country) {
        EvaluatePlanRow(moneyAsMoney, i, nullptr, nullptr);
        plan.PreparePurchaseWeights();
        return;
    }
    double own = kAiEpsilon;
    double enemy = kAiEpsilon;
    EvaluatePlanRow(moneyAsMoney, i, &own, &enemy);
    const XCountry& y = country->GetCountry();
    const bool local = game_.IsControlledByLocal(&y);
    const bool opponent = game_.IsControlledByOpponent(&y);
    const bool untouched = y.IsUntouched();
    const bool disclosedEnemy = game_.IsLocalDisclosedEnemy(&y);
    // While no invader is present, guerrilla money counts as strength at 1.33 a unit: 30 adds 39.9
    // to the side it favours.
    if (!y.HasInvader()) {
        if (disclosedEnemy) enemy += kAuctionGuerillaWorth * y.guerillaMoney;
        if (game_.IsLocalAlly(&y)) own += kAuctionGuerillaWorth * y.guerillaMoney;
    }
    const double ratio = own / enemy;
    country->balance = ai2Saturate(ratio);
    const ai2CountryFactors factors = ai2ComputeCountryFactors(
        ratio, {local, opponent, untouched, disclosedEnemy, country->disclosing != 0, country->invasion != 0});
    const double ownFactor = factors.own;
    const double enemyFactor = factors.enemy;
    // A country the script orders to be invaded keeps its own resources unscaled, however bad the
    // ratio.
    country->ownResourceFactor = board_.policy.Must(ai2ScriptPolicy::kInvasion, &y) ? 1.0 : ownFactor;
    country->enemyResourceFactor = enemyFactor;
    ScaleRow(i);
    plan.PreparePurchaseWeights();
}

// Checked anew for each bid, because awards shrink the money blocks and can fill up an air plan.
bool ai2ResourceAuction::MayBid(size_t i, size_t j) const {
    const ai2GenericPlan& plan = *plans_[i];
    const ai2Resource& r = *resources_[j];
    if (const ai2MoneyResource* money = r.AsMoneyResource()) {
        const int32_t count = blockCounts_[static_cast<size_t>(std::clamp(money->GetSlot(), 0, kSlots - 1) * kCountries +
                                                               AuctionCountry(money->GetCountry()))];
        if (count < plan.GetMinPurchasePrice()) return false;
    }
    const ai2AviaPlan* avia = plan.AsAviaPlan();
    return !avia || avia->HasRoomFor(r);
}

double ai2ResourceAuction::Bid(size_t i, size_t j) const {
    const ai2Resource& r = *resources_[j];
    const int32_t kind = r.AsMoneyResource() ? kind_[At(i, j)] : ai2ResourceKind(r);
    return plans_[i]->GetKindWeight(r.IsOwn(), kind) * value_[At(i, j)] * (1.0 + bonus_[At(i, j)]);
}

// Every round searches all open resources for the best score and makes one award. Each award marks
// at least one resource as taken, so the loop ends, at the latest when nothing is left.
double ai2ResourceAuction::Run(bool useProximity, bool moneyAsMoney) {
    SetUp();
    for (size_t i = 0; i < plans_.size(); ++i) EvaluatePlan(moneyAsMoney, i);
    sum_ = 0.0;
    for (;;) {
        double bestScore = -1.0;
        double bestBid = 0.0;
        size_t bestResource = resources_.size();
        size_t bestPlan = 0;
        for (size_t j = 0; j < resources_.size(); ++j) {
            if (taken_[j] || !offered_[j]) continue;
            double e1 = 0.0;
            double e2 = 0.0;
            size_t top = plans_.size();
            for (size_t i = 0; i < plans_.size(); ++i) {
                if (!MayBid(i, j)) continue;
                const double e = Bid(i, j);
                if (top == plans_.size() || e > e1) {
                    if (top != plans_.size()) e2 = e1;
                    e1 = e;
                    top = i;
                } else if (e > e2) {
                    e2 = e;
                }
            }
            // A resource that no plan values above the threshold stays without a plan.
            if (top == plans_.size() || e1 <= kAiEpsilon) continue;
            // Favours resources whose loss would hurt the top bidder most. Bids of 10 and 9 score
            // 12 - 9 = 3, while 8 and 2 score 9.6 - 2 = 7.6 and go first. A lone bidder faces a
            // second bid of 0.
            const double score = kAuctionMargin * e1 - e2;
            // Scores within the threshold of each other leave the earlier resource in front.
            if (score > bestScore + kAiEpsilon) {
                bestScore = score;
                bestBid = e1;
                bestResource = j;
                bestPlan = top;
            }
        }
        if (bestResource == resources_.size()) break;
        Give(bestResource, bestPlan, bestBid, useProximity, moneyAsMoney);
    }
    return sum_;
}

// When a support plan wins a resource, the naval plan that rates it highest is credited with extra
// strength, though the resource itself goes to the support plan. The credit joins both plans'
// weighted values as a root of squares: 3 and 4 give 5.
void ai2ResourceAuction::TellNavalPlan(size_t j, size_t supportIndex) {
    ai2Resource& r = *resources_[j];
    ai2GenericPlan& support = *plans_[supportIndex];
    const bool own = r.IsOwn();
    ai2NavalPlan* naval = nullptr;
    double best = -1.0;
    for (ai2GenericPlan* p : plans_) {
        ai2NavalPlan* candidate = p->AsNavalPlan();
        if (!candidate) continue;
        const double rating = candidate->GetKindWeight(own, 1) * candidate->EvaluateResource(r);
        if (rating > best) {
            best = rating;
            naval = candidate;
        }
    }
    if (!naval) return;
    const double w = r.GetWorth();
    const double a = AuctionDivide(w * support.EvaluateResource(r), own ? AuctionOwnWeight(support) : AuctionEnemyWeight(support));
    const double b = AuctionDivide(w * naval->EvaluateResource(r), own ? AuctionOwnWeight(*naval) : AuctionEnemyWeight(*naval));
    naval->AddExtraStrength(own, std::sqrt(a * a + b * b));
    naval->PreparePurchaseWeights();
}

void ai2ResourceAuction::GiveMoney(size_t j, size_t i, bool moneyAsMoney) {
    ai2GenericPlan& plan = *plans_[i];
    ai2MoneyResource& money = *resources_[j]->AsMoneyResource();
    std::vector<size_t>& block = Block(money);
    int32_t& count = BlockCount(money);
    int32_t kind = kind_[At(i, j)];
    // While money is valued as money its cell carries no kind, so the winner is asked only now
    // what it would buy.
    if (moneyAsMoney) {
        plan.EvaluatePurchase(kind, BlockResources(money));
        kind_[At(i, j)] = kind;
    }
    const int32_t price = kind >= 0 && kind < kAiKindCount ? ai2KindValue(kind) : 0;
    // Only own money for kinds from 4 up, except 12, becomes a purchase here, and only if the
    // block covers the full price. In other cases the plan receives the money itself.
    const bool buys = money.IsOwn() && kind >= 4 && kind < kAiKindCount && kind != 12 && price >= 1 &&
                      count >= price && static_cast<int32_t>(block.size()) >= price &&
                      !board_.policy.IsPurchaseForbidden(kind, money.GetCountry(), money.GetSlot());
    if (buys) {
        count -= price;
        // The unit takes its turn from the last piece it needs, which the sorting makes the latest
        // to be ready: for a price of 3 that is the piece at index 2.
        const int32_t turn = resources_[block[static_cast<size_t>(price - 1)]]->GetTurn();
        auto unit = std::make_unique<ai2MyVirtualUnit>(game_, kind, money.GetCountry(), money.GetSlot(), turn, false);
        for (int32_t k = 0; k < price; ++k) {
            ai2Resource* paid = resources_[block.front()];
            taken_[block.front()] = 1;
            // The piece now belongs to the purchase as payment, not to a plan.
            paid->owner = nullptr;
            unit->AddPayment(paid->AsMoneyResource());
            block.erase(block.begin());
        }
        plan.AddResource(*unit);
        store_.push_back(std::move(unit));
    } else {
        // Money for kind 12 is handed over a full price at a time, or as much as the block holds:
        // a price of 5 with 3 pieces left gives 3. Otherwise one piece goes per award.
        int32_t q = kind == 12 ? std::max(price, 1) : 1;
        q = std::min<int32_t>(q, static_cast<int32_t>(block.size()));
        count -= q;
        for (int32_t k = 0; k < q; ++k) {
            plan.AddResource(*resources_[block.front()]);
            taken_[block.front()] = 1;
            block.erase(block.begin());
        }
    }
    // The next piece was hidden until now and its cells are 0, so each plan has to value it before
    // the next round.
    if (!block.empty()) {
        offered_[block.front()] = 1;
        EvaluateResourceColumn(moneyAsMoney, block.front());
    }
}

// Hands the resource over, then updates whatever the next round's bids depend on. The returned
// total grows by the winning bid for own resources alone.
void ai2ResourceAuction::Give(size_t j, size_t i, double winningBid, bool useProximity, bool moneyAsMoney) {
    ai2GenericPlan& plan = *plans_[i];
    ai2Resource& r = *resources_[j];
    if (plan.AsSupportPlan()) TellNavalPlan(j, i);
    if (r.AsMoneyResource()) {
        GiveMoney(j, i, moneyAsMoney);
    } else {
        plan.AddResource(r);
        taken_[j] = 1;
        const ai2RealUnit* unit = r.AsRealUnit();
        if (unit && unit->IsOwn()) {
            ai2ResourceList cargo;
            unit->CollectCargo(cargo);
            for (ai2Resource* c : cargo) plan.AddResource(*c);
        }
    }
    if (r.IsOwn()) sum_ += winningBid;
    plan.PreparePurchaseWeights();
    // Here values depend on what the plan already holds, so the winner's row is valued again and
    // must then be scaled again. The country factors keep their values from the start of the
    // auction, and the bonuses survive because they have their own table.
    if (!moneyAsMoney) {
        EvaluatePlanRow(false, i, nullptr, nullptr);
        ScaleRow(i);
    }
    AddProximityBonus(j, i, useProximity);
}

// After an opponent's resource goes to a country plan, raises that plan's bids for own resources
// close to it, so that a matching answer is drawn to the same plan.
void ai2ResourceAuction::AddProximityBonus(size_t j, size_t i, bool useProximity) {
    ai2Resource& r = *resources_[j];
    ai2GenericPlan& plan = *plans_[i];
    if (r.IsOwn() || !plan.AsPlan()) return;
    XHexGrid& grid = game_.GetGrid();
    const ai2MoneyResource* money = r.AsMoneyResource();
    XPosList starts;
    if (money && useProximity && money->GetCountry()) {
        const ai2Grid* field = plan.GetTargetGrid(r);
        const XPosList& hexes = money->GetCountry()->landHexes;
        auto at = [&](XPOS p) { return field && field->Contains(p.x, p.y) ? field->At(p) : kAiUnreached; };
        int32_t least = kAiUnreached;
        for (XPOS p : hexes) least = std::min(least, at(p));
        // Starts from the country's land hexes within 10 of the cheapest one: with a least cost of
        // 5, those up to 15. The sum is widened so that adding 10 to the unreached value cannot
        // overflow; without a target grid all land hexes qualify.
        for (XPOS p : hexes)
            if (static_cast<int64_t>(at(p)) <= static_cast<int64_t>(least) + 10) starts.push_back(p);
    } else if (const ai2RealUnit* unit = r.AsRealUnit()) {
        starts.push_back(unit->GetPosition());
    }
    const bool haveCosts = !starts.empty();
    if (haveCosts)
        grid.ComputeCostMap(cost_, kAuctionProximityClass, XPosSpan(starts.data(), starts.size()), kAuctionProximityPoints,
                            kAuctionProximityPoints, false, &board_.situation.GetBlockedMask(true));
    auto costAt = [&](XPOS p) { return haveCosts && cost_.Contains(p.x, p.y) ? cost_.At(p) : kAiUnreached; };
    // Moves the bonus a third of the way to 0.7 at full strength, so repeated steps approach the
    // ceiling without passing it: 0, 0.233, 0.389.
    auto step = [&](double& bonus, double f) { bonus += f * (kAuctionBonusCeiling - bonus) / 3.0; };
    for (size_t k = 0; k < resources_.size(); ++k) {
        if (taken_[k] || !resources_[k]->IsOwn()) continue;
        double& bonus = bonus_[At(i, k)];
        if (const ai2MoneyResource* own = resources_[k]->AsMoneyResource()) {
            // Money against money needs the same country and no distance. Against a unit, own
            // money is rated by its country's nearest land hex: 10 gives a full step, 15 a quarter
            // and 20 nothing.
            if (money) {
                if (own->GetCountry() == money->GetCountry()) step(bonus, 1.0);
            } else if (useProximity && own->GetCountry()) {
                int32_t d = kAiUnreached;
                for (XPOS p : own->GetCountry()->landHexes) d = std::min(d, costAt(p));
                if (d < 21) step(bonus, d < 11 ? 1.0 : (20.0 - d) / 20.0);
            }
        } else if (const ai2RealUnit* unit = resources_[k]->AsRealUnit()) {
            if (ai2KindIsTransport(unit->GetKind())) continue;
            const XPOS p = unit->GetPosition();
            // The cheapest of the unit's hex and its neighbours counts, so a unit on a hex the
            // cost map could not enter is still found. A distance of 20 gives half a step.
            int32_t d = costAt(p);
            for (int dir = 0; dir < kHexDirections; ++dir) {
                const XPOS n = HexNeighbour(p, dir);
                if (grid.IsValidPos(n)) d = std::min(d, costAt(n));
            }
            if (d <= 40) step(bonus, d < 11 ? 1.0 : (40.0 - d) / 40.0);
        }
    }
}

// Without a board nothing is handed out and the result is 0. Each call starts a new auction, so no
// values or bonuses carry over from an earlier one.
double ai2PlanManager::DistributeResources(const ai2PlanList& plans, const ai2ResourceList& resources,
                                           bool useProximity, bool moneyAsMoney, ai2ResourceStore& store) {
    if (!board_) return 0.0;
    ai2ResourceAuction auction(
        *board_, plans, resources, [this](const ai2Resource& r) { return GetPreviousCountry(r); }, store);
    return auction.Run(useProximity, moneyAsMoney);
}
