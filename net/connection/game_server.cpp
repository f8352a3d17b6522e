/*
 * Runs the session side of the game-server client: it queues turn exchanges, ends the connection
 * when the queue stops and carries out the reconnect the player chose. onUpdateTurns queues an
 * open-session action and a work action, with handlers taken from a numbered table. The finish
 * handlers' common frame stops the queue on a failed exchange or a refused reply. StopConnection
 * turns a result code into settings, panel state and messages. A lost server leads on to
 * OnConnectionLost, which may set reconnectPending_; RunPendingReconnect acts on it later, once
 * the connection and the running action are gone.
 */
#include "net/connection/game_server.h"

#include <memory>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/actions/turn_actions.h"
#include "net/connection/net_session_hooks.h"
#include "net/connection/transparent_connection.h"
#include "net/files/net_folders.h"
#include "net/store/net_data_store.h"

int32_t gSelectedGameId = 0;

namespace {

std::unique_ptr<XGameServer> gGameServer;

using Member = int32_t (XGameServer::*)(XAction*, int32_t);

// The table of numbered handlers.
const Member kHandlers[] = {
    &XGameServer::SendActionRequest,        &XGameServer::OnOpenSessionStart,
    &XGameServer::OnOpenSessionFinish,      &XGameServer::OnSendTurnStart,
    &XGameServer::OnSendTurnFinish,         &XGameServer::OnSendAITurnFinish,
    &XGameServer::OnSyncGamesFinish,        &XGameServer::OnChessClockGamesStart,
    &XGameServer::OnChessClockGamesFinish,  &XGameServer::OnSyncChallengesStart,
    &XGameServer::OnSyncChallengesFinish,   &XGameServer::OnBrokenGamesStart,
    &XGameServer::OnBrokenGamesFinish,      &XGameServer::OnTimeoutGamesStart,
    &XGameServer::OnTimeoutGamesFinish,     &XGameServer::onGetGameActionFinish,
    &XGameServer::onReceiveMessagesFinish,  &XGameServer::OnAcknowledgeFinish,
    &XGameServer::OnSyncAvatarsStart,       &XGameServer::OnSyncAvatarsFinish,
    &XGameServer::OnGetProfileFinish,       &XGameServer::OnObserveGameStart,
    &XGameServer::OnObserveGameFinish,      &XGameServer::OnAcceptedGameFinish,
    &XGameServer::OnOpenAcceptedGameFinish, &XGameServer::OnPlayerListFinish,
};

template <typename... Args>
std::wstring Formatted(const char* key, const Args&... args) {
    return FormatText(GetText(key), args...);
}

}  // namespace

XGameServer* GetGameServer() {
    if (!gGameServer) gGameServer = std::make_unique<XGameServer>();
    return gGameServer.get();
}

XGameServer* PeekGameServer() {
    return gGameServer.get();
}

void ReleaseGameServer() {
    if (!gGameServer) return;
    // The pointer is still set during Shutdown, so code that asks for the server meanwhile gets
    // this instance and not a new one.
    gGameServer->Shutdown();
    gGameServer.reset();
}

// The number is the index in kHandlers, so the order there must match the numbers used in
// onUpdateTurns: 1 is OnOpenSessionStart, 4 OnSendTurnFinish, 15 onGetGameActionFinish.
XActionHandler GetActionHandler(int32_t number) {
    if (number < 0 || number >= static_cast<int32_t>(std::size(kHandlers))) return {};
    const Member member = kHandlers[number];
    // The instance is looked up at each call, not captured, so a handler kept past
    // ReleaseGameServer holds no dangling pointer.
    return [member](XAction* action, int32_t value) { return (GetGameServer()->*member)(action, value); };
}

std::string ComputerAccountPassword() {
    return GetSettingString("network", "ai_account_password", "");
}

// In clan-war mode the session reads as off and changes are ignored; the stored flag keeps its
// value and counts again outside that mode.
bool XGameServer::IsServerSessionOn() {
    return !IsNetClanWarMode() && serverSessionOn_;
}

void XGameServer::SetServerSessionOn(bool on) {
    if (!IsNetClanWarMode()) serverSessionOn_ = on;
}

