#pragma once
// Before the move search, every transport learns from the pickup search where and in which order
// it takes its group aboard (the units and planned purchases its plan gave it) and where it then
// lands; the answers go into the records, and the transport gets a state the move search reads:
// 1 on its way to a pickup, 2 at its next pickup, 3 with nothing left to fetch, 4 with every
// member boarding, 5 the same with none aboard yet.
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/analysis/pickup_search.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XGameData;
class ai2GenericPlan;
class ai2GenericUnit;
class ai2PathFinder;

class ai2TransportPrepass {
public:
    // The plan's cost grid for a unit or purchase of it (towards the plan's objective).
    using CostLookup = std::function<const XIntGrid*(ai2GenericPlan* plan, const ai2GenericUnit& unit)>;
    // The estimate a planned purchase's slot of the request starts with.
    static constexpr double kPurchaseEstimate = 168430.0;

    ai2TransportPrepass(XGameData& game, ai2PathFinder& finder, const XByteGrid& closedHexes, CostLookup planCost);

    // Every record of a transport kind (not an aircraft) is prepared.
    void PrepareTransports(std::vector<ai2TacticUnit>& units);
    void PrepareTransport(std::vector<ai2TacticUnit>& units, int32_t t);
    // Fills the request for the transport's group, runs the pickup search and writes its answers
    // into the records; a purchase the search could not place and that has no hex of its own
    // leaves the group.
    void PlanTransportPickup(ai2TransportRequest& request, std::vector<ai2TacticUnit>& units, int32_t t);
    // PlanTransportPickup once per record (its transportPrepared byte marks it done).
    void PrepareTransportOnce(std::vector<ai2TacticUnit>& units, int32_t t);

private:
    // Per hex, what the member pays to be taken aboard by a transport standing there.
    void FillReach(XIntGrid& reach, XPOS from, int32_t moveClass, int32_t movePoints, int32_t extra,
                   const XByteGrid& mask);
    const XIntGrid* Objective(ai2GenericPlan* plan, const ai2GenericUnit& unit);
    void RemoveMember(ai2TacticUnit& t, ai2TransportRequest& request, int32_t k);

    XGameData& game_;
    ai2PathFinder& finder_;
    const XByteGrid& closed_;
    CostLookup planCost_;
    // The objective of a member whose plan has no grid for it: nowhere to go.
    XIntGrid nowhere_;
};
