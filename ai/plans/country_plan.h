#pragma once
// The computer player's plan for one country: whether to take it, hold it, enter it against its
// guerillas or leave it; what it is worth to each side; which own units, money and planned
// purchases work for it and which enemy units and money stand against it. A management pass makes
// one for every present country and drives it through force totals, mode decisions, per-kind
// fields, the distribution of resources, the evaluation into targets, purchases and transports.
//
// Valuation (country_plan_valuation.cpp), fields and targets (country_plan_evaluation.cpp),
// transports (country_plan_transports.cpp) and the debug dump (country_plan_dump.cpp) each have a
// file of their own.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/plans/generic_plan.h"
#include "ai/plans/target.h"
#include "core/base/streams/stream.h"

class XCountry;

class ai2Plan : public ai2GenericPlan {
public:
    static constexpr int32_t kRangeClasses = 10;

    ai2Plan(ai2PlanBoard& board, XCountry& country);
    ~ai2Plan() override;

    // --- The plan interface ---
    double RateResource(const ai2GenericUnit& unit) override;
    void UpdateResources() override;
    ai2Plan* AsPlan() override { return this; }
    const ai2Plan* AsPlan() const override { return this; }
    double GetKindWeight(bool own, int32_t kind) const override;
    void PreparePurchaseWeights() override;
    double EvaluateResource(ai2Resource& resource) override;
    double EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money) override;
    void RemoveResource(ai2Resource& resource) override;
    void ArrangeTransports(std::vector<ai2TransportRecord>& out) override;
    void AssignPaymentToPurchase(ai2MyVirtualUnit& purchase, int32_t count) override;
    void CopyUnitCoefficients(ai2Resource& destination, const ai2Resource& source) override;
    const ai2Grid* GetTargetGrid(const ai2Resource& resource) override;
    double GetLust(const ai2RealUnit& unit) const override;
    double GetZeal(const ai2RealUnit& unit) const override;
    double GetFear(const ai2RealUnit& unit) const override;
    // The value of a block of money of one country, each unit rated as a kind-1 unit it buys.
    virtual double EvaluateMoneyBlock(const std::vector<ai2Resource*>& money);

    // --- Decisions of the management pass ---
    void MarkDisclosed();
    double ComputeOwnPriority() const;
    double ComputeEnemyPriority() const;
    void ComputeContributions();
    void DecideInvasion();
    void DecideDefenceMode();
    void DecideTransportNeed();
    // The ids of the armed own units already in reach of the country (none while untouched).
    void CollectEngagedUnits(std::vector<int32_t>& out);
    // From the units listed in the guerilla phase: a range class stays open while about two
    // thirds of its units found something to fire at.
    void UpdateRangeClasses(const std::vector<int32_t>& unitIds);
    // Whether the plan wants another planned unit of the kind in the placement mode (0..3).
    bool WantsKind(int32_t kind, int32_t mode) const;
    void ResetTransportChoices();

    // --- Fields and targets (country_plan_evaluation.cpp) ---
    void BuildKindGrids();
    void Evaluate();
    const ai2Grid* GetKindGrid(int32_t kind) const;
    void AssignToTarget(ai2Resource& resource, ai2Target& target);
    void CopyTargets(std::vector<ai2Target*>& out) const;
    void CollectSingleHexTargetUnits(std::vector<ai2RealUnit*>& out) const;
    ai2Target* GetTargetOf(const ai2Resource& resource) const;
    const std::vector<std::unique_ptr<ai2Target>>& GetTargets() const { return targets; }

    // --- Valuation (country_plan_valuation.cpp) ---
    // The least turns of the grid over the kind's first and second hex sets of the side (1000
    // when none counts); hexes in another country the side targets do not count.
    void FindNearestTurns(double& first, double& second, int32_t kind, bool own, const XDoubleGrid& turns) const;
    double RateKindReach(int32_t kind, bool own, const XDoubleGrid& turns, double extraTurns) const;
    double RateResourceReach(const ai2GenericUnit& unit, bool viaTransport) const;

    // --- Transports (country_plan_transports.cpp) ---
    void CollectCarriableUnits(std::vector<ai2GenericUnit*>& out, int32_t transportKind);
    double RateTransport(ai2GenericUnit& transport);
    // Plans one trip of the transport with the passengers; positions: one per passenger and the
    // transport's last ((-1, -1) for a planned unit without a hex), filled in by the trip.
    void PlanTransportTrip(std::vector<double>& first, std::vector<double>& second, ai2GenericUnit& transport,
                           const std::vector<ai2GenericUnit*>& passengers, std::vector<XPOS>& positions, XPOS& end,
                           double extraTurns);
    double ChooseTransportLoad(std::vector<ai2GenericUnit*>& passengers, std::vector<XPOS>& positions,
                               ai2GenericUnit& transport, int32_t kind18Count);
    double EvaluateTransport(ai2GenericUnit& transport, int32_t kind18Count);
    void CommitTransport(ai2GenericUnit& transport, ai2ReservationGrid& reservations, int32_t kind18Count);
    ai2GenericUnit* GetTransportOf(const ai2Resource& resource) const;
    // The factor of carrying kind 4 on a kind-18 transport.
    double Kind18Factor(int32_t kind18Count) const;

    // --- Save data and dump ---
    // n, n own unit ids, m, m enemy unit ids (int32, little-endian).
    bool Save(XStream& stream) const;
    // Reads what Save wrote into this (new) plan: ids that name no unit are skipped. False when
    // the data is cut short or a count is impossible.
    bool Load(XStream& stream);
    // Writes the plan's lines with aiLog and labels the country and its units.
    void Dump() const;

    int32_t GetCountryId() const;
    XCountry& GetCountry() const { return country_; }
    double GetEnemyForce() const { return enemyForce; }
    // own + ownPriorityBonus, and the enemy's.
    double OwnNeed() const { return ownPriority + ownPriorityBonus; }
    double EnemyNeed() const { return enemyPriority + enemyPriorityBonus; }

    double forceRatio = 0.0;
    double blend = 0.0;
    double balance = 0.5;
    double ownResourceFactor = 1.0;
    double enemyResourceFactor = 1.0;
    uint8_t transportNeed = 0;
    double ownForce = 0.0;
    double enemyForce = 0.0;
    double ownContribution = 0.0;
    double enemyContribution = 0.0;
    double ownFirstSetContribution = 0.0;
    double enemyFirstSetContribution = 0.0;
    double ownKindWeight = 0.0;
    double enemyKindWeight = 0.0;
    uint8_t invasion = 0;
    uint8_t disclosing = 0;
    uint8_t defenceMode = 0;
    std::array<uint8_t, kRangeClasses> rangeClassOpen{};
    // Looked up only, never walked.
    std::unordered_map<const ai2Resource*, ai2GenericUnit*> transportOf;
    std::unordered_map<const ai2Resource*, ai2Target*> targetOf;
    ai2GridArray kindGrids;
    std::vector<std::unique_ptr<ai2Target>> targets;

