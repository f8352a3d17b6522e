/*
 * Turns the stored games and messages into table rows and drives the detail pane and buttons from
 * the selected one. FillTable clears and rebuilds the rows, each carrying its own copy of a
 * record; choosing a row runs OnRowAction, which picks the button set and the pane, while
 * OnSelectionChanged sets which buttons are enabled. Buttons live as long as the page, and being
 * shown means having it as parent. Rebuilding ends the life of the row records, so code that may
 * cause it works on copies.
 */
#include "lobby/games/base_game_info.h"

#include <memory>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "lobby/games/game_facts.h"
#include "lobby/games/game_info_ctrl.h"
#include "lobby/games/game_rows.h"
#include "lobby/games/network_game_start.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/player_icons.h"
#include "model/player.h"
#include "net/files/profile_files.h"
#include "net/links/chat_link.h"
#include "net/rules/rank_names.h"
#include "net/store/net_data_store.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/drop_child.h"

namespace {

// The height of the message pane on the active page.
constexpr int32_t kMessagePaneHeight = 150;
constexpr int32_t kButtonGap = 10;
constexpr int32_t kPlaySkin = 10;
constexpr int32_t kButtonSkin = 7;
// The icon cell's kind in the table's pool: a strip of icons.
constexpr int32_t kIconStrip = 1;

struct XButtonSpec {
    const char* caption;
    int (XBaseGameInfo::*click)();
};

// Indexed by XGameButton, like kButtonNames below, so both tables must change together with the
// enum. The draw entry is only a starting point: SetUpDrawButton changes its caption and action to
// suit the game.
constexpr XButtonSpec kButtons[kGameButtonCount] = {
    {"mob_play", &XBaseGameInfo::OnPlayClicked},
    {"ca_finish", &XBaseGameInfo::OnFinishClicked},
    {"menu_creatreplay", &XBaseGameInfo::OnCreateReplayClicked},
    {"ca_accept_draw", &XBaseGameInfo::OnAcceptDrawClicked},
    {"ca_repair", &XBaseGameInfo::OnRepairClicked},
    {"net_visit_site", &XBaseGameInfo::OnVisitSiteClicked},
    {"ca_discard", &XBaseGameInfo::OnDiscardClicked},
    {"ca_reply", &XBaseGameInfo::OnReplyClicked},
};

// The buttons' names in the logged places.
constexpr const char* kButtonNames[kGameButtonCount] = {"play", "finish", "replay", "draw",
                                                        "repair", "visit", "discard", "reply"};

void SetEnabled(XTiledLocalCtrlItem* button, bool enabled) {
    if (enabled) button->Enable();
    else button->Disable();
}

// The dynamic_cast tells game rows from message rows: asking for the wrong type gives null, as
// does a row without user data. The pointer leads into the row's own data and must not be used
// once the rows are cleared.
template <typename T>
const T* RowRecord(const XListItemData* row) {
    if (!row) return nullptr;
    const auto* block = dynamic_cast<const XUserDataOf<T>*>(row->UserData());
    return block ? &block->value : nullptr;
}

// One side still playing is enough, but a background session or an offline server rules repair
// out.
bool RepairAllowed(const XNetGameRecord& game, const XGameFacts& facts) {
    const bool onePlays = game.state1 == kGameStatePlaying || game.state2 == kGameStatePlaying;
    return onePlays && !facts.backgroundSession && facts.serverOnline;
}

}  // namespace

XBaseGameInfo::XBaseGameInfo(int32_t width, int32_t height, XGamePageKind kind, const std::string& tableId,
                             const char* captionKey)
    : XBaseMenuInfo(width, height, tableId, captionKey), kind_(kind) {
    // Two buttons and one gap fill the pane's width: a pane of 310 gives (310 - 10) / 2 = 150
    // each.
    const int32_t buttonWidth = (GetPaneWidth() - kButtonGap) / 2;
    for (int32_t i = 0; i < kGameButtonCount; ++i) {
        auto* button = new XTiledLocalCtrlItem(GetText(kButtons[i].caption), buttonWidth, -1, -1,
                                               i == kButtonPlay ? kPlaySkin : kButtonSkin);
        button->SetClickHandler(XCallback<>(kButtons[i].click, this));
        // The button is stored but not added as a child, so it stays off the page until a row
        // calls for it.
        buttons_[i] = button;
    }
}

