/*
 * Keeps a page of challenges in step with the data store and the chat, and carries out the
 * player's answers to them. A refresh merges the chat's open instant challenges with the stored
 * ones, filters them through CanAccept and gives each remaining one a row holding a copy of its
 * record. Selecting a row fills the detail pane, picks the buttons and copies the selected records
 * into selection_, which the three answer handlers work from. Instant challenges are answered
 * through the chat; the others change a copy of the stored list, matched by id, which is written
 * back before answers are queued. Refreshing clears selection_, so handlers finish with it first.
 */
#include "lobby/challenges/base_challenge_info.h"

#include <algorithm>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/challenges/challenge_cells.h"
#include "lobby/challenges/challenge_input_box.h"
#include "lobby/challenges/challenge_list_rules.h"
#include "lobby/challenges/position_log.h"
#include "lobby/games/game_info_ctrl.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/connection/transparent_connection.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"
#include "net/rules/lobby_texts.h"
#include "net/rules/rank_names.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"
#include "platform/sys/clock.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/drop_child.h"
#include "ui/looks/wait_cursor.h"

namespace {

constexpr int32_t kAnswerButtonWidth = 127;
constexpr int32_t kPresenceInOtherGame = 4;
constexpr int32_t kScenarioLocalOnly = 8;
constexpr int32_t kListTableHeightMargin = 60;
constexpr int32_t kListTableRightMargin = 50;
constexpr int32_t kAnswerButtonGap = 10;
constexpr size_t kMaxReason = 250;

// The pointer leads into the row's own payload, so it must not be used after the rows are cleared.
// Callers take null as a row without a record.
const XChallengeRecord* ChallengeRowRecord(const XListItemData* row) {
    return RowPayload<XChallengeRecord>(row);
}

// Applies the answer to the record of that id in the list.
template <typename Answer>
void AnswerInList(std::vector<XChallengeRecord>& list, int32_t id, Answer answer) {
    for (XChallengeRecord& r : list)
        if (r.id == id) answer(r);
}

std::string Opponent(const XChallengeRecord& r) {
    std::string opponent;
    r.GetOpponentAlias(opponent);
    return opponent;
}

bool ContainsId(const XIdList& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Answers need a data store with chat enabled and no transparent connection. OnSelectionChanged
// uses this to enable the buttons.
bool AnswersAllowed() {
    XNetDataStore* store = PeekNetDataStore();
    return !gTransparentConnection && store && store->IsChatEnabled();
}

// The reason of a rejection; false when the player cancelled.
bool AskReason(std::string& reason) {
    std::wstring typed;
    // The input box returns 0 for OK; with any other result the caller's reason stays untouched.
    if (RunChallengeInputBox(GetText("ni_050"), kInputOkCancel, typed) != 0) return false;
    reason = InputBytes(typed, kMaxReason);
    return true;
}

}  // namespace

XBaseChallengeInfo::XBaseChallengeInfo(int32_t width, int32_t height, int32_t kind, const std::string& tableId,
                                       const char* captionKey)
    : XBaseMenuInfo(width, height, tableId, captionKey), pageKind_(kind) {
    accept_ = new XTiledLocalCtrlItem(GetText("net_create_instant_game"), kAnswerButtonWidth, -1, -1, 10);
    accept_->SetClickHandler(XCallback<>(&XBaseChallengeInfo::OnAcceptChallenge, this));
    reject_ = new XTiledLocalCtrlItem(GetText("ca_reject"), kAnswerButtonWidth, -1, -1, 7);
    reject_->SetClickHandler(XCallback<>(&XBaseChallengeInfo::OnRejectChallenge, this));
    discard_ = new XTiledLocalCtrlItem(GetText("ca_discard"), kAnswerButtonWidth, -1, -1, 7);
    discard_->SetClickHandler(XCallback<>(&XBaseChallengeInfo::OnDiscardChallenge, this));
    // All three start as children of the page. ShowButtons later detaches and adds these same
    // objects again, so the page keeps its pointers to them until Destroy.
    for (XWin* button : {static_cast<XWin*>(accept_), static_cast<XWin*>(reject_), static_cast<XWin*>(discard_)})
        AddChild(button, true);
}

XBaseChallengeInfo::~XBaseChallengeInfo() = default;

// A button that ShowButtons has detached is no child of the page at this moment, so the page lets
// go of all three itself before the base is torn down.
void XBaseChallengeInfo::Destroy() {
    DropChild(accept_);
    DropChild(reject_);
    DropChild(discard_);
    XBaseMenuInfo::Destroy();
}

// Call it once per page: layout_ is appended to and not cleared, and its size later decides how
// many cells a row gets.
void XBaseChallengeInfo::MakeTable(const std::vector<XChallengeColumn>& columns) {
    std::vector<const char*> keys;
    std::vector<int32_t> widths;
    for (const XChallengeColumn& c : columns) {
        keys.push_back(c.headerKey);
        widths.push_back(c.percent);
        layout_.push_back(c.layout);
    }
    // The table leaves room for the detail pane: on a page 1000 wide with a pane of 300 it becomes
    // 1000 - 300 - 50 = 650 wide.
    auto* table = new XTable(static_cast<int32_t>(columns.size()), GetWidth() - GetPaneWidth() - kListTableRightMargin,
                             GetHeight() - kListTableHeightMargin, keys.data(), widths.data(), false);
    table->UsePooledWindows();
    for (size_t i = 0; i < columns.size(); ++i) {
        const XChallengeColumn& c = columns[i];
        if (!c.icon) continue;
        // Null is passed for the help when the column has no help key or its text is empty.
        const std::wstring help = c.iconHelpKey ? GetText(c.iconHelpKey) : std::wstring();
        table->SetHeaderIcon(static_cast<int32_t>(i), c.icon, help.empty() ? nullptr : help.c_str(), c.iconWidth,
                             c.iconHeight);
    }
    table->SetSelectionHandler(XCallback<XListItemData*>(&XBaseChallengeInfo::OnTableItemSelected, this));
    LogDebug("XBaseChallengeInfo::SetTable");
    SetTable(table);
}

// Returns copies, so the result stays valid when a refresh rebuilds the rows. Rows without a
// record are left out, so an index here need not be the table's row index.
std::vector<XChallengeRecord> XBaseChallengeInfo::Rows() const {
    std::vector<XChallengeRecord> out;
    XSmartListCtrl* list = table_ ? table_->List() : nullptr;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i)
        if (const XChallengeRecord* r = ChallengeRowRecord(list->GetDataRow(i))) out.push_back(*r);
    return out;
}

