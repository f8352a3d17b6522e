#pragma once
// Unit types: the UNIT record of each kind of unit, the process-wide table of them (gUnitDescs)
// that the unit script fills at start-up, and which types may ride in which (gCarryTable).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct UNIT {
    int32_t type = 0;  // index in gUnitDescs
    uint32_t unit_res_id = 0;
    std::string unit_icon_id;
    std::string active_id;
    std::string pressed_id;
    std::string small_icon_id;
    std::string big_icon_id;  // the type's large picture
    std::string scn_name;     // also the text key of the type's display name
    int32_t group = 0;
    int32_t order = 0;
    int32_t HP = 0;  // full hit points
    int32_t MP = 0;  // move points per turn; 10 per ordinary hex
    int32_t WR = 0;  // first weapon: range, minimum range, damage
    int32_t min_WR = 0;
    int32_t WD = 0;
    int32_t WR2 = 0;  // second weapon
    int32_t min_WR2 = 0;
    int32_t WD2 = 0;
    int32_t ability = 0;    // movement class 0..8
    int32_t transport = 0;  // cargo slots offered, 0..8
    int32_t value = 0;      // price
    int32_t race = 0;       // 1: the faction that plays side 1; 0: the one that plays side 2
    float fire_pause = 0.0f;
    float move_pause = 0.0f;
    float unit_info_scale = 0.0f;
};

inline constexpr int32_t kUnitTypeCount = 100;
constexpr bool IsValidUnitType(int32_t type) {
    return type >= 0 && type < kUnitTypeCount;
}

// Unit types with fixed roles.
inline constexpr int32_t kUnitTypeReinforcementShip = 98;
inline constexpr int32_t kUnitTypeCapital = 99;  // the capital object: alive at 0 hit points
inline constexpr int32_t kReinforcementUnitId = 7777;

// The unit-type table: kUnitTypeCount records, each created empty (texts empty, numbers 0) on the
// table's first use. The unit script fills them at start-up; afterwards they are only read, from
// any thread. Units copy their type, so later changes never reach existing units.
extern std::vector<std::shared_ptr<UNIT>> gUnitDescs;

// The record of a type 0..99, with its `type` set to the index (the unit script's accessor).
// Null, with a log line, for any other index.
UNIT* logic_getUnitDescP(int32_t type);
// The record of a type 0..99, as every reader of the game model takes it; null for any other
// index (callers range-check types read from outside first).
const UNIT* GetUnitDesc(int32_t type);
// GetText of the type's scn_name; empty for an index outside 0..99.
std::wstring GetUnitTypeDisplayName(int32_t type);
// Every record back to empty (the unit script's reload, and tests).
void ResetUnitDescs();

// gCarryTable[passenger][carrier]: non-zero when a unit of the passenger type may ride in a unit
// of the carrier type.
inline constexpr int32_t kCarryTableSize = 42;
extern const int32_t (&gCarryTable)[kCarryTableSize][kCarryTableSize];
// The table entry; false for a type outside the table.
bool CanUnitTypeCarry(int32_t carrierType, int32_t passengerType);