XBaseGameInfo::~XBaseGameInfo() = default;

void XBaseGameInfo::Destroy() {
    // Buttons that are off the page have no parent to release them, so the page drops them all
    // itself.
    for (XTiledLocalCtrlItem*& button : buttons_) DropChild(button);
    XBaseMenuInfo::Destroy();
}

void XBaseGameInfo::Tick() {
    // Holds the page through the base's tick, so that alive can still be read if the tick ends the
    // page.
    XWinRef self(this);
    XBaseMenuInfo::Tick();
    if (alive && IsShown(true)) LogPlaces();
}

// Runs on each tick while the page is shown, so it first gathers the full text and writes it only
// if it differs from the last one logged. A single moved row or button therefore logs the whole
// set again.
void XBaseGameInfo::LogPlaces() {
    std::vector<std::string> lines;
    XSmartListCtrl* list = table_ ? table_->List() : nullptr;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i) {
        const XSmartItem* row = list->GetRowWindow(i);
        if (!row) continue;
        const XListItemData* data = list->GetDataRow(i);
        const XNetGameRecord* game = RowRecord<XNetGameRecord>(data);
        const XNetMessageRecord* message = RowRecord<XNetMessageRecord>(data);
        lines.push_back(FormatTextNarrow("game list %s row %d (%s %d) at %d %d %d %d", TableId(), i,
                                         game ? "game" : "message", game ? game->id : message ? message->id : 0,
                                         row->rect.left, row->rect.top, row->rect.right, row->rect.bottom));
    }
    for (int32_t i = 0; i < kGameButtonCount; ++i) {
        const XTiledLocalCtrlItem* button = buttons_[i];
        if (!IsButtonShown(static_cast<XGameButton>(i))) continue;
        lines.push_back(FormatTextNarrow("game list %s button %s at %d %d %d %d%s", TableId(), kButtonNames[i],
                                         button->rect.left, button->rect.top, button->rect.right, button->rect.bottom,
                                         button->state == XCtrlItem::kDisabled ? " disabled" : ""));
    }
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    if (all == loggedPlaces_) return;
    loggedPlaces_ = all;
    for (const std::string& line : lines) LogDebug("%s", line.c_str());
}

void XBaseGameInfo::BindTable(XTable* table) {
    // The pool has to be on before rows are made, because MakeOpponentIcons takes its cell windows
    // from it.
    table->UsePooledWindows();
    table->SetSelectionHandler(XCallback<XListItemData*>(&XBaseGameInfo::OnRowAction, this));
    SetTable(table);
}

// The two layouts differ in the last column alone, which is left-aligned for finished games; the
// waiting page shares the active one.
const int32_t* XBaseGameInfo::LayoutCodes() const {
    static constexpr int32_t kActive[kColumnCount] = {kCellCentred, kCellRight, kCellLeft, kCellRight, kCellRight};
    static constexpr int32_t kFinished[kColumnCount] = {kCellCentred, kCellRight, kCellLeft, kCellRight, kCellLeft};
    return kind_ == kGamePageFinished ? kFinished : kActive;
}

const XNetGameRecord* XBaseGameInfo::SelectedGame() const {
    return table_ ? RowRecord<XNetGameRecord>(table_->GetSelectedRow()) : nullptr;
}

const XNetMessageRecord* XBaseGameInfo::SelectedMessage() const {
    return table_ ? RowRecord<XNetMessageRecord>(table_->GetSelectedRow()) : nullptr;
}

// Tells whether the button is a child of this page, which says nothing about the page itself being
// on screen.
bool XBaseGameInfo::IsButtonShown(XGameButton button) const {
    return buttons_[button] && buttons_[button]->parent == this;
}

