// The own transports handed to the country plans: a greedy assignment by regret (1.2 x the best
// value less the second), in value per free place. Each plan prices a transport quickly and
// exactly; the exact value is computed only where it can still change the choice.
#include <algorithm>
#include <chrono>
#include <string>

#include "ai/base/ai_constants.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/strategy/plan_manager.h"

namespace {

// Weights the best value over the gap to the second. Best 10 with second 8 gives 12 - 8 = 4, while
// best 9 with second 2 gives 10.8 - 2 = 8.8, so the second transport is awarded first.
constexpr double kAssignRegret = 1.2;
constexpr double kAssignAccept = 0.25;

}  // namespace

void ai2PlanManager::MainCalculation() {
    if (!board_) return;
    ai2DummyPlan* dummy = plans_.dummyPlan.get();
    std::vector<ai2RealUnit*> candidates;
    for (const auto& owned : ownUnits_) {
        ai2RealUnit& u = *owned;
        if (!u.usable || !ai2KindIsTransport(u.GetKind())) continue;
        // A loaded transport that no plan owns never becomes a candidate. It goes to the dummy
        // plan together with its cargo, and stays out of the assignment even when there is no
        // dummy plan.
        if (u.GetCargoCount() > 0 && !u.owner) {
            if (dummy) {
                dummy->AddResource(u);
                ai2ResourceList cargo;
                u.CollectCargo(cargo);
                for (ai2Resource* c : cargo) dummy->AddResource(*c);
            }
            continue;
        }
        // Only an empty transport is taken from its plan to be bid for afresh; a loaded one stays
        // with its owner.
        if (u.owner && u.GetCargoCount() == 0) u.owner->RemoveResource(u);
        candidates.push_back(&u);
    }
    std::vector<ai2Plan*> plans;
    for (const auto& p : plans_.countryPlans) plans.push_back(p.get());
    const size_t n = plans.size();
    const size_t m = candidates.size();
    auto at = [m](size_t i, size_t j) { return i * m + j; };
    std::vector<double> pending(n * m, 0.0);
    std::vector<double> confirmed(n * m, 1.0);
    std::vector<uint8_t> changed(n, 0);
    std::vector<uint8_t> assigned(m, 0);
    // An owned transport is closed to the other plans by a confirmed 0. The 1.0 left in the
    // remaining cells is no value, only the mark that makes the first pass estimate them.
    for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < n; ++i)
            if (candidates[j]->owner && candidates[j]->owner != plans[i]) confirmed[at(i, j)] = 0.0;
    const auto start = std::chrono::steady_clock::now();
    board_->trips.Open();
    auto places = [&](size_t j) { return static_cast<double>(std::max(1, candidates[j]->GetFreeCapacity())); };
    auto estimate = [&](size_t i, size_t j) {
        pending[at(i, j)] = plans[i]->RateTransport(*candidates[j]) / places(j);
        confirmed[at(i, j)] = 0.0;
    };
    for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < n; ++i)
            if (confirmed[at(i, j)] > kAiEpsilon) estimate(i, j);
    for (;;) {
        for (size_t j = 0; j < m; ++j) {
            if (assigned[j]) continue;
            // An unowned transport is estimated again for every plan in each round. An owned one
            // is estimated again only where its estimate is still pending and its plan won the
            // last round.
            for (size_t i = 0; i < n; ++i)
                if (!candidates[j]->owner || (pending[at(i, j)] > kAiEpsilon && changed[i])) estimate(i, j);
            ai2TopTwo top(kAiEpsilon);
            for (size_t i = 0; i < n; ++i) top.Note(confirmed[at(i, j)]);
            while (n > 0) {
                size_t bi = 0;
                for (size_t i = 0; i < n; ++i)
                    if (pending[at(i, j)] > pending[at(bi, j)] + kAiEpsilon && confirmed[at(i, j)] < kAiEpsilon) bi = i;
                const double p = pending[at(bi, j)];
                // The largest open estimate decides whether an exact price is worth its cost. With
                // best 8 and second 6, an estimate of 5 ends the search and 7 is priced exactly.
                // With best 8 and second 0, an estimate of 1.5 is below a quarter of the best and
                // is taken as it stands.
                if (p < top.second + kAiEpsilon) break;
                if (p < kAssignAccept * top.best + kAiEpsilon) {
                    confirmed[at(bi, j)] = p;
                    break;
                }
                const double exact = plans[bi]->EvaluateTransport(*candidates[j], 0) / places(j);
                confirmed[at(bi, j)] = exact;
                // Clearing the estimate keeps this cell from being picked and priced again, which
                // is what lets the loop end.
                pending[at(bi, j)] = 0.0;
                top.Note(exact);
            }
        }
        double bestRegret = 0.0;
        size_t winner = m;
        size_t winnerPlan = 0;
        for (size_t j = 0; j < m; ++j) {
            if (assigned[j]) continue;
            ai2TopTwo values;
            size_t top = n;
            for (size_t i = 0; i < n; ++i)
                if (values.Note(confirmed[at(i, j)])) top = i;
            const double regret = kAssignRegret * values.best - values.second;
            if (top < n && regret > 0.0 && regret > bestRegret) {
                bestRegret = regret;
                winner = j;
                winnerPlan = top;
            }
        }
        // No open transport has a positive regret left, so the rounds end; otherwise each round
        // assigns exactly one.
        if (winner == m) break;
        ai2Plan& plan = *plans[winnerPlan];
        ai2RealUnit& transport = *candidates[winner];
        if (!transport.owner) plan.AddResource(transport);
        plan.CommitTransport(transport, board_->planGrid, 0);
        assigned[winner] = 1;
        std::fill(changed.begin(), changed.end(), 0);
        changed[winnerPlan] = 1;
    }
    board_->trips.Close();
    // Transports still without an owner go to the dummy plan. A loaded one that won no round
    // remains with the plan that owns it.
    for (ai2RealUnit* c : candidates)
        if (!c->owner && dummy) dummy->AddResource(*c);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    aiLog("Main Calculation(" + std::to_string(ms.count()) + ")");
}
