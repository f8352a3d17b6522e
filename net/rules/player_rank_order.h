#pragma once
// The order in which a received player list is numbered: higher classic scores first, then fewer
// games first.
#include <cstdint>

#include "net/records/player_record.h"

// Sort column and direction of the player list; the player-list handler sorts by column 5, ascending.
extern int32_t gPlayerSortColumn;
extern bool gPlayerSortDescending;

// A strict weak order even when a score is not a number: such a score ranks below every number
// and equal to another that is not a number, so a sort never sees an inconsistent comparison.
bool PlayerRankLess(const XNetPlayerRecord& a, const XNetPlayerRecord& b);
