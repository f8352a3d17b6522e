/*
 * Runs the lobby page from which a player sends a network challenge, either open to anybody within
 * a span of ranks or aimed at one opponent picked from a table. SetMode swaps the two sets of
 * controls over the options the base class provides, and the stored mode decides the layout, the
 * checks and the form that is built. FillOpponents copies the players from the net data store into
 * table rows, and the selected row then feeds the comparison text, the message and info buttons
 * and the challenge itself. Tick polls the selections and the connection to enable or disable the
 * buttons. Data that arrives while the table is not in view sets refillPending_, and the refill
 * waits until the table is shown. SendChallenge turns the controls into a record, adds it to the
 * stored challenges and starts the action queue.
 */
#include "lobby/challenges/send/challenge_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/scenarios/scenario_list2.h"
#include "lobby/challenges/challenge_cells.h"
#include "lobby/challenges/challenge_input_box.h"
#include "lobby/challenges/position_log.h"
#include "lobby/games/player_info_dialog.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "net/records/message_record.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"
#include "net/rules/rank_names.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_align.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kDialogLabelColour = 0xFF67A3D4;
constexpr uint32_t kRankLabelColour = 0xFF67A4D3;
constexpr uint32_t kOptionColour = 0xFFFFD794;
constexpr uint32_t kOptionCheckedColour = 0xFFFFBA46;
constexpr int32_t kOpponentColumns = 8;
// The blank keys belong to columns 0, 2, 3 and 6, which get header icons in BuildControls. The
// order must match the cells filled in FillOpponents, because the column number is also what the
// sort setting stores.
constexpr const char* kOpponentColumnKeys[kOpponentColumns] = {"", "sort_alias", "", "", "sort_rank", "sort_score", "", "sort_login"};
// The widths add up to 100, so widening one column means narrowing another.
constexpr int32_t kOpponentColumnWidths[kOpponentColumns] = {12, 20, 7, 10, 18, 11, 10, 12};
constexpr int32_t kOpponentColumnLayout[kOpponentColumns] = {0, 1, 1, 2, 1, 2, 2, 2};
constexpr int32_t kStatusDoNotDisturb = 2;
// Column 6 holds the player's place, so without a stored setting the table is sorted by place.
constexpr int32_t kSortColumnDefault = 6;
constexpr int32_t kPersonalButtonGap = 10;
constexpr size_t kMaxMessage = 250;

// The payload is the one FillOpponents puts into a row's first cell. Callers pass the selected row
// unchecked, so a null row has to come back as null here.
const XNetPlayerRecord* RowPlayer(const XListItemData* row) {
    return RowPayload<XNetPlayerRecord>(row);
}

// Uses the Peek accessors and checks both results, so it can be asked at any time, also before a
// server or store exists. A transparent connection counts as offline even while chat is enabled.
bool Online() {
    XNetDataStore* store = PeekNetDataStore();
    return PeekGameServer() && store && store->IsChatEnabled() && !gTransparentConnection;
}

// The classic score is a fraction cut towards zero, so 1500.9 shows as 1500.
int32_t ScoreOf(const XNetPlayerRecord& p, bool glicko) {
    return glicko ? p.rating : static_cast<int32_t>(p.classicScore);
}

int32_t PlaceOf(const XNetPlayerRecord& p, bool glicko) {
    return glicko ? p.glickoPlace : p.place;
}

}  // namespace

// Only the send button is attached by the constructor; the controls of either mode appear once
// SetMode is called. SetSize comes last because the layout reads the controls BuildControls
// creates.
XChallengeDialog::XChallengeDialog(int32_t mode, int32_t width, int32_t height)
    : XBaseSendChallengeDialog(mode, width, height, "menu_send_public_info"), mode_(mode) {
    BuildControls();
    SetSize(width, height);
}

XChallengeDialog::~XChallengeDialog() = default;

void XChallengeDialog::Destroy() {
    // The list is swapped out first, so a repeated call finds it empty and destroys nothing twice.
    // The controls made here go before the base class tears down its own.
    std::vector<XWin*> owned;
    owned.swap(ownedHere_);
    for (XWin* control : owned) RemoveAndDestroy(control);
    XBaseSendChallengeDialog::Destroy();
}

// The button is put on the list Destroy works through but is not attached to the page; that is
// left to the caller.
XTiledLocalCtrlItem* XChallengeDialog::MakeButton(const char* caption, int32_t width, int32_t skin, const char* help,
                                                  XCallback<> click) {
    auto* button = new XTiledLocalCtrlItem(GetText(caption), width, -1, -1, skin);
    button->SetHelpText(GetText(help).c_str());
    button->SetClickHandler(std::move(click));
    ownedHere_.push_back(button);
    return button;
}