// Games and messages are searched by the same number, so if one of each shares an id, the row
// standing higher is returned.
int32_t XBaseGameInfo::FindRow(int32_t id) const {
    if (!table_ || !table_->List()) return -1;
    for (int32_t i = 0; i < table_->List()->GetRowCount(); ++i) {
        const XListItemData* row = table_->List()->GetDataRow(i);
        if (const XNetGameRecord* game = RowRecord<XNetGameRecord>(row); game && game->id == id) return i;
        if (const XNetMessageRecord* message = RowRecord<XNetMessageRecord>(row); message && message->id == id)
            return i;
    }
    return -1;
}

bool XBaseGameInfo::Refresh() {
    XBaseMenuInfo::Refresh();
    // The negative key asks FillTable to keep the present selection.
    return FillTable(-1);
}

bool XBaseGameInfo::FillTable(int32_t key) {
    if (!table_) return false;
    // The selected row is chosen again after the filling, so a refresh keeps what the player looks at.
    bool reselect = false;
    // The id must be read before ClearRows, which takes the selected record away. With game 42
    // selected and key -1, key becomes 42 and reselect true; with nothing selected, key stays -1
    // and no row is looked for later.
    if (key < 0) {
        if (const XNetGameRecord* game = SelectedGame()) key = game->id, reselect = true;
        else if (const XNetMessageRecord* message = SelectedMessage()) key = message->id, reselect = true;
    }
    table_->ClearRows(false);
    int32_t count = 0;
    if (kind_ == kGamePageActive) {
        std::vector<XNetMessageRecord> messages;
        ReadMessageList(messages);
        for (const XNetMessageRecord& message : messages)
            if (AddMessageRow(message)) ++count;
    }
    XNetAccountRecord account;
    if (!GetNetDataStore()->GetAccountRecord(account)) return false;
    std::vector<XNetGameRecord> games;
    CollectGameRecords(games);
    for (const XNetGameRecord& game : games)
        if (AddGameRow(game)) ++count;
    // The old buttons belong to the old selection. OnRowAction puts the right set back once a row
    // is chosen.
    for (XTiledLocalCtrlItem* button : buttons_)
        if (button->parent) button->RemoveFromParent();
    table_->Resort();
    if (TableEmpty()) RemovePanes();
    // Looked up only after Resort, since sorting changes row numbers. If game 42 now stands at row
    // 5, a refresh chooses row 5 again through ScrollTo, while a caller that passed 42 itself only
    // gets OnScroll(5).
    const int32_t row = key >= 0 ? FindRow(key) : -1;
    if (count > 0 && row >= 0) {
        if (reselect) {
            // Chosen again by the page, not by the player: nothing new counts as seen by it.
            reselecting_ = true;
            table_->ScrollTo(row);
            reselecting_ = false;
        }
        else table_->List()->OnScroll(row);
    }
    return true;
}

// The base adds nothing, so FillTable does not count the message; a page that lists messages
// overrides this.
bool XBaseGameInfo::AddMessageRow(const XNetMessageRecord&) {
    return false;
}

// The opponent's state icon always comes first, so the strip is never empty and front() below is
// valid. A null player leaves out the status and award icons.
XWin* XBaseGameInfo::MakeOpponentIcons(const XNetPlayerRecord* player, int32_t presence, int32_t pendingGameId) {
    std::vector<XTableIconEntry> entries(1);
    FillOpponentStateIcon(entries[0], presence);
    if (player) {
        XTableIconEntry entry;
        if (FillPlayerStatusIcon(entry, *player)) entries.push_back(entry);
        // The entry is used twice, so what the status icon left in it is wiped before the award is
        // filled in.
        entry.Clear();
        if (FillAwardIcon(entry, *player)) entries.push_back(entry);
    }
    // Measured before the pending-turn icon joins the list, so that icon does not add to the
    // width.
    const int32_t width = IconCellWidth(entries);
    if (pendingGameId > 0) {
        XTableIconEntry entry;
        if (FillPendingTurnIcon(entry)) entries.push_back(entry);
    }
    std::vector<XIconDescriptor> descriptors(entries.begin(), entries.end());
    descriptors.front().kind = kIconStrip;
    return table_->FindPoolWindow(kIconStrip, descriptors, player != nullptr, width);
}

