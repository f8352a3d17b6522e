#pragma once
// The cells of the game lists' rows: the id, the description, the rating estimate and the time
// (or, on the finished page, the opponent's country) of a game, and the pinned row of a server
// message. The opponent's icon cell is the page's own (it comes from the table's icon pool).
#include <cstdint>
#include <string>

#include "lobby/games/game_list_rules.h"
#include "net/records/message_record.h"

class XListItemData;

// The message text and its web address share the record's 512 text bytes, 256 each.
inline constexpr size_t kMessageTextBytes = 256;

// What the lists show of a scenario: its title (the file name when its script cannot be read) and
// its map size (0 then).
struct XScenarioSummary {
    std::wstring title;
    int32_t mapSize = 0;
};
XScenarioSummary SummarizeScenario(const std::string& scenario);

// Cells 1 to 4 of a game row of the page.
void FillGameCells(XGamePageKind page, const XNetGameRecord& game, XListItemData* cells);
// Cells 0 to 4 of a message row: pinned above every game whatever the sort.
void FillMessageCells(const XNetMessageRecord& message, XListItemData* cells);
// The web address of a message, empty when it has none.
std::string MessageWebAddress(const XNetMessageRecord& message);