void XChallengeDialog::BuildControls() {
    // Registers a control for Destroy and hands back the same typed pointer, so creation and
    // ownership stay in one expression. A control made without it would not be released by
    // Destroy.
    auto own = [this](auto* control) {
        ownedHere_.push_back(control);
        return control;
    };
    send_ = MakeButton("net_send_chal", -1, 10, "tooltip_send_challenge",
                       XCallback<>(&XChallengeDialog::SendChallenge, this));
    Attach(send_);
    // The width is fixed here and LayoutPublic only moves the frame. A page 900 wide gives 615,
    // and from 930 on the frame stays at 645.
    publicFrame_ = own(new XBorderWithBg(std::min(645, GetWidth() - 285), 370, 0));
    gamesCount_ = own(new XSimpleSelectBox(GetText("ne_000"), true));
    // The number is the count of games offered and is read back as the option's value: the fourth
    // option means 5 games, not 4. The option with value 1 starts checked.
    const std::pair<const char*, int32_t> counts[] = {{"ne_001", 1}, {"ne_002", 2}, {"ne_003", 3}, {"ne_004", 5}};
    for (const auto& [key, value] : counts)
        gamesCount_->AddOption(GetText(key), value, value == 1, kOptionColour, kOptionCheckedColour);
    fromLabel_ = own(new XTextCtrl(GetText("word_from"), kRankLabelColour, gUIFonts[kSystemFont13], 0));
    toLabel_ = own(new XTextCtrl(GetText("word_to"), kRankLabelColour, gUIFonts[kSystemFont13], 0));
    lowestRank_ = own(new XSelectCtrl(180, 0, false, 5));
    highestRank_ = own(new XSelectCtrl(180, 0, false, 5));
    // The entry id is the rank number itself, so the field's value can go straight into the
    // challenge form.
    for (int32_t rank = kLowestRank; rank <= kHighestRank; ++rank) {
        lowestRank_->AddItem(GetText(RankName(rank)), rank, nullptr);
        highestRank_->AddItem(GetText(RankName(rank)), rank, nullptr);
    }
    // The starting span runs from the lowest to the highest rank, which shuts nobody out.
    lowestRank_->SelectById(kLowestRank);
    highestRank_->SelectById(kHighestRank);
    publicInfo_ = own(new XMultiLineCtrl(500, 90, gUIFonts[kSystemFont13], 2));
    gamesCountText_ = own(new XTextCtrlAlign(GetText("games_count_description"), 500, 40, kDialogLabelColour,
                                             gUIFonts[kSystemFont13], 2));
    // RenderChapter picks text by chapter name, so the plain text is wrapped in a chapter whose
    // name only has to match the one asked for on the next line.
    XMarkupText info(L"[chapter xxx]" + GetText("net_public_chal") + L"[/chapter]", true);
    info.RenderChapter(L"xxx", *publicInfo_);
    publicInfo_->Relayout();
    filterPanel_ = own(new XTiledWin(530, 106, 4));
    skipLabel_ = own(new XTextCtrl(GetText("skip_txt"), kDialogLabelColour, gUIFonts[kSystemFont13], 0));
    // Without stored settings, offline players are hidden and players with older versions are
    // shown.
    offlineFilter_ = own(new XCheckBox(GetText("net_skip_offline"), GetSettingInt("misc", "OfflineFilter", 1) != 0,
                                       XCallback<>(&XChallengeDialog::OnOfflineFilterToggled, this),
                                       gUIFonts[kSystemFont13], true));
    offlineFilter_->SetTextColor(kDialogLabelColour);
    oldFilter_ = own(new XCheckBox(GetText("net_skip_old"), GetSettingInt("misc", "OldVersionsFilter", 0) != 0,
                                   XCallback<>(&XChallengeDialog::OnOldVersionsFilterToggled, this),
                                   gUIFonts[kSystemFont13], true));
    oldFilter_->SetTextColor(kDialogLabelColour);
    info_ = MakeButton("sort_info", 137, 7, "tooltip_more_button", XCallback<>(&XChallengeDialog::ShowOpponentInfo, this));
    message_ = MakeButton("net_message2", 137, 7, "tooltip_send_message",
                          XCallback<>(&XChallengeDialog::SendMessageToOpponent, this));
    refresh_ = MakeButton("net_refresh", 137, 7, "tooltip_refresh_button",
                          XCallback<>(&XChallengeDialog::OnRefreshClicked, this));
    compareFrame_ = own(new XBorderWithBg(300, 60, 0));
    compareText_ = own(new XMultiLineCtrl(290, 50, gUIFonts[kSystemFont13], 1));
    compareMarkup_ = std::make_unique<XMarkupText>(L"", true);
    opponents_ = own(new XTable(kOpponentColumns, 500, 200, kOpponentColumnKeys, kOpponentColumnWidths, false));
    opponents_->UsePooledWindows();
    opponents_->SetHeaderIcon(0, "player_online_status_icon.dds", nullptr, 30, 20);
    opponents_->SetHeaderIcon(2, "icon_country.dds", GetText("sort_country").c_str(), 20, 20);
    opponents_->SetHeaderIcon(3, "icon_victory.tga", GetText("sort_victories").c_str(), 22, 27);
    opponents_->SetHeaderIcon(6, "icon_place.tga", GetText("sort_place").c_str(), 31, 21);
    opponents_->SetSelectionHandler(XCallback<XListItemData*>(&XChallengeDialog::OnOpponentSelected, this));
    opponents_->SetSortHandler(XCallback<int32_t, bool>(&XChallengeDialog::OnSortChanged, this));
    int32_t column = GetSettingInt("network", "PlayersListSortColumnNo", kSortColumnDefault);
    // A stored column outside 0 to 7 falls back to the first column instead of indexing past the
    // table.
    if (column < 0 || column >= kOpponentColumns) column = 0;
    // The direction is stored as 1 for ascending and 2 for descending, the same numbers
    // OnSortChanged writes. Any other stored value counts as descending.
    const bool ascending = GetSettingInt("network", "PlayersListSortColumnDirection", 1) == 1;
    opponents_->SortBy(column, ascending ? 1 : 2);
}

