#pragma once
// The transport steps of the move search: the pickup pre-pass before it, and per explored move the
// cargo choice, the pick-up operations, the delivery search and the transports' advance. The move
// search calls them through this hook; with none it moves transports like any other unit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/tactics/move_search/move_store.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XGameData;

// What one call works on, all borrowed for the call.
struct ai2TransportPhase {
    XGameData& game;
    std::vector<ai2TacticUnit>& records;
    std::vector<ai2TacticEnemy>& enemies;
    const XIntGrid& totalThreat;
    // The explored move's blocked hexes (own and opponent units closed).
    const XByteGrid& blocked;
    // The closed hexes before the opponent's units were marked.
    const XByteGrid& auxiliary;
    // Hexes some record's path passed before its current step.
    const XByteGrid& routeMask;
    // The destination assignment of the move (null before there is one).
    const std::vector<ai2AssignCell>* assignment;
    ai2MoveStorage* store;
};

class ai2TransportSteps {
public:
    virtual ~ai2TransportSteps() = default;
    // Where and in which order every transport picks its group up (closedHexes: the stage's mask).
    virtual void PrepareTransports(std::vector<ai2TacticUnit>& units, const XByteGrid& closedHexes) = 0;
    // The special operations every move of the search shares (null for none).
    virtual ai2MoveSpecialOps* SpecialOps() = 0;
    virtual void ResetSpecialOps() = 0;
    // A pick-up operation of the transport at index, written into the records and issued at once;
    // true when one was made.
    virtual bool PickUp(size_t index, const ai2TransportPhase& phase) = 0;
    virtual void MarkRecordedHexes(XByteGrid& routeMask) = 0;
    // The step code of a transport with cargo: the slot it fetches, or -1 / -3.
    virtual int32_t PickCargoCode(size_t index, const ai2TransportPhase& phase) = 0;
    virtual void OptimizeTransports(const ai2TransportPhase& phase) = 0;
    // True when a record's path or step changed.
    virtual bool AdvanceTransports(const ai2TransportPhase& phase) = 0;
};
