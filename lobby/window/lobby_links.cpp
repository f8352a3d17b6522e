/*
 * Joins the lobby to its two callers, the front end and the game-server client, through one
 * file-level object for each. Calls are forwarded to the lobby window, the connection panel, the
 * request queues or the game screen; those that need an open window, a panel or a stored game test
 * for it first and otherwise do nothing or give an empty answer. Installing registers both objects
 * and the pages, and uninstalling takes them away in the reverse order.
 */
#include "lobby/window/lobby_links.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/start_up.h"
#include "ingame/game_screen.h"
#include "lobby/challenges/challenge_pages_install.h"
#include "lobby/games/game_list_pages.h"
#include "lobby/games/network_game_side.h"
#include "lobby/games/network_game_start.h"
#include "lobby/profile/profile_screens_install.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/conn_log.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "model/game_data.h"
#include "net/files/game_files.h"
#include "net/store/net_data_store.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/modal_stack.h"

namespace {

XLobbyOnlineLinks gLobbyOnlineLinks;
XLobbyWithoutChatSessionHooks gLobbySessionHooks;

}  // namespace

bool XLobbyOnlineLinks::LobbyExists() {
    return gLobbyWin != nullptr;
}

int32_t XLobbyOnlineLinks::LobbyTab() {
    return XInternetGameWin::GetLobbyTab();
}

// The :: matters: an unqualified call would find this method again and recurse without end. The
// free function's result, false when nothing was queued, is dropped.
void XLobbyOnlineLinks::RequestLobbyRefresh() {
    ::RequestLobbyRefresh();
}

int32_t XLobbyOnlineLinks::GetAutoRefreshInterval() {
    return GetAutoRefreshSeconds();
}

XWin* XLobbyOnlineLinks::CreateLobbyWindow() {
    return new XInternetGameWin(false);
}

XWin* XLobbyOnlineLinks::GetConnInfo() {
    return ::GetConnInfo();
}

void XLobbyOnlineLinks::ShowConnectionPanel() {
    XConnInfo* panel = ::GetConnInfo();
    if (!panel) return;
    // Set before the panel opens, because IsConnInfoOpenedByUser reads this flag to tell whether
    // the player asked for the panel.
    panel->closeAfterSession = true;
    LogDebug("connection panel asked for by the player");
    panel->DoModal(false);
    // Without a real alias or a lobby behind the game it shows once the lobby is there.
    if (panel->showPending) LogDebug("connection panel waits for the lobby");
}

void XLobbyOnlineLinks::LeaveLobby() {
    if (gLobbyWin) gLobbyWin->Leave(true, true);
}

void XLobbySessionHooks::AddMessage(const std::wstring& text, int32_t kind) {
    ConnLog().Add(text, kind);
}

bool XLobbySessionHooks::HasConnInfo() {
    return gConnInfo != nullptr;
}

bool XLobbySessionHooks::IsConnInfoShown() {
    return gConnInfo && gConnInfo->parent;
}

bool XLobbySessionHooks::IsConnInfoOpenedByUser() {
    return gConnInfo && gConnInfo->closeAfterSession;
}

void XLobbySessionHooks::PopUpConnInfo() {
    // The panel is not pushed while another modal window is in front, so it cannot cover a
    // question the player is answering.
    if (gConnInfo && !FrontModal()) gConnInfo->PushShown();
}

void XLobbySessionHooks::SetConnInfoWaiting(bool waiting) {
    if (gConnInfo) gConnInfo->SetWaiting(waiting);
}

void XLobbySessionHooks::SetConnInfoServerSession(bool failed) {
    if (gConnInfo) gConnInfo->SetServerSession(failed);
}

void XLobbySessionHooks::CloseConnInfo() {
    if (gConnInfo) gConnInfo->ClosePanel();
}

void XLobbySessionHooks::SetServerOnline(bool on) {
    ::SetServerOnline(on);
}

void XLobbySessionHooks::NotifyDataChanged(int32_t kind) {
    if (gLobbyWin) gLobbyWin->NotifyDataChanged(kind);
}