int32_t XGameServer::ShowReconnectWarning() {
    XNetSessionHooks& hooks = GetNetSessionHooks();
    const int32_t limit = hooks.ReconnectTimeLimit();
    // Whole seconds: a limit of 999 ms gives 0 and so the question without a time.
    const int32_t seconds = limit / 1000;
    std::wstring text;
    if (seconds != 0) {
        if (seconds < 31) {
            text = Formatted("server_reconnect_warning_auto", seconds, GetText("sec_str"));
        } else {
            text = Formatted("server_reconnect_warning_auto", limit / 60000, GetText("min_str"));
        }
    } else {
        text = GetText("server_reconnect_warning");
    }
    return hooks.AskReconnect(text);
}

void XGameServer::StopConnection(int32_t result) {
    LogDebug("StopConnection, Result: %d", result);
    XNetSessionHooks& hooks = GetNetSessionHooks();
    // A failed exchange whose session could not reach the server, or lost it, is a lost
    // connection: the player is told what was not sent and asked whether to reconnect. A session
    // the server refused (a wrong password) stays an ordinary failure.
    if (result == kActionExchangeFailed && gTransparentConnection && gTransparentConnection->HasLostServer()) {
        LogNotice("StopConnection: the game server could not be reached");
        result = kActionConnectionLost;
    }
    // Stopped only after HasLostServer was asked, since that answer comes from the connection
    // object.
    if (gTransparentConnection) XTransparentConnection::Stop();
    const char* errorKey = nullptr;
    if (result < 0) {
        hooks.SetServerOnline(false);
        SetSettingInt("network", "was_error", 1);
        if (hooks.HasConnInfo()) hooks.SetConnInfoWaiting(false);
        switch (result) {
            case -6:
                errorKey = "net_failed_enter_game";
                break;
            case -5:
                errorKey = "net_observer_game_failed";
                break;
            case -4:
            case -3:
            case -1:
                errorKey = "bad_connection";
                break;
            default:
                errorKey = "internal_error";
                break;
        }
    }
    // A quiet end clears the error setting; a positive result leaves it as it was.
    if (result == 0) {
        SetSettingInt("network", "was_error", 0);
        if (hooks.HasConnInfo()) hooks.SetConnInfoServerSession(false);
        return;
    }
    // The lost-connection dialogue runs first, so the error line reaches the panel after any
    // question has been answered.
    if (result == kActionConnectionLost) OnConnectionLost(hooks);
    if (errorKey && hooks.HasConnInfo()) hooks.AddMessage(GetText(errorKey), kMessageError);
}

void XGameServer::OnConnectionLost(XNetSessionHooks& hooks) {
    hooks.SetServerOnline(false);
    hooks.SetConnInfoServerSession(true);
    XNetDataStore* store = GetNetDataStore();
    std::vector<XChallengeRecord> list;
    store->BuildChallengeList(list, kChallengesLive, nullptr);
    int32_t draws = 0, challenges = 0, turns = 0;
    for (const XChallengeRecord& r : list) {
        // Either of the bits 4 and 8 puts the record among the draws: status 5 counts as a draw,
        // status 3 as a challenge.
        if (r.status & 0x0c) {
            ++draws;
        } else {
            ++challenges;
        }
    }
    // The turns not sent: games whose own turn is still waiting in packet.out or mentor.out.
    for (const auto& [id, record] : store->Games()) {
        if (store->HasPendingTurn(id) || store->HasPendingAITurn(id)) ++turns;
    }
    if (turns != 0 || challenges != 0 || draws != 0) {
        std::wstring t = turns ? Formatted("not_sent_game_turns", turns) : L"";
        std::wstring c = challenges ? Formatted("not_sent_challenges", challenges) : L"";
        const std::wstring d = draws ? Formatted("not_sent_draw_info", draws) : L"";
        // Each separator is attached to the part before it, so an empty part leaves no stray
        // comma. With 2 turns, no challenge and 1 draw the turns text gets the comma; with all
        // three present the turns and the challenges each get one.
        if (!t.empty() && !c.empty()) t += L", ";
        if (!d.empty()) {
            if (!c.empty()) {
                c += L", ";
            } else if (!t.empty()) {
                t += L", ";
            }
        }
        hooks.ShowMessage(Formatted("not_sent_items", t, c, d));
    }
    // A shown connection panel counts down to its own reconnection.
    if (hooks.IsConnInfoShown()) return;
    LogNotice("reconnect question asked");
    const int32_t answer = ShowReconnectWarning();
    LogNotice("reconnect question answered %d", answer);
    if (answer == 1) {
        // While this flag is off, onUpdateTurns returns at once and queues no exchange.
        store->SetChatEnabled(false);
        if (gTransparentConnection) XTransparentConnection::Stop();
        hooks.DisconnectChat();
        hooks.ShowChatInfo(GetText("chat_info_not_connected"));
        return;
    }
    // Reconnecting is a new session, made on the next frame: this one runs inside the stopping
    // queue's done handler, whose queue is cleared when it returns.
    reconnectPending_ = true;
}