int32_t XBaseChallengeInfo::OpponentPresence(const XChallengeRecord& record) const {
    return PresenceOf(Opponent(record));
}

bool XBaseChallengeInfo::Refresh() {
    RefreshList(-1);
    return true;
}

// Rebuilds all rows from the chat and the store. It runs after every stored answer and through
// Refresh, and does nothing before the table is made.
void XBaseChallengeInfo::RefreshList(int32_t selectId) {
    if (!table_) return;
    // The selected id has to be read before ClearRows, as the record belongs to the row. With
    // nothing selected it becomes 0.
    if (selectId < 0) {
        const XChallengeRecord* selected = ChallengeRowRecord(table_->GetSelectedRow());
        selectId = selected ? selected->id : 0;
    }
    table_->ClearRows(false);
    selection_.clear();
    // The chat's open instant challenges come first, one per user.
    std::vector<XChallengeRecord> instant;
    if (XLobbyChat* chat = GetLobbyChat()) instant = chat->OpenInstantChallenges();
    std::vector<XChallengeRecord> stored = StoredChallenges();
    // Ordering by id puts the lowest id of a run of equal challenges first, which is the one the
    // loop below offers to addRow.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const XChallengeRecord& a, const XChallengeRecord& b) { return a.id < b.id; });
    int32_t rows = 0;
    // Both tests are virtual, so a derived page can narrow the list or leave a row out in FillRow.
    // Only rows really added are counted.
    const auto addRow = [&](const XChallengeRecord& record) {
        if (CanAccept(record) && FillRow(record)) ++rows;
    };
    for (const XChallengeRecord& record : instant) addRow(record);
    const XChallengeRecord* previous = nullptr;
    for (const XChallengeRecord& record : stored) {
        // Each record is compared with its direct predecessor, even when that one was itself
        // skipped. With ids 5, 6 and 7 on the same terms only 5 is offered; if 6 differs from
        // both, all three are offered. Instant challenges do not take part in the comparison.
        const bool sameAsPrevious = previous && SameChallengeTerms(*previous, record);
        previous = &record;
        if (!sameAsPrevious) addRow(record);
    }
    if (rows == 0) {
        // An empty list selects no row, so the buttons of the former selection are taken away
        // here.
        ShowButtons(false, false, false);
    } else {
        // Sorting comes before the search, because the index found below is a position in the
        // sorted table.
        table_->Resort();
        // The kept challenge's place after the sort (the first row when it is gone).
        int32_t select = 0;
        for (int32_t i = 0; i < table_->List()->GetRowCount(); ++i) {
            const XChallengeRecord* r = ChallengeRowRecord(table_->List()->GetDataRow(i));
            if (r && r->id == selectId) {
                select = i;
                break;
            }
        }
        table_->ScrollTo(select);
    }
    XBaseMenuInfo::Refresh();
}

