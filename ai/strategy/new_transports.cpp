// New transports for the country plans: each candidate (country, transport kind) is funded with
// free money of its country and, where that is short, by cancelling the cheapest planned purchases
// of that country; the plan that can use it best gets it, by the same margin rule as every auction
// of the player. NewTransportFunding stays hypothetical until a candidate wins.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "ai/base/ai_constants.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/strategy/distributor.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"

namespace {

constexpr double kNewTransportMargin = 1.2;
constexpr double kNewTransportAccept = 0.25;
constexpr double kNewTransportNoPurchase = 10000.0;
// Every purchase spends money, so the loop ends; should a cancelled purchase ever fund the next
// transport round and round, this bound ends it.
constexpr int32_t kNewTransportsPerCall = 64;

struct NewTransportFunding {
    ai2Plan* plan = nullptr;
    int32_t amount = 0;
    double value = 0.0;
    ai2MyVirtualUnit* purchase = nullptr;
};

struct NewTransportCandidate {
    XCountry* country = nullptr;
    int32_t kind = 0;
    uint8_t exhausted = 0;
    // Funded to its exact price in this round: only such a candidate can be bought.
    uint8_t funded = 0;
    std::vector<NewTransportFunding> funding;
    double displaced = 0.0;
};

int32_t NewTransportMoney(const ai2Plan& plan, const XCountry* country, int32_t slot) {
    int32_t count = 0;
    for (const ai2MoneyResource* m : plan.ownMoney)
        if (m->GetCountry() == country && m->GetSlot() == slot && m->GetTurn() == 0) ++count;
    return count;
}

}  // namespace