int XChallengeDialog::OnSortChanged(int32_t column, bool ascending) {
    SetSettingInt("network", "PlayersListSortColumnNo", column);
    SetSettingInt("network", "PlayersListSortColumnDirection", ascending ? 1 : 2);
    return 0;
}

void XChallengeDialog::SetMode(int32_t mode) {
    // The mode has to be set before anything else, since the comparison and the layout called
    // below both branch on it.
    mode_ = mode;
    XWin* const publicControls[] = {publicFrame_, fromLabel_, toLabel_, lowestRank_, highestRank_,
                                    publicInfo_,  gamesCountText_, gamesCount_};
    XWin* const personalControls[] = {filterPanel_, skipLabel_, offlineFilter_, oldFilter_, opponents_,
                                      info_,        message_,   refresh_,       compareFrame_, compareText_};
    XCheckBox* rating = RatingBox();
    if (mode == kChallengeModePersonal) {
        for (XWin* control : publicControls) Detach(control);
        for (XWin* control : personalControls) Attach(control);
        // Catches up on changes that came in while the table was hidden. It must precede the lines
        // below, which read the selected row.
        if (refillPending_) FillOpponents(true, nullptr);
        OnOpponentSelected(opponents_->GetSelectedRow());
        // The rated box is usable only while an opponent is selected. It is enabled first because
        // the other mode may have left it disabled.
        if (rating) {
            rating->Enable();
            rating->checked = opponents_->GetSelectedRow() ? 1 : 0;
            if (!rating->checked) rating->Disable();
        }
        SetCaption(GetText("menu_send_personal_info"));
    } else {
        for (XWin* control : personalControls) Detach(control);
        for (XWin* control : publicControls) Attach(control);
        // Here the rated box depends on a selected scenario instead of an opponent.
        if (rating) {
            rating->Enable();
            rating->checked = GetSelectedScenario() ? 1 : 0;
            if (!rating->checked) rating->Disable();
        }
        if (ScenarioList()) ScenarioList()->Fill();
        SetCaption(GetText("menu_send_public_info"));
    }
    OnScreenResize();
}

// Gives an empty string when no row is selected; callers treat that as having no opponent.
std::string XChallengeDialog::SelectedOpponent() const {
    const XNetPlayerRecord* player = RowPlayer(opponents_ ? opponents_->GetSelectedRow() : nullptr);
    return player ? player->Alias() : std::string();
}

