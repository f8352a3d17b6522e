/*
 * Picks a texture and a tooltip key for a player's state and writes both into a table icon entry
 * through one helper. The result tells whether the entry was filled; on false it keeps its earlier
 * content, so a caller that reuses entries must clear them itself. IconCellWidth then adds up the
 * widths the fillers have set.
 */
#include "lobby/window/player_icons.h"

#include <algorithm>
#include <cctype>

#include "core/base/texts/text_table.h"
#include "model/player.h"
#include "net/rules/lobby_helpers.h"

namespace {

void Set(XTableIconEntry& entry, int32_t width, int32_t height, const std::string& texture,
         const std::wstring& tooltip) {
    // Writes the same five fields that Clear resets, so nothing of an earlier icon stays in a
    // reused entry.
    entry.visible = true;
    entry.width = width;
    entry.height = height;
    entry.texture = texture;
    entry.tooltip = tooltip;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void XTableIconEntry::Clear() {
    visible = false;
    // The width has to go to 0 as well: IconCellWidth adds widths without looking at visible.
    width = 0;
    height = 0;
    texture.clear();
    tooltip.clear();
}

bool FillOpponentStateIcon(XTableIconEntry& entry, int32_t state) {
    // The default is the online icon. It stands for state 2 and for any value without a case
    // below.
    const char* texture = "8517.dds";
    const char* tooltip = "opp_online_table_tt";
    switch (state) {
        case 0:
            texture = "8519.dds";
            tooltip = "opp_this_game_table_tt";
            break;
        case 1:
            texture = "8521.dds";
            tooltip = "opp_instant";
            break;
        case 3:
            texture = "8520.dds";
            tooltip = "opp_observe";
            break;
        case 4:
            texture = "8518.dds";
            tooltip = "opp_another_game_table_tt";
            break;
        case 5:
            texture = "8516.dds";
            tooltip = "opp_offline_table_tt";
            break;
        default:
            break;
    }
    Set(entry, 14, 14, texture, GetText(tooltip));
    return true;
}

bool FillPlayerStatusIcon(XTableIconEntry& entry, const XNetPlayerRecord& player) {
    const std::string alias = player.Alias();
    // Built-in opponents are tested first, so their accountStatus is not looked at. The names are
    // built from the lower-case alias: "Abc" would give "abc_icon.dds" and the text key
    // "abc_tooltip".
    if (IsAIOpponentName(alias)) {
        const std::string lower = Lower(alias);
        Set(entry, 20, 22, lower + "_icon.dds", GetText(lower + "_tooltip"));
        return true;
    }
    switch (player.accountStatus) {
        case 1:
            Set(entry, 20, 22, "Icon_yellow_busy.dds", GetText("ni_plst01"));
            break;
        case 2:
            Set(entry, 20, 22, "Icon_red_DND.dds", GetText("ni_plst00"));
            break;
        // Any status other than 1 or 2 shows as ready.
        default:
            Set(entry, 20, 22, "Icon_green_ready.dds", GetText("ni_plst02"));
            break;
    }
    return true;
}

bool FillAwardIcon(XTableIconEntry& entry, const XNetPlayerRecord& player) {
    int32_t width = 0, height = 0;
    // SmallAwardTexture also fills in width and height, so the icon's size depends on the award.
    const char* texture = SmallAwardTexture(player.victories, width, height);
    const char* tooltip = AwardTooltip(player.victories);
    if (!texture || !tooltip) return false;
    Set(entry, width, height, texture, GetText(tooltip));
    return true;
}

bool FillPendingTurnIcon(XTableIconEntry& entry) {
    Set(entry, 26, 21, "8409.dds", GetText("ni_023"));
    return true;
}

int32_t IconCellWidth(const std::vector<XTableIconEntry>& entries) {
    // Widths of 20 and 14 give 36, which is raised to 56; 20, 14 and 26 give 62, which stays. An
    // empty list gives 56.
    int32_t width = 2;
    for (const XTableIconEntry& entry : entries) width += entry.width;
    return std::max(width, kMinIconCellWidth);
}
