#pragma once
// The small icons the lobby's tables show next to a player: where the opponent is now, the
// player's status, the player's award and a turn still waiting for upload. Each filler turns a
// state or a player record into one icon entry of a table cell; a cell holds several.
#include <cstdint>
#include <vector>

#include "net/records/player_record.h"
#include "ui/controls/lists/table.h"

// The narrowest icon cell of the lists.
inline constexpr int32_t kMinIconCellWidth = 56;

struct XTableIconEntry : XIconDescriptor {
    bool visible = false;
    // Hidden, no size, no texture, no tooltip.
    void Clear();
};

// Always succeeds: the presence code's icon (14 x 14).
bool FillOpponentStateIcon(XTableIconEntry& entry, int32_t state);
// Always succeeds: a built-in opponent's own icon, else the status icon (20 x 22).
bool FillPlayerStatusIcon(XTableIconEntry& entry, const XNetPlayerRecord& player);
// Only for a player with an award (more than 24 victories).
bool FillAwardIcon(XTableIconEntry& entry, const XNetPlayerRecord& player);
// Always succeeds: the turn that waits for upload (26 x 21).
bool FillPendingTurnIcon(XTableIconEntry& entry);
// The sum of the entries' widths plus 2, at least kMinIconCellWidth.
int32_t IconCellWidth(const std::vector<XTableIconEntry>& entries);