// Rebuilds the table from the store. The player to keep is the one named by keepAlias or, when
// that is null, the one selected now. If that player is gone, the table goes back to its first
// row.
void XChallengeDialog::FillOpponents(bool resort, const std::string* keepAlias) {
    refillPending_ = false;
    // Must be read before the rows are cleared, as the selected alias comes from a row.
    std::string keep = keepAlias ? *keepAlias : SelectedOpponent();
    opponents_->ClearRows(false);
    XNetDataStore* store = PeekNetDataStore();
    if (!store) return;
    // Setting 1 takes both the score and the place from the Glicko fields; any other value uses
    // the classic ones.
    const bool glicko = RatingSystemSetting() == 1;
    const bool skipOffline = offlineFilter_->checked != 0;
    const bool skipOld = oldFilter_->checked != 0;
    int32_t keepRow = -1;
    int32_t rows = 0;
    for (const auto& [alias, player] : store->Players()) {
        if (IsAIOpponentName(alias)) continue;
        const int32_t presence = PresenceOf(alias);
        // The kept player passes both filters, so a selected opponent does not vanish on going
        // offline, and ChallengeAlias can bring up a player the filters would hide.
        if (alias != keep) {
            if (skipOffline && presence == kPresenceUnknown) continue;
            if (skipOld && VersionLess(player.clientVersion, ClientVersionCode())) continue;
        }
        XListItemData cells[kOpponentColumns];
        FillIconCell(cells[0], *opponents_, presence, &player, false);
        cells[1].SetTextA(alias, kNoGroup, 0);
        FillCountryCell(cells[2], &player);
        cells[3].SetInt(player.victories);
        cells[4].SetText(GetText(RankName(player.rank)), kNoGroup, player.rank);
        cells[5].SetInt(ScoreOf(player, glicko));
        cells[6].SetInt(PlaceOf(player, glicko));
        FillLoginCell(cells[7], &player);
        // RowPlayer reads this payload. A row without it would count as having no player, and
        // nothing could be sent to it.
        cells[0].SetUserData(std::make_unique<XUserDataOf<XNetPlayerRecord>>(player));
        opponents_->AddRow(cells, kOpponentColumnLayout);
        if (alias == keep) keepRow = rows;
        ++rows;
    }
    if (resort) opponents_->Resort();
    if (rows == 0) return;
    // The kept player's place after the sort.
    int32_t select = 0;
    // keepRow only tells that the player was added; its number is out of date once the table is
    // sorted. A player added as row 7 may now be row 2, so the rows are searched by alias.
    if (keepRow >= 0) {
        for (int32_t i = 0; i < opponents_->List()->GetRowCount(); ++i) {
            const XListItemData* row = opponents_->List()->GetDataRow(i);
            const XNetPlayerRecord* player = RowPlayer(row);
            if (player && player->Alias() == keep) select = i;
        }
    }
    opponents_->ScrollTo(select);
}

// Prepares the page for a challenge to a given player. It leaves the mode alone, so the caller has
// to have personal mode set for the opponent to count.
void XChallengeDialog::ChallengeAlias(const std::string& alias, int32_t side, const std::string& scenarioFile) {
    FillOpponents(true, &alias);
    SetSide(side);
    SelectScenario(scenarioFile);
}

// Ticks the rated box only when there was something to compare, so a click in public mode or
// without a player leaves it as it was.
int XChallengeDialog::OnOpponentSelected(XListItemData* row) {
    if (!UpdateComparison(row)) return 0;
    if (RowPlayer(row) && RatingBox()) RatingBox()->checked = 1;
    return 1;
}

