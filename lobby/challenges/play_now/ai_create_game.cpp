/*
 * Shows a table of games against built-in opponents beside the options of the send-challenge
 * dialog, and starts the chosen one. FillList builds the offers from the cached scenarios and
 * stores a record in each row; that record is what the other methods work on. Selecting a row
 * copies its record into the options, and changing an option writes back into the selected row's
 * record, with skip_ keeping the first from setting off the second. OnPlay turns the record into a
 * game and hands it to the base dialog. Pointers to a row's record last only until the next
 * FillList.
 */
#include "lobby/challenges/play_now/ai_create_game.h"

#include <algorithm>
#include <utility>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "frontend/scenarios/scenario_list2.h"
#include "lobby/challenges/challenge_cells.h"
#include "lobby/challenges/play_now/ai_game_offers.h"
#include "lobby/challenges/play_now/play_now_menu.h"
#include "lobby/challenges/position_log.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "model/player.h"
#include "net/connection/game_server.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"
#include "net/rules/lobby_texts.h"
#include "net/store/net_data_store.h"
#include "platform/sys/files.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/sort_ctrl.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/drop_child.h"

namespace {

constexpr int32_t kAIColumns = 5;
constexpr int32_t kAIPresenceColumn = 0, kAISideColumn = 1, kAIAliasColumn = 2, kAIPointsColumn = 3,
                  kAIScenarioColumn = 4;
constexpr int32_t kAITableRows = 14;
// The height holds all 14 rows plus 40 for what is not a row.
constexpr int32_t kAITableHeight = kAITableRows * XSmartListCtrl::kRowHeight + 40;
constexpr int32_t kAITableTop = 60;
constexpr int32_t kAITableRightMargin = 50;
// The options column at the page's right edge, as the options base lays it out.
constexpr int32_t kAIOptionsColumnWidth = 265;
constexpr int32_t kAIPlayButtonWidth = 150;
constexpr int32_t kAIPlayButtonStyle = 10;
constexpr int32_t kAIIconKind = 1;
constexpr int32_t kAIIconSize = 14;
constexpr int32_t kAIPresenceOffline = 5;
constexpr int32_t kAIGamesChatConnected = 2;

const char* const kAIHeaderKeys[kAIColumns] = {"", "sort_race", "sort_alias", "", "sort_planet_size"};
const int32_t kAIWidths[kAIColumns] = {15, 15, 25, 15, 30};
const int32_t kAILayout[kAIColumns] = {0, 1, 1, 2, 1};

// The result of GetOpponentAlias is ignored; a record without an opponent gives whatever it left
// in the string, which starts empty.
std::string AIOpponentOf(const XChallengeRecord& record) {
    std::string opponent;
    record.GetOpponentAlias(opponent);
    return opponent;
}

// Points into the row itself, so writing through it changes what the row offers. Null for no row
// or for a payload of another type.
XChallengeRecord* AIGameRecord(const XListItemData* row) {
    if (!row) return nullptr;
    auto* data = dynamic_cast<XUserDataOf<XChallengeRecord>*>(row->UserData());
    return data ? &data->value : nullptr;
}

// The presence icon of a built-in opponent: offline or wanting to play; the sort key follows.
void FillAIPresenceCell(XListItemData& cell, XTable& table, const std::string& opponent) {
    const bool offline = PresenceOf(opponent) == kAIPresenceOffline;
    XIconDescriptor icon;
    icon.kind = kAIIconKind;
    icon.width = kAIIconSize;
    icon.height = kAIIconSize;
    icon.texture = offline ? "8516.dds" : "8521.dds";
    icon.tooltip =
        offline ? FormatText(GetText("opp_offline"), NarrowToWString(opponent)) : GetText("opp_instant");
    XWin* window = table.FindPoolWindow(kAIIconKind, {icon}, false, kAIIconSize);
    // Presence is reduced to two sort keys, 5 for offline and 1 for everything else.
    // AIPresenceShown relies on exactly these two values.
    cell.SetObject(window, offline ? kAIPresenceOffline : 1, kNoGroup);
}

bool AIPresenceShown(const XListItemData& cell, int32_t presence) {
    // Reduces the presence in the same way as the cell was filled: a change from 2 to 3 maps to 1
    // both times and needs no new icon.
    return cell.key2 == (presence == kAIPresenceOffline ? kAIPresenceOffline : 1);
}

// The cached scenarios as (name, map size) in the cache's order.
std::vector<std::pair<std::string, int32_t>> CachedScenarioSizes() {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& [name, info] : gScenarioInfoCache) out.emplace_back(name, info.properties.MapSize);
    return out;
}