// Gathers what the store and the chat know about the challenge and leaves the decision to
// IsListedOn, together with the page's kind. Without a store nothing is listed. IsPlayable asks
// this again before the accept button is enabled.
bool XBaseChallengeInfo::CanAccept(const XChallengeRecord& record) {
    XNetDataStore* store = PeekNetDataStore();
    if (!store) return false;
    XNetStoreHooks& hooks = GetNetStoreHooks();
    XChallengeFacts facts;
    facts.acceptable = store->CanAcceptChallenge(record);
    facts.ignored = store->IsIgnored(record.id);
    facts.hasChat = hooks.HasChat();
    facts.presence = OpponentPresence(record);
    facts.student = store->IsStudent();
    return IsListedOn(pageKind_, record, facts);
}

// Stricter than being listed: the scenario's status must also be one of the two accepted here. A
// listed challenge that fails this still has its row, but its accept button is disabled.
bool XBaseChallengeInfo::IsPlayable(const XChallengeRecord& record) {
    const int32_t status = GetScenarioStatus(record.Scenario().c_str(), false);
    return (status == kScenarioPlayable || status == kScenarioLocalOnly) && CanAccept(record);
}

void XBaseChallengeInfo::AddRecordRow(std::vector<XListItemData>& cells, const XChallengeRecord& record) {
    XChallengeRecord copy = record;
    // The row's copy carries the flags as they are shown, so it may differ from the stored record.
    // Answers therefore look the stored record up by id and do not write this copy back.
    copy.kindFlags = ShownKindFlags(copy.kindFlags);
    cells[0].SetUserData(std::make_unique<XUserDataOf<XChallengeRecord>>(copy));
    if (XNetDataStore* store = PeekNetDataStore()) {
        // New challenges are highlighted until OnTableItemSelected marks them seen.
        if (ContainsId(store->NewPersonalChallenges(), record.id) || ContainsId(store->NewPublicChallenges(), record.id))
            cells[0].SetHighlight(1);
    }
    // The layout codes are read one per cell, so cells must have as many entries as layout_.
    table_->AddRow(cells, layout_.data());
}

// Expects a table of at least eight columns, as cells 0 to 7 are filled by fixed index. A page
// with other columns needs its own version. This one leaves no record out.
bool XBaseChallengeInfo::FillRow(const XChallengeRecord& record) {
    const std::string opponent = Opponent(record);
    std::optional<XNetPlayerRecord> player = KnownPlayer(opponent);
    XNetPlayerRecord shown;
    if (player) {
        shown = *player;
    } else {
        SetFieldText(shown.alias, opponent);
        shown.accountStatus = 1;
    }
    const XScenarioFacts facts = ReadScenarioFacts(record.Scenario());
    const int32_t presence = OpponentPresence(record);
    std::vector<XListItemData> cells(layout_.size());
    FillIconCell(cells[0], *table_, presence, player ? &*player : nullptr, IsChangePending(record));
    cells[1].SetTextA(opponent, kNoGroup, 0);
    cells[2].SetText(facts.title, kNoGroup, facts.mapSize);
    cells[3].SetText(SideText(ListSideCode(record)), kNoGroup, ListSideCode(record));
    std::wstring status;
    GetEnumText(status, shown.accountStatus, false);
    cells[4].SetText(status, kNoGroup, shown.accountStatus);
    // Under rating system 1 a mentoring challenge shows 0 points instead of an estimate.
    if (RatingSystemSetting() == 1 && record.IsMentoring()) {
        cells[5].SetText(L"0", kNoGroup, 0);
    } else {
        FillRatingPointsCell(cells[5], opponent, record.Scenario(), facts.mapSize);
    }
    FillLoginCell(cells[6], player ? &*player : nullptr);
    FillCountryCell(cells[7], player ? &*player : nullptr);
    AddRecordRow(cells, record);
    return true;
}