// Writes how the own player stands against the row's player and what a win may bring. Returns 0
// when there is nothing to compare: public mode, no opponent, no store, or the own alias missing
// from the store.
int XChallengeDialog::UpdateComparison(const XListItemData* row) {
    if (mode_ == kChallengeModePublic) return 0;
    compareText_->Clear();
    const XNetPlayerRecord* opponent = RowPlayer(row);
    XNetDataStore* store = PeekNetDataStore();
    if (!opponent || !store) return 0;
    const std::optional<XNetPlayerRecord> own = store->FindPlayer(gOwnAlias);
    if (!own) return 0;
    // The own row counts as handled but leaves the text empty.
    if (opponent->Alias() == gOwnAlias) return 1;
    const bool glicko = RatingSystemSetting() == 1;
    // In the classic system the opponent's score is cut to a whole number first and the difference
    // is cut again. With 1499.5 against 1500.9 that is 1499.5 - 1500 = -0.5, which becomes 0 and
    // selects the text for equal points.
    const int32_t d = glicko ? own->rating - opponent->rating
                             : static_cast<int32_t>(own->classicScore - static_cast<float>(static_cast<int32_t>(opponent->classicScore)));
    const int32_t p = PlaceOf(*own, glicko) - PlaceOf(*opponent, glicko);
    // Size 1 and factor 1 stand in when no scenario is selected or its map size is unknown. The
    // estimate takes the size counted from zero, so size 1 is passed as 0.
    int32_t mapSize = 1;
    float factor = 1.0f;
    if (const XScenarioItem2* item = GetSelectedScenario()) {
        const XScenarioFacts facts = ReadScenarioFacts(ChallengeScenarioName(item->GetFileName()));
        if (facts.mapSize > 0) mapSize = facts.mapSize;
        factor = ScenarioRatingFactor(ChallengeScenarioName(item->GetFileName()));
    }
    int32_t g = RatingGainEstimate(gOwnAlias, opponent->Alias(), mapSize - 1, SizeFactor(mapSize - 1), factor);
    // An estimated loss is shown as a gain of 0.
    if (g < 0) g = 0;
    const std::wstring alias = NarrowToWString(opponent->Alias());
    std::wstring text;
    if (d != 0) {
        text = FormatText(GetText("players_compare_txt"), std::abs(d), std::abs(p),
                          GetText(d <= 0 ? "behind_txt" : "ahead_txt"), alias, g);
    } else {
        text = FormatText(GetText("players_compare_equal_pts"), std::abs(p),
                          GetText(p <= 0 ? "behind_txt" : "ahead_txt"), alias, g);
    }
    compareMarkup_->SetText(L"[chapter xxx]" + text + L"[/chapter]");
    compareMarkup_->RenderChapter(L"xxx", *compareText_);
    compareText_->Relayout();
    // The height of the new text decides where the comparison frame starts, so the page is laid
    // out again.
    OnScreenResize();
    return 1;
}

int XChallengeDialog::OnScenarioSelected(XCtrlItem* item) {
    auto* scenario = dynamic_cast<XScenarioItem2*>(item);
    if (!scenario) return 0;
    // Done before the check for the same scenario below, because the estimated gain depends on the
    // selected map and should be refreshed even when the row was handled before.
    if (mode_ == kChallengeModePersonal) UpdateComparison(opponents_->GetSelectedRow());
    const bool playable = GetScenarioStatus(scenario->GetFileName().c_str(), false) == kScenarioPlayable;
    if (playable) send_->Enable();
    else send_->Disable();
    // Selecting the current scenario again stops here, so its rated box and options are not reset.
    if (scenario->GetFileName() == GetScenarioName()) return 0;
    if (RatingBox()) {
        RatingBox()->Enable();
        RatingBox()->checked = 1;
    }
    LoadScenarioSettings(scenario->GetFileName());
    ShowMapIcon(scenario->GetFileName());
    return 1;
}

// The row is null for a public challenge, which skips the check of the units set. In personal mode
// a null row means no opponent, and the answer is no.
bool XChallengeDialog::CanSendChallenge(const XCtrlItem* scenario, const XListItemData* row) {
    XNetDataStore* store = PeekNetDataStore();
    if (!store || !store->IsChatEnabled() || !scenario) return false;
    if (mode_ == kChallengeModePersonal && !row) return false;
    const auto* item = dynamic_cast<const XScenarioItem2*>(scenario);
    if (!item || GetScenarioStatus(item->GetFileName().c_str(), false) != kScenarioPlayable) return false;
    XChallengeOptions options;
    if (!ReadOptions(options)) return false;
    // The units set is tested as bits: one bit shared with the acceptable sets is enough, and a
    // value of 0 fails.
    return !row || (static_cast<uint32_t>(options.unitSet) & kChallengeAcceptableUnitSets) != 0;
}

// Keeps the span from turning upside down by moving the upper rank only. With lowest 5 and highest
// 3, the highest becomes 5, whichever list was changed.
void XChallengeDialog::UpdateRankLists() {
    const int32_t low = lowestRank_->Field()->value;
    const int32_t high = highestRank_->Field()->value;
    if (high < low) highestRank_->SelectById(low);
}

