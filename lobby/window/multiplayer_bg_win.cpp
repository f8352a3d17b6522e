/*
 * Builds a lobby page's frame and caption, polls the online state on each tick and answers the
 * results of network requests. Tick asks for the player list while the store is empty and ends the
 * server session once the connection is less than fully online. ShowChat and the request handlers
 * first take away the wait cursor, then change the server state and report through the connection
 * log if there is one. An accepted or refused challenge is matched against the two pending
 * strings, which must be set before the answer arrives. In clan war mode the constructor leaves
 * out the frame, the caption and the session switch.
 */
#include "lobby/window/multiplayer_bg_win.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "frontend/options/settings_dialog.h"
#include "frontend/root/root_window.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "lobby/window/player_list_retry.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/connection/game_server.h"
#include "net/store/net_data_store.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/clock.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/ui_fonts.h"
#include "ui/looks/wait_cursor.h"
#include "ui/controls/text/text_ctrl_align.h"

// Compared together with the opponent in OnChallengeAccepted; a refusal by that opponent clears
// both.
std::string gPendingChallengeScenario;
std::string gPendingChallengeOpponent;

namespace {

constexpr int32_t kCaptionHeight = 50;
constexpr int32_t kCaptionAlignment = 2;

bool ClanWar() {
    return gGame && gGame->IsClanWarMode();
}

// Switches the session off; the chat's member list shows the session icons again when it was on.
void SessionOff() {
    // The old state has to be read before the switch. The member list is refreshed only on a
    // change from on to off, so opening one page after another does not rebuild it each time.
    XGameServer* server = GetGameServer();
    const bool wasOn = server->IsServerSessionOn();
    server->SetServerSessionOn(false);
    if (wasOn && GetLobbyChat()) GetLobbyChat()->RefreshMemberList();
}

}  // namespace

void EndWaitCursor() {
    if (!gWaitCursor) return;
    // The global is cleared before Destroy, so code that runs during the destruction already sees
    // no cursor and a second call returns at once.
    XWin* cursor = gWaitCursor;
    gWaitCursor = nullptr;
    cursor->Destroy();
}

