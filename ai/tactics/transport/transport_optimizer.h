#pragma once
// The move search's transport decisions for one explored move: which cargo a transport fetches
// next, whether it makes a special operation, where it sets its cargo down, how far it moves
// this turn, and the boarding of units that stand beside their carrier. They write the
// transports' step codes, goals and extra path steps, which the move's commands then follow.
//
// Step codes a transport gets here: a cargo slot 0..3 (fetch that cargo), -1 (move towards the
// goal), -2 (stop at the goal so that the cargo can be set down), -3 (nothing to deliver: keep
// to safe ground); 0 for a kind-18 transport travelling with its cargo aboard.
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/tactics/move_search/move_store.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XHexGrid;
class ai2TrnSpecOpp;

// A plan's cost grid for one of its units: lower values lead towards the plan's objective.
using ai2PlanCostLookup = std::function<const XIntGrid*(const ai2TacticUnit&)>;

// What the transport steps of one explored move work on (all borrowed from the move search).
struct ai2TransportContext {
    XHexGrid& grid;
    ai2TrnSpecOpp& specOps;
    ai2MoveStorage& store;
    std::vector<ai2TacticUnit>& records;
    std::vector<ai2TacticEnemy>& enemies;
    // The total threat per hex.
    const XIntGrid& threat;
    // 1 where an own unit may not stand (the move search's working grid).
    const XByteGrid& blocked;
    // The closed hexes before the opponent's units were marked: the advance plans over them.
    const XByteGrid& auxiliary;
    // Hexes the records passed through before their current step.
    const XByteGrid& routeMask;
    // The assignment of the move's units (per hex the record and half its worth).
    const std::vector<ai2AssignCell>& output;
    ai2PlanCostLookup planCost;
    // Set when an advance added steps to a record.
    bool changed = false;
};

// The step code of the transport in record t (its goal hex follows the cargo it fetches).
int32_t ai2PickCargoCode(int32_t t, std::vector<ai2TacticUnit>& records);

// Units with at least 10 move points standing beside their carrier board it (the step's action
// becomes "to load" and the unit takes the carrier's hex); true when any did.
bool ai2BoardAdjacentCarriers(std::vector<ai2TacticUnit>& open);

// Delivery searches and goals of every transport of the move.
void ai2OptimizeTransports(ai2TransportContext& c);

// Per hex, for the cargo records of transport t: the direct cost (the average of the cargo's
// plan costs there, per ten move points) and the landing cost (the same from the cheaper of the
// hex and a step beside it, plus the threat the transport would stand in).
void ai2ScoreLandingHexes(ai2TransportContext& c, const ai2TacticUnit& t, const std::vector<size_t>& cargo,
                          XIntGrid& landing, XIntGrid& direct);

// Moves transports that still have move points along safe paths towards their goals, adding
// steps to their records (at most the steps a record holds).
void ai2AdvanceTransports(ai2TransportContext& c);
