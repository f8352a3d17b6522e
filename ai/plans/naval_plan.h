#pragma once
// One group of enemy ships: the plan competes for own ships and money, decides once a pass
// whether to attack the group or keep away from it, and gives each naval kind a cost field
// toward the hexes from which it can fire at the group.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/plans/sea_plan.h"

class ai2NavalPlan : public ai2SeaPlan {
public:
    // id: the plan's number in the dump.
    ai2NavalPlan(ai2PlanBoard& board, int32_t id);

    ai2NavalPlan* AsNavalPlan() override { return this; }
    const ai2NavalPlan* AsNavalPlan() const override { return this; }
    double GetKindWeight(bool own, int32_t) const override { return own ? ownKindWeight : enemyKindWeight; }
    void PreparePurchaseWeights() override;
    int32_t GetMinPurchasePrice() const override;
    const ai2Grid* GetTargetGrid(const ai2Resource& resource) override;
    double GetLust(const ai2RealUnit& unit) const override { return attackMode ? unit.lust : 0.5 * unit.lust; }
    double GetFear(const ai2RealUnit& unit) const override { return attackMode ? 0.6 * unit.fear : 2.0 * unit.fear; }

    void AddCarriedWorth(double worth) { carriedWorth += worth; }
    void AddExtraStrength(bool own, double strength) { (own ? ownExtraStrength : enemyExtraStrength) += strength; }
    void BuildTargetGrids();
    void ChooseMode();
    // Own units, own money, purchases and enemy money leave; the enemy ships stay.
    void ReleaseOwnResources();
    bool NeedsKind(int32_t kind) const;
    void Dump() const;

    double ownKindWeight = 0.0;
    double enemyKindWeight = 0.0;
    double ownExtraStrength = 0.0;
    double enemyExtraStrength = 0.0;
    double carriedWorth = 0.0;
    uint8_t attackMode = 0;

protected:
    std::span<const int32_t> MoneyKinds() const override;
    double KindShare(int32_t kind) const override;

private:
    int32_t id_;
};

// The weight of buying for a side with strength `mine` against `theirs`: 1 up to t, then falling.
double ai2NavalWeight(double mine, double theirs);
