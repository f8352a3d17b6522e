#pragma once
// XBaseGameInfo: the base of the three pages that list the player's network games (the active
// games of the lobby's games tab, the waiting and the finished games of the sent/finished tab).
// One table row per game (and, on the active page, one per server message) with a copy of its
// record, a detail pane for the selected row and the eight action buttons, whose sets, places and
// enabled states follow the selected row every frame. The lists are rebuilt from the online data
// store on every refresh; the rules of which list holds a game are game_list_rules.h's.
#include <cstdint>
#include <string>

#include "lobby/games/game_list_rules.h"
#include "lobby/window/base_menu_info.h"
#include "net/records/message_record.h"

class XListItemData;
class XTiledLocalCtrlItem;
struct XNetPlayerRecord;

// The game list's buttons, in the order the page makes them.
enum XGameButton : int32_t {
    kButtonPlay = 0,
    kButtonFinish,
    kButtonReplay,
    kButtonDraw,
    kButtonRepair,
    kButtonVisitSite,
    kButtonDiscard,
    kButtonReply,
    kGameButtonCount,
};

// The system account whose messages get no reply button.
inline constexpr const char* kSystemAccountAlias = "Feldcrest_Net";

class XBaseGameInfo : public XBaseMenuInfo {
public:
    static constexpr int32_t kColumnCount = 5;

    XBaseGameInfo(int32_t width, int32_t height, XGamePageKind kind, const std::string& tableId,
                  const char* captionKey);
    ~XBaseGameInfo() override;

    void Destroy() override;
    void Tick() override;
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void OnSelectionChanged() override;
    void LayoutPanes() override;
    bool Refresh() override;
    int32_t GetTableHeight() override;

    // A row was clicked.
    virtual int OnRowAction(XListItemData* row);
    // Adds a row for a server message (the active page only).
    virtual bool AddMessageRow(const XNetMessageRecord& message);

    // Rebuilds the rows from the store, keeping the scroll position on the game or message whose
    // id is the key (the selected row's when the key is negative). False without a table or
    // without an account record.
    bool FillTable(int32_t key);
    void ShowGameDetails(const XNetGameRecord& game);
    void ShowMessageDetails(const XNetMessageRecord& message);
    int32_t GetDetailMode();
    void HideButtons();
    void LayoutButtons();
    void ShowActiveButtons();
    void ShowWaitingButtons();
    void ShowFinishedButtons();
    void ShowMessageButtons();
    void EnableActiveButtons(const XNetGameRecord& game);
    void EnableWaitingButtons(const XNetGameRecord& game);
    void EnableFinishedButtons(const XNetGameRecord& game);

    // The buttons' actions (game_actions.cpp, replay_export_action.cpp for the replay).
    int OnPlayClicked();
    int OnFinishClicked();
    int OnCreateReplayClicked();
    int OnRepairClicked();
    int OnAcceptDrawClicked();
    int OnSuggestDrawClicked();
    int OnReplyClicked();
    int OnDiscardClicked();
    int OnVisitSiteClicked();
    // The let-me-think answer of a draw offer keeps later offers from holding the button pressed.
    void AnswerDrawOffer(const XNetGameRecord& game);

    // The selected row's game or message (null when none, or the other kind).
    const XNetGameRecord* SelectedGame() const;
    const XNetMessageRecord* SelectedMessage() const;
    XGamePageKind PageKind() const { return kind_; }
    XTiledLocalCtrlItem* Button(XGameButton button) const { return buttons_[button]; }
    bool IsButtonShown(XGameButton button) const;
    bool IsDrawPostponed() const { return postponeDraw_; }
    const std::wstring& UnsentReply() const { return unsentReply_.text; }
    // The table's row of the game or message with that id, -1 when none.
    int32_t FindRow(int32_t id) const;

protected:
    // Binds the table (its sort, the click and double-click handlers), which fills it.
    void BindTable(XTable* table);
    // Adds the row of one game; false when the game is not on this page.
    bool AddGameRow(const XNetGameRecord& game);
    // The cell of the opponent's icons (from the table's pool) for the presence.
    XWin* MakeOpponentIcons(const XNetPlayerRecord* player, int32_t presence, int32_t pendingGameId);
    const int32_t* LayoutCodes() const;
    // While a refresh chooses the previously selected row again.
    bool IsReselecting() const { return reselecting_; }

private:
    // A reply the server did not take, offered again in the message's next reply box.
    struct XUnsentReply {
        int32_t messageId = 0;
        std::wstring text;
    };

    void DiscardMessage(int32_t id);
    // Where the rows and the shown buttons are, logged when it changed, for whoever drives the
    // window from outside (the walks through the lobby).
    void LogPlaces();
    void PutButtons(std::initializer_list<XGameButton> on, std::initializer_list<XGameButton> off);
    void SetUpDrawButton(const XNetGameRecord& game);
    bool ActionsTestHolds(const XNetGameRecord& game);

    XGamePageKind kind_;
    bool postponeDraw_ = false;
    bool reselecting_ = false;
    XUnsentReply unsentReply_;
    std::string loggedPlaces_;
    XTiledLocalCtrlItem* buttons_[kGameButtonCount] = {};
};

// "rank alias" of a player the store knows, else the alias.
std::wstring FormatPlayerName(const std::string& alias);
// Takes the game off the store's new games and updates the games tab's counter; false when it
// was not new.
bool MarkGameSeen(int32_t gameId);