// A scenario that is not on this machine (the starter may not be) shows its name, unread: reading
// a missing scenario is an error of the scenario reader, and this page rebuilds often.
XScenarioFacts OfferedScenarioFacts(const std::string& scenario) {
    // The disk is looked at only for a scenario that is not in the cache; any other status goes
    // straight to ReadScenarioFacts.
    if (GetScenarioStatus(scenario.c_str(), false) == kScenarioNotCached) {
        const std::string& root = GetScenarioRoot();
        // With an empty root and the scenario "abc" this gives "./scenarios/net/abc.scl".
        const std::string path =
            (root.empty() ? std::string(".") : root) + "/scenarios/net/" + scenario + ".scl";
        if (!plat::FileExists(plat::ResolvePath(path))) {
            XScenarioFacts facts;
            facts.title = NarrowToWString(scenario);
            return facts;
        }
    }
    return ReadScenarioFacts(scenario);
}

}  // namespace

XAICreateGame::XAICreateGame(int32_t width, int32_t height)
    : XBaseSendChallengeDialog(kChallengePageAI, width, height, "menu_ai_games_info") {
    // A page 1000 wide leaves 1000 - 265 - 50 = 685 for the table. SetSize repeats this sum, so
    // both must change together.
    table_ = new XTable(kAIColumns, width - kAIOptionsColumnWidth - kAITableRightMargin, kAITableHeight,
                        kAIHeaderKeys, kAIWidths, false);
    table_->UsePooledWindows();
    table_->SetHeaderIcon(kAIPresenceColumn, "player_online_status_icon.dds", nullptr, 30, 20);
    const std::wstring bonus = GetText("sort_bonus");
    // A missing text is passed as null, not as an empty string.
    table_->SetHeaderIcon(kAIPointsColumn, "icon_victory_bonus.dds", bonus.empty() ? nullptr : bonus.c_str(),
                          21, 20);
    table_->SetSelectionHandler(XCallback<XListItemData*>(&XAICreateGame::OnRowSelected, this));
    AddChild(table_, true);
    play_ = new XTiledLocalCtrlItem(GetText("net_create_instant_game"), kAIPlayButtonWidth, -1, -1,
                                    kAIPlayButtonStyle);
    play_->SetClickHandler(XCallback<>(&XAICreateGame::OnPlay, this));
    AddChild(play_, true);
    SetSettingsChanged(XCallback<>(&XAICreateGame::OnSettingsChanged, this));
    // The three lists pass the selected item to their handler while OnSettingsChanged takes
    // nothing, so the lambda drops the argument.
    const XCallback<XTiledLocalCtrlItem*> changed(std::function<int(XTiledLocalCtrlItem*)>(
        [this](XTiledLocalCtrlItem*) { return OnSettingsChanged(); }));
    for (XSelectCtrl* list : {RevenueList(), DensityList(), IngameList()})
        if (list) list->SetSelectionHandler(changed);
    OnScreenResize();
    // The sort column is chosen before the first FillList, which adds the rows and then calls
    // Resort.
    table_->SortBy(kAIScenarioColumn, 1);
    FillList();
}

XAICreateGame::~XAICreateGame() = default;

void XAICreateGame::Destroy() {
    // The handlers hold a pointer to this dialog, so they are taken off before anything is torn
    // down. The lists are checked for null, as in the constructor.
    for (XSelectCtrl* list : {RevenueList(), DensityList(), IngameList()})
        if (list) list->SetSelectionHandler({});
    SetSettingsChanged({});
    // Both members cleared before either window goes: the removals may call back into this dialog.
    XWin* owned[] = {std::exchange(table_, nullptr), std::exchange(play_, nullptr)};
    for (XWin* own : owned) RemoveAndDestroy(own);
    XBaseSendChallengeDialog::Destroy();
}