bool XBaseGameInfo::AddGameRow(const XNetGameRecord& game) {
    const XGameFacts facts = GameFactsOf(game);
    if (!IncludeGame(kind_, game, facts)) return false;
    XNetDataStore* store = GetNetDataStore();
    XListItemData cells[kColumnCount];
    XNetPlayerRecord player;
    const bool known = store->GetPlayer(game.GetOpponentAlias(), player);
    // MakeOpponentIcons tries the pending-turn icon only for ids above 0: game 17 passes 17 when
    // it is not idle and -1 when it is.
    const int32_t pending = store->IsGameIdle(game.id) ? -1 : game.id;
    // The presence is stored with the cell so that OnPlayerPresence can later compare it, as key2,
    // with the new one.
    cells[0].SetObject(MakeOpponentIcons(known ? &player : nullptr, facts.presence, pending), facts.presence,
                       facts.presence);
    if (kind_ == kGamePageActive && store->IsNewTurnGame(game.id)) cells[0].SetHighlight(1);
    FillGameCells(kind_, game, cells);
    // The copy on the first cell is what RowRecord finds later, so it must be attached before
    // AddRow.
    cells[0].SetUserData(std::make_unique<XUserDataOf<XNetGameRecord>>(game));
    table_->AddRow(cells, LayoutCodes());
    return true;
}

// Without a selected game the page kind itself serves as the mode.
int32_t XBaseGameInfo::GetDetailMode() {
    const XNetGameRecord* game = SelectedGame();
    if (!game) return kind_;
    return GameDetailMode(kind_, *game, GameFactsOf(*game));
}

int32_t XBaseGameInfo::GetTableHeight() {
    if (kind_ == kGamePageActive && SelectedMessage()) return kMessagePaneHeight;
    return XBaseMenuInfo::GetTableHeight();
}

// Games use the first pane and messages the second. An existing pane is reused: the other one is
// only taken off the page, not destroyed, so switching between rows makes no new windows after the
// first of each kind.
void XBaseGameInfo::ShowGameDetails(const XNetGameRecord& game) {
    if (auto* pane = dynamic_cast<XGameInfoCtrl*>(firstPane_)) {
        if (secondPane_ && secondPane_->parent) secondPane_->RemoveFromParent();
        if (!pane->parent) AddChild(pane, true);
        LayoutPanes();
        pane->SetGame(game, GetDetailMode());
        return;
    }
    SetFirstPane(new XGameInfoCtrl(game, GetDetailMode(), GetTableHeight()));
}

void XBaseGameInfo::ShowMessageDetails(const XNetMessageRecord& message) {
    if (auto* pane = dynamic_cast<XGameInfoCtrl*>(secondPane_)) {
        if (firstPane_ && firstPane_->parent) firstPane_->RemoveFromParent();
        if (!pane->parent) AddChild(pane, true);
        LayoutPanes();
        pane->SetMessage(message);
        return;
    }
    // A new message pane takes the height of the game pane, if there is one, so the two match.
    const int32_t height = firstPane_ ? firstPane_->GetHeight() : GetTableHeight();
    SetSecondPane(new XGameInfoCtrl(message, height));
}

// True when the player can claim a timeout or accept a draw. Such a game on the active page gets
// the waiting set, with Finish in the place of Play.
bool XBaseGameInfo::ActionsTestHolds(const XNetGameRecord& game) {
    const XGameFacts facts = GameFactsOf(game);
    return CanClaimTimeout(&game, facts) || CanAcceptDraw(&game, facts);
}

int XBaseGameInfo::OnRowAction(XListItemData* row) {
    if (!row) return 0;
    if (const XNetMessageRecord* message = RowRecord<XNetMessageRecord>(row)) {
        if (kind_ != kGamePageActive) return 0;
        // Copied because the record belongs to the row, and a rebuild during the calls below would
        // leave the pointer dangling.
        const XNetMessageRecord copy = *message;
        ShowMessageDetails(copy);
        ShowMessageButtons();
        return 0;
    }
    const XNetGameRecord* selected = RowRecord<XNetGameRecord>(row);
    if (!selected) return 0;
    const XNetGameRecord game = *selected;
    // The page kind decides first; ActionsTestHolds is asked only on the active page.
    if (kind_ == kGamePageWaiting) ShowWaitingButtons();
    else if (kind_ == kGamePageFinished) ShowFinishedButtons();
    else if (ActionsTestHolds(game)) ShowWaitingButtons();
    else ShowActiveButtons();
    ShowGameDetails(game);
    SetUpDrawButton(game);
    return 0;
}

