// "levels.txt": the level table. Parses any bytes and checks that the table holds at most the
// 61 records one reading gives, each under its own level, and that a second reading of the same
// text changes nothing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/clan_war/level_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> text(data, size);
    XLevelTable table;
    ParseLevelTable(text, table);
    if (table.size() > static_cast<size_t>(kMaxLevelRecords)) std::abort();
    for (const auto& [level, record] : table)
        if (record.level != level) std::abort();
    XLevelTable again = table;
    ParseLevelTable(text, again);
    if (again.size() != table.size()) std::abort();
    for (const auto& [level, record] : table) {
        const XLevelRecord& other = again.at(level);
        if (other.raiseMoney != record.raiseMoney || other.clanMoney != record.clanMoney || other.int3 != record.int3)
            std::abort();
    }
    return 0;
}
