#pragma once
// The auction that decides which plan gets which resource: every plan bids for every offered
// resource (kind weight x value x (1 + proximity bonus)); the resource whose best bid beats its
// second by the widest margin (1.2 e1 - e2) goes first, and each award changes the later bids.
// Money is offered one block (country and purchase slot) at a time, earliest ready turn first,
// and a block may turn at once into a planned purchase of the kind the winner wants.
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/base/resources.h"
#include "model/grid/value_grid.h"

class XGameData;
class ai2GenericPlan;
class ai2Plan;
class ai2ScriptPolicy;
struct ai2PlanBoard;

// The factors a country plan applies to the values of own and enemy resources, from the ratio R of
// its own to its enemy sums: M = 1 + (s - 1)(1 - e^((1 - R) / 5)) with R >= 1 (R replaced by 1 / R
// below 1) and the steepness s (15 for a country the own side holds or discloses untouched, 3 for
// a disclosed enemy, else 5); the stronger side's resources get M, the other's 1 / M, then the
// country's state fixes or caps them, and an untouched country not to be invaded maps each factor
// m below 1 to max(0.1, 2m - 1).
struct ai2CountryFactors {
    double own = 1.0;
    double enemy = 1.0;
};
struct ai2CountryState {
    bool heldByOwnSide = false;
    bool heldByOpponent = false;
    bool untouched = false;
    bool disclosedEnemy = false;
    bool disclosing = false;
    bool invading = false;
};
ai2CountryFactors ai2ComputeCountryFactors(double ratio, const ai2CountryState& state);

class ai2ResourceAuction {
public:
    // previousCountry: the country whose plan held a unit in the turn's earlier pass (0: none).
    // store: where the purchases the auction makes are kept.
    ai2ResourceAuction(ai2PlanBoard& board, const std::vector<ai2GenericPlan*>& plans,
                       const ai2ResourceList& resources, std::function<int32_t(const ai2Resource&)> previousCountry,
                       std::vector<std::unique_ptr<ai2Resource>>& store);
    // Runs the auction; returns the summed winning bids of the own resources given away.
    double Run(bool useProximity, bool moneyAsMoney);

    // For tests: the tables after set-up and evaluation.
    double Value(size_t plan, size_t resource) const { return value_[At(plan, resource)]; }
    bool IsTaken(size_t resource) const { return taken_[resource] != 0; }
    bool IsOffered(size_t resource) const { return offered_[resource] != 0; }

private:
    static constexpr int32_t kSlots = 3;
    static constexpr int32_t kCountries = 255;

    size_t At(size_t plan, size_t resource) const { return plan * resources_.size() + resource; }
    std::vector<size_t>& Block(const ai2MoneyResource& money);
    int32_t& BlockCount(const ai2MoneyResource& money);
    std::vector<ai2Resource*> BlockResources(const ai2MoneyResource& money);
    void SetUp();
    void EvaluatePlan(bool moneyAsMoney, size_t plan);
    // One cell: value and kind of the resource for the plan; adds to the own and enemy sums.
    void EvaluateCell(bool moneyAsMoney, size_t plan, size_t resource, double* ownSum, double* enemySum);
    void EvaluatePlanRow(bool moneyAsMoney, size_t plan, double* ownSum, double* enemySum);
    void EvaluateResourceColumn(bool moneyAsMoney, size_t resource);
    // The country plan's multipliers and the doubled guerilla money of its own country.
    void ScaleCell(size_t plan, size_t resource);
    void ScaleRow(size_t plan);
    double Bid(size_t plan, size_t resource) const;
    bool MayBid(size_t plan, size_t resource) const;
    void Give(size_t resource, size_t plan, double winningBid, bool useProximity, bool moneyAsMoney);
    void GiveMoney(size_t resource, size_t plan, bool moneyAsMoney);
    void TellNavalPlan(size_t resource, size_t supportPlan);
    void AddProximityBonus(size_t resource, size_t plan, bool useProximity);

    ai2PlanBoard& board_;
    XGameData& game_;
    std::vector<ai2GenericPlan*> plans_;
    std::vector<ai2Resource*> resources_;
    std::function<int32_t(const ai2Resource&)> previousCountry_;
    std::vector<std::unique_ptr<ai2Resource>>& store_;
    std::vector<double> value_;
    std::vector<double> bonus_;
    std::vector<int32_t> kind_;
    std::vector<uint8_t> taken_;
    std::vector<uint8_t> offered_;
    // Per slot and country: the money resources (indexes), earliest ready turn first.
    std::vector<std::vector<size_t>> blocks_;
    std::vector<int32_t> blockCounts_;
    XIntGrid cost_;
    double sum_ = 0.0;
};
