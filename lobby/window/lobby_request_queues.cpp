/*
 * Builds the sequences of server actions behind the lobby's requests, mostly on the one shared
 * queue. A sequence normally stops or clears what was there, logs in, then adds its steps, each
 * tied to start and finish handlers looked up by number. Functions that are handed a queue leave
 * starting it to the caller, while QueueLobbySteps and QueueChallengeAnswers join a running queue
 * or set up and start an idle one. The server session switch at the end also keeps the chat's view
 * of the players in step.
 */
#include "lobby/window/lobby_request_queues.h"

#include <string>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/player_list_retry.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/actions/turn_actions.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/store/net_data_store.h"

namespace {

// The handler table's numbers (start, finish) of each queued action.
constexpr int32_t kOpenSessionStart = 1, kOpenSessionFinish = 2;
// Sending a turn has one start handler but two finish handlers: 4 for the player's own turns and 5
// for those of a built-in opponent.
constexpr int32_t kSendTurnStart = 3, kSendOwnTurnFinish = 4, kSendAITurnFinish = 5;
constexpr int32_t kNoStart = 0;
constexpr int32_t kChessClockStart = 7, kChessClockFinish = 8;
constexpr int32_t kSyncChallengesStart = 9, kSyncChallengesFinish = 10;
constexpr int32_t kBrokenGamesStart = 11, kBrokenGamesFinish = 12;
constexpr int32_t kTimeoutGamesStart = 13, kTimeoutGamesFinish = 14;
constexpr int32_t kGetGamesFinish = 15, kMessagesFinish = 16;
constexpr int32_t kSyncAvatarsStart = 18, kSyncAvatarsFinish = 19;
constexpr int32_t kProfileFinish = 20;
constexpr int32_t kObserveStart = 21, kObserveFinish = 22;
constexpr int32_t kAcceptedGameFinish = 23;
constexpr int32_t kPlayerListFinish = 25;

// A maker may give null, and such a step is skipped while the rest of the sequence is still built.
// The result of AddAction is dropped here; a caller that needs it has to call AddAction itself, as
// MakeSendChallengesQueue does.
void Append(XActionQueue* queue, std::unique_ptr<XAction> action) {
    if (action) queue->AddAction(action, kActionNoAnchor, true);
}

// A null user stands for the player's own log-in; AppendAITurns passes a built-in opponent's name
// instead.
std::unique_ptr<XAction> OpenSession(const char* user) {
    return CreateOpenSessionAction(GetActionHandler(kOpenSessionStart), GetActionHandler(kOpenSessionFinish), user,
                                   true);
}

// Turns the built-in opponents made: one log-in per run of games of the same opponent.
void AppendAITurns(XActionQueue* queue) {
    std::vector<int32_t> ids;
    CollectGamesWithPendingAITurn(ids);
    std::string previous;
    for (int32_t id : ids) {
        XNetGameRecord record;
        if (!GetNetDataStore()->GetGameRecord(id, &record)) continue;
        const std::string aiName = IsAIOpponentName(record.Alias1()) ? record.Alias1() : record.Alias2();
        auto send = CreateSendTurnAction(id, true, GetActionHandler(kSendTurnStart),
                                         GetActionHandler(kSendAITurnFinish));
        // The send is made before the log-in is queued, so a turn that cannot be sent adds no
        // log-in and leaves the remembered name alone. Games of opponents A, A, B, A give the
        // log-ins A, B, A, so the order of the ids decides how many are needed.
        if (!send) continue;
        if (aiName != previous) {
            Append(queue, OpenSession(aiName.c_str()));
            previous = aiName;
        }
        Append(queue, std::move(send));
    }
}

}  // namespace

bool RequestLobbyRefresh() {
    // These tests come before anything is changed, so a refused request leaves the waiting actions
    // and the player list's retry state as they were.
    if (gTransparentConnection || !PeekGameServer() || !GetNetDataStore()->IsChatEnabled()) return false;
    // Asked for by the player (or the lobby's own timing): the player list is tried again at once.
    PlayerListRetry().Reset();
    XActionQueue* queue = GetActionQueue();
    MakeLobbyRefreshQueue(queue);
    queue->Start(false);
    return true;
}

