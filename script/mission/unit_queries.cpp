#include "script/mission/unit_queries.h"

#include <cstdlib>

#include "core/base/user_data/log.h"
#include "model/commands/command_types.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/history/history.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"
#include "model/units/unit_desc.h"
#include "model/grid/value_grid.h"
#include "script/scenario/lua_script_parser.h"
#include "script/mission/mission_screen.h"

namespace {

XUnit* FindUnit(int32_t id) {
    XGameData* game = GetRunningGame();
    return game ? game->GetUnit(id) : nullptr;
}

bool Alive(const XUnit* unit) {
    return unit && unit->hitPoints > 0;
}

// Hex steps between positions scripts give: taken in 64 bits, answered within int32.
int32_t Distance(XPOS a, XPOS b) {
    const int64_t dx = std::llabs(static_cast<int64_t>(a.x) - b.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(a.y) - b.y);
    const int64_t d = dx > dy ? dx : (dx + dy) / 2;
    return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

// The block mask for a unit's side: the forbidden hexes, or the hexes its side may not pass. One
// buffer serves every call; it is rebuilt each time.
XByteGrid& BlockMask(const XGameData& game, int32_t side, bool useForbidden) {
    static XByteGrid mask;
    if (useForbidden) {
        game.MarkForbiddenHexes(mask, side);
    } else {
        game.BuildMoveMask(mask, side);
    }
    return mask;
}

// A set-up of the unit after the latest end of a phase, over the previous-turn history followed by
// the main history.
bool SetUpThisPhase(const XHistory& history, int32_t unit, bool& endSeen) {
    const XHistory::List& list = history.Commands();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const int32_t type = (*it)->GetTypeId();
        if (type == cmdtype::kEndPhase) {
            endSeen = true;
            return false;
        }
        if ((type == cmdtype::kSetup || type == cmdtype::kDumbSetup) && (*it)->GetActiveUnit() == unit)
            return true;
    }
    return false;
}

}  // namespace

bool IsAlive(int32_t unit) {
    return Alive(FindUnit(unit));
}

bool IsDead(int32_t unit) {
    return !IsAlive(unit);
}

bool IsDeployed(int32_t unit) {
    XGameData* game = GetRunningGame();
    if (unit <= 0 || !game) return false;
    bool endSeen = false;
    if (SetUpThisPhase(game->GetMainHistory(), unit, endSeen)) return true;
    return !endSeen && SetUpThisPhase(game->GetPreviousHistory(), unit, endSeen);
}

int32_t GetType(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u ? u->type.type : kScriptNoUnitType;
}

int32_t GetHP(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u ? u->hitPoints : 0;
}

int32_t GetMP(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u ? u->GetMovePoints(0) : 0;
}

int32_t GetMaxWR(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u ? u->GetWR() : 0;
}

XPOS GetPos(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u ? u->pos : kNoPos;
}

int32_t GetColor(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u ? u->side : 0;
}

bool IsInside(int32_t unit) {
    const XUnit* u = FindUnit(unit);
    return u && u->carried != 0;
}

bool HasFired(int32_t unit, int32_t weapon) {
    XGameData* game = GetRunningGame();
    return game && game->GetMainHistory().FindFire(unit, weapon) > 0;
}

bool IsCommanderUnit(int32_t unit) {
    // A commander is a unit the scenario named.
    const XUnit* u = FindUnit(unit);
    return u && u->named != 0;
}

int32_t GetAliveUnitsAmount(int32_t side, int32_t unitType) {
    if (side != 1 && side != 2) return kScriptNoObject;
    XGameData* game = GetRunningGame();
    if (!game) return kScriptNoObject;
    int32_t count = 0;
    for (const auto& [id, unit] : game->GetUnitStore().Units()) {
        if (!Alive(unit.get()) || unit->side != side) continue;
        if (unitType == kScriptAnyUnitType || unit->type.type == unitType) ++count;
    }
    return count;
}

int32_t GetDistance(int32_t unit1, int32_t unit2) {
    if (unit1 <= 0 || unit2 <= 0) return kScriptNoObject;
    const XUnit* a = FindUnit(unit1);
    const XUnit* b = FindUnit(unit2);
    if (!a || !b) return kScriptNoObject;
    return Distance(a->pos, b->pos);
}