void XBaseGameInfo::SetUpDrawButton(const XNetGameRecord& game) {
    XTiledLocalCtrlItem* draw = buttons_[kButtonDraw];
    // A game against the AI skips the offer lookup, and its draw button becomes a second way to
    // finish.
    const int32_t state = game.IsAgainstAI() ? kDrawAgainstAI : GetDrawOfferState(game.id);
    switch (state) {
        case kDrawOffered:
            draw->SetText(GetText("ca_accept_draw"), nullptr);
            draw->SetClickHandler(XCallback<>(&XBaseGameInfo::OnAcceptDrawClicked, this));
            // An offer holds the button pressed to draw the eye, unless the player has postponed
            // the answer.
            if (!draw->IsChecked() && !postponeDraw_) draw->SetChecked();
            break;
        case kDrawOwnPending:
            draw->ClearChecked();
            draw->SetText(GetText("ca_suggest_draw"), nullptr);
            break;
        case kDrawAgainstAI:
            draw->SetText(GetText("ca_finish"), nullptr);
            draw->SetClickHandler(XCallback<>(&XBaseGameInfo::OnFinishClicked, this));
            break;
        // The button is shared by all rows, so it may still accept or finish for the game chosen
        // before: going from a game with an offer to one without must restore both caption and
        // action.
        default:
            draw->ClearChecked();
            draw->SetText(GetText("ca_suggest_draw"), nullptr);
            draw->SetClickHandler(XCallback<>(&XBaseGameInfo::OnSuggestDrawClicked, this));
            break;
    }
}

void XBaseGameInfo::OnSelectionChanged() {
    if (!table_ || !table_->GetSelectedRow()) return;
    if (const XNetMessageRecord* message = SelectedMessage()) {
        if (kind_ != kGamePageActive) return;
        const bool address = !MessageWebAddress(*message).empty();
        // The visit button is touched only when its state is wrong, which spares a new layout on
        // calls where nothing changed.
        if (address != IsButtonShown(kButtonVisitSite)) {
            if (address) AddChild(buttons_[kButtonVisitSite], true);
            else buttons_[kButtonVisitSite]->RemoveFromParent();
            LayoutButtons();
        }
        return;
    }
    const XNetGameRecord* selected = SelectedGame();
    if (!selected) return;
    const XNetGameRecord game = *selected;
    // The same test as in OnRowAction, so the enabled states fit the button set that was put
    // there.
    if (ActionsTestHolds(game)) {
        EnableWaitingButtons(game);
        return;
    }
    if (kind_ == kGamePageActive) EnableActiveButtons(game);
    else if (kind_ == kGamePageWaiting) EnableWaitingButtons(game);
    else EnableFinishedButtons(game);
    XBaseMenuInfo::OnSelectionChanged();
}

void XBaseGameInfo::EnableActiveButtons(const XNetGameRecord& game) {
    const XGameFacts facts = GameFactsOf(game);
    SetEnabled(buttons_[kButtonPlay], kind_ == kGamePageActive && GetNetDataStore()->CanPlayGame(&game));
    // Replay depends on ended1 alone, by the same test on all three pages.
    SetEnabled(buttons_[kButtonReplay], game.ended1 != 0);
    SetEnabled(buttons_[kButtonRepair], RepairAllowed(game, facts));
    SetEnabled(buttons_[kButtonDraw], CanUseDrawButton(&game, facts));
}

void XBaseGameInfo::EnableWaitingButtons(const XNetGameRecord& game) {
    const XGameFacts facts = GameFactsOf(game);
    SetEnabled(buttons_[kButtonFinish], CanFinishGame(&game, facts, kind_));
    SetEnabled(buttons_[kButtonReplay], game.ended1 != 0);
    SetEnabled(buttons_[kButtonRepair], RepairAllowed(game, facts));
    SetEnabled(buttons_[kButtonDraw], CanUseDrawButton(&game, facts));
}