void MakeLobbyRefreshQueue(XActionQueue* queue) {
    if (!queue) return;
    queue->Clear(true);
    // The opponents' turns must stay in front of the player's log-in: each run of them logs in
    // under an opponent's name, and the log-in after them makes the remaining steps run as the
    // player.
    AppendAITurns(queue);
    Append(queue, OpenSession(nullptr));
    Append(queue, CreateSyncGamesAction());
    Append(queue, CreateChessClockGamesAction(GetActionHandler(kChessClockStart), GetActionHandler(kChessClockFinish)));
    Append(queue,
           CreateSyncChallengesAction(GetActionHandler(kSyncChallengesStart), GetActionHandler(kSyncChallengesFinish)));
    Append(queue, CreateBrokenGamesAction(GetActionHandler(kBrokenGamesStart), GetActionHandler(kBrokenGamesFinish)));
    Append(queue,
           CreateTimeoutGamesAction(GetActionHandler(kTimeoutGamesStart), GetActionHandler(kTimeoutGamesFinish)));
    // The pending turns are collected while the queue is built, so a turn that becomes pending
    // later waits for the next sequence.
    std::vector<int32_t> own;
    CollectGamesWithPendingTurn(own);
    for (int32_t id : own) {
        Append(queue, CreateSendTurnAction(id, false, GetActionHandler(kSendTurnStart),
                                           GetActionHandler(kSendOwnTurnFinish)));
    }
    Append(queue, CreateGetGamesAction(GetActionHandler(kNoStart), GetActionHandler(kGetGamesFinish)));
    Append(queue, CreateGetMessagesAction(GetActionHandler(kNoStart), GetActionHandler(kMessagesFinish)));
    Append(queue, CreateSyncAvatarsAction(GetActionHandler(kSyncAvatarsStart), GetActionHandler(kSyncAvatarsFinish)));
    // The refresh asks for the player list only while the store has no account date;
    // QueueLobbySteps can request it regardless.
    if (!GetNetDataStore()->HasAccountDate())
        Append(queue, CreateGetPlayersAction(GetActionHandler(kNoStart), GetActionHandler(kPlayerListFinish)));
    Append(queue, CreateGetProfileAction(GetActionHandler(kNoStart), GetActionHandler(kProfileFinish)));
}

void MakeAcceptChallengeQueue(XActionQueue* queue, const XChallengeRecord& record) {
    if (!queue) return;
    queue->Clear(true);
    Append(queue, OpenSession(nullptr));
    Append(queue, CreateAcceptedGameAction(record, GetActionHandler(kNoStart), GetActionHandler(kAcceptedGameFinish)));
}

void MakeOpenGameQueue(int32_t gameId) {
    XActionQueue* queue = GetActionQueue();
    queue->StopExecute(0, nullptr);
    Append(queue, OpenSession(nullptr));
    auto fetch = CreateGetGamesAction(GetActionHandler(kNoStart), GetActionHandler(kGetGamesFinish));
    if (fetch) {
        // The refresh uses the same finish handler for its fetch of games, so the game's number
        // travels in the context packet to mark which game this fetch is for.
        XPacket context;
        context.PushInt(gameId);
        fetch->SetContextPacket(context);
        Append(queue, std::move(fetch));
    }
    queue->Start(true);
    if (gLobbyWin) gLobbyWin->SetOpeningGame(true);
}

bool MakeSendChallengesQueue(const XChallengeRecord* record) {
    LogDebug("XMultiplayerBgWin::MakeSendChallengesQueue ---- myQueue->Clear()");
    XActionQueue* queue = GetActionQueue();
    queue->Clear(true);
    // Made before the log-in is appended, so that a failure leaves the queue empty instead of
    // holding a log-in with nothing behind it. Whatever waited before is already cleared by then.
    auto sync = CreateSyncChallengesAction(GetActionHandler(kSyncChallengesStart), GetActionHandler(kSyncChallengesFinish));
    if (!sync) return false;
    Append(queue, OpenSession(nullptr));
    if (record) {
        XPacket context;
        const auto bytes = SerializeChallengeRecord(*record);
        context.PushBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), false);
        sync->SetContextPacket(context);
    }
    return queue->AddAction(sync, kActionNoAnchor, true);
}

