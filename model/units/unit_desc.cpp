/*
 * Holds the process-wide table of unit types and decides which type may ride in which. Type
 * records are created together on first access and handed out as pointers into the table, while
 * the carrying rules are computed at compile time and stay fixed.
 */
#include "model/units/unit_desc.h"

#include <mutex>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "model/grid/hex_grid.h"

std::vector<std::shared_ptr<UNIT>> gUnitDescs;

namespace {

// All records exist after the first use: readers on other threads (the computer player) then
// never see the table change shape.
void EnsureTable() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the table is complete.
    std::call_once(once, [] {
        gUnitDescs.resize(kUnitTypeCount);
        for (auto& desc : gUnitDescs) {
            if (!desc) desc = std::make_shared<UNIT>();
        }
    });
}

struct XCarryEntry {
    int32_t carrier;
    int32_t value;
    std::initializer_list<int32_t> passengers;
};

struct XCarryTable {
    int32_t cells[kCarryTableSize][kCarryTableSize] = {};
};

// Entries are grouped by carrier, but the table is indexed by passenger first: {12, 4, {11}} sets
// cells[11][12] to 4. Pairs not listed stay 0, meaning not allowed.
constexpr XCarryTable MakeCarryTable() {
    XCarryTable table{};
    const XCarryEntry entries[] = {
        {6, 2, {0, 1, 2, 3, 4, 7, 30}},
        {10, 4, {0, 1, 2, 3, 4, 6, 7, 30, 40}},
        {12, 4, {11}},
        {19, 2, {13, 14, 15, 16, 17, 20, 31}},
        {23, 4, {13, 14, 15, 16, 17, 19, 20, 31, 34}},
        {25, 4, {24}},
        {29, 1, {13, 14, 15, 16, 17, 19, 20}},
        {32, 1, {0, 1, 2, 3, 4, 7, 30}},
        {37, 1, {13, 14, 15, 16, 17, 20, 31}},
        {39, 1, {0, 1, 2, 3, 4, 6, 7}},
    };
    for (const XCarryEntry& e : entries) {
        for (int32_t p : e.passengers) table.cells[p][e.carrier] = e.value;
    }
    return table;
}

constexpr XCarryTable kCarry = MakeCarryTable();

}  // namespace

const int32_t (&gCarryTable)[kCarryTableSize][kCarryTableSize] = kCarry.cells;

// Writes the index into the record on each call, unlike GetUnitDesc, which only reads.
UNIT* logic_getUnitDescP(int32_t type) {
    if (!IsValidUnitType(type)) {
        LogError("logic_getUnitDescP: unit type %d outside 0..%d", type, kUnitTypeCount - 1);
        return nullptr;
    }
    EnsureTable();
    UNIT* desc = gUnitDescs[static_cast<size_t>(type)].get();
    desc->type = type;
    return desc;
}

const UNIT* GetUnitDesc(int32_t type) {
    if (!IsValidUnitType(type)) return nullptr;
    EnsureTable();
    return gUnitDescs[static_cast<size_t>(type)].get();
}

std::wstring GetUnitTypeDisplayName(int32_t type) {
    const UNIT* desc = GetUnitDesc(type);
    return desc ? GetText(desc->scn_name) : std::wstring();
}

// Records are overwritten in place, so pointers handed out earlier stay valid but now see empty
// values.
void ResetUnitDescs() {
    EnsureTable();
    for (auto& desc : gUnitDescs) *desc = UNIT{};
}

// The table is smaller than the range of unit types, so a valid type such as 99 must be refused
// before indexing.
bool CanUnitTypeCarry(int32_t carrierType, int32_t passengerType) {
    if (carrierType < 0 || carrierType >= kCarryTableSize || passengerType < 0 ||
        passengerType >= kCarryTableSize) {
        return false;
    }
    return gCarryTable[passengerType][carrierType] != 0;
}

// The same test as XUnit::CanEnterHex, for a type that has no unit on the map.
bool XHexGrid::IsPassable(const UNIT& type, const XHexGrid& grid, int32_t x, int32_t y) {
    return grid.GetMoveCostChecked(x, y, type.ability) != kImpassable;
}