// Hiding takes a button out of the page instead of disabling it, and LayoutPanes reads the parent
// to see which are shown. A button already in the wanted state is left alone, so repeated calls
// are harmless.
void XBaseChallengeInfo::ShowButtons(bool accept, bool reject, bool discard) {
    const std::pair<XTiledLocalCtrlItem*, bool> states[] = {{accept_, accept}, {reject_, reject}, {discard_, discard}};
    for (const auto& [button, shown] : states) {
        if (!button) continue;
        if (shown && button->parent != this) AddChild(button, true);
        if (!shown && button->parent == this) button->RemoveFromParent();
    }
}

// Runs in a fixed order: the buttons and the detail pane are set first, because LayoutPanes places
// the buttons by the pane and by whether discard is a child. Returns 0 when the row holds no
// record, 1 otherwise.
int XBaseChallengeInfo::OnTableItemSelected(XListItemData* row) {
    const uint32_t started = plat::TickCountMs();
    const XChallengeRecord* record = ChallengeRowRecord(row);
    if (!record) {
        RemovePanes();
        ShowButtons(false, false, false);
        return 0;
    }
    XNetDataStore* store = PeekNetDataStore();
    // Records with id 0 are not looked up among the new ones. The highlight goes only when the
    // store confirms the mark.
    if (store && record->id != 0 &&
        (ContainsId(store->NewPersonalChallenges(), record->id) || ContainsId(store->NewPublicChallenges(), record->id))) {
        if (store->MarkChallengeSeen(record->id)) row->SetHighlight(0);
    }
    const bool instant = IsOpenInstant(*record);
    // A challenge the player has already agreed to can only be discarded. Any other can be
    // accepted, and also rejected unless it is an open instant one.
    if (OwnAgreed(*record)) ShowButtons(false, false, true);
    else ShowButtons(true, !instant, false);
    ShowDetails(*record);
    // The instant bit shares pageKind_ with the page's own kind and tells OnAcceptChallenge which
    // way to take. It is cleared first, so that a stored challenge selected after an instant one
    // does not inherit it; PageKind() returns it too.
    pageKind_ &= ~kChallengePageInstantSelected;
    if (instant) pageKind_ |= kChallengePageInstantSelected;
    TakeSelection();
    LayoutPanes();
    LogDebug("XBaseChallengeInfo::onTableItemSelected time = %d", static_cast<int32_t>(plat::TickCountMs() - started));
    return 1;
}

void XBaseChallengeInfo::ShowDetails(const XChallengeRecord& record) {
    // The cast yields null when the first pane is missing or of another type; a new pane is then
    // made below.
    if (auto* pane = dynamic_cast<XGameInfoCtrl*>(firstPane_)) {
        // Back on the page in place of the second pane, refilled.
        SetFirstPane(nullptr);
        pane->SetChallenge(record);
        return;
    }
    SetFirstPane(new XGameInfoCtrl(record, GetPaneHeight()));
}

// Copies the records out of the table, so that the answer handlers do not depend on rows that a
// refresh may clear.
void XBaseChallengeInfo::TakeSelection() {
    selection_.clear();
    if (!table_) return;
    std::vector<XUserDataBlock*> rows;
    table_->GetRows(rows);
    for (XUserDataBlock* block : rows)
        if (auto* data = dynamic_cast<XUserDataOf<XChallengeRecord>*>(block)) selection_.push_back(data->value);
}

