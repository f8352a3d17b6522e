#pragma once
// The transport steps of the combat stage and its move search, as the stage and the optimiser
// call them: the pickup pre-pass, the special operations shared by every explored move, the cargo
// codes, the transports' goals and their advance.
#include <memory>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/transport/transport_optimizer.h"
#include "ai/tactics/transport/transport_prepass.h"
#include "ai/tactics/transport/transport_special_ops.h"
#include "ai/tactics/transport/transport_steps.h"

class ai2TransportStepsImpl : public ai2TransportSteps {
public:
    // planCost: a plan's cost grid for a unit or purchase of it (null when the plan has none).
    ai2TransportStepsImpl(XGameData& game, ai2PathFinder& finder, ai2CommandSink sink,
                          ai2TransportPrepass::CostLookup planCost);

    void PrepareTransports(std::vector<ai2TacticUnit>& units, const XByteGrid& closedHexes) override;
    ai2MoveSpecialOps* SpecialOps() override { return &ops_; }
    void ResetSpecialOps() override { ops_.Reset(); }
    bool PickUp(size_t index, const ai2TransportPhase& phase) override;
    void MarkRecordedHexes(XByteGrid& routeMask) override { ops_.MarkRecordedHexes(routeMask); }
    int32_t PickCargoCode(size_t index, const ai2TransportPhase& phase) override;
    void OptimizeTransports(const ai2TransportPhase& phase) override;
    bool AdvanceTransports(const ai2TransportPhase& phase) override;

    // The delivery search leaves a unit where its defending plan holds it.
    void SetDefenceHold(std::function<bool(const ai2TacticUnit&)> hold) { ops_.SetDefenceHold(std::move(hold)); }
    ai2TrnSpecOpp& Operations() { return ops_; }

private:
    ai2TransportContext Context(const ai2TransportPhase& phase, ai2MoveStorage& store);

    XGameData& game_;
    ai2PathFinder& finder_;
    ai2TransportPrepass::CostLookup planCost_;
    ai2TrnSpecOpp ops_;
    ai2MoveStorage spareStore_;
    std::vector<ai2AssignCell> noAssignment_;
};