void XChallengeDialog::Tick() {
    // While another tab is in front nothing is polled, and the base class tick is skipped too.
    if (XInternetGameWin::GetLobbyTab() != kTabSendChallenge) return;
    if (mode_ == kChallengeModePublic) UpdateRankLists();
    UpdateUnitSetChoice();
    const bool online = Online();
    if (online) refresh_->Enable();
    else refresh_->Disable();
    XListItemData* row = opponents_->GetSelectedRow();
    const XNetPlayerRecord* player = RowPlayer(row);
    if (online) {
        info_->Enable();
        // The own row, a player who does not want to be disturbed and an empty selection end up in
        // the last branch, where both messages and challenges are switched off.
        if (mode_ == kChallengeModePersonal && player && player->Alias() != gOwnAlias &&
            player->accountStatus != kStatusDoNotDisturb) {
            message_->Enable();
            if (CanSendChallenge(GetSelectedScenario(), row)) send_->Enable();
            else send_->Disable();
        } else if (mode_ == kChallengeModePublic) {
            message_->Disable();
            if (CanSendChallenge(GetSelectedScenario(), nullptr)) send_->Enable();
            else send_->Disable();
        } else {
            message_->Disable();
            send_->Disable();
        }
    } else {
        send_->Disable();
        info_->Disable();
        message_->Disable();
    }
    LogPositions();
    XBaseSendChallengeDialog::Tick();
}

// Called from each tick on this tab. In public mode the text holds only the send button, as the
// table is detached then.
void XChallengeDialog::LogPositions() {
    // Where the opponents and the send button are, for whoever drives the window from outside.
    std::string shown = "mode " + std::to_string(mode_) + " send " + CentreText(send_) + " enabled " +
                        std::to_string(send_->IsEnabled() ? 1 : 0);
    if (mode_ == kChallengeModePersonal && opponents_->List()) {
        for (int32_t i = 0; i < opponents_->List()->GetRowCount(); ++i) {
            const XNetPlayerRecord* player = RowPlayer(opponents_->List()->GetDataRow(i));
            // Column 1 is the alias cell, so the logged point lies on the player's name.
            const XTableItem* cell = opponents_->GetCell(i, 1);
            shown += " | " + (player ? player->Alias() : std::string("?")) + " " + CentreText(cell);
        }
    }
    LogPositionsWhenChanged("challenge dialog", shown, lastLoggedOpponents_);
}

// In personal mode characters from 32 up, the printable ones, are reported as handled and go no
// further. Control characters such as 13 for Enter still reach the window's own handling.
int XChallengeDialog::OnChar(uint32_t character) {
    if (mode_ == kChallengeModePersonal && character >= 32) return 1;
    return XMultiplayerBgWin::OnChar(character);
}

int XChallengeDialog::OnShow() {
    // A refill put off while the page was hidden is made up for here; in public mode it stays
    // pending until SetMode turns to the table.
    if (refillPending_ && mode_ == kChallengeModePersonal) FillOpponents(true, nullptr);
    SetFocus(this);
    return 0;
}

// Rebuilding is put off unless the table is really in view, so a hidden page only remembers that
// its rows are stale.
void XChallengeDialog::OnDataChanged(int32_t) {
    if (IsShown(true) && mode_ == kChallengeModePersonal) FillOpponents(true, nullptr);
    else refillPending_ = true;
}

// Rebuilds the table only when the change can alter which players are listed. With the offline
// filter on, that is a step to or from the unknown state; a change between two known states only
// marks the rows as stale.
void XChallengeDialog::OnPlayerPresence(const std::string& alias, int32_t state) {
    if (alias.empty() || IsAIOpponentName(alias)) return;
    bool matched = false;
    XSmartListCtrl* list = opponents_->List();
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i) {
        const XNetPlayerRecord* player = RowPlayer(list->GetDataRow(i));
        if (!player || player->Alias() != alias) continue;
        matched = true;
        const int32_t old = list->GetDataRow(i)->key2;
        if (old == state) continue;
        if (offlineFilter_->checked && (old == kPresenceUnknown || state == kPresenceUnknown)) {
            // The refill replaces the rows this loop walks over, so the method has to leave at
            // once.
            FillOpponents(true, nullptr);
            return;
        }
        // The row shows the new state at the next refill; a presence within one side of the
        // filter does not reorder the table.
        refillPending_ = true;
    }
    // A player who was filtered out has no row to match; on coming online, a refill is what brings
    // the row in.
    if (!matched && offlineFilter_->checked && state != kPresenceUnknown) FillOpponents(true, nullptr);
}

int XChallengeDialog::OnOfflineFilterToggled() {
    // The setting is only for the next start of the page; FillOpponents reads the box itself.
    SetSettingInt("misc", "OfflineFilter", offlineFilter_->checked ? 1 : 0);
    FillOpponents(true, nullptr);
    return 0;
}