// Accepting needs exactly one selected challenge that is playable, while reject and discard also
// work on several. On a public page reject stays enabled even when answers are not allowed;
// OnRejectChallenge puts open public challenges on the ignore list instead of answering them.
void XBaseChallengeInfo::OnSelectionChanged() {
    XBaseMenuInfo::OnSelectionChanged();
    TakeSelection();
    const bool allowed = AnswersAllowed();
    const bool acceptable = selection_.size() == 1 && allowed && IsPlayable(selection_.front());
    acceptable ? accept_->Enable() : accept_->Disable();
    allowed ? discard_->Enable() : discard_->Disable();
    ((pageKind_ & kChallengePagePublic) || allowed) ? reject_->Enable() : reject_->Disable();
}

void XBaseChallengeInfo::LayoutPanes() {
    XBaseMenuInfo::LayoutPanes();
    // The base class may lay out the page before the table or the buttons exist.
    if (!table_ || !accept_) return;
    // The detail column: the pane's when it is shown, else what is right of the table.
    const bool paneShown = firstPane_ && firstPane_->parent == this;
    // Without a shown pane the column starts 20 to the right of the table and reaches to the
    // page's right edge.
    const int32_t columnLeft = paneShown ? firstPane_->rect.left : table_->rect.right + 20;
    const int32_t columnWidth = paneShown ? firstPane_->GetWidth() : rect.right - columnLeft;
    const int32_t bottom = table_->rect.bottom;
    discard_->MoveTo(columnLeft + (columnWidth - discard_->GetWidth()) / 2, bottom - discard_->GetHeight());
    // With discard shown, the other two sit above it with a gap of 10; otherwise they take its
    // place at the table's bottom edge.
    const int32_t acceptBottom = discard_->parent == this ? discard_->rect.top - kAnswerButtonGap : bottom;
    const int32_t pairWidth = accept_->GetWidth() + kAnswerButtonGap + reject_->GetWidth();
    // Centres the pair in the column. With both buttons 127 wide the pair is 127 + 10 + 127 = 264,
    // so a column of 300 leaves 18 on the left. A column of 200 would give a negative offset,
    // which is raised to 0, so the pair then starts at the column's left edge and runs over on the
    // right.
    const int32_t acceptLeft = columnLeft + std::max(0, (columnWidth - pairWidth) / 2);
    accept_->MoveTo(acceptLeft, acceptBottom - accept_->GetHeight());
    // The two buttons differ in height (the accept button's skin is the taller): they share a
    // middle line, not a top edge.
    reject_->MoveTo(accept_->rect.right + kAnswerButtonGap,
                    accept_->rect.top + (accept_->GetHeight() - reject_->GetHeight()) / 2);
}

void XBaseChallengeInfo::Tick() {
    XBaseMenuInfo::Tick();
    LogPositions();
}

void XBaseChallengeInfo::LogPositions() {
    // A button that is not on the page is passed as null, so the text also changes when a button
    // is shown or hidden.
    std::string text = TableId() + " accept " + CentreText(accept_->parent == this ? accept_ : nullptr) + " enabled " +
                       std::to_string(accept_->IsEnabled() ? 1 : 0) + " reject " +
                       CentreText(reject_->parent == this ? reject_ : nullptr) + " discard " +
                       CentreText(discard_->parent == this ? discard_ : nullptr);
    XSmartListCtrl* list = table_ ? table_->List() : nullptr;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i) {
        const XChallengeRecord* r = ChallengeRowRecord(list->GetDataRow(i));
        text += " | " + (r ? Opponent(*r) + " " + r->Scenario() : std::string("?")) + " " +
                CentreText(table_->GetCell(i, 1));
    }
    // Called on every tick, hence the text logged last is kept in loggedPositions_ for comparison.
    LogPositionsWhenChanged("challenge list", text, loggedPositions_);
}

