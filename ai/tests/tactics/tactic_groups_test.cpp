// The transport groups the combat stage hands the transport steps: cargo of a moving plan gets a
// record with its move points, aboard; a carrier's group holds what it carries; the catch-all
// plan's cargo and every cargo without transport steps stay out of the search.
#include <gtest/gtest.h>

#include "ai/plans/support_plan.h"
#include "ai/tactics/tactic.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tactics/transport/transport_steps.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "ai/tests/tactics/no_tactic_plans.h"
#include "model/game_phases.h"
#include "model/tests/game_test_support.h"

namespace {

// Transport steps that only keep the records the pre-pass is given.
class RecordingSteps : public ai2TransportSteps {
public:
    void PrepareTransports(std::vector<ai2TacticUnit>& units, const XByteGrid&) override { seen = units; }
    ai2MoveSpecialOps* SpecialOps() override { return nullptr; }
    void ResetSpecialOps() override {}
    bool PickUp(size_t, const ai2TransportPhase&) override { return false; }
    void MarkRecordedHexes(XByteGrid&) override {}
    int32_t PickCargoCode(size_t, const ai2TransportPhase&) override { return -3; }
    void OptimizeTransports(const ai2TransportPhase&) override {}
    bool AdvanceTransports(const ai2TransportPhase&) override { return false; }
    std::vector<ai2TacticUnit> seen;
};

class TacticGroups : public plantest::PlanBoard {
protected:
    // A land transport at (2, 4) carrying an infantry unit, both held by a plan that moves units.
    void Place() {
        game.SetPhase(kPhaseCombat);
        XUnit* t = gametest::AddUnit(game, 6, 1, {2, 4});
        XUnit* u = gametest::AddUnit(game, 0, 2, {2, 4});
        t->side = u->side = 1;
        u->carried = 1;
        u->baseId = 1;
        t->AddCargo(2);
        Analyse();
        plan = std::make_unique<ai2SupportPlan>(*board, 1);
        for (const auto& r : ownUnits) plan->AddResource(*r);
    }
    std::vector<ai2RealUnit*> OwnList() const {
        std::vector<ai2RealUnit*> out;
        for (const auto& r : ownUnits) out.push_back(r.get());
        return out;
    }
    std::unique_ptr<ai2SupportPlan> plan;
    ai2NoTacticPlans plans;
};

TEST_F(TacticGroups, CargoOfAMovingPlanJoinsItsCarriersGroupAboardWithItsMovePoints) {
    Place();
    RecordingSteps steps;
    ai2Tactic tactic;
    tactic.Setup(game, [](XBasicCmdPtr) { return 1; });
    tactic.SetTransportSteps(&steps);
    tactic.Run(OwnList(), {}, plans);
    ASSERT_EQ(steps.seen.size(), 2u);
    const ai2TacticUnit& t = steps.seen[0].UnitId() == 1 ? steps.seen[0] : steps.seen[1];
    const ai2TacticUnit& c = steps.seen[0].UnitId() == 2 ? steps.seen[0] : steps.seen[1];
    const int32_t cargoIndex = steps.seen[0].UnitId() == 2 ? 0 : 1;
    EXPECT_EQ(t.cargoCount, 1);
    EXPECT_EQ(t.cargoEntry[0], cargoIndex);
    EXPECT_EQ(t.cargoResource[0], c.resource);
    EXPECT_EQ(t.cargoIsPurchase[0], 0);
    EXPECT_EQ(c.carrier, t.resource);
    EXPECT_EQ(c.carrierEntry, 1 - cargoIndex);
    EXPECT_EQ(c.ActionAt(0), kActionLoaded);
    EXPECT_EQ(c.movePoints[0], c.resource->GetMovePoints());
}

TEST_F(TacticGroups, WithoutTransportStepsCargoStaysOutOfTheSearch) {
    Place();
    ai2Tactic tactic;
    tactic.Setup(game, [](XBasicCmdPtr) { return 1; });
    tactic.Run(OwnList(), {}, plans);
    ASSERT_EQ(tactic.Units().size(), 1u);
    EXPECT_EQ(tactic.Units()[0].UnitId(), 1);
    EXPECT_EQ(tactic.Units()[0].cargoCount, 0);
}

}  // namespace
