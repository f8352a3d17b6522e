#pragma once
// One objective of a country plan: an area of the country to take, enemy units to destroy, the
// places where enemy units stand, or the country as a whole. Its evaluation turns the objective
// into one attraction field per unit kind. A target does not own what is added to it: the
// resources stay the country plan's (and in its lists).
#include <array>
#include <cstdint>
#include <vector>

#include "ai/plans/generic_plan.h"

class XCountry;

class ai2Target : public ai2GenericPlan {
public:
    ai2Target(ai2PlanBoard& board, XCountry& country);
    ~ai2Target() override;

    double RateResource(const ai2GenericUnit&) override { return 0.0; }
    bool OwnsResources() const override { return false; }
    ai2Target* AsTarget() override { return this; }
    const ai2Target* AsTarget() const override { return this; }
    double EvaluateResource(ai2Resource& resource) override { return 20.0 * RateResourceFor(resource); }
    double GetEnemyStrength() const override;
    const ai2Grid* GetTargetGrid(const ai2Resource& resource) override;

    void AddAreaHex(XPOS p) { areaHexes.push_back(p); }
    void AddEnemyHex(XPOS p) { enemyHexes.push_back(p); }
    // Builds the approach lists and the attraction field of every kind; mask: the hexes the
    // country plan's units avoid.
    void Evaluate(const XByteGrid& mask);
    // The discount of the nearest approach hex of the kind by the turns grid (the approach list
    // of the kind itself).
    double RateKindAt(int32_t kind, const XDoubleGrid& turns) const;
    double RateResourceFor(const ai2Resource& resource) const;
    // The kind's attraction field (empty before Evaluate).
    const ai2Grid* GetKindEntry(int32_t kind) const;

    double minValue() const { return reserve; }
    void SetMinValue(double value) { reserve = value; }
    XCountry& GetCountry() const { return country_; }

    XPosList areaHexes;
    XPosList enemyHexes;
    double weight = 1.0;
    int32_t isArea = 0;
    std::vector<XByteGrid> reachMasks;
    std::vector<XPosList> approachHexes;
    ai2GridArray kindGrids;
    double lustFactor = 1.0;
    double zealFactor = 1.0;
    double fearFactor = 1.0;

private:
    void PrepareKind(int32_t kind, const XByteGrid& mask);
    void PrepareCountryKinds(const XByteGrid& mask);
    // F, V6 and V8 (in the scratch's first three grids) from starts or from seeds.
    void ApproachCosts(int32_t kind, const XPosList* starts, const XIntGrid* seeds, const XByteGrid& mask);
    void BlendInto(int32_t kind);

    XCountry& country_;
};

// One cell of a kind's attraction: the walk's discount F and the better of the carriers'
// (V6 by land carrier, V8 by sea), blended by how much the carrier gains, back in move points.
int32_t ai2BlendTargetCell(int32_t f, int32_t v6, int32_t v8, int32_t kind);
