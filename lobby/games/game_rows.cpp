/*
 * Turns game and message records into the cells of a list row. FillGameCells reads the scenario
 * once, since the description needs its title and the rating estimate its map size, and then picks
 * the country or the time for the last cell by page. Values that cannot be told become a "not
 * available" text instead of a number. FillMessageCells gives kPinnedKey to all five cells, so
 * that the row keeps its place whichever column is sorted.
 */
#include "lobby/games/game_rows.h"

#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/games/base_game_info.h"
#include "model/game_data.h"
#include "net/rules/lobby_texts.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/lists/list_item_data.h"

namespace {

// The column's cell of a value that cannot be told.
void SetUndefined(XListItemData& cell, const char* tooltipKey) {
    cell.SetText(GetText("undefined_na"), 0, 0);
    cell.SetTooltip(GetText(tooltipKey));
}

void FillRatingCell(XGamePageKind page, const XNetGameRecord& game, const XScenarioSummary& scenario,
                    XListItemData& cell) {
    if (page == kGamePageFinished) return SetUndefined(cell, "undefined_na_tt");
    // Under Glicko a mentoring game shows a flat 0 on the active page; on the waiting page the
    // same game goes on to the estimate.
    if (page == kGamePageActive && RatingSystemSetting() == kRatingGlicko && (game.flags & kGameMentoring) != 0) {
        cell.SetText(L"0", 0, 0);
        return;
    }
    // Map sizes count from 1 and the index from 0, so size 3 becomes index 2.
    const int32_t sizeIndex = scenario.mapSize - 1;
    const int32_t estimate = RatingGainEstimate(gOwnAlias, game.GetOpponentAlias(), sizeIndex, SizeFactor(sizeIndex),
                                                ScenarioRatingFactor(game.Scenario()));
    // A negative estimate means that there is none; the two pages differ only in the tooltip.
    if (estimate < 0) return SetUndefined(cell, page == kGamePageActive ? "undefined_na" : "undefined_na_tt");
    cell.SetText(FormatText(L"%d", estimate), estimate, 0);
}

// The clock of the side to move, when it still has time.
bool FillChessClockCell(const XNetGameRecord& game, XListItemData& cell, bool colour) {
    // On false the cell is left as it was. FillTimeCell ignores the result and sets the tooltip
    // either way.
    if (!game.IsBothPlaying()) return false;
    const bool side1Moves = IsSideToMove(1, game.ended1, game.ended2);
    int64_t remaining = 0;
    int64_t allowance = 0;
    if (GameClockTimeLeft(game.id, game.turnLimit, side1Moves, remaining, allowance, side1Moves) != 1) return false;
    cell.SetTimes(remaining, kNoGroup, colour, allowance);
    return true;
}

void FillTimeCell(XGamePageKind page, const XNetGameRecord& game, XListItemData& cell) {
    const bool ownToMove = IsOwnSideToMove(game);
    const bool own1 = IsOwnSide1(game);
    // From here on the two moves are named from the player's view, so the code below need not ask
    // again which side the player has.
    const XDateTime& ownMove = own1 ? game.lastMove1 : game.lastMove2;
    const XDateTime& opponentMove = own1 ? game.lastMove2 : game.lastMove1;
    const bool chessClock = (game.flags & kGameChessClock) != 0;
    if (page == kGamePageActive) {
        const bool colour = ownToMove || game.IsAgainstAI();
        // The running time began with the other side's last move: when the player is to move it
        // counts from the opponent's move, otherwise from the player's own.
        if (!chessClock) cell.SetTimes(TurnTimeLeft(ownToMove ? opponentMove : ownMove, game.turnLimit), kNoGroup,
                                       colour, 0);
        else FillChessClockCell(game, cell, colour);
        cell.SetTooltip(GetText(ownToMove ? "player_time_tool_tip" : "opponent_time_tool_tip"));
        return;
    }
    // Games on the waiting page are not the player's turn, so the time counts from the player's
    // own move and the tooltip speaks of the opponent.
    if (!chessClock) cell.SetTimes(TurnTimeLeft(ownMove, game.turnLimit), kNoGroup, false, 0);
    else FillChessClockCell(game, cell, false);
    cell.SetTooltip(GetText("opponent_time_tool_tip"));
}

void FillCountryCell(const XNetGameRecord& game, XListItemData& cell) {
    XNetPlayerRecord player;
    if (!GetNetDataStore()->GetPlayer(game.GetOpponentAlias(), player)) {
        cell.SetText(GetText("undefined_na"), kNoGroup, 0);
        return;
    }
    // The country is a fixed byte array that may be filled to its end without a zero; the bound
    // keeps the read inside it.
    const size_t length = strnlen(reinterpret_cast<const char*>(player.country.data()), player.country.size());
    cell.SetText(NarrowToWString(std::string(reinterpret_cast<const char*>(player.country.data()), length)), kNoGroup,
                 0);
}

}  // namespace

XScenarioSummary SummarizeScenario(const std::string& scenario) {
    XScenarioSummary summary;
    XLuaScriptParser parser(0);
    char path[600] = {};
    if (GetScenarioInfo(parser, scenario.c_str(), path, sizeof path)) {
        summary.title = parser.GetTitle();
        summary.mapSize = parser.GetMapSize();
    }
    // The file name stands in both for a script that cannot be read and for one that gives an
    // empty title.
    if (summary.title.empty()) summary.title = NarrowToWString(scenario);
    return summary;
}

void FillGameCells(XGamePageKind page, const XNetGameRecord& game, XListItemData* cells) {
    const XScenarioSummary scenario = SummarizeScenario(game.Scenario());
    cells[1].SetInt(game.id);
    // The alias, the title and the end-turn count are passed in this order, which the
    // game_info_txt text has to follow.
    cells[2].SetText(FormatText(GetText("game_info_txt"), game.GetOpponentAlias(), scenario.title, OwnEndTurns(game)),
                     kNoGroup, 0);
    FillRatingCell(page, game, scenario, cells[3]);
    if (page == kGamePageFinished) FillCountryCell(game, cells[4]);
    else FillTimeCell(page, game, cells[4]);
}

void FillMessageCells(const XNetMessageRecord& message, XListItemData* cells) {
    cells[0].SetObject(nullptr, kPinnedKey, kPinnedKey);
    // Cells with nothing to show need the pinned key too, or sorting by their column would move
    // the message in among the games.
    for (int column : {1, 3, 4}) cells[column].SetTextA("", kPinnedKey, 0);
    cells[2].SetText(FormatText(GetText("net_message"), FormatPlayerName(message.Alias())), kPinnedKey, message.id);
}

std::string MessageWebAddress(const XNetMessageRecord& message) {
    const char* address = message.text + kMessageTextBytes;
    // The address starts at byte 256 of 512, so at most 512 - 256 = 256 bytes are read, even when
    // it fills its half without a terminator.
    return std::string(address, strnlen(address, sizeof message.text - kMessageTextBytes));
}
