/*
 * Builds the three game pages on one common table layout. Each constructor makes a table with its
 * own column widths and hands it to the base page through BindTable; the waiting and finished
 * pages then show their own button set. Row clicks and server message rows get special handling on
 * the active page alone. InstallGamePages registers a maker for the games tab, and that maker
 * creates an active page.
 */
#include "lobby/games/game_list_pages.h"

#include <memory>

#include "core/base/texts/text_table.h"
#include "lobby/games/game_rows.h"
#include "lobby/window/internet_game_win.h"
#include "ui/controls/lists/table.h"

namespace {

constexpr int32_t kTableTop = 60;
constexpr int32_t kTableRightMargin = 50;

const char* const kHeaders[XBaseGameInfo::kColumnCount] = {"", "sort_id", "sort_info", "", "sort_time_left"};
const char* const kFinishedHeaders[XBaseGameInfo::kColumnCount] = {"", "sort_id", "sort_info", "", ""};
// Each of the three width rows adds up to 100, here 14 + 10 + 50 + 8 + 18. Keep that sum when a
// column changes.
constexpr int32_t kActiveWidths[XBaseGameInfo::kColumnCount] = {14, 10, 50, 8, 18};
constexpr int32_t kWaitingWidths[XBaseGameInfo::kColumnCount] = {13, 10, 50, 8, 19};
constexpr int32_t kFinishedWidths[XBaseGameInfo::kColumnCount] = {15, 10, 40, 10, 25};

// The page's table, under its caption and left of the detail pane.
XTable* MakeGameTable(XBaseGameInfo* page, const int32_t* widths, bool finished) {
    // A page 1000 wide with a pane of 300 gets a table of 1000 - 300 - 50 = 650.
    const int32_t width = page->GetWidth() - page->GetPaneWidth() - kTableRightMargin;
    auto* table = new XTable(XBaseGameInfo::kColumnCount, width, page->GetHeight() - kTableTop,
                             finished ? kFinishedHeaders : kHeaders, widths, false);
    table->SetHeaderIcon(0, "player_online_status_icon.dds", nullptr, 30, 20);
    table->SetHeaderIcon(3, "icon_victory_bonus.dds", GetText("sort_bonus").c_str(), 21, 20);
    if (finished) table->SetHeaderIcon(4, "icon_country.dds", GetText("sort_country").c_str(), 20, 20);
    return table;
}

}  // namespace

XActiveGames::XActiveGames(int32_t width, int32_t height)
    : XBaseGameInfo(width, height, kGamePageActive, "AG", "menu_games_info") {
    XTable* table = MakeGameTable(this, kActiveWidths, false);
    table->SetActivateHandler(XCallback<XListItemData*>(&XActiveGames::OnRowDoubleClick, this));
    BindTable(table);
}

bool XActiveGames::AddMessageRow(const XNetMessageRecord& message) {
    XListItemData cells[kColumnCount];
    FillMessageCells(message, cells);
    // The whole message travels with the row in cell 0. Its type differs from a game's user data,
    // which is how OnRowAction tells the two kinds of row apart.
    cells[0].SetUserData(std::make_unique<XUserDataOf<XNetMessageRecord>>(message));
    table_->AddRow(cells, LayoutCodes());
    return true;
}

int XActiveGames::OnRowAction(XListItemData* row) {
    // No row, a row without user data and a message row all give null here; they skip the marking
    // and still reach the base class.
    const auto* game = row ? dynamic_cast<const XUserDataOf<XNetGameRecord>*>(row->UserData()) : nullptr;
    // The tests come before MarkGameSeen because that call has an effect: while a reselection
    // runs, a new game must keep its mark.
    if (game && !IsReselecting() && MarkGameSeen(game->value.id)) table_->SetSelectedRowHighlight(0);
    return XBaseGameInfo::OnRowAction(row);
}

int XActiveGames::OnRowDoubleClick(XListItemData*) {
    return OnPlayClicked();
}

XWaitingGames::XWaitingGames(int32_t width, int32_t height)
    : XBaseGameInfo(width, height, kGamePageWaiting, "WG", "menu_waiting_games_info") {
    BindTable(MakeGameTable(this, kWaitingWidths, false));
    ShowWaitingButtons();
}

XFinishedGames::XFinishedGames(int32_t width, int32_t height)
    : XBaseGameInfo(width, height, kGamePageFinished, "WG", "menu_finished_games_info") {
    BindTable(MakeGameTable(this, kFinishedWidths, true));
    ShowFinishedButtons();
}

void InstallGamePages() {
    SetLobbyPageMaker(kTabGames, [](int32_t width, int32_t height) -> XMultiplayerBgWin* {
        return new XActiveGames(width, height);
    });
}

void UninstallGamePages() {
    SetLobbyPageMaker(kTabGames, nullptr);
}