int XChallengeDialog::OnOldVersionsFilterToggled() {
    SetSettingInt("misc", "OldVersionsFilter", oldFilter_->checked ? 1 : 0);
    FillOpponents(true, nullptr);
    return 0;
}

// The record is reset first, so after a failure nothing of an earlier challenge is left in it.
// Personal mode without a selected opponent returns false.
bool XChallengeDialog::BuildChallenge(XChallengeRecord& record) {
    record = XChallengeRecord();
    XChallengeSendForm form;
    form.personal = mode_ == kChallengeModePersonal;
    if (form.personal) {
        form.opponent = SelectedOpponent();
        if (form.opponent.empty()) return false;
    }
    XChallengeOptions options;
    ReadOptions(options);
    form.lowestRank = lowestRank_->Field()->value;
    form.highestRank = highestRank_->Field()->value;
    const XSimpleCheckBox* games = gamesCount_->GetChecked();
    // With no option checked, a single game is offered.
    form.gamesOffered = games ? games->value : 1;
    form.rated = RatingBox() && RatingBox()->checked;
    // The leading colons reach the free function; without them the name would find this method,
    // which takes other arguments.
    return ::BuildChallenge(options, form, record);
}

// Nothing is stored or sent until the player confirms the text box, whose answer 0 means OK.
// Returns 0 when the challenge cannot be built or the box is cancelled.
int XChallengeDialog::SendChallenge() {
    XChallengeRecord record;
    if (!BuildChallenge(record)) return 0;
    std::wstring typed;
    if (RunChallengeInputBox(GetText("warning_072"), kInputOkCancelChallenge, typed) != 0) return 0;
    // The text is limited to 250 before it goes into the record's fixed field.
    SetFieldText(record.text, InputBytes(typed, kMaxMessage));
    std::vector<XChallengeRecord> list = StoredChallenges();
    list.push_back(record);
    // The challenge joins the stored list before the queue is made, so it stays there even when no
    // queue starts.
    GetNetDataStore()->SetChallenges(list);
    LogNotice("challenge sent to %s on %s", record.Alias1() == gOwnAlias ? record.Alias2().c_str() : record.Alias1().c_str(),
              record.Scenario().c_str());
    if (MakeSendChallengesQueue(&record)) GetActionQueue()->Start(true);
    return 1;
}

int XChallengeDialog::SendMessageToOpponent() {
    XNetDataStore* store = PeekNetDataStore();
    const std::string alias = SelectedOpponent();
    if (!store || !store->IsChatEnabled() || alias.empty()) return 0;
    // The box opens with the text left from a failed attempt. Cancelling returns before
    // unsentMessage_ is touched, so that older text is kept and new edits are dropped.
    std::wstring typed = unsentMessage_;
    const int32_t answer = RunChallengeInputBox(GetText("menu_sendmessage"), kInputOkCancel, typed);
    if (answer != 0) return 0;
    XNetMessageRecord message;
    SetFieldText(message.alias, alias);
    // The limit is one less than the field's size, which leaves room for the closing zero.
    SetFieldText(message.text, InputBytes(typed, sizeof message.text - 1));
    XPacket request, reply;
    request.PushInt(kRequestSendMessage);
    const auto bytes = SerializeMessageRecord(message);
    request.PushBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), true);
    auto* connection = new XConnectionDialog(false);
    // Holds a reference while the request runs and the window is removed, so the pointer stays
    // valid until the end of the method.
    XWinRef keep(connection);
    const bool sent = connection->SendRequest(&request, &reply, GetText("txt_send_mess"));
    RemoveAndDestroy(connection);
    // A message the server did not take is offered again instead of being lost.
    unsentMessage_ = sent ? std::wstring() : typed;
    return 1;
}

int XChallengeDialog::ShowOpponentInfo() {
    const XNetPlayerRecord* player = RowPlayer(opponents_->GetSelectedRow());
    // Tick enables the info button whenever the page is online, without looking at the selection,
    // so the missing opponent has to be handled here.
    if (!player || player->Alias().empty()) {
        RunLobbyMessageBox(L"No selected opponent", kLobbyBoxOk);
        return 0;
    }
    auto* dialog = new XPlayerInfoDialog(*player);
    dialog->DoModal(true);
    return 1;
}