void XBaseChallengeInfo::OnPlayerPresence(const std::string& alias, int32_t state) {
    // Computer opponents are skipped, as is a page whose table is not made yet.
    if (IsAIOpponentName(alias) || !table_) return;
    XSmartListCtrl* list = table_->List();
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i) {
        const XListItemData* row = list->GetDataRow(i);
        const XChallengeRecord* r = ChallengeRowRecord(row);
        // A row whose key already equals the new state is passed over, so a repeated report of the
        // same presence causes no refresh. The first outdated row is enough to ask for one.
        if (!r || Opponent(*r) != alias || row->key2 == state) continue;
        // Rows are rebuilt by a refresh either way; a page off screen refreshes when shown.
        OnDataChanged(0);
        return;
    }
}

// True means go on with accepting. The player is asked only when the opponent's presence is
// unknown or shows another game; otherwise the answer is true at once.
bool XBaseChallengeInfo::AskAcceptWarning(const XChallengeRecord& record, const std::string& opponent) {
    const int32_t presence = PresenceOf(opponent);
    if (presence != kPresenceUnknown && presence != kPresenceInOtherGame) return true;
    std::wstring text;
    // A set side option takes the random-side texts. Without one, the warning appears only if the
    // player holds the second alias or the opponent the first; in the remaining case there is
    // nothing to ask.
    if (record.sideOption != 0) {
        text = GetText(presence == kPresenceUnknown ? "accept_random_warning" : "accept_random_warning_ingame");
    } else if (IsOwnAlias(record.Alias2()) || opponent == record.Alias1()) {
        const std::optional<XNetPlayerRecord> player = KnownPlayer(opponent);
        // An opponent without a known record gets the male pronoun.
        const std::wstring& pronoun = GetText(player && player->gender == kGenderFemale ? "her_txt" : "his_txt");
        text = presence == kPresenceUnknown ? FormatText(GetText("accept_fnu_challenge_warning"), pronoun)
                                            : FormatText(GetText("accept_fnu_warning_ingame"), pronoun, pronoun);
    } else {
        return true;
    }
    // Anything but an explicit No counts as consent.
    return RunLobbyMessageBox(text, kLobbyBoxYesNo) != kLobbyAnswerNo;
}

void XBaseChallengeInfo::StoreAnswers(const std::vector<XChallengeRecord>& list, bool answered,
                                      const char* clearLogLine) {
    // The list is stored before the refresh, because RefreshList reads it back from the store. The
    // refresh is needed even when nothing was answered, since the handlers may have put challenges
    // on the ignore list.
    GetNetDataStore()->SetChallenges(list);
    RefreshList(-1);
    if (answered) QueueChallengeAnswers(clearLogLine);
}

void XBaseChallengeInfo::MarkAccepted(const XChallengeRecord& record) {
    XNetDataStore* store = GetNetDataStore();
    std::vector<XChallengeRecord> list = StoredChallenges();
    // The stored record is looked up by id, since the row's copy has adjusted flags. When it is no
    // longer in the store, nothing is marked or queued here.
    const auto found = std::find_if(list.begin(), list.end(), [&](const XChallengeRecord& r) { return r.id == record.id; });
    if (found == list.end()) return;
    // The accepted record is copied before the erase destroys it. It leaves the stored list and
    // goes on only through the action queue. The global function needs the leading colons, as this
    // method has the same name.
    XChallengeRecord accepted = *found;
    ::MarkAccepted(accepted);
    list.erase(found);
    store->SetChallenges(list);
    MakeAcceptChallengeQueue(GetActionQueue(), accepted);
}

// Takes the first selected record only; the accept button is enabled just for a single one.
// Instant challenges end inside the first branch, stored ones go through the warning and the
// action queue.
int XBaseChallengeInfo::OnAcceptChallenge() {
    if (selection_.empty()) return 0;
    // A copy, because selection_ is cleared by any refresh.
    const XChallengeRecord record = selection_.front();
    const std::string opponent = Opponent(record);
    if (pageKind_ & kChallengePageInstantSelected) {
        // Noted before the request goes to the chat, so the names are in place when an answer
        // arrives.
        gPendingChallengeScenario = record.Scenario();
        gPendingChallengeOpponent = opponent;
        // A computer opponent has nobody to wait for, so the challenge counts as accepted at once.
        if (IsAIOpponentName(opponent)) {
            OnChallengeAccepted(record);
            return 1;
        }
        // The challenger's program starts the game; nothing goes to the game server.
        XLobbyChat* chat = GetLobbyChat();
        if (!chat || !chat->AcceptInstantChallenge(opponent, record)) {
            LogWarning("instant challenge of %s could not be sent to the chat", opponent.c_str());
            return 1;
        }
        if (!gWaitCursor) new XWaitCursor();  // becomes gWaitCursor; ended when the answer comes
        return 1;
    }
    if (!AskAcceptWarning(record, opponent)) return 0;
    LogNotice("challenge of %s on %s accepted", opponent.c_str(), record.Scenario().c_str());
    MarkAccepted(record);
    XActionQueue* queue = GetActionQueue();
    // The synchronisation is appended after MarkAccepted has queued the acceptance, and the queue
    // is started only when both are in it.
    AppendChallengeSync(queue);
    SetServerOnline(true);
    queue->Start(true);
    return 1;
}

