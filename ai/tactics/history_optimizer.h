#pragma once
// The combat history optimiser: after the combat stage, whose moves are many single hops of many
// units in the order they were decided, it rewrites the combat part of the turn's history unit by
// unit, so that the other side watches whole moves. Each unit's hops become one move per stretch
// without a revisited hex, units near the one last shown come first, and no command is placed
// where a hex it needs is still held by a unit that has not moved yet in the new order. The game
// copy already shows the result of every command, so the rewritten commands count as applied.
//
// It also carries the country adjacency of the map and the map queries on it, which the
// situation analysis and the plans read through it.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "ai/analysis/map_helpers.h"
#include "model/grid/value_grid.h"
#include "model/history/history.h"

class XUnit;

class ai2HistoryOptimizer : public ai2MapHelpers {
public:
    explicit ai2HistoryOptimizer(XGameData& game) : ai2MapHelpers(game) {}

    // Notes which own units ride which carrier as combat starts: a unit that leaves its carrier
    // by a move must not be shown leaving before the carrier has reached the hex it left from.
    // Also notes where every other own unit stands: a move's from hex is where the planner thought
    // the unit was, which need not be where the game had it.
    void NoteCombatStart();

    // Rewrites the commands after the main history's last entry into the combat phase (all of
    // them without one) and moves the history's position to its end.
    void Run();

private:
    using CommandList = std::list<XBasicCmd*>;

    struct RunState;

    // The hexes the unit's leading moves and unloads reach, and how many of them lead to a hex no
    // other pending command reaches.
    void LeadingChain(RunState& run, int32_t unit, XPosList& chain) const;
    // Whether every hex the move walked on this copy is free in the new order (a unit that has not
    // moved yet may still hold one; the unit's own hex aside).
    bool PassesFreeHexes(const XBasicCmd* move, XPOS own) const;
    int32_t Score(RunState& run, int32_t unit) const;
    void ForcedStep(RunState& run);
    bool MoveUnit(RunState& run, int32_t unit);
    bool PlaceLoads(RunState& run, int32_t unit);
    bool PlaceUnloads(RunState& run, int32_t unit);
    bool PlaceFire(RunState& run, int32_t unit);
    // The path from the unit's position along the hexes as moves, cut where it revisits a hex.
    void AppendPath(RunState& run, int32_t unit, XPosList path);

    XIntGrid arrivals_;
    XByteGrid occupied_;
    // Unit id -> carrier id of the own units aboard as combat started (NoteCombatStart).
    std::map<int32_t, int32_t> aboardAtStart_;
    // Unit id -> hex of the own units on the map as combat started (NoteCombatStart).
    std::map<int32_t, XPOS> standingAtStart_;
};