void ai2PlanManager::ScheduleNewUnits(int32_t slot, ai2Distributor& distributor) {
    if (!board_) return;
    std::vector<ai2Plan*> plans;
    for (const auto& p : plans_.countryPlans) plans.push_back(p.get());
    const size_t n = plans.size();
    std::map<const ai2GenericPlan*, size_t> index;
    for (size_t i = 0; i < n; ++i) index[plans[i]] = i;
    std::vector<uint8_t> open(n, 1);
    std::vector<NewTransportCandidate> candidates;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (!c || c->disabled != 0) continue;
        for (int32_t k = 0; k < kAiKindCount; ++k) {
            if (!ai2KindIsTransport(k) || policy_->IsPurchaseForbidden(k, c, slot)) continue;
            XPosList hexes;
            game_.CollectEnterableHexes(hexes, *c, ai2KindMovementClass(k));
            if (!hexes.empty()) candidates.push_back({c, k, 0, 0, {}, 0.0});
        }
    }
    const size_t m = candidates.size();
    std::vector<double> usability(m * n, 1.0);
    for (size_t c = 0; c < m; ++c)
        for (size_t i = 0; i < n; ++i)
            if (!plans[i]->transportNeed) usability[c * n + i] = 0.0;
    auto putBack = [&](const NewTransportFunding& f) {
        f.plan->AddResource(*f.purchase);
        if (f.purchase->position != kNoPos) board_->planGrid.Set(f.purchase->position, f.purchase);
    };
    auto takeOut = [&](ai2Plan& plan, ai2MyVirtualUnit& purchase) {
        plan.RemoveResource(purchase);
        distributor.Unreserve(purchase);
    };
    for (int32_t bought = 0; bought < kNewTransportsPerCall; ++bought) {
        for (size_t c = 0; c < m; ++c) {
            NewTransportCandidate& cand = candidates[c];
            if (cand.exhausted) continue;
            const int32_t price = ai2KindValue(cand.kind);
            cand.funding.clear();
            cand.displaced = 0.0;
            int32_t missing = price;
            for (ai2Plan* plan : plans) {
                if (missing <= 0) break;
                const int32_t h = NewTransportMoney(*plan, cand.country, slot);
                if (h <= 0) continue;
                cand.funding.push_back({plan, std::min(h, missing), 0.0, nullptr});
                missing -= h;
            }
            while (missing >= 1) {
                double best = kNewTransportNoPurchase;
                ai2Plan* from = nullptr;
                ai2MyVirtualUnit* cheapest = nullptr;
                double cheapestValue = 0.0;
                for (ai2Plan* plan : plans) {
                    ai2MyVirtualUnit* purchase = nullptr;
                    const double v = plan->FindCheapestPurchase(purchase, cand.country, slot);
                    if (!purchase) continue;
                    const double worth = purchase->GetWorth();
                    const double scaled = worth > price ? price / worth * v : v;
                    if (!from || scaled < best) {
                        best = scaled;
                        from = plan;
                        cheapest = purchase;
                        cheapestValue = v;
                    }
                }
                if (!from) {
                    cand.exhausted = 1;
                    break;
                }
                takeOut(*from, *cheapest);
                const int32_t count = cheapest->CountPaymentsForTurn(0);
                cand.funding.push_back({from, count, cheapestValue, cheapest});
                missing -= count;
                cand.displaced += cheapestValue;
            }
            int32_t raised = 0;
            for (const NewTransportFunding& f : cand.funding) raised += f.amount;
            int32_t surplus = raised - price;
            for (auto it = cand.funding.begin(); it != cand.funding.end();) {
                if (it->purchase && it->amount <= surplus) {
                    surplus -= it->amount;
                    cand.displaced -= it->value;
                    putBack(*it);
                    it = cand.funding.erase(it);
                } else {
                    ++it;
                }
            }
            int32_t need = price;
            for (const NewTransportFunding& f : cand.funding)
                if (!f.purchase) need -= f.amount;
            for (NewTransportFunding& f : cand.funding) {
                if (!f.purchase) continue;
                f.amount = std::min(f.amount, std::max(need, 0));
                need -= f.amount;
            }
            int32_t total = 0;
            for (const NewTransportFunding& f : cand.funding) total += f.amount;
            cand.funded = !cand.exhausted && total == price ? 1 : 0;
            if (cand.funded) {
                ai2MyVirtualUnit temporary(game_, cand.kind, cand.country, slot, 0, false);
                std::vector<double> quick(n, 0.0);
                std::vector<uint8_t> hasQuick(n, 0);
                for (size_t i = 0; i < n; ++i) {
                    if (usability[c * n + i] <= kAiEpsilon || !open[i]) continue;
                    const double cost = std::max(ai2TurnDiscount(4.0) * price * plans[i]->OwnNeed(), cand.displaced);
                    quick[i] = plans[i]->RateTransport(temporary) - cost;
                    hasQuick[i] = 1;
                    usability[c * n + i] = 0.0;
                }
                ai2TopTwo usable;
                for (size_t i = 0; i < n; ++i) usable.Note(usability[c * n + i]);
                for (;;) {
                    size_t top = n;
                    for (size_t i = 0; i < n; ++i)
                        if (hasQuick[i] && (top == n || quick[i] > quick[top] + kAiEpsilon)) top = i;
                    if (top == n) break;
                    if (quick[top] < usable.second + kAiEpsilon) break;
                    if (quick[top] < kNewTransportAccept * usable.best + kAiEpsilon) {
                        usability[c * n + top] = quick[top];
                        break;
                    }
                    const double cost = std::max(ai2TurnDiscount(4.0) * price * plans[top]->OwnNeed(), cand.displaced);
                    const double full = plans[top]->EvaluateTransport(temporary, transportKind18Count_) - cost;
                    usability[c * n + top] = full;
                    hasQuick[top] = 0;
                    usable.Note(full);
                }
            }
            for (const NewTransportFunding& f : cand.funding)
                if (f.purchase) putBack(f);
        }
        double bestScore = -kAiEpsilon;
        size_t winner = m;
        size_t winnerPlan = 0;
        for (size_t c = 0; c < m; ++c) {
            if (candidates[c].exhausted || !candidates[c].funded) continue;
            ai2TopTwo usable;
            size_t top = n;
            for (size_t i = 0; i < n; ++i)
                if (usable.Note(usability[c * n + i])) top = i;
            const double score = kNewTransportMargin * usable.best - usable.second;
            if (top < n && usable.best > kAiEpsilon && score > bestScore) {
                bestScore = score;
                winner = c;
                winnerPlan = top;
            }
        }
        if (winner == m) break;
        NewTransportCandidate& cand = candidates[winner];
        ai2Plan& plan = *plans[winnerPlan];
        ai2MyVirtualUnit* unit = distributor.NewUnit(cand.kind, cand.country, slot, 0);
        char line[96];
        std::snprintf(line, sizeof line, "New %s for %d. Usability = %f", ai2KindTag(cand.kind).c_str(),
                      plan.GetCountryId(), usability[winner * n + winnerPlan]);
        aiLog(line);
        std::fill(open.begin(), open.end(), 0);
        open[winnerPlan] = 1;
        for (const NewTransportFunding& f : cand.funding) {
            if (!f.purchase) continue;
            takeOut(*f.plan, *f.purchase);
            f.plan->ReturnPurchasePayment(*f.purchase);
            open[index[f.plan]] = 1;
        }
        for (const NewTransportFunding& f : cand.funding) f.plan->AssignPaymentToPurchase(*unit, f.amount);
        plan.AddResource(*unit);
        plan.CommitTransport(*unit, board_->planGrid, transportKind18Count_);
    }
    std::vector<ai2TransportRecord> records;
    for (ai2Plan* plan : plans) plan->ArrangeTransports(records);
}
