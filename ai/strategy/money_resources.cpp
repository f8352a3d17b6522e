// The money of a pass as resources: one per unit of money a country holds or will hold, for the
// own side and for the opponent, by purchase slot and turn offset.
#include <algorithm>
#include <cmath>

#include "ai/analysis/map_helpers.h"
#include "ai/base/ai_constants.h"
#include "ai/base/turn_discount.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"

namespace {

constexpr int32_t kMoneyLastTurn = 4;
// One resource per unit of money: a country record with an absurd sum (a damaged save) must not
// make millions of them. No unit costs near this much.
constexpr int32_t kMaxMoneyUnits = 1000;

struct MoneyMaker {
    ai2ResourceList& out;
    ai2ResourceStore& store;
    XCountry* country;

    void Add(int32_t count, bool own, int32_t slot, int32_t turn) {
        count = std::min(count, kMaxMoneyUnits);
        for (int32_t i = 0; i < count; ++i) {
            store.push_back(std::make_unique<ai2MoneyResource>(own, country, slot, turn));
            out.push_back(store.back().get());
        }
    }
    // The revenue of the turn: at most one dose, at most what is left after `paid` doses.
    int32_t Revenue(int32_t paid) const {
        const int64_t left = static_cast<int64_t>(country->totalRevenue) -
                             static_cast<int64_t>(paid) * static_cast<int64_t>(country->revenueDose);
        return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(country->revenueDose, left)));
    }
};

}  // namespace

void ai2PlanManager::BuildMoneyResources(ai2ResourceList& out, ai2ResourceStore& store,
                                         const ai2CountryList& toDisclose,
                                         const ai2CountryList& notDisclosed) const {
    const int32_t slot = ai2PhaseToSlot(game_.GetPhase());
    const int32_t own = game_.GetLocalSide();
    const int32_t opponent = game_.GetOpponentSide();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (!c || c->disabled != 0) continue;
        MoneyMaker m{out, store, c};
        if (slot == kAiSlotGuerilla && c->CanRaiseGuerilla(own)) m.Add(c->guerillaMoney, true, kAiSlotGuerilla, 0);
        if (game_.IsControlledByLocal(c)) {
            int32_t n = c->bank;
            if (slot == kAiSlotGuerilla) n += m.Revenue(0);
            m.Add(n, true, kAiSlotDeployment, 0);
            for (int32_t t = 1; t <= kMoneyLastTurn; ++t) m.Add(m.Revenue(t), true, kAiSlotDeployment, t);
        }
        if (c->CanRaiseGuerilla(opponent)) m.Add(c->guerillaMoney, false, kAiSlotGuerilla, 0);
        if (game_.IsControlledByOpponent(c)) {
            m.Add(c->bank, false, kAiSlotDeployment, 0);
            for (int32_t t = 0; t <= kMoneyLastTurn; ++t) m.Add(m.Revenue(t), false, kAiSlotDeployment, t);
        }
        const double rate = helpers_ ? helpers_->RateCountry(*c) : 0.0;
        m.Add(static_cast<int32_t>(c->disclosureMoney * rate), false, kAiSlotDisclose, 0);
        if (c->IsUntouched()) {
            double carry = 0.0;
            for (int32_t t = 1; t <= kMoneyLastTurn; ++t) {
                const double x = rate * m.Revenue(t - 1) + carry;
                const auto n = static_cast<int32_t>(std::floor(x + 0.5));
                carry = x - n;
                m.Add(n, false, kAiSlotDeployment, t);
            }
        }
    }
    for (XCountry* c : toDisclose) {
        MoneyMaker m{out, store, c};
        m.Add(c->disclosureMoney, true, kAiSlotDisclose, 0);
        if (c->IsUntouched())
            for (int32_t t = 1; t <= kMoneyLastTurn; ++t) m.Add(m.Revenue(t - 1), true, kAiSlotDeployment, t);
    }
    for (XCountry* c : notDisclosed) {
        MoneyMaker m{out, store, c};
        m.Add(c->disclosureMoney, true, kAiSlotDisclose, 1);
        if (c->IsUntouched())
            for (int32_t t = 2; t <= kMoneyLastTurn; ++t) m.Add(m.Revenue(t - 1), true, kAiSlotDeployment, t);
    }
}