void XBaseGameInfo::EnableFinishedButtons(const XNetGameRecord& game) {
    SetEnabled(buttons_[kButtonReplay], game.ended1 != 0);
}

// Buttons named in neither list stay as they are. Those already in the wanted state are skipped,
// so none is added twice, and an empty table hides them all whatever was asked.
void XBaseGameInfo::PutButtons(std::initializer_list<XGameButton> on, std::initializer_list<XGameButton> off) {
    if (TableEmpty()) {
        HideButtons();
        return;
    }
    for (XGameButton button : off)
        if (IsButtonShown(button)) buttons_[button]->RemoveFromParent();
    for (XGameButton button : on)
        if (!IsButtonShown(button)) AddChild(buttons_[button], true);
    LayoutButtons();
}

void XBaseGameInfo::HideButtons() {
    for (XTiledLocalCtrlItem* button : buttons_)
        if (button->parent) button->RemoveFromParent();
}

void XBaseGameInfo::ShowActiveButtons() {
    PutButtons({kButtonPlay, kButtonReplay, kButtonDraw, kButtonRepair},
               {kButtonReply, kButtonDiscard, kButtonVisitSite, kButtonFinish});
}

void XBaseGameInfo::ShowWaitingButtons() {
    PutButtons({kButtonFinish, kButtonReplay, kButtonDraw, kButtonRepair},
               {kButtonReply, kButtonDiscard, kButtonVisitSite, kButtonPlay});
}

void XBaseGameInfo::ShowFinishedButtons() {
    // The off list below is empty, so whatever an earlier row left on the page has to be cleared
    // first.
    HideButtons();
    PutButtons({kButtonReplay}, {});
}

void XBaseGameInfo::ShowMessageButtons() {
    for (XGameButton button : {kButtonPlay, kButtonFinish, kButtonReplay, kButtonRepair, kButtonDraw})
        if (IsButtonShown(button)) buttons_[button]->RemoveFromParent();
    const XNetMessageRecord* message = SelectedMessage();
    if (!message) {
        for (XGameButton button : {kButtonReply, kButtonDiscard, kButtonVisitSite})
            if (IsButtonShown(button)) buttons_[button]->RemoveFromParent();
        return;
    }
    // A message from the system account can be discarded but not answered.
    const bool reply = message->Alias() != kSystemAccountAlias;
    const bool visit = !MessageWebAddress(*message).empty();
    if (reply != IsButtonShown(kButtonReply)) {
        if (reply) AddChild(buttons_[kButtonReply], true);
        else buttons_[kButtonReply]->RemoveFromParent();
    }
    if (!IsButtonShown(kButtonDiscard)) AddChild(buttons_[kButtonDiscard], true);
    if (visit != IsButtonShown(kButtonVisitSite)) {
        if (visit) AddChild(buttons_[kButtonVisitSite], true);
        else buttons_[kButtonVisitSite]->RemoveFromParent();
    }
    LayoutButtons();
}

void XBaseGameInfo::LayoutPanes() {
    // The buttons line up with the pane and the table, so these must have their final places
    // first.
    XBaseMenuInfo::LayoutPanes();
    LayoutButtons();
}

// Works upwards from the table's bottom edge, moving hidden buttons too. With the pane at x 700,
// the bottom at 600 and buttons of 150 by 40, Replay goes to (700, 560) and Draw to (860, 560),
// Play and Finish share (700, 510), and Repair goes to (860, 510). Replay must move first, as the
// others read its rect.
void XBaseGameInfo::LayoutButtons() {
    XWin* pane = firstPane_ ? firstPane_ : secondPane_;
    if (!pane || !table_) return;
    const int32_t x = pane->rect.left;
    const int32_t bottom = table_->rect.bottom;
    XTiledLocalCtrlItem* replay = buttons_[kButtonReplay];
    replay->MoveTo(x, bottom - replay->GetHeight());
    buttons_[kButtonDraw]->MoveTo(replay->rect.right + kButtonGap, replay->rect.top);
    for (XGameButton button : {kButtonPlay, kButtonFinish}) {
        XTiledLocalCtrlItem* item = buttons_[button];
        item->MoveTo(x, replay->rect.top - kButtonGap - item->GetHeight());
    }
    buttons_[kButtonRepair]->MoveTo(buttons_[kButtonDraw]->rect.left, buttons_[kButtonPlay]->rect.top);
    XTiledLocalCtrlItem* reply = buttons_[kButtonReply];
    reply->MoveTo(x, bottom - reply->GetHeight());
    buttons_[kButtonDiscard]->MoveTo(reply->rect.right + kButtonGap, reply->rect.top);
    XTiledLocalCtrlItem* visit = buttons_[kButtonVisitSite];
    const int32_t paneWidth = firstPane_ ? firstPane_->GetWidth() : kDefaultPaneWidth;
    // Centred in the pane, one row above Reply: a pane of 310 and a button of 150 give an offset
    // of 80.
    visit->MoveTo(x + (paneWidth - visit->GetWidth()) / 2, reply->rect.top - kButtonGap - visit->GetHeight());
}