void XAICreateGame::SetSize(int32_t width, int32_t height) {
    // Only the width follows the page; the height stays as the table has it. After Destroy has
    // cleared table_ this does nothing.
    if (table_) table_->SetSize(width - kAIOptionsColumnWidth - kAITableRightMargin, table_->GetHeight());
    XBaseSendChallengeDialog::SetSize(width, height);
}

int XAICreateGame::OnScreenResize() {
    // The base goes first, so the table and the button are placed from the rect as it stands after
    // the base has handled the resize.
    XBaseSendChallengeDialog::OnScreenResize();
    if (table_) table_->MoveTo(rect.left, rect.top + kAITableTop);
    // Sits flush in the bottom right corner: a right edge at 1000 and a button 150 wide put its
    // left edge at 850.
    if (play_) play_->MoveTo(rect.right - play_->GetWidth(), rect.bottom - play_->GetHeight());
    return 0;
}

// Returns the first obstacle found, in the order server and data store, chat, scenario. An empty
// text has two meanings, nothing selected or nothing in the way, so callers must check the
// selection themselves, as CanPlay and OnPlay do.
std::wstring XAICreateGame::WhyNotPlayable() const {
    const XChallengeRecord* record = SelectedRecord();
    if (!record) return {};
    XNetDataStore* store = PeekNetDataStore();
    XLobbyChat* chat = GetLobbyChat();
    if (!PeekGameServer() || !store) return GetText("onoffline_btn_server_tt");
    if (!store->IsChatEnabled() || !chat || chat->GetConnectState() != kAIGamesChatConnected)
        return GetText("onoffline_btn_chat_tt");
    if (GetScenarioStatus(record->Scenario().c_str(), false) != kScenarioPlayable)
        return FormatText(GetText("net_nomap"), OfferedScenarioFacts(record->Scenario()).title);
    return {};
}

bool XAICreateGame::CanPlay() const {
    return SelectedRecord() && WhyNotPlayable().empty();
}

void XAICreateGame::Tick() {
    // With a game chosen the button answers: a game that cannot start now says why when pressed.
    if (play_) SelectedRecord() ? play_->Enable() : play_->Disable();
    XBaseSendChallengeDialog::Tick();
    LogPositions();
}

// The line reports "enabled" and "ready" separately because they can differ: a selected game that
// cannot start leaves the button enabled but not ready. Each row adds its opponent, scenario and
// the centre of its alias cell, or "?" without a record.
void XAICreateGame::LogPositions() {
    if (!table_ || !play_) return;
    std::string text = "play " + CentreText(play_) + " enabled " + std::to_string(play_->IsEnabled() ? 1 : 0) +
                       " ready " + std::to_string(CanPlay() ? 1 : 0);
    XSmartListCtrl* list = table_->List();
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i) {
        const XChallengeRecord* r = AIGameRecord(list->GetDataRow(i));
        text += " | " + (r ? AIOpponentOf(*r) + " " + r->Scenario() : std::string("?")) + " " +
                CentreText(table_->GetCell(i, kAIAliasColumn));
    }
    LogPositionsWhenChanged("ai games", text, loggedPositions_);
}

// Expects the row's full cell array, since it writes both the scenario and the points column. New
// rows and changed settings both come through here, so the two columns always follow from the same
// record.
void XAICreateGame::FillScenarioCells(XListItemData* cells, const XChallengeRecord& record) const {
    const std::string scenario = record.Scenario();
    const XScenarioFacts facts = OfferedScenarioFacts(scenario);
    const bool starter = scenario == DefaultScenarioName(true);
    // Sorted by map size, the starter first.
    const int32_t sortKey = starter ? 0 : facts.mapSize;
    // An unknown scenario has no size to tell.
    const std::wstring text =
        facts.mapSizeText.empty() ? facts.title : FormatText(L"%s  (%s)", facts.title, facts.mapSizeText);
    cells[kAIScenarioColumn].SetText(text, sortKey, sortKey);
    // FillRatingPointsCell subtracts 1 from the size for its index, so a size of 0 must not reach
    // it.
    if (facts.mapSize > 0) {
        FillRatingPointsCell(cells[kAIPointsColumn], AIOpponentOf(record), scenario, facts.mapSize);
    } else {
        // No map size, no estimate.
        cells[kAIPointsColumn].SetText(GetText("undefined_na"), kNoGroup, 0);
        cells[kAIPointsColumn].SetTooltip(GetText("undefined_na_tt"));
    }
}

