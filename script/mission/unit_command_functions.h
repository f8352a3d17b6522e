#pragma once
// The script functions that move, fly, load, unload, transfer, set up, damage, strengthen, rename
// and fire units and lay pontoons. Each builds its commands and hands them to AddScriptCommand;
// none tests whether a command can be made (one that cannot stays unapplied in the history) and
// none returns a result.
#include <cstdint>

void MoveUnit(int32_t unit, int32_t column, int32_t row);
// The second and third numbers are not used.
void MoveUnit(int32_t unit, int32_t ignoredColumn, int32_t ignoredRow, int32_t column, int32_t row);
void Fly(int32_t unit, int32_t targetBase);
void LoadUnit(int32_t carrier, int32_t unit);
void UnloadUnit(int32_t carrier, int32_t unit, int32_t column, int32_t row);
// Source 0: a transfer into the target base; else a reload from the source carrier.
void ReloadUnit(int32_t unit, int32_t target, int32_t source = 0);
void Fire(int32_t attacker, int32_t target, int32_t weapon = -1);
void SetupUnit(int32_t unitId, int32_t unitType, int32_t column, int32_t row, int32_t extra = -1);
void _SetHP(int32_t unit, int32_t value);
void SetMP(int32_t unit, int32_t value);
void SetWR(int32_t unit, int32_t value);
void SetWD(int32_t unit, int32_t value);
void SetWR2(int32_t unit, int32_t value);
void SetWD2(int32_t unit, int32_t value);
// Texts longer than the command's fields are cut to 255 characters.
void SetUnitName(int32_t unit, const char* name, const char* icon);
void _RemoveDead();
void MovePonton(int32_t pontoon, int32_t startColumn, int32_t startRow, int32_t centreColumn,
                int32_t centreRow, int32_t endColumn, int32_t endRow);
void MoveThruPonton(int32_t unit, int32_t pontoon);
