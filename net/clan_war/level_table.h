#pragma once
// The level table: per level number one record of seven numbers from the text file "levels.txt"
// in the working directory, one record a line in the normal form "level, real, n, n, n, n, n".
// The clan-war rules take their thresholds from it.
#include <cstdint>
#include <map>
#include <span>

struct XLevelRecord {
    int32_t level = 0;
    float real1 = 0.0f;
    int32_t int1 = 0;
    int32_t raiseMoney = 0;  // money needed to bring a player to this level
    int32_t int3 = 0;        // a cluster requiring level L refuses queues when L is below this
    int32_t clanMoney = 0;   // money a clan of this level must hold
    int32_t int5 = 0;
};

using XLevelTable = std::map<int32_t, XLevelRecord>;

// The most records the file gives: exactly this many read attempts are made.
inline constexpr int32_t kMaxLevelRecords = 61;
inline constexpr const char* kLevelFileName = "levels.txt";

// Reads records from the text into the table (not emptied first; a later record of a level
// replaces the earlier). Each attempt reads seven numbers, a comma right behind each of the first
// six, white space (line ends too) before every number; an attempt that fails stores nothing and
// the next starts at the character that failed it, as a formatted read of a stream would.
void ParseLevelTable(std::span<const uint8_t> text, XLevelTable& table);
// "levels.txt" into the table; false, the table unchanged, when the file cannot be read.
bool LoadLevelTable(XLevelTable& table);
// The record of the level, read afresh from the file; false with one log line when the file
// cannot be read ("No levels info!") or holds no record of the level.
bool GetLevelInfo(int32_t level, XLevelRecord& out);
