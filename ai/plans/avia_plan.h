#pragma once
// The air force of one country: aircraft (kind 12) and the money to buy them, for the own side to
// use from the country's capital and for the opponent's aircraft to be countered. It holds at most
// three aircraft-sized items per side and gives its units no field of its own.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/plans/generic_plan.h"

class XCountry;

class ai2AviaPlan : public ai2GenericPlan {
public:
    static constexpr int32_t kAircraftKind = 12;

    ai2AviaPlan(ai2PlanBoard& board, XCountry& country);

    double RateResource(const ai2GenericUnit& unit) override;
    ai2AviaPlan* AsAviaPlan() override { return this; }
    const ai2AviaPlan* AsAviaPlan() const override { return this; }
    double EvaluateResource(ai2Resource& resource) override;
    double EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money) override;
    void AddResource(ai2Resource& resource) override;
    int32_t GetMinPurchasePrice() const override;
    // The factor of a money group in the distribution: the same for every group.
    virtual double GetMoneyGroupFactor(const std::vector<ai2Resource*>&) const { return 1.0; }

    // Whether the plan takes one more aircraft-sized item of the resource's side.
    bool HasRoomFor(const ai2Resource& resource) const;
    // The base release and the money counting cleared.
    void ReleaseAllResources();
    void Dump() const;

    XCountry& GetCountry() const { return country_; }

    std::array<int32_t, 256> ownMoneyByCountry{};
    int32_t ownAffordable = 0;
    std::array<int32_t, 256> enemyMoneyByCountry{};
    int32_t enemyAffordable = 0;

private:
    // Capital hops of the side from the country to the plan's.
    double Hops(int32_t from, bool own) const;
    int32_t Price() const;

    XCountry& country_;
};
