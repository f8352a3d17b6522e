#pragma once
// Naval fire support for a group of enemy land units near the coast that the country plans
// attack: the plan asks for ships that can fire at them from the sea, weighting each kind by the
// demands of the supported units that the ships it holds do not yet cover.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/plans/sea_plan.h"

class ai2SupportPlan : public ai2SeaPlan {
public:
    // id: the plan's number in the dump.
    ai2SupportPlan(ai2PlanBoard& board, int32_t id);

    ai2SupportPlan* AsSupportPlan() override { return this; }
    const ai2SupportPlan* AsSupportPlan() const override { return this; }
    double GetKindWeight(bool own, int32_t kind) const override;
    void PreparePurchaseWeights() override;
    int32_t GetMinPurchasePrice() const override;
    bool HasResource(const ai2Resource& resource) const override;
    const ai2Grid* GetTargetGrid(const ai2Resource& resource) override;
    double GetLust(const ai2RealUnit& unit) const override { return 2.0 * unit.lust; }
    double GetZeal(const ai2RealUnit& unit) const override { return 0.3 * unit.zeal; }
    double GetFear(const ai2RealUnit& unit) const override { return 0.3 * unit.fear; }

    void AddSupportedUnit(ai2GenericUnit& unit);
    void PrepareDemands();
    void BuildTargetGrids();
    bool NeedsKind(int32_t kind) const;
    void Dump() const;

    double supportedWorth = 0.0;
    int32_t supportedHP = 0;
    std::vector<ai2GenericUnit*> supportedUnits;
    // One entry per demand, highest weight first.
    std::vector<double> demandWeights;
    std::vector<int32_t> demandRanges;
    std::vector<int32_t> demandCovered;
    XPosList supportedHexes;

protected:
    std::span<const int32_t> MoneyKinds() const override;
    double KindShare(int32_t kind) const override;
    // Money ready after more than two turns counts twice as far away.
    int32_t PurchaseTurns(int32_t turns) const override { return turns > 2 ? 2 * turns : turns; }
    // The kind's weight among the demands, relative to the heaviest kind.
    double PurchaseScale(int32_t kind) const override;

private:
    int32_t id_;
};
