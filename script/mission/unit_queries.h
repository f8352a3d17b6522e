#pragma once
// The script functions that read units and hexes of the running game: life, position, type and
// values, distances, the unit on a hex, the nearest free hex for a unit type, the turns a unit
// needs to reach a hex and whether it can attack a target this turn. Objects that do not exist
// give the fixed answers of each query (-13, 43, 0, false, (-1, -1), 100000); without a running
// game every unit counts as missing.
#include <cstdint>

#include "model/grid/xpos.h"

class XGameData;

inline constexpr int32_t kScriptNoObject = -13;
inline constexpr int32_t kScriptNoUnitType = 43;
inline constexpr float kScriptUnreachable = 100000.0f;
inline constexpr int32_t kScriptAnyUnitType = 100;

bool IsAlive(int32_t unit);
bool IsDead(int32_t unit);
bool IsDeployed(int32_t unit);
int32_t GetType(int32_t unit);
int32_t GetHP(int32_t unit);
int32_t GetMP(int32_t unit);
int32_t GetMaxWR(int32_t unit);
XPOS GetPos(int32_t unit);
int32_t GetColor(int32_t unit);
bool IsInside(int32_t unit);
bool HasFired(int32_t unit, int32_t weapon = -1);
bool IsCommanderUnit(int32_t unit);
// -13 for a side other than 1 or 2, and without a running game (no count to give).
int32_t GetAliveUnitsAmount(int32_t side, int32_t unitType = kScriptAnyUnitType);
int32_t GetDistance(int32_t unit1, int32_t unit2);
int32_t GetDistance(int32_t unit, int32_t column, int32_t row);
int32_t GetDistance(int32_t column1, int32_t row1, int32_t column2, int32_t row2);
int32_t IsHexFull(int32_t column, int32_t row);
// Directions 0..5; any other is refused with a log line and answers (-1, -1).
XPOS GetShift(int32_t direction);
XPOS GetFreeNearestHex(int32_t column, int32_t row, int32_t unitType = 0, int32_t countryFilter = -1);
// The same on a given game (the script function reads the running game, else gScriptGame).
XPOS FindFreeNearestHex(const XGameData& game, XPOS start, int32_t unitType, int32_t countryFilter);
float GetUnitTurnsTo(int32_t unit, int32_t column, int32_t row, bool useForbidden = false,
                     bool freeTarget = false);
bool CanAttackThisTurn(int32_t attacker, int32_t target, bool useForbidden = false);