bool XAICreateGame::AddGameRow(const XChallengeRecord& record, int32_t side) {
    const std::string opponent = AIOpponentOf(record);
    std::vector<XListItemData> cells(kAIColumns);
    FillAIPresenceCell(cells[kAIPresenceColumn], *table_, opponent);
    cells[kAISideColumn].SetText(SideText(side), kNoGroup, side);
    cells[kAIAliasColumn].SetTextA(opponent, kNoGroup, 0);
    FillScenarioCells(cells.data(), record);
    // The row owns its own copy of the record, attached to the first cell. AIGameRecord reads it
    // back from there, so a row added without it would count as having no game.
    cells[0].SetUserData(std::make_unique<XUserDataOf<XChallengeRecord>>(record));
    table_->AddRow(cells, kAILayout);
    return true;
}

void XAICreateGame::FillList() {
    if (!table_) return;
    // Used when no row is selected, as on the first fill: the first built-in opponent and the
    // default scenario.
    std::string keptOpponent = AIOpponentTable()[0].alias;
    std::string keptScenario = DefaultScenarioName();
    // The selected record lives in a row that ClearRows removes, so opponent and scenario are
    // copied out as strings first.
    if (const XChallengeRecord* selected = SelectedRecord()) {
        keptOpponent = AIOpponentOf(*selected);
        keptScenario = selected->Scenario();
    }
    table_->ClearRows(false);
    const std::vector<std::string> offered = DrawOfferedScenarios(BuildOfferPools(CachedScenarioSizes()));
    const std::vector<XChallengeRecord> games = OfferedAIGames(offered);
    const auto& opponents = AIOpponentTable();
    std::string chosenOpponent, chosenScenario;
    for (size_t i = 0; i < games.size(); ++i) {
        // The side is taken by position, which relies on OfferedAIGames going through the
        // opponents in table order, again and again. With 3 opponents, game 4 takes the side of
        // opponent 1.
        AddGameRow(games[i], opponents[i % opponents.size()].side);
        if (AIOpponentOf(games[i]) == keptOpponent && games[i].Scenario() != keptScenario) {
            chosenOpponent = keptOpponent;
            chosenScenario = games[i].Scenario();
        }
    }
    XSmartListCtrl* list = table_->List();
    if (!list || list->GetRowCount() == 0) return;
    // Sorting moves the rows, so the search below must come after it and go by row index, not by
    // the index in games.
    table_->Resort();
    // The game first chosen is one this machine can start: the starter is offered whether or not
    // its scenario is here, and a row chosen that cannot start would leave the options showing
    // another scenario than the row and the play button refusing.
    const auto playable = [](const XChallengeRecord& r) {
        return GetScenarioStatus(r.Scenario().c_str(), false) == kScenarioPlayable;
    };
    int32_t select = -1, firstPlayable = -1, keptPlayable = -1;
    for (int32_t i = 0; i < list->GetRowCount(); ++i) {
        const XChallengeRecord* r = AIGameRecord(list->GetDataRow(i));
        if (!r) continue;
        const bool canStart = playable(*r);
        if (AIOpponentOf(*r) == chosenOpponent && r->Scenario() == chosenScenario && canStart) select = i;
        if (canStart && firstPlayable < 0) firstPlayable = i;
        if (canStart && keptPlayable < 0 && AIOpponentOf(*r) == keptOpponent) keptPlayable = i;
    }
    // Without the chosen game the choice falls to the first startable row of the kept opponent,
    // then to the first startable row of all. If no row can start, firstPlayable is still -1 and
    // max turns it into row 0.
    if (select < 0) select = keptPlayable >= 0 ? keptPlayable : std::max(firstPlayable, 0);
    table_->ScrollTo(select);
}

// Returns copies in the order shown, which stay valid when the list is filled again. Empty once
// the table is gone.
std::vector<XChallengeRecord> XAICreateGame::Rows() const {
    std::vector<XChallengeRecord> out;
    XSmartListCtrl* list = table_ ? table_->List() : nullptr;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i)
        if (const XChallengeRecord* r = AIGameRecord(list->GetDataRow(i))) out.push_back(*r);
    return out;
}

