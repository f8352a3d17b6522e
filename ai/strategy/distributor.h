#pragma once
// Turns money into planned purchases and gives planned units their set-up hexes. One distributor
// serves one management pass: the purchases the scenario script demands, the defenders of
// threatened countries, the guerilla strikes, the purchases of each plan by kind and placement
// mode, the air units at capitals and the upgrades of planned purchases to dearer kinds.
//
// Every set-up hex it gives is reserved in the pass's reservation grid, so no two planned units
// of a pass share a hex; only air units planned at a capital (at most three there) stay out of it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ai/base/resources.h"
#include "ai/plans/plan_grid.h"
#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class XCountry;
class XGameData;
class ai2AviaPlan;
class ai2GenericPlan;
class ai2NavalPlan;
class ai2Plan;
class ai2SupportPlan;
class ai2Target;
struct ai2PlanBoard;
struct ai2PlanSet;

class ai2Distributor {
public:
    using UnitList = std::vector<ai2MyVirtualUnit*>;
    using Store = std::vector<std::unique_ptr<ai2Resource>>;

    // plans: the pass's plans; store: where the planned units it makes are kept.
    ai2Distributor(ai2PlanBoard& board, ai2PlanSet& plans, Store& store);

    // Appends own money of the country (the same country, both absent counting as the same),
    // purchase slot and turn offset up to `turn` from source, in order, until `amount` are
    // appended: true then; false when the source ends first (what was appended stays).
    static bool CollectMoney(std::vector<ai2MoneyResource*>& out, const ai2ResourceList& source,
                             const XCountry* country, int32_t amount, int32_t turn, int32_t slot);

    // The scenario script's must-buy lists, country by country, turn offset and slot.
    void BuyScriptedUnits(UnitList& newUnits, ai2ResourceList& pool);
    // Defenders of the kinds 0, 13 or 1 on the hexes the opponent reaches in one turn.
    void BuyDefenders(UnitList& newUnits, ai2ResourceList& pool);
    // Guerilla strikes with the own guerilla money of the pool: a kind-4 unit within range of an
    // enemy unit one shot destroys after the planned fire, and a transport on the path to an
    // enemy-held capital with enemy aircraft (the capital's country joins the capital goals).
    void PlanGuerillaPurchases(ai2ResourceList& pool, UnitList& newUnits, const std::vector<ai2RealUnit*>& own,
                               const std::vector<ai2RealUnit*>& enemies);

    // Set-up hex of a new unit of the kind paid by the country for the country plan (and one of
    // its targets), by placement mode: 0 near the enemies, 1 the front, 2 defence, 3 nearest.
    XPOS ChooseSetupHex(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind, int32_t mode);
    XPOS ChooseNavalHex(const ai2NavalPlan& plan, const XCountry& country, int32_t kind);
    XPOS ChooseSupportHex(const ai2SupportPlan& plan, const XCountry& country, int32_t kind);
    // Kinds 2 and 4 stay out of the opponent's strike.
    bool CanPlaceKindAt(int32_t kind, XPOS hex) const;

    void BuyForCountryPlans(int32_t kind, int32_t mode);
    void BuyForNavalPlans(int32_t kind);
    void BuyForSupportPlans(int32_t kind);
    void BuyAirUnits();
    void UpgradePurchases(int32_t kind);

    // A planned unit kept by the distributor's store.
    ai2MyVirtualUnit* NewUnit(int32_t kind, XCountry* country, int32_t slot, int32_t turn, bool noCandidates = false);
    // The unit's set-up hex, reserved.
    void Place(ai2MyVirtualUnit& unit, XPOS hex);
    // Frees the unit's reservation (its hex stays its own).
    void Unreserve(const ai2MyVirtualUnit& unit);
    // Countries whose capitals the guerilla planner chose to attack.
    const std::vector<XCountry*>& GetCapitalGoals() const { return capitalGoals_; }

private:
    class GuerillaPlanner;

    bool IsReserved(XPOS hex) const;
    bool IsFree(XPOS hex) const;
    bool IsPassable(XPOS hex, int32_t kind) const;
    // Some opponent unit can walk onto the hex in its next turn, by the rules' own path search.
    bool OpponentCanWalkOnto(XPOS hex) const;
    // Passable for the kind, free and not reserved.
    bool IsOpen(XPOS hex, int32_t kind) const;
    // Money of the holder per paying country (ascending id) for the slot: turn offsets up to
    // `turn`, or exactly 0 when exactTurn is set.
    std::map<int32_t, int32_t> CountMoney(const ai2GenericPlan& holder, int32_t slot, int32_t turn,
                                          bool exactTurn) const;
    XPOS NearEnemies(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind);
    XPOS Front(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind);
    XPOS Defence(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind);
    XPOS Nearest(ai2Plan& plan, ai2Target* target, const XCountry& country, int32_t kind);
    XPOS CheapestWater(const ai2GenericPlan& plan, const ai2Grid* field, const XCountry& country, int32_t kind);
    // The naval and support plans' purchases: the same loop with their own hex and test.
    template <class Plan, class Choose>
    void BuyForSeaPlans(const std::vector<std::unique_ptr<Plan>>& plans, int32_t kind, Choose choose);
    void BuyAirUnitsForCapital(int32_t money, ai2AviaPlan& plan, XCountry& country, int32_t slot);
    // Whether the rules will base an own aircraft bought with money of the slot at the capital.
    bool CapitalTakesAircraft(const XCountry& country, int32_t slot) const;
    void UpgradeHolder(ai2Plan& plan, ai2Target* target, int32_t kind, int32_t slot);
    bool CanUpgradeAt(const ai2Plan& plan, const ai2MyVirtualUnit& unit) const;
    // Moves the collected money from the pool into the unit's payments.
    static void Pay(ai2MyVirtualUnit& unit, std::vector<ai2MoneyResource*>& money, ai2ResourceList& pool);

    ai2PlanBoard& board_;
    XGameData& game_;
    ai2PlanSet& plans_;
    Store& store_;
    std::array<int32_t, 255> airUnits_{};
    std::vector<XCountry*> capitalGoals_;
    XIntGrid cost_;
    XByteGrid mask_;
};