int32_t GetDistance(int32_t unit, int32_t column, int32_t row) {
    if (unit <= 0) return kScriptNoObject;
    const XUnit* u = FindUnit(unit);
    if (!u) return kScriptNoObject;
    return Distance(u->pos, XPOS{column, row});
}

int32_t GetDistance(int32_t column1, int32_t row1, int32_t column2, int32_t row2) {
    return Distance(XPOS{column1, row1}, XPOS{column2, row2});
}

int32_t IsHexFull(int32_t column, int32_t row) {
    XGameData* game = GetRunningGame();
    if (!game) return 0;
    const XUnit* u = game->GetUnitAt(XPOS{column, row});
    return u ? u->id : 0;
}

XPOS GetShift(int32_t direction) {
    if (direction < 0 || direction >= kHexDirections) {
        LogError("GetShift: direction %d is not 0..5", direction);
        return kNoPos;
    }
    return gHexNeighbourOffsets[direction];
}

XPOS FindFreeNearestHex(const XGameData& game, XPOS start, int32_t unitType, int32_t countryFilter) {
    const UNIT* type = GetUnitDesc(unitType);
    if (!type) return kNoPos;
    XHexGrid& grid = game.GetGrid();
    XByteGrid closed;
    game.MarkClosedHexes(closed);
    const int32_t startCountry = grid.IsValidPos(start) ? grid.GetCountryIdAt(start) : 0;
    XIntGrid costs;
    const XPOS starts[1] = {start};
    const int64_t budget = static_cast<int64_t>(type->MP) * 100;
    grid.ComputeCostMap(costs, type->ability, starts, type->MP,
                        budget > INT32_MAX ? INT32_MAX : static_cast<int32_t>(budget), false, &closed);
    if (costs.GetWidth() != grid.GetWidth() || costs.GetHeight() != grid.GetHeight()) return kNoPos;
    XPOS best = kNoPos;
    int32_t bestCost = kImpassable;
    for (int32_t x = 0; x < grid.GetWidth(); ++x) {
        for (int32_t y = 0; y < grid.GetHeight(); ++y) {
            if ((x & 1) != (y & 1)) continue;
            if (grid.GetCell(x, y).unit) continue;
            const int32_t country = grid.GetCountryIdAt(XPOS{x, y});
            if (countryFilter > 0 && country != countryFilter) continue;
            if (countryFilter == 0 && country != 0) continue;
            if (countryFilter < 0 && country != 0 && country != startCountry) {
                const XCountry* c = game.GetCountry(country);
                if (c && c->guerillaMoney > 0) continue;
            }
            const int32_t cost = costs.At(x, y);
            if (cost < bestCost) {
                bestCost = cost;
                best = {x, y};
            }
        }
    }
    return best;
}

XPOS GetFreeNearestHex(int32_t column, int32_t row, int32_t unitType, int32_t countryFilter) {
    XGameData* game = GetMissionScreen() ? GetRunningGame() : gScriptGame;
    if (!game) return kNoPos;
    return FindFreeNearestHex(*game, XPOS{column, row}, unitType, countryFilter);
}

float GetUnitTurnsTo(int32_t unit, int32_t column, int32_t row, bool useForbidden, bool freeTarget) {
    XGameData* game = GetRunningGame();
    XUnit* u = game ? game->GetUnit(unit) : nullptr;
    if (!Alive(u)) return kScriptUnreachable;
    // An immobile unit never gets anywhere: no division by its 0 move points.
    if (u->type.MP <= 0) return kScriptUnreachable;
    XByteGrid& mask = BlockMask(*game, u->side, useForbidden);
    const XPOS target{column, row};
    if (freeTarget && game->GetGrid().IsValidPos(target)) mask.At(column, row) = 0;
    XPathStepList steps;
    const int64_t budget = static_cast<int64_t>(u->type.MP) * 100;
    const int32_t cost = game->FindPath(steps, *u, target,
                                        budget > INT32_MAX ? INT32_MAX : static_cast<int32_t>(budget), &mask);
    return static_cast<float>(static_cast<double>(cost) / u->type.MP);
}

bool CanAttackThisTurn(int32_t attacker, int32_t target, bool useForbidden) {
    XGameData* game = GetRunningGame();
    if (!game) return false;
    XUnit* a = game->GetUnit(attacker);
    const XUnit* t = game->GetUnit(target);
    if (!Alive(a) || !t) return false;
    return game->CanAttackThisTurn(*a, t->pos, &BlockMask(*game, a->side, useForbidden));
}