// The pointer leads into the selected row; copy the record before doing anything that may refill
// the table.
const XChallengeRecord* XAICreateGame::SelectedRecord() const {
    return table_ ? AIGameRecord(table_->GetSelectedRow()) : nullptr;
}

int XAICreateGame::OnRowSelected(XListItemData* row) {
    const XChallengeRecord* record = AIGameRecord(row);
    if (!record) return 0;
    // ShowRecord moves the options one by one: none of those moves is the player's change.
    const XChallengeRecord shown = *record;
    skip_ = true;
    ShowRecord(shown);
    skip_ = false;
    return 1;
}

int XAICreateGame::OnSettingsChanged() {
    // Ignores the moves made by ShowRecord and calls that arrive after Destroy has cleared the
    // table.
    if (skip_ || !table_) return 0;
    XListItemData* cells = table_->List() ? table_->List()->GetFirstSelected() : nullptr;
    XChallengeRecord* record = AIGameRecord(cells);
    if (!record) return 0;
    // Writes into the row's own record, so OnPlay later starts the game with the changed settings.
    ReadSettingsInto(*record);
    // A setting can change the scenario and with it the size, the sort key and the points. The
    // rows are laid out again but not sorted, so the edited row keeps its place.
    FillScenarioCells(cells, *record);
    table_->List()->Relayout();
    return 1;
}

int XAICreateGame::OnPlay() {
    const XChallengeRecord* selected = SelectedRecord();
    if (!selected) return 0;
    // The button is enabled for any selected game, so whether it can start is decided here; a
    // refusal is logged and shown to the player.
    const std::wstring why = WhyNotPlayable();
    if (!why.empty()) {
        LogNotice("ai games: %s on %s cannot start: %s", AIOpponentOf(*selected).c_str(),
                  selected->Scenario().c_str(), WideToString(why.c_str()).c_str());
        RunLobbyMessageBox(why, kLobbyBoxOk);
        return 0;
    }
    // From here on the code works from a copy, so the calls below do not depend on the row still
    // being there.
    const XChallengeRecord offer = *selected;
    // Both globals are set before OnChallengeAccepted, so the scenario and opponent are in place
    // when the game is handed over.
    gPendingChallengeScenario = offer.Scenario();
    gPendingChallengeOpponent = AIOpponentOf(offer);
    const XChallengeRecord game = PrepareAIGame(offer, FindBuiltInScenarioId(offer.Scenario().c_str()));
    LogNotice("ai games: play %s on %s", gPendingChallengeOpponent.c_str(),
              gPendingChallengeScenario.c_str());
    SetServerOnline(true);
    OnChallengeAccepted(game);
    return 1;
}

// The presence passed in is not used. The alias only tells whether a built-in opponent is
// concerned; each row then asks PresenceOf for its own opponent.
void XAICreateGame::OnPlayerPresence(const std::string& alias, int32_t) {
    if (!IsAIOpponentName(alias) || !table_) return;
    XSmartListCtrl* list = table_->List();
    bool changed = false;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i) {
        XListItemData* cells = list->GetDataRow(i);
        const XChallengeRecord* record = AIGameRecord(cells);
        if (!record) continue;
        const std::string opponent = AIOpponentOf(*record);
        // Rows whose icon already fits are skipped, so a message without a visible change costs no
        // new icon and no layout.
        if (AIPresenceShown(cells[kAIPresenceColumn], PresenceOf(opponent))) continue;
        FillAIPresenceCell(cells[kAIPresenceColumn], *table_, opponent);
        changed = true;
    }
    if (!changed) return;
    list->Relayout();
    // Only the presence keys have changed, so the order can be out of date only when the table is
    // sorted by that column.
    if (table_->Header() && table_->Header()->GetSortColumn() == kAIPresenceColumn) table_->Resort();
}

// The kind of change is not looked at: any of them rebuilds the offers, with FillList carrying
// over the selected opponent where it can.
void XAICreateGame::OnDataChanged(int32_t) {
    FillList();
    if (ScenarioList()) ScenarioList()->Fill();
}

void InstallAIGamesPage() {
    // Only registers the maker; a new page is built each time it is called.
    SetAIGamesPageMaker([](int32_t w, int32_t h) -> XMultiplayerBgWin* { return new XAICreateGame(w, h); });
}