void XLobbySessionHooks::RefreshLobbyPages(bool showActiveGames) {
    if (!gLobbyWin) return;
    // The chat tab is left out here. The other five are enabled before the selection below, which
    // goes to tab 1 for active games and to tab 0 otherwise.
    for (int32_t tab : {kTabPlay, kTabGames, kTabSendChallenge, kTabProfile, kTabSentFinished}) gLobbyWin->EnableTab(tab);
    gLobbyWin->NotifyDataChanged(1);
    gLobbyWin->SelectPage(showActiveGames ? kTabGames : kTabPlay);
}

void XLobbySessionHooks::ShowMessage(const std::wstring& text) {
    // Not modal-looped: the tree owns the box and destroys it when it closes.
    PushModal(new XMessageBox(text, 4, nullptr, 0), false);
}

int32_t XLobbySessionHooks::AskReconnect(const std::wstring& text) {
    // The question says the program reconnects within the limit: unanswered, it does.
    const int32_t limit = ReconnectTimeLimit();
    // A limit below 1000 ms becomes 0, meaning no limit, which also keeps a negative setting from
    // turning into a huge unsigned value. With the default 30000 the box gives itself answer 0,
    // the reconnect button, after 30 seconds.
    return RunLobbyChoiceBox(text, {GetText("reconnect_btn"), GetText("offline_btn")},
                             limit >= 1000 ? static_cast<uint32_t>(limit) : 0, 0);
}

int32_t XLobbySessionHooks::ReconnectTimeLimit() {
    return GetSettingInt("network", "ReconnectTimeLimit", 30000);
}

void XLobbySessionHooks::StartNetworkGame(int32_t gameId) {
    XNetGameRecord record;
    XNetDataStore* store = PeekNetDataStore();
    if (store && store->GetGameRecord(gameId, &record)) ::StartNetworkGame(record);
}

int32_t XLobbySessionHooks::ShownGameId() {
    return ScreenChatGameSide().RunningGameId();
}

int32_t XLobbySessionHooks::PlayersOnlineState() {
    return ShownGameId() != 0 ? CurrentGameScreen()->GetPlayersOnlineState() : 0;
}

void XLobbySessionHooks::ReloadGameClocks(int32_t gameId) {
    // Zero is refused on its own because ShownGameId gives 0 when no network game runs: 0 would
    // match 0 and the code would go on to a game that is not there.
    if (gameId == 0 || ShownGameId() != gameId) return;
    if (!ReadGameClock(gameId, CurrentGameScreen()->GetGame()->chessClock))
        LogError("ReloadGameClocks: the chess clocks of game %d cannot be read", gameId);
}

void XLobbySessionHooks::SetServerEndState(int32_t gameId, int32_t state) {
    if (gameId == 0 || ShownGameId() != gameId) return;
    // The screen's victory check takes the stored result of a chess-clock game as it stands and
    // shows the end of the game.
    CurrentGameScreen()->SetServerEndState(state);
    LogNotice("The server ended game %d: the local side %s", gameId, state == 1 ? "won" : "lost");
}

void InstallLobby() {
    SetOnlineLinks(&gLobbyOnlineLinks);
    SetNetSessionHooks(&gLobbySessionHooks);
    SetChatGameSide(&ScreenChatGameSide());
    InstallProfileScreens();
    InstallGamePages();
    InstallChallengePages();
}

void InstallLobbyShutdown(XStartUpHooks& hooks) {
    auto destroyDesktop = hooks.destroyDesktop;
    // The earlier handler is captured as a copy because hooks.destroyDesktop is being replaced;
    // reading it from hooks later would make the new handler call itself. It may be empty, and it
    // runs only after the lobby window is closed.
    hooks.destroyDesktop = [destroyDesktop] {
        CloseLobbyWindow(XInternetGameWin::kWindowName, false);
        if (destroyDesktop) destroyDesktop();
    };
}

void UninstallLobby() {
    UninstallChallengePages();
    UninstallGamePages();
    UninstallProfileScreens();
    SetChatGameSide(nullptr);
    SetNetSessionHooks(nullptr);
    SetOnlineLinks(nullptr);
}
