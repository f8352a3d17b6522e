/*
 * Gives the plan epsilon priorities and a zero field sized to the map.
 */
#include "ai/plans/dummy_plan.h"

#include "model/grid/hex_grid.h"

ai2DummyPlan::ai2DummyPlan(ai2PlanBoard& board) : ai2GenericPlan(board) {
    ownPriority = kAiEpsilon;
    enemyPriority = kAiEpsilon;
    ai2SizeToMap(zeroGrid, grid_, 0);
}