XMultiplayerBgWin::XMultiplayerBgWin(int32_t kind, int32_t width, int32_t height, const char* captionKey)
    : kind_(kind) {
    // In clan war mode only the chat kind takes the focus. The rectangle is not set here and
    // caption_ stays null, which SetCaption and OnScreenResize allow for.
    if (ClanWar()) {
        if (kind == kPageKindChat) SetFlags(kWinFocusable);
        return;
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    SetFlags(kWinFocusable);
    GetConnInfo();
    SessionOff();
    if (captionKey) {
        // The label leaves 5 units free on either side: a page 800 wide gets a label 790 wide,
        // placed at left + 5. A null key gives a page without a caption.
        caption_ = new XTextCtrlAlign(GetText(captionKey), width - 10, kCaptionHeight, kCaptionColour,
                                      gUIFonts[kSystemFont13], kCaptionAlignment);
        AddChild(caption_, false);
        caption_->MoveTo(rect.left + 5, rect.top);
    }
}

XMultiplayerBgWin::~XMultiplayerBgWin() = default;

int XMultiplayerBgWin::OnShow() {
    SetFocus(this);
    return XWin::OnShow();
}

void XMultiplayerBgWin::MoveTo(int32_t x, int32_t y) {
    // The target is turned into a distance: with rect.left at 100, a call with x = 130 moves the
    // window by 30.
    MoveBy(x - rect.left, y - rect.top);
}

void XMultiplayerBgWin::SetSize(int32_t width, int32_t height) {
    // The top left corner stays where it is. The caption is not touched here; OnScreenResize fits
    // it to the new width.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

int XMultiplayerBgWin::OnChar(uint32_t character) {
    // Characters are ignored until the lobby window exists and is attached to a parent.
    if (!gLobbyWin || !gLobbyWin->parent) return 0;
    if (character == 27) {
        auto* options = new XSettingsDialog(true);
        options->DoModal(true);
        return 0;
    }
    return XWin::OnKeyDown();
}

int XMultiplayerBgWin::OnKeyDown() {
    if (IsKeyDown(plat::kScanF9, true)) {
        if (gEngine && gEngine->input) gEngine->input->reset();
        if (gConnInfo) {
            // Set before DoModal, so the log already has the flag when it opens. F9 ends here even
            // without a log; the base handler does not see it.
            gConnInfo->closeAfterSession = true;
            gConnInfo->DoModal(false);
        }
        return 0;
    }
    return XWin::OnKeyDown();
}

void XMultiplayerBgWin::Tick() {
    if (!ClanWar() && PeekGameServer()) {
        XNetDataStore* store = GetNetDataStore();
        XPlayerListRetry& retry = PlayerListRetry();
        // Players in the store reset the pacing, so if the list empties later the next request
        // goes at once. TryNow stands last in the other condition because a true answer uses up a
        // try; while chat is disabled none is spent.
        if (store->HasPlayers()) {
            retry.Reset();
        } else if (store->IsChatEnabled() && retry.TryNow(plat::TickCountMs())) {
            QueuePlayerListRefresh();
        }
        // The session is tested as well, so SessionOff runs once after the connection drops and
        // not on every frame.
        if (gConnInfo && gConnInfo->GetOnlineButtonTip(nullptr) != kOnlineFully &&
            GetGameServer()->IsServerSessionOn())
            SessionOff();
    }
    XWin::Tick();
}

int XMultiplayerBgWin::OnScreenResize() {
    if (caption_) {
        // Uses the same margins as the constructor, so the caption follows the page's current
        // rectangle.
        caption_->SetSize(GetWidth() - 10, kCaptionHeight);
        caption_->MoveTo(rect.left + 5, rect.top);
    }
    return 0;
}

void XMultiplayerBgWin::SetCaption(const std::wstring& text) {
    // A page made without a caption key cannot be given a caption later.
    if (!caption_) return;
    // The label keeps its text; a new one is made in its place.
    const XRect at = caption_->rect;
    // The rectangle was copied first because caption_ is about to point to another label. Its
    // width already has the margins taken off, so nothing is subtracted again.
    caption_->RemoveFromParent();
    caption_ = new XTextCtrlAlign(text, at.right - at.left, kCaptionHeight, kCaptionColour, gUIFonts[kSystemFont13],
                                  kCaptionAlignment);
    AddChild(caption_, false);
    caption_->MoveTo(at.left, at.top);
}

void XMultiplayerBgWin::ShowChat() {
    EndWaitCursor();
    // With no current page, or one already detached, there is no parent to put the chat into, so
    // nothing is shown or announced.
    XWin* page = XInternetGameWin::GetCurrentPage();
    if (!page || !page->parent) return;
    XLobbyChat* chat = GetLobbyChat();
    XWin* chatWin = chat ? chat->Window() : nullptr;
    if (page != chatWin && chatWin) {
        page->parent->AddChild(chatWin, true);
        chat->ShowAsLobbyTab();
    }
    if (chat) chat->AnnounceWantToPlay();
    // The old page leaves last, since its parent was needed above to take in the chat window. When
    // the chat is already the current page, only the announcement is made.
    if (page != chatWin && chatWin) page->RemoveFromParent();
}

void XMultiplayerBgWin::OnRequestFailed(const std::string&, const std::string& message) {
    EndWaitCursor();
    // The server is set offline even when there is no connection log to show the message in.
    SetServerOnline(false);
    if (!gConnInfo) return;
    gConnInfo->AddMessage(NarrowToWString(message), 1);
    gConnInfo->PushShown();
}

void XMultiplayerBgWin::OnChallengeAccepted(const XChallengeRecord& record) {
    EndWaitCursor();
    // The scenario must match and the opponent may be on either side of the record: with "Bob"
    // pending, a record of "Ann" and "Bob" passes in either order.
    const bool pending = record.Scenario() == gPendingChallengeScenario &&
                         (record.Alias1() == gPendingChallengeOpponent || record.Alias2() == gPendingChallengeOpponent);
    // An acceptance that does not match the pending challenge sets the server offline and starts
    // no queue.
    if (!pending) {
        SetServerOnline(false);
        RunLobbyMessageBox(GetText("challenge_accepted_error"), kLobbyBoxOk);
        return;
    }
    if (gConnInfo) {
        gConnInfo->SetWaiting(true);
        gConnInfo->PushShown();
        gConnInfo->AddMessage(GetText("net_wait_accepted"), 0);
    }
    // The queue is filled with the accept steps before it is started.
    MakeAcceptChallengeQueue(GetActionQueue(), record);
    GetActionQueue()->Start(true);
}

void XMultiplayerBgWin::OnChallengeNotAccepted(const std::string& alias, const std::string& text) {
    EndWaitCursor();
    if (gConnInfo) {
        gConnInfo->AddMessage(GetText("net_wait_not_accepted") + L" " + NarrowToWString(text), 1);
        gConnInfo->SetWaiting(false);
        gConnInfo->PushShown();
    }
    SetServerOnline(false);
    // A refusal from anyone else leaves the pending challenge in place, though the server goes
    // offline either way.
    if (alias == gPendingChallengeOpponent) {
        gPendingChallengeScenario.clear();
        gPendingChallengeOpponent.clear();
    }
}

// The call inside needs its leading :: to reach the free function; without it the method would
// call itself without end.
void XMultiplayerBgWin::MakeOpenGameQueue(int32_t gameId) {
    ::MakeOpenGameQueue(gameId);
}

bool XMultiplayerBgWin::IsOffline() {
    // Chat being enabled in the data store is what counts as online here.
    return !GetNetDataStore()->IsChatEnabled();
}