private:
    // The guerilla points g of the country.
    double Guerillas() const;
    double RevenueLeft() const;
    bool OwnSide(int32_t side) const;
    // The plan's mode flag for the hex sets: disclosing or invading.
    bool ModeFlag() const { return disclosing != 0 || invasion != 0; }
    const XPosList& FirstSet(int32_t kind, bool own) const;
    const XPosList& SecondSet(int32_t kind, bool own) const;
    // The least turns of the unit's own reach over the country's land hexes (1000 with none).
    double TurnsIntoCountry(const ai2GenericUnit& unit) const;
    // The least turns of the unit's own reach to the capital.
    double TurnsToCapital(const ai2GenericUnit& unit) const;
    double Need(bool own) const { return own ? OwnNeed() : EnemyNeed(); }
    // False when the targets take their resources at creation (defence) or none were made.
    bool MakeTargets(const XByteGrid& mask);
    void AssignResources(const XByteGrid& mask);
    void KindGridOf(int32_t kind, const XByteGrid& mask);

    XCountry& country_;
    // Units a loaded plan made for the ids of its save data.
    std::vector<std::unique_ptr<ai2RealUnit>> loadedUnits_;
};

// The turns until a unit and a carrier can meet and the carrier has taken the unit on: over every
// hex, max(floor(unit turns - 0.0001), carrier turns) + legs, the least less one, at least 0;
// 9999 when a grid is empty.
double ai2CarrierTripTurns(const XDoubleGrid& unitTurns, const XDoubleGrid& carrierTurns, const XDoubleGrid& legs);
