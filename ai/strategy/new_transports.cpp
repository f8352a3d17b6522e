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

// One call's rounds: every round funds and rates each candidate, then buys the best one.
class ai2PlanManager::NewTransportScheduler {
public:
    NewTransportScheduler(ai2PlanManager& manager, int32_t slot, ai2Distributor& distributor)
        : pm_(manager), slot_(slot), distributor_(distributor) {}

    void Run() {
        for (const auto& p : pm_.plans_.countryPlans) plans_.push_back(p.get());
        n_ = plans_.size();
        for (size_t i = 0; i < n_; ++i) index_[plans_[i]] = i;
        open_.assign(n_, 1);
        CollectCandidates();
        m_ = candidates_.size();
        usability_.assign(m_ * n_, 1.0);
        for (size_t c = 0; c < m_; ++c)
            for (size_t i = 0; i < n_; ++i)
                if (!plans_[i]->transportNeed) usability_[c * n_ + i] = 0.0;
        for (int32_t bought = 0; bought < kNewTransportsPerCall; ++bought) {
            for (size_t c = 0; c < m_; ++c) {
                NewTransportCandidate& cand = candidates_[c];
                if (cand.exhausted) continue;
                Fund(cand);
                if (cand.funded) Rate(c);
                for (const NewTransportFunding& f : cand.funding)
                    if (f.purchase) PutBack(f);
            }
            size_t winner = m_;
            size_t winnerPlan = 0;
            if (!ChooseWinner(winner, winnerPlan)) break;
            Buy(winner, winnerPlan);
        }
        std::vector<ai2TransportRecord> records;
        for (ai2Plan* plan : plans_) plan->ArrangeTransports(records);
    }

private:
    // Every transport kind the slot may buy in every present country with a hex to set it up on.
    void CollectCandidates() {
        for (int32_t id = 1; id <= kMaxCountryId; ++id) {
            XCountry* c = pm_.game_.GetCountry(id);
            if (!c || c->disabled != 0) continue;
            for (int32_t k = 0; k < kAiKindCount; ++k) {
                if (!ai2KindIsTransport(k) || pm_.policy_->IsPurchaseForbidden(k, c, slot_)) continue;
                XPosList hexes;
                pm_.game_.CollectEnterableHexes(hexes, *c, ai2KindMovementClass(k));
                if (!hexes.empty()) candidates_.push_back({c, k, 0, 0, {}, 0.0});
            }
        }
    }

    void PutBack(const NewTransportFunding& f) {
        f.plan->AddResource(*f.purchase);
        if (f.purchase->position != kNoPos) pm_.board_->planGrid.Set(f.purchase->position, f.purchase);
    }

    void TakeOut(ai2Plan& plan, ai2MyVirtualUnit& purchase) {
        plan.RemoveResource(purchase);
        distributor_.Unreserve(purchase);
    }

    // The candidate's price from free money of its country first, then from its cheapest planned
    // purchases, then trimmed to the exact price.
    void Fund(NewTransportCandidate& cand) {
        const int32_t price = ai2KindValue(cand.kind);
        cand.funding.clear();
        cand.displaced = 0.0;
        int32_t missing = price;
        for (ai2Plan* plan : plans_) {
            if (missing <= 0) break;
            const int32_t h = NewTransportMoney(*plan, cand.country, slot_);
            if (h <= 0) continue;
            cand.funding.push_back({plan, std::min(h, missing), 0.0, nullptr});
            missing -= h;
        }
        CancelPurchases(cand, missing);
        TrimToPrice(cand);
    }