int XChallengeDialog::OnRefreshClicked() {
    QueuePlayerListRefresh();
    XNetDataStore* store = PeekNetDataStore();
    // The connection window opens only for a first load, when the store has no players yet. With
    // players already listed the refresh is queued without it, and the parent check keeps a window
    // that is already up from being opened twice.
    if (gConnInfo && !gConnInfo->parent && XInternetGameWin::GetLobbyTab() == kTabSendChallenge && store &&
        !store->HasPlayers() && mode_ != kChallengeModePublic)
        gConnInfo->DoModal(false);
    return 0;
}

void XChallengeDialog::SetSize(int32_t width, int32_t height) {
    // The top left corner stays in place. The rectangle has to be set before the layout, which
    // places the controls from its edges.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    OnScreenResize();
}

int XChallengeDialog::OnScreenResize() {
    XBaseSendChallengeDialog::OnScreenResize();
    if (!send_) return 0;
    send_->MoveTo(rect.right - send_->GetWidth(), rect.bottom - send_->GetHeight());
    if (mode_ == kChallengeModePersonal) LayoutPersonal();
    else LayoutPublic();
    return 0;
}

// Places the controls from the top down and the buttons level with the send button, so send_ must
// have been moved already. The later positions read the rectangles set by the earlier ones, so the
// order matters.
void XChallengeDialog::LayoutPersonal() {
    filterPanel_->MoveTo(rect.left, rect.top + 60);
    skipLabel_->MoveTo(rect.left + 20, rect.top + 80);
    offlineFilter_->MoveTo(skipLabel_->rect.right + 20, skipLabel_->rect.top);
    oldFilter_->MoveTo(offlineFilter_->rect.left, offlineFilter_->rect.bottom + 5);
    // A strip of 285 on the right stays free of these controls: a page 1000 wide gives a table of
    // 715.
    const int32_t tableWidth = GetWidth() - 285;
    const int32_t tableHeight = GetHeight() - info_->GetHeight() - filterPanel_->GetHeight() - 140;
    opponents_->SetSize(tableWidth, tableHeight);
    opponents_->MoveTo(rect.left, filterPanel_->rect.bottom + 10);
    // Text 34 high gives a box of 54 and a frame of 62. An empty text counts as 17, so the frame
    // does not shrink below 45.
    const int32_t textHeight = std::max(compareText_->GetContentHeight(), 17) + 20;
    compareText_->SetSize(tableWidth + 2 - 10, textHeight);
    compareFrame_->SetSize(tableWidth, textHeight + 8);
    const int32_t buttonsY = send_->rect.top;
    int32_t frameTop = buttonsY - 20 - compareFrame_->GetHeight();
    // On a low page the frame would slide up over the table, so it starts at least 5 below the
    // table's end.
    frameTop = std::max(frameTop, opponents_->rect.bottom + 5);
    compareFrame_->MoveTo(rect.left, frameTop);
    compareText_->MoveTo(rect.left + 5, frameTop + 5);
    const int32_t group = info_->GetWidth() + message_->GetWidth() + refresh_->GetWidth() + 2 * kPersonalButtonGap;
    // Centres the three buttons under the table. With buttons 137 wide the group takes 3 * 137 +
    // 20 = 431, and under a table of 715 it starts 142 from the left.
    int32_t x = rect.left + (tableWidth - group) / 2;
    for (XTiledLocalCtrlItem* button : {info_, message_, refresh_}) {
        button->MoveTo(x, buttonsY);
        x += button->GetWidth() + kPersonalButtonGap;
    }
}

// The upper part is placed downwards from the frame's top, the rank lists and the info text
// upwards from its bottom. The highest rank therefore goes first, as the lowest rank is placed
// above it and the info text above that.
void XChallengeDialog::LayoutPublic() {
    publicFrame_->MoveTo(rect.left, rect.top + 60);
    gamesCountText_->MoveTo(publicFrame_->rect.left + 20, publicFrame_->rect.top + 20);
    gamesCount_->MoveTo(gamesCountText_->rect.left, gamesCountText_->rect.bottom + 10);
    const int32_t x = gamesCount_->rect.left;
    // The height of the field is used for the spacing between the two lists, which share the
    // offset of 70 that leaves room for their labels.
    const int32_t listHeight = highestRank_->Field()->GetHeight();
    highestRank_->MoveTo(x + 70, publicFrame_->rect.bottom - 20 - listHeight);
    lowestRank_->MoveTo(x + 70, highestRank_->rect.top - 10 - listHeight);
    fromLabel_->MoveTo(x, lowestRank_->rect.top);
    toLabel_->MoveTo(x, highestRank_->rect.top);
    publicInfo_->MoveTo(x, lowestRank_->rect.top - 20 - publicInfo_->GetHeight());
}
