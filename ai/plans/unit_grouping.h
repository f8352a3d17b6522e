#pragma once
// The groupings with which naval plans, support plans and a country plan's targets are formed:
// units (and hexes) that one unit can reach in a turn belong together, and coastal land units
// that one ship could cover together.
#include <vector>

#include "ai/base/resources.h"
#include "model/grid/xpos.h"

class XGameData;
class ai2Situation;

using ai2UnitGroup = std::vector<ai2GenericUnit*>;

// Connected components of "reachable within one turn": with byKindOne set, by the movement of
// kind 1 from each unit's hex; else by the situation's turns-to-reach grid of each unit (below
// 1.0001). One entry per component in both outputs, in the order of each component's lowest
// index (units first, then hexes).
void ai2GroupUnits(XGameData& game, const ai2Situation& situation, const std::vector<ai2GenericUnit*>& units,
                   const XPosList& hexes, bool byKindOne, std::vector<ai2UnitGroup>& unitGroups,
                   std::vector<XPosList>& hexGroups);

// Groups of land units that one kind-10 ship could cover from the sea: units on water within 2
// hexes, or in the same country, within its range of each other with a water hex in range of both.
void ai2GroupCoastalUnits(XGameData& game, const std::vector<ai2GenericUnit*>& units,
                          std::vector<ai2UnitGroup>& groups);