    // Cancels the cheapest planned purchases of the country until the money is raised.
    void CancelPurchases(NewTransportCandidate& cand, int32_t missing) {
        const int32_t price = ai2KindValue(cand.kind);
        while (missing >= 1) {
            double best = kNewTransportNoPurchase;
            ai2Plan* from = nullptr;
            ai2MyVirtualUnit* cheapest = nullptr;
            double cheapestValue = 0.0;
            for (ai2Plan* plan : plans_) {
                ai2MyVirtualUnit* purchase = nullptr;
                const double v = plan->FindCheapestPurchase(purchase, cand.country, slot_);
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
            TakeOut(*from, *cheapest);
            const int32_t count = cheapest->CountPaymentsForTurn(0);
            cand.funding.push_back({from, count, cheapestValue, cheapest});
            missing -= count;
            cand.displaced += cheapestValue;
        }
    }

    // Cancelled purchases the surplus covers are put back; the rest pay no more than is needed.
    void TrimToPrice(NewTransportCandidate& cand) {
        const int32_t price = ai2KindValue(cand.kind);
        int32_t raised = 0;
        for (const NewTransportFunding& f : cand.funding) raised += f.amount;
        int32_t surplus = raised - price;
        for (auto it = cand.funding.begin(); it != cand.funding.end();) {
            if (it->purchase && it->amount <= surplus) {
                surplus -= it->amount;
                cand.displaced -= it->value;
                PutBack(*it);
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
    }

    // How much each open plan could use the funded candidate: a quick rating for all, the full
    // evaluation only while a plan's quick rating could still win.
    void Rate(size_t c) {
        const NewTransportCandidate& cand = candidates_[c];
        const int32_t price = ai2KindValue(cand.kind);
        ai2MyVirtualUnit temporary(pm_.game_, cand.kind, cand.country, slot_, 0, false);
        std::vector<double> quick(n_, 0.0);
        std::vector<uint8_t> hasQuick(n_, 0);
        for (size_t i = 0; i < n_; ++i) {
            if (usability_[c * n_ + i] <= kAiEpsilon || !open_[i]) continue;
            const double cost = std::max(ai2TurnDiscount(4.0) * price * plans_[i]->OwnNeed(), cand.displaced);
            quick[i] = plans_[i]->RateTransport(temporary) - cost;
            hasQuick[i] = 1;
            usability_[c * n_ + i] = 0.0;
        }
        ai2TopTwo usable;
        for (size_t i = 0; i < n_; ++i) usable.Note(usability_[c * n_ + i]);
        for (;;) {
            size_t top = n_;
            for (size_t i = 0; i < n_; ++i)
                if (hasQuick[i] && (top == n_ || quick[i] > quick[top] + kAiEpsilon)) top = i;
            if (top == n_) break;
            if (quick[top] < usable.second + kAiEpsilon) break;
            if (quick[top] < kNewTransportAccept * usable.best + kAiEpsilon) {
                usability_[c * n_ + top] = quick[top];
                break;
            }
            const double cost = std::max(ai2TurnDiscount(4.0) * price * plans_[top]->OwnNeed(), cand.displaced);
            const double full = plans_[top]->EvaluateTransport(temporary, pm_.transportKind18Count_) - cost;
            usability_[c * n_ + top] = full;
            hasQuick[top] = 0;
            usable.Note(full);
        }
    }

    // The funded candidate whose best plan wins by the widest margin; false when none does.
    bool ChooseWinner(size_t& winner, size_t& winnerPlan) const {
        double bestScore = -kAiEpsilon;
        for (size_t c = 0; c < m_; ++c) {
            if (candidates_[c].exhausted || !candidates_[c].funded) continue;
            ai2TopTwo usable;
            size_t top = n_;
            for (size_t i = 0; i < n_; ++i)
                if (usable.Note(usability_[c * n_ + i])) top = i;
            const double score = kNewTransportMargin * usable.best - usable.second;
            if (top < n_ && usable.best > kAiEpsilon && score > bestScore) {
                bestScore = score;
                winner = c;
                winnerPlan = top;
            }
        }
        return winner != m_;
    }

    // The winner is bought for its plan with its funding; only the plans it touched rate again.
    void Buy(size_t winner, size_t winnerPlan) {
        NewTransportCandidate& cand = candidates_[winner];
        ai2Plan& plan = *plans_[winnerPlan];
        ai2MyVirtualUnit* unit = distributor_.NewUnit(cand.kind, cand.country, slot_, 0);
        char line[96];
        std::snprintf(line, sizeof line, "New %s for %d. Usability = %f", ai2KindTag(cand.kind).c_str(),
                      plan.GetCountryId(), usability_[winner * n_ + winnerPlan]);
        aiLog(line);
        std::fill(open_.begin(), open_.end(), 0);
        open_[winnerPlan] = 1;
        for (const NewTransportFunding& f : cand.funding) {
            if (!f.purchase) continue;
            TakeOut(*f.plan, *f.purchase);
            f.plan->ReturnPurchasePayment(*f.purchase);
            open_[index_[f.plan]] = 1;
        }
        for (const NewTransportFunding& f : cand.funding) f.plan->AssignPaymentToPurchase(*unit, f.amount);
        plan.AddResource(*unit);
        plan.CommitTransport(*unit, pm_.board_->planGrid, pm_.transportKind18Count_);
    }

    ai2PlanManager& pm_;
    const int32_t slot_;
    ai2Distributor& distributor_;
    std::vector<ai2Plan*> plans_;
    size_t n_ = 0;
    std::map<const ai2GenericPlan*, size_t> index_;
    std::vector<uint8_t> open_;
    std::vector<NewTransportCandidate> candidates_;
    size_t m_ = 0;
    std::vector<double> usability_;
};

void ai2PlanManager::ScheduleNewUnits(int32_t slot, ai2Distributor& distributor) {
    if (!board_) return;
    NewTransportScheduler(*this, slot, distributor).Run();
}
