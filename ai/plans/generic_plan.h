#pragma once
// Every strategic intention of the computer player is a plan: it holds resources (own units, own
// money, planned purchases) and targets (enemy units, enemy money), says how much each offered
// resource is worth to it, and gives the tactics a cost field per unit kind that pulls its units
// to where they are needed. ai2GenericPlan is the base of every plan class and the interface the
// distribution, the purchase scheduling and the tactics use.
//
// Plans do not own the resources they hold: the pass's pool does. A plan that owns resources
// (every class but the target) marks itself as their owner while it holds them.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ai/base/ai_constants.h"
#include "ai/base/resources.h"
#include "ai/plans/plan_board.h"
#include "ai/plans/plan_grid.h"

class XHexGrid;
class ai2AviaPlan;
class ai2DummyPlan;
class ai2NavalPlan;
class ai2Plan;
class ai2SupportPlan;
class ai2Target;

// Where CollectResources appends a plan's resources.
struct ai2ResourceCollector {
    std::vector<ai2Resource*> units;
    std::vector<ai2Resource*> purchases;
    std::vector<ai2Resource*> money;
};

// One transport of a country plan with what the plan has it carry.
struct ai2TransportRecord {
    ai2RealUnit* transport = nullptr;
    std::vector<ai2RealUnit*> units;
    std::vector<ai2MyVirtualUnit*> purchases;
};

class ai2GenericPlan {
public:
    // Per kind 0..21 and 22 for money.
    static constexpr int32_t kKindSlots = kAiKindCount + 1;

    explicit ai2GenericPlan(ai2PlanBoard& board);
    ai2GenericPlan(const ai2GenericPlan&) = delete;
    ai2GenericPlan& operator=(const ai2GenericPlan&) = delete;
    // Releases every resource (they lose this plan as owner).
    virtual ~ai2GenericPlan();

    // --- The plan interface ---