void XBaseGameInfo::OnPlayerPresence(const std::string& alias, int32_t state) {
    if (alias.empty() || !table_ || !table_->List()) return;
    // State 0 rebuilds the list at once; the loop then runs over the fresh rows, so the list
    // pointer is taken afterwards.
    if (state == 0) Refresh();
    XSmartListCtrl* list = table_->List();
    for (int32_t i = 0; i < list->GetRowCount(); ++i) {
        const XNetGameRecord* game = RowRecord<XNetGameRecord>(list->GetDataRow(i));
        if (!game || game->GetOpponentAlias() != alias) continue;
        const int32_t presence = GetChatLink().GetPlayerPresence(alias, game->id);
        XListItemData* icons = list->GetDataRow(i);
        if (presence == icons->key2) continue;
        const bool overForBoth = game->state1 != kGameStatePlaying && game->state2 != kGameStatePlaying;
        // Replacing the icon is enough if neither side is playing, the opponent is an AI, or the
        // stored presence and the new state are both non-zero. Going from 1 to 2 swaps the icon;
        // going from 0 to 2 in a running game falls through to the full refresh.
        if (overForBoth || IsAIOpponentName(alias) || (icons->key2 != 0 && state != 0)) {
            XNetDataStore* store = GetNetDataStore();
            XNetPlayerRecord player;
            const bool known = store->GetPlayer(alias, player);
            const int32_t pending = store->IsGameIdle(game->id) ? -1 : game->id;
            // The old icon window leaves the cell before a new one takes its place.
            table_->RemoveCellWindow(i, 0);
            icons->SetObject(MakeOpponentIcons(known ? &player : nullptr, presence, pending), presence, presence);
            table_->SetNeedsRelayout(true);
            continue;
        }
        if (IsShown(true)) Refresh();
        else OnDataChanged(0);
        // A refresh replaces the rows this loop is walking, so it must not go on; the rebuilt list
        // covers the remaining games as well.
        return;
    }
    // Only the icon column changed: the order by any other column stands.
    table_->Resort();
}

int XBaseGameInfo::OnPlayClicked() {
    const XNetGameRecord* selected = SelectedGame();
    if (!selected || selected->id == 0 || kind_ != kGamePageActive) return 0;
    const XNetGameRecord game = *selected;
    // Asked again at the click, since the enabled state shown may be older than the store's data.
    if (!GetNetDataStore()->CanPlayGame(&game)) return 0;
    LogDebug("game list: play game %d", game.id);
    if (!StartNetworkGame(game)) LogDebug("game list: game %d not opened", game.id);
    return 0;
}

std::wstring FormatPlayerName(const std::string& alias) {
    XNetPlayerRecord player;
    if (!GetNetDataStore()->GetPlayer(alias, player)) return NarrowToWString(alias);
    return FormatText(L"%s %s", GetText(RankName(player.rank)), alias);
}

bool MarkGameSeen(int32_t gameId) {
    XNetDataStore* store = GetNetDataStore();
    // A game that was not new leaves the counters alone; without a lobby window only the store is
    // changed.
    if (!store->AcknowledgeGame(gameId)) return false;
    if (gLobbyWin) gLobbyWin->UpdateTabCounters();
    return true;
}
