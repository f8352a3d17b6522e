#pragma once
// The catch-all plan: it takes whatever no other plan wants, at a value just above the
// distribution's threshold, and gives its units no direction (a field of zeros).
#include "ai/plans/generic_plan.h"

class ai2DummyPlan : public ai2GenericPlan {
public:
    explicit ai2DummyPlan(ai2PlanBoard& board);

    double RateResource(const ai2GenericUnit&) override { return 0.0; }
    double EvaluateResource(ai2Resource&) override { return 0.001; }
    const ai2Grid* GetTargetGrid(const ai2Resource&) override { return &zeroGrid; }
    ai2DummyPlan* AsDummyPlan() override { return this; }
    const ai2DummyPlan* AsDummyPlan() const override { return this; }

    ai2Grid zeroGrid;
};