// Waits until the old connection object is gone and no action runs, so that clearing the queue in
// onUpdateTurns cannot hit an action still at work. The flag is cleared before queuing, so one
// answer gives one reconnect.
void XGameServer::RunPendingReconnect() {
    if (!reconnectPending_ || gTransparentConnection || GetActionQueue()->Running() != nullptr) return;
    reconnectPending_ = false;
    XNetDataStore* store = GetNetDataStore();
    std::vector<int32_t> kept;
    for (const auto& [id, record] : store->Games()) {
        if (store->HasPendingTurn(id)) kept.push_back(id);
    }
    LogNotice("reconnecting to the game server: %d kept turns to send", static_cast<int32_t>(kept.size()));
    // Each kept turn in a session of its own action pair, the first one restarting the queue;
    // without one the new session fetches what waits on the server.
    bool first = true;
    for (const int32_t id : kept) {
        // Only the first call forces, because force clears the queue; forcing the second would
        // drop the first turn's pair.
        onUpdateTurns(first, id, nullptr);
        first = false;
    }
    if (first) onUpdateTurns(true, 0, nullptr);
}

void XGameServer::Shutdown() {
    DestroyTransparentConnection();
}

// A game id gives the upload pair, 0 the download pair, for which aiName is not used. Nothing is
// queued while the store's chat flag is off.
void XGameServer::onUpdateTurns(bool force, int32_t gameId, const char* aiName) {
    LogDebug("XGameServer::onUpdateTurns_1");
    if (!GetNetDataStore()->IsChatEnabled()) return;
    XActionQueue* queue = GetActionQueue();
    // An idle queue is emptied too, so leftovers of an earlier session do not run ahead of the new
    // pair.
    if (force || queue->Running() == nullptr) {
        LogDebug("XGameServer::onUpdateTurns ---- myQueue->Clear()");
        queue->Clear(true);
    }
    std::unique_ptr<XAction> open;
    std::unique_ptr<XAction> work;
    if (gameId != 0) {
        open = CreateOpenSessionAction(GetActionHandler(1), GetActionHandler(2), aiName, force);
        work = CreateSendTurnAction(gameId, aiName != nullptr, GetActionHandler(3),
                                    GetActionHandler(aiName ? 5 : 4));
    } else {
        open = CreateOpenSessionAction(GetActionHandler(1), GetActionHandler(2), nullptr, true);
        work = CreateGetGamesAction(GetActionHandler(0), GetActionHandler(15));
    }
    queue->AddAction(open, kActionNoAnchor, true);
    queue->AddAction(work, kActionNoAnchor, true);
    // With a connection in place and no force the pair is only appended; the queue is not started
    // again.
    if (force || gTransparentConnection == nullptr) queue->Start(true);
}

bool XGameServer::FinishFrame(XAction* action, int32_t result) {
    // Tested before the failure case, so a skipped action does not stop the queue.
    if (result == kActionSkipped) return false;
    if (result == 0 || action == nullptr) {
        StopQueue(kActionExchangeFailed);
        return false;
    }
    return true;
}

// The reader runs only after the exchange check has passed, so the action is not null by then.
bool XGameServer::FinishFrame(XAction* action, int32_t result, const std::function<bool(XPacket&)>& read) {
    if (!FinishFrame(action, result)) return false;
    if (read(action->ReplyCopy())) return true;
    StopQueue(kActionMalformed);
    return false;
}

int32_t XGameServer::SendRequest(XAction* action, XPacket& request) {
    action->SetRequestPacket(request);
    XAction::Send(action);
    return 0;
}

int32_t XGameServer::SkipWithNotice(const char* notice) {
    LogNotice("%s", notice);
    GetActionQueue()->Skip();
    return 0;
}

void XGameServer::StopQueue(int32_t code) {
    GetActionQueue()->StopExecute(code, nullptr);
}

// For kActionTimeoutGames a player-list refresh is queued before the request goes out.
int32_t XGameServer::SendActionRequest(XAction* action, int32_t) {
    if (action && action->kind == kActionTimeoutGames) QueuePlayerListRefresh();
    XAction::Send(action);
    return 0;
}
