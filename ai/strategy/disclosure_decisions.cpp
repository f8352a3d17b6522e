// Which secret allies to disclose: every idea is measured by a complete trial set of plans with
// the money the idea brings, distributed as in the pass; the result of that distribution is the
// measure. Unsafe countries (the trial plan cannot hold them) drop out first, urgent ones (enemy
// units reach an untouched ally within a turn) are chosen before the others.
#include <algorithm>
#include <string>

#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/script_policy.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"

namespace {

// Weight of guerillaMoney in the safety test: 10 of it counts as 13.3 of own strength, unless an
// invader is in the country.
constexpr double kSafeGuerillaWorth = 1.33;
// Applied once per retry, so the safety factor runs 1.0, 0.9, 0.81 and so on.
constexpr double kSafeRelaxation = 0.9;
// The relaxation of the safety factor ends here (0.9^30 is about 0.04): tests that do not depend
// on the factor, or fewer allies than the obliged disclosures, would otherwise never let it end.
constexpr int32_t kSafeMaxRelaxations = 30;
constexpr int32_t kThreatAircraftKind = 12;

bool ListHas(const ai2CountryList& list, const XCountry* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

// Builds a separate plan set and resource store, distributes into them and returns the
// distribution's value, leaving the manager's own plans_ and store_ out of it. moneyFirst sets
// whether money or units lead the resource list. marked, if given, is indexed by country id and
// marks the plans of those secret allies as disclosed. visit sees the plans after distribution and
// before they are cleared, so it must not keep pointers to them.
template <class Visit>
double ai2PlanManager::RunTrial(const ai2CountryList& toDisclose, const ai2CountryList& notDisclosed,
                                bool moneyFirst, const std::vector<uint8_t>* marked, Visit visit) {
    ai2ResourceStore store;
    ai2ResourceList resources;
    if (!moneyFirst) AppendUnitResources(resources);
    BuildMoneyResources(resources, store, toDisclose, notDisclosed);
    if (moneyFirst) AppendUnitResources(resources);
    ai2PlanSet set;
    CreatePlans(set);
    if (marked) {
        for (const auto& plan : set.countryPlans) {
            const XCountry& c = plan->GetCountry();
            if (game_.IsLocalSecretAlly(&c) && (*marked)[static_cast<size_t>(c.id)]) plan->MarkDisclosed();
        }
    }
    ai2PlanList plans;
    set.Collect(plans);
    const double value = DistributeResources(plans, resources, false, true, store);
    visit(set);
    set.Clear();  // the plans point at the store's resources
    return value;
}

// Starts from all permitted secret allies and repeats the trial until a round drops none.
// Repeating is needed because each dropped country changes the money and the marked plans on which
// the others were found safe. It ends because a further round requires a removal, and a dropped
// country is not tested again.
void ai2PlanManager::CollectSafeDisclosures(ai2CountryList& safe, double factor) {
    std::vector<uint8_t> available(256, 1);
    ai2CountryList candidates;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (c && c->disabled == 0 && game_.IsLocalSecretAlly(c) && !policy_->MustNot(ai2ScriptPolicy::kDisclosure, c))
            candidates.push_back(c);
    }
    if (candidates.empty()) return;
    safe = candidates;
    bool removed = true;
    while (removed) {
        removed = false;
        // The callback may edit safe although the trial received it by reference:
        // BuildMoneyResources has already read it, and the shorter list takes effect in the next
        // round.
        RunTrial(safe, {}, false, &available, [&](ai2PlanSet& set) {
            for (const auto& plan : set.countryPlans) {
                XCountry& c = plan->GetCountry();
                if (!game_.IsLocalSecretAlly(&c) || !available[static_cast<size_t>(c.id)]) continue;
                const double own = plan->GetOwnStrength();
                const double enemy = plan->GetEnemyStrength();
                const double force = plan->GetEnemyForce();
                const double reserve = c.HasInvader() ? 0.0 : c.guerillaMoney * kSafeGuerillaWorth;
                // Example with factor 1, enemy 10, own 6 and guerillaMoney 2 without an invader: 6
                // + 2.66 = 8.66 passes the limit of 8, but is unsafe if balance is below 0.2, as
                // 8.66 is under 10. An enemy force of 4 also fails it, since half of own is 3 and
                // own is below enemy. Only the first test uses factor; at 0.9 its limit falls to
                // 7.2.
                const bool unsafe = own + reserve < enemy * factor * 0.8 || (plan->balance < 0.2 && own + reserve < enemy) ||
                                    (own * 0.5 + kAiEpsilon < force && own + kAiEpsilon < enemy) ||
                                    own * 1.5 + kAiEpsilon < force;
                // A disclosure the scripts demand stays in the list even when the strengths speak
                // against it.
                if (!unsafe || policy_->Must(ai2ScriptPolicy::kDisclosure, &c)) continue;
                std::erase(safe, &c);
                available[static_cast<size_t>(c.id)] = 0;
                removed = true;
                aiLog("Country " + std::to_string(c.id) + " is Unsafe for Disclosure");
            }
        });
    }
}

// Sorts the safe countries by a trial in which nothing is disclosed, so the enemy units in each
// plan show the danger without the idea. Only an untouched country can become urgent; the rest go
// to other.
void ai2PlanManager::ClassifyDisclosures(ai2CountryList& urgent, ai2CountryList& other, const ai2CountryList& safe) {
    if (safe.empty()) return;
    RunTrial({}, {}, true, nullptr, [&](ai2PlanSet& set) {
        for (const auto& plan : set.countryPlans) {
            XCountry& c = plan->GetCountry();
            if (!ListHas(safe, &c)) continue;
            if (!c.IsUntouched()) {
                other.push_back(&c);
                continue;
            }
            double threat = 0.0;
            for (const ai2RealUnit* u : plan->enemyUnits) {
                if (u->GetKind() == kThreatAircraftKind) continue;
                const XDoubleGrid& turns = situation_->GetUnitReachTurns(u, false);
                const bool reaches = std::any_of(c.landHexes.begin(), c.landHexes.end(), [&](XPOS p) {
                    // The small excess over 1 absorbs rounding in the turn values, so a hex
                    // exactly one turn away still counts.
                    return turns.Contains(p.x, p.y) && turns.At(p) <= 1.0001;
                });
                if (reaches) threat += u->GetHP();
            }
            // The HP of the reaching units must exceed guerillaMoney: two units of 3 HP against 5
            // are urgent, against 6 they are not.
            if (threat > c.guerillaMoney || policy_->Must(ai2ScriptPolicy::kDisclosure, &c)) {
                urgent.push_back(&c);
                aiLog("Urgent Disclose of " + std::to_string(c.id) + " needed");
            } else {
                other.push_back(&c);
            }
        }
    });
}

// Moves the candidate with the best trial value from candidates to chosen. Each trial includes the
// countries chosen earlier, so a candidate is measured by what it adds to them. Ties keep the
// earlier candidate, and if no value exceeds -1 both lists stay unchanged.
void ai2PlanManager::ChooseBestDisclosure(ai2CountryList& candidates, ai2CountryList& chosen) {
    double best = -1.0;
    XCountry* choice = nullptr;
    for (XCountry* c : candidates) {
        ai2CountryList trial = chosen;
        trial.push_back(c);
        ai2CountryList rest = candidates;
        std::erase(rest, c);
        double value = RunTrial(trial, rest, true, nullptr, [](ai2PlanSet&) {});
        // The bonuses multiply: a trial value of 50 becomes 500 for a scripted demand, 60 for a
        // country already disclosed this turn, and 600 for both.
        if (policy_->Must(ai2ScriptPolicy::kDisclosure, c)) value *= 10.0;
        if (disclosedThisTurn_[static_cast<size_t>(c->id)]) value *= 1.2;
        if (value > best) {
            best = value;
            choice = c;
        }
    }
    if (!choice) return;
    std::erase(candidates, choice);
    chosen.push_back(choice);
}

void ai2PlanManager::DecideDisclosures(ai2CountryList& toDisclose, ai2CountryList& notDisclosed) {
    if (!board_) return;
    int32_t n = game_.GetDisclosureAllowance();
    ai2CountryList safe;
    double factor = 1.0;
    CollectSafeDisclosures(safe, factor);
    if (game_.IsDisclosureObliged()) {
        // Safety is relaxed only when disclosure is obliged and too few countries passed. Each
        // retry starts again from all candidates, so countries dropped under a stricter factor can
        // return.
        for (int32_t i = 0; i < kSafeMaxRelaxations && static_cast<int32_t>(safe.size()) < n; ++i) {
            factor *= kSafeRelaxation;
            safe.clear();
            CollectSafeDisclosures(safe, factor);
        }
    }
    ai2CountryList urgent;
    ai2CountryList other;
    ClassifyDisclosures(urgent, other, safe);
    for (ai2CountryList* list : {&urgent, &other}) {
        // Urgent countries use up the allowance first. It is reduced before the choice, so the
        // loop ends even if no candidate is chosen.
        while (n > 0 && !list->empty()) {
            --n;
            ChooseBestDisclosure(*list, toDisclose);
        }
    }
    // Only safe countries are reported as not disclosed; those rejected as unsafe appear in
    // neither list.
    for (XCountry* c : safe)
        if (!ListHas(toDisclose, c)) notDisclosed.push_back(c);
}
