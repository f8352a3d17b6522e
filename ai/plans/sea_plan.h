#pragma once
// The common ground of the plans that want ships (the naval plan against a group of enemy ships,
// the support plan for enemy land units by the coast): each naval kind gets the hexes from which
// it can fire at the plan's units and a cost field toward them, an own ship is worth how soon it
// can stand on such a hex, money how soon the ship it buys could, and a purchase is the naval
// kind whose value, weighted by the plan, is highest. The two classes differ only in the money
// kinds they rate, the share a kind may take and how they weigh a purchase.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ai/plans/generic_plan.h"

class ai2SeaPlan : public ai2GenericPlan {
public:
    explicit ai2SeaPlan(ai2PlanBoard& board) : ai2GenericPlan(board) {}

    double RateResource(const ai2GenericUnit& unit) override;
    // Own ships and own money only; a unit the script made unusable is worth nothing.
    double EvaluateResource(ai2Resource& resource) override;
    double EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money) override;

    // The discount of the nearest firing hex of the kind by the turns grid (0 for kinds that
    // are not naval).
    double RateKindAt(int32_t kind, const XDoubleGrid& turns, double offset) const;
    // The kind's cost field (an empty grid outside the kinds).
    const ai2Grid* GetKindGrid(int32_t kind) const;

    std::array<XPosList, kAiKindCount> firingHexes;
    ai2GridArray kindGrids;

protected:
    // Money is rated as the first of these kinds the side may buy.
    virtual std::span<const int32_t> MoneyKinds() const = 0;
    // The share of the plan's strength a kind may take before its value falls.
    virtual double KindShare(int32_t kind) const = 0;
    // The turns a purchase paid by money ready in `turns` counts with.
    virtual int32_t PurchaseTurns(int32_t turns) const { return turns; }
    // A factor on the value of buying the kind.
    virtual double PurchaseScale(int32_t) const { return 1.0; }
};