int XBaseChallengeInfo::OnRejectChallenge() {
    if (selection_.empty()) return 0;
    XNetDataStore* store = GetNetDataStore();
    // Answers are gathered in this copy of the list and reach the store together in StoreAnswers,
    // after the loop, because the refresh there clears the selection being walked.
    std::vector<XChallengeRecord> list = StoredChallenges();
    bool answered = false;
    for (const XChallengeRecord& record : selection_) {
        // Open instant challenges of others and challenges the player has agreed to cannot be
        // rejected here, so a mixed selection passes over them.
        if (!IsOwnAlias(record.Alias1()) && !IsOwnAlias(record.Alias2()) && IsOpenInstant(record)) continue;
        if (OwnAgreed(record)) continue;
        // A public challenge with an open seat is hidden for this player through the ignore list.
        // No reason is asked, and answered stays false, so it alone queues no answer.
        if (IsOpenPublicForOwn(record) && (record.openSeat1 == 1 || record.openSeat2 == 1)) {
            store->AddToIgnoreList(record.id);
            store->MarkChallengeSeen(record.id);
            continue;
        }
        std::string reason;
        if (!AskReason(reason)) return 1;
        // The reason goes to the stored record of that id; the selected copy stays as it was.
        AnswerInList(list, record.id, [&](XChallengeRecord& r) { ::MarkRejected(r, reason); });
        store->MarkChallengeSeen(record.id);
        answered = true;
    }
    StoreAnswers(list, answered, nullptr);
    return 1;
}

// Walks the selection as rejecting does, but also covers the player's own challenges, including an
// open instant one that is withdrawn through the chat.
int XBaseChallengeInfo::OnDiscardChallenge() {
    if (selection_.empty()) return 0;
    XNetDataStore* store = GetNetDataStore();
    std::vector<XChallengeRecord> list = StoredChallenges();
    bool answered = false;
    for (const XChallengeRecord& record : selection_) {
        const bool own = IsOwnAlias(record.Alias1()) || IsOwnAlias(record.Alias2());
        if (!own && IsOpenInstant(record)) continue;
        if (own && IsOpenInstant(record)) {
            // Answer 0 confirms the withdrawal. Either way the stored list is left alone, because
            // the chat holds the instant challenge.
            if (RunLobbyMessageBox(GetText("warning_074"), kLobbyBoxYesNo) == 0) {
                if (XLobbyChat* chat = GetLobbyChat()) chat->CancelInstantChallenge();
            }
            continue;
        }
        // As with rejecting, a public challenge with an open seat only goes on the ignore list and
        // queues no answer.
        if (IsOpenPublicForOwn(record) && (record.openSeat1 == 1 || record.openSeat2 == 1)) {
            store->AddToIgnoreList(record.id);
            continue;
        }
        std::string reason;
        // No reason is asked when the agreement has the kAgreedNotOpen bit or the player has
        // already agreed; the discard then carries an empty reason.
        if (!(record.agreement & kAgreedNotOpen) && !OwnAgreed(record)) AskReason(reason);
        AnswerInList(list, record.id, [&](XChallengeRecord& r) { ::MarkDiscarded(r, reason); });
        answered = true;
    }
    StoreAnswers(list, answered, "XBaseChallengeInfo::onDiscardChallenge ---- myQueue->Clear()");
    return 1;
}