void AppendChallengeSync(XActionQueue* queue) {
    if (!queue) return;
    Append(queue,
           CreateSyncChallengesAction(GetActionHandler(kSyncChallengesStart), GetActionHandler(kSyncChallengesFinish)));
}

void QueueChallengeAnswers(const char* clearLogLine) {
    XActionQueue* queue = GetActionQueue();
    // Read once, since clearing, logging in and starting belong together. An idle queue becomes
    // log-in, synchronisation and is started; a running one only gets the synchronisation at its
    // end, because clearing it would lose its waiting actions.
    const bool idle = queue->Running() == nullptr;
    if (idle) {
        if (clearLogLine) LogDebug("%s", clearLogLine);
        queue->Clear(true);
        Append(queue, OpenSession(nullptr));
    }
    AppendChallengeSync(queue);
    if (idle) queue->Start(true);
}

void MakeObserveGameQueue(XActionQueue* queue, const XNetGameRecord& record) {
    if (!queue) return;
    queue->StopExecute(0, nullptr);
    Append(queue, OpenSession(nullptr));
    Append(queue, CreateObserveGameAction(record, GetActionHandler(kObserveStart), GetActionHandler(kObserveFinish)));
}

void ObserveGame(const XNetGameRecord* record) {
    // Tested before the queue is touched, so a null record does not stop what is running.
    if (!record) return;
    MakeObserveGameQueue(GetActionQueue(), *record);
    GetActionQueue()->Start(true);
}

namespace {

// Uses the same handler numbers as the refresh, so a step queued alone ends in the same handlers.
// A value outside the enumeration gives null, which Append skips.
std::unique_ptr<XAction> LobbyStep(XLobbyStep step) {
    switch (step) {
        case XLobbyStep::SyncChallenges:
            return CreateSyncChallengesAction(GetActionHandler(kSyncChallengesStart),
                                              GetActionHandler(kSyncChallengesFinish));
        case XLobbyStep::GetGames:
            return CreateGetGamesAction(GetActionHandler(kNoStart), GetActionHandler(kGetGamesFinish));
        case XLobbyStep::PlayerList:
            return CreateGetPlayersAction(GetActionHandler(kNoStart), GetActionHandler(kPlayerListFinish));
        case XLobbyStep::OwnProfile:
            return CreateGetProfileAction(GetActionHandler(kNoStart), GetActionHandler(kProfileFinish));
        case XLobbyStep::TimeoutGames:
            return CreateTimeoutGamesAction(GetActionHandler(kTimeoutGamesStart), GetActionHandler(kTimeoutGamesFinish));
        case XLobbyStep::BrokenGames:
            return CreateBrokenGamesAction(GetActionHandler(kBrokenGamesStart), GetActionHandler(kBrokenGamesFinish));
    }
    return nullptr;
}

}  // namespace

void QueueLobbySteps(std::initializer_list<XLobbyStep> steps) {
    XActionQueue* queue = GetActionQueue();
    const bool idle = queue->Running() == nullptr;
    if (idle) {
        queue->Clear(true);
        Append(queue, OpenSession(nullptr));
    }
    // The steps keep the order given: GetGames, OwnProfile on an idle queue runs as log-in, games,
    // profile, and on a running queue the two follow what already waits.
    for (XLobbyStep step : steps) Append(queue, LobbyStep(step));
    if (idle) queue->Start(true);
}

void SetServerOnline(bool on) {
    XGameServer* server = GetGameServer();
    // The old state has to be read before the switch below, because the member list is refreshed
    // only when the session really goes from on to off; switching off twice refreshes it once.
    const bool wasOn = server->IsServerSessionOn();
    XLobbyChat* chat = GetLobbyChat();
    if (on && chat) chat->ClearOpponentChanged();
    server->SetServerSessionOn(on);
    if (!on && wasOn && chat) chat->RefreshMemberList();
}

void ShowRequestResult(bool success, const std::string& message) {
    if (success) {
        // On success the message is not shown and the server session is switched off; on failure
        // the session stays as it is and the user sees the message.
        SetServerOnline(false);
        return;
    }
    RunLobbyMessageBox(NarrowToWString(message), kLobbyBoxOk);
}
