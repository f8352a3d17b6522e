/*
 * Joins the move search to the transport code: each step goes to the pre-pass, the special
 * operations or the optimiser functions. One ops_ object lives through all calls, so variants
 * recorded during a search stay in it until a reset. A pick-up writes, issues and clears its
 * variant in one go, while the goal and advance steps work through a context built afresh for each
 * call.
 */
#include "ai/tactics/transport/transport_steps_impl.h"

#include "model/game_data.h"

ai2TransportStepsImpl::ai2TransportStepsImpl(XGameData& game, ai2PathFinder& finder, ai2CommandSink sink,
                                             ai2TransportPrepass::CostLookup planCost)
    : game_(game), finder_(finder), planCost_(std::move(planCost)), ops_(game, std::move(sink)) {}

void ai2TransportStepsImpl::PrepareTransports(std::vector<ai2TacticUnit>& units, const XByteGrid& closedHexes) {
    ai2TransportPrepass(game_, finder_, closedHexes, planCost_).PrepareTransports(units);
}

ai2TransportContext ai2TransportStepsImpl::Context(const ai2TransportPhase& phase, ai2MoveStorage& store) {
    // Before the move has an assignment, the empty member list takes its place; both choices are
    // existing lists, so nothing is copied here.
    const std::vector<ai2AssignCell>& output = phase.assignment ? *phase.assignment : noAssignment_;
    return ai2TransportContext{game_.GetGrid(), ops_,           store,           phase.records, phase.enemies,
                               phase.totalThreat, phase.blocked, phase.auxiliary, phase.routeMask, output,
                               [this](const ai2TacticUnit& u) -> const XIntGrid* {
                                   return u.resource ? planCost_(u.plan, *u.resource) : nullptr;
                               }};
}

bool ai2TransportStepsImpl::PickUp(size_t index, const ai2TransportPhase& phase) {
    const auto t = static_cast<int32_t>(index);
    if (!ops_.SearchPickUp(t, phase.records, phase.enemies, phase.blocked)) return false;
    ops_.TakeBestVariant();
    ops_.ApplyToUnits(phase.records);
    // Number 1 is this variant only if none was recorded since the last Reset; the Reset below
    // gives the next pick-up number 1 again.
    ops_.IssueVariant(1);
    ops_.Reset();
    return true;
}

int32_t ai2TransportStepsImpl::PickCargoCode(size_t index, const ai2TransportPhase& phase) {
    return ai2PickCargoCode(static_cast<int32_t>(index), phase.records);
}

void ai2TransportStepsImpl::OptimizeTransports(const ai2TransportPhase& phase) {
    ai2TransportContext c = Context(phase, phase.store ? *phase.store : spareStore_);
    ai2OptimizeTransports(c);
}

bool ai2TransportStepsImpl::AdvanceTransports(const ai2TransportPhase& phase) {
    ai2TransportContext c = Context(phase, phase.store ? *phase.store : spareStore_);
    ai2AdvanceTransports(c);
    return c.changed;
}
