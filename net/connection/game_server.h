#pragma once
// The session state around the background connection and the handlers of the server actions.
// XGameServer knows whether the lobby switched the server session on, ends a session when the
// action queue stopped or finished and tells the user why, and queues a turn exchange for the game
// screen and the chat. The start and finish handlers of the action table are its members, bound
// to the one instance.
#include <cstdint>
#include <functional>
#include <string>

#include "model/games/chess_clock.h"
#include "net/actions/action.h"
#include "net/connection/net_session_hooks.h"
#include "net/records/game_record.h"

class XGameServer {
public:
    bool IsServerSessionOn();
    void SetServerSessionOn(bool on);
    // The reconnect question; the index of the pressed button (0 reconnect, 1 off line).
    int32_t ShowReconnectWarning();
    // The queue stopped with a negative code, or finished (positive) or ended quietly (0).
    void StopConnection(int32_t result);
    void Shutdown();
    // Every frame (with the connection's pump): after the player asked to reconnect, a new
    // session sends the turns kept in the games' packet.out and fetches what waits.
    void RunPendingReconnect();
    // The player asked to reconnect and the new session has not been started yet.
    bool ReconnectPending() const { return reconnectPending_; }
    // Queues a turn exchange: with a game id the upload of its turn (the built-in opponent's when a
    // name is given), without one the download of what waits on the server.
    void onUpdateTurns(bool force, int32_t gameId, const char* aiName);

    // --- Handlers of the action table ---
    int32_t SendActionRequest(XAction* action, int32_t);
    int32_t OnOpenSessionStart(XAction* action, int32_t);
    int32_t OnOpenSessionFinish(XAction* action, int32_t result);
    int32_t OnSendTurnStart(XAction* action, int32_t);
    int32_t OnSendTurnFinish(XAction* action, int32_t result);
    int32_t OnSendAITurnFinish(XAction* action, int32_t result);
    int32_t OnSyncGamesFinish(XAction* action, int32_t result);
    int32_t OnChessClockGamesStart(XAction* action, int32_t);
    int32_t OnChessClockGamesFinish(XAction* action, int32_t result);
    int32_t OnSyncChallengesStart(XAction* action, int32_t);
    int32_t OnSyncChallengesFinish(XAction* action, int32_t result);
    int32_t OnBrokenGamesStart(XAction* action, int32_t);
    int32_t OnBrokenGamesFinish(XAction* action, int32_t result);
    int32_t OnTimeoutGamesStart(XAction* action, int32_t);
    int32_t OnTimeoutGamesFinish(XAction* action, int32_t result);
    int32_t onGetGameActionFinish(XAction* action, int32_t result);
    int32_t onReceiveMessagesFinish(XAction* action, int32_t result);
    int32_t OnAcknowledgeFinish(XAction* action, int32_t result);
    int32_t OnSyncAvatarsStart(XAction* action, int32_t);
    int32_t OnSyncAvatarsFinish(XAction* action, int32_t result);
    int32_t OnGetProfileFinish(XAction* action, int32_t result);
    int32_t OnObserveGameStart(XAction* action, int32_t);
    int32_t OnObserveGameFinish(XAction* action, int32_t result);
    int32_t OnAcceptedGameFinish(XAction* action, int32_t result);
    int32_t OnOpenAcceptedGameFinish(XAction* action, int32_t result);
    int32_t OnPlayerListFinish(XAction* action, int32_t result);
    int32_t RefreshLobbyAndSkip(XAction* action, int32_t);

private:
    // The finish handlers' common frame: false (the queue stopped with -4) for a failed exchange,
    // false without anything done for a skipped action.
    bool FinishFrame(XAction* action, int32_t result);
    // The same frame for a handler that reads the reply first: false also (the queue stopped as
    // malformed) when the reader refuses the reply.
    bool FinishFrame(XAction* action, int32_t result, const std::function<bool(XPacket& reply)>& read);
    // The end of a start handler that completed its request: the request replaces the action's
    // and goes out.
    static int32_t SendRequest(XAction* action, XPacket& request);
    // The end of a start handler with nothing to ask: the notice logged, the action skipped.
    static int32_t SkipWithNotice(const char* notice);
    void StopQueue(int32_t code);
    // Writes a game's clock.bin and lets the game screen reload it when it shows that game.
    void StoreChessClock(int32_t gameId, const XChessClock& clock);
    // After a refused own turn: the server's record of the game tells whether it took the turn
    // (then it is archived and counted) or not (then packet.out goes).
    void SettleRefusedTurn(const XNetGameRecord& server, int32_t sentCount);

    // The queue stopped because the server could not be reached: the not-sent summary and the
    // reconnect question.
    void OnConnectionLost(XNetSessionHooks& hooks);

    bool serverSessionOn_ = false;
    bool reconnectPending_ = false;
};

// gGameServer, made on first use.
XGameServer* GetGameServer();
// gGameServer when it exists, without making it.
XGameServer* PeekGameServer();
// Shuts the session down and deletes gGameServer (the lobby closing); made again on next use.
void ReleaseGameServer();
// The handler of the table's number, bound to gGameServer; empty outside 0..25.
XActionHandler GetActionHandler(int32_t number);

// The game on screen that the last games download asked to open.
extern int32_t gSelectedGameId;

// The placeholder password of the built-in opponents' accounts is a setting, never built in.
std::string ComputerAccountPassword();