    // How well the unit suits the plan: 0 unsuitable, about 1 ideal, a little more in place.
    virtual double RateResource(const ai2GenericUnit& unit) = 0;
    virtual bool OwnsResources() const { return true; }
    virtual void UpdateResources();
    virtual ai2Plan* AsPlan() { return nullptr; }
    virtual const ai2Plan* AsPlan() const { return nullptr; }
    virtual ai2NavalPlan* AsNavalPlan() { return nullptr; }
    virtual const ai2NavalPlan* AsNavalPlan() const { return nullptr; }
    virtual ai2SupportPlan* AsSupportPlan() { return nullptr; }
    virtual const ai2SupportPlan* AsSupportPlan() const { return nullptr; }
    virtual ai2AviaPlan* AsAviaPlan() { return nullptr; }
    virtual const ai2AviaPlan* AsAviaPlan() const { return nullptr; }
    virtual ai2DummyPlan* AsDummyPlan() { return nullptr; }
    virtual const ai2DummyPlan* AsDummyPlan() const { return nullptr; }
    virtual ai2Target* AsTarget() { return nullptr; }
    virtual const ai2Target* AsTarget() const { return nullptr; }
    virtual double GetKindWeight(bool own, int32_t kind) const;
    virtual void PreparePurchaseWeights() {}
    // Already multiplied by the plan's priority; 0.0001 is the smallest meaningful value.
    virtual double EvaluateResource(ai2Resource& resource) = 0;
    // The kind the plan would buy with the money of one country and slot (kAiNoKind for none)
    // and the value of that purchase.
    virtual double EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money);
    virtual void AddResource(ai2Resource& resource);
    virtual void RemoveResource(ai2Resource& resource);
    // The money of one country and slot the plan needs before a purchase makes sense; 1000: none.
    virtual int32_t GetMinPurchasePrice() const { return 1; }
    // Whether the enemy unit is one of the plan's targets.
    virtual bool HasResource(const ai2Resource& resource) const;
    virtual void ArrangeTransports(std::vector<ai2TransportRecord>&) {}
    // count -1: the purchase's price.
    virtual void AssignPaymentToPurchase(ai2MyVirtualUnit& purchase, int32_t count);
    virtual double GetOwnStrength() const { return ownStrength; }
    virtual double GetEnemyStrength() const { return enemyStrength; }
    virtual void CopyUnitCoefficients(ai2Resource& destination, const ai2Resource& source);
    // The cost field of the resource's kind; lower values attract.
    virtual const ai2Grid* GetTargetGrid(const ai2Resource& resource);
    virtual double GetLust(const ai2RealUnit& unit) const { return unit.lust; }
    virtual double GetZeal(const ai2RealUnit& unit) const { return unit.zeal; }
    virtual double GetFear(const ai2RealUnit& unit) const { return unit.fear; }

    // --- Weighting queries of the distribution and the tactics ---

    // What the plan holds and what it needs: its own and its enemy strength.
    double GetAssignedValue() const { return GetOwnStrength(); }
    double GetNeededValue() const { return GetEnemyStrength(); }
    // Lowers the worth of giving the plan more once it holds clearly more than it needs; 1 while
    // it does not (and when nothing is assigned), falling towards 0 beyond.
    double SaturationFactor() const;

    // --- Members every plan shares ---

    double GetOwnKindWorth(int32_t kind) const;
    double GetEnemyKindWorth(int32_t kind) const;
    void CollectResources(ai2ResourceCollector& collector) const;
    void ReleaseAllResources();
    // Empties the purchase's payment list and takes the money back.
    void ReturnPurchasePayment(ai2MyVirtualUnit& purchase);
    // Its entry (created with 0 when missing).
    double GetResourceValue(const ai2Resource& resource);
    void SetResourceValue(const ai2Resource& resource, double value) { resourceValues[&resource] = value; }
    void ComputeResourceValues();
    // The cheapest planned purchase of the country and slot that money of this turn pays for;
    // 10000 and none when there is none.
    double FindCheapestPurchase(ai2MyVirtualUnit*& out, const XCountry* country, int32_t slot);
    // Its own combined grid when the script gives it an attraction, else the plan's target grid.
    const ai2Grid* GetResourceGrid(const ai2GenericUnit& unit);
    void BuildResourceGrid(const ai2GenericUnit& unit);

    ai2PlanBoard& GetBoard() const { return board_; }
    XGameData& GetGame() const;
    // The strength a resource adds: its worth when armed, else 0.1; a kind-11 unit counts its
    // cargo's share instead.
    static double Amount(const ai2Resource& resource);

    // Value of each resource in this plan (looked up, never walked).
    std::unordered_map<const ai2Resource*, double> resourceValues;
    double ownPriority = 0.0;
    double enemyPriority = 0.0;
    double ownPriorityBonus = 0.0;
    double enemyPriorityBonus = 0.0;
    double ownStrength = kAiEpsilon;
    double enemyStrength = kAiEpsilon;
    double enemyArmedStrength = kAiEpsilon;
    // Added to the needed value by the weighting queries; a target's minimum value.
    double reserve = 0.0;
    std::vector<ai2RealUnit*> ownUnits;
    std::vector<ai2RealUnit*> enemyUnits;
    std::vector<ai2MoneyResource*> ownMoney;
    std::vector<ai2MoneyResource*> enemyMoney;
    std::vector<ai2MyVirtualUnit*> purchases;
    std::array<double, kKindSlots> ownKindTotals{};
    std::array<double, kKindSlots> enemyKindTotals{};
    std::array<double, kKindSlots> ownKindWeights{};
    std::array<double, kKindSlots> enemyKindWeights{};
    // Combined grid of each own unit the scenario script gives an attraction (looked up only).
    std::unordered_map<const ai2Resource*, ai2Grid> resourceGrids;

protected:
    // The base's own removal, which the destructor uses whatever a class overrides.
    void RemoveHeld(ai2Resource& resource);
    ai2PlanBoard& board_;
    const XHexGrid& grid_;

private:
    // What each held resource added to the strength sums, so that a removal takes back exactly
    // that (and nothing for a resource the plan does not hold).
    std::unordered_map<const ai2Resource*, double> added_;
};

// The kind of a resource: a unit's kind, kAiNoKind for money and anything else.
int32_t ai2ResourceKind(const ai2Resource& resource);
