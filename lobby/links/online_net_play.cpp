/*
 * Answers the game screen's questions about a network game from the chat link, the data store, the
 * game server and the action queue. Many methods only look up a service and pass the call on; a
 * missing server or store gives a fixed answer instead of a failure. The real decisions are in
 * TurnSendState, which reports how far a turn has got, and GetOppTurnUrgently, which holds a turn
 * back until the opponent's has arrived and the queue has settled.
 */
#include "lobby/links/online_net_play.h"

#include <span>

#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/files/net_folders.h"
#include "net/links/chat_link.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_data_store.h"
#include "net/store/server_time.h"

namespace {

XOnlineNetPlay gOnlineNetPlay;

// Fills out from the store; the result is false without a store, for an id of 0 or less, or when
// the store cannot supply the game.
bool StoredRecord(int32_t gameId, XNetGameRecord& out) {
    XNetDataStore* store = PeekNetDataStore();
    return store && gameId > 0 && store->GetGameRecord(gameId, &out);
}

}  // namespace

XOnlineNetPlay& OnlineNetPlay() {
    return gOnlineNetPlay;
}

bool XOnlineNetPlay::HasChat() {
    return GetChatLink().HasChat();
}

bool XOnlineNetPlay::IsPlayerInGame(const std::string& name, int32_t gameId) {
    XChatUserPlace place;
    // The chat must know the player and place them at this very game; IsUserListed is content with
    // any place.
    return gameId > 0 && GetChatLink().GetUserPlace(name, &place) && place.gameId == gameId;
}

bool XOnlineNetPlay::IsUserInGame(int32_t gameId) {
    return gameId > 0 && GetChatLink().IsGameWatched(gameId);
}

bool XOnlineNetPlay::IsUserListed(const std::string& name) {
    XChatUserPlace place;
    return GetChatLink().GetUserPlace(name, &place);
}

bool XOnlineNetPlay::OpponentLeftFlag() {
    return GetChatLink().OpponentChanged();
}

void XOnlineNetPlay::ClearOpponentLeftFlag() {
    GetChatLink().ClearOpponentChanged();
}

void XOnlineNetPlay::SendHistoryChunk(const std::string& gameIdText, const std::vector<uint8_t>& frames,
                                      const std::string& user) {
    GetChatLink().SendHistoryChunk(gameIdText, std::span<const uint8_t>(frames), user);
}

void XOnlineNetPlay::StopObserving(const std::string& gameIdText) {
    GetChatLink().StopObserving(gameIdText);
}

void XOnlineNetPlay::LeaveGame(const std::string& gameIdText) {
    GetChatLink().LeaveGame(gameIdText);
}

void XOnlineNetPlay::OnUserLeftGame(const std::string& user, const std::string& gameIdText) {
    // A persona has no chat client of its own: the room forgets it with the game.
    LogNotice("%s leaves game %s with the screen", user.c_str(), gameIdText.c_str());
}

bool XOnlineNetPlay::HasGameServer() {
    return PeekGameServer() != nullptr;
}

bool XOnlineNetPlay::IsServerSessionOn() {
    XGameServer* server = PeekGameServer();
    return server && server->IsServerSessionOn();
}

void XOnlineNetPlay::SetServerSessionOn(bool on) {
    if (XGameServer* server = PeekGameServer()) server->SetServerSessionOn(on);
}

void XOnlineNetPlay::UpdateTurns(bool force, int32_t gameId, const std::string& playerName) {
    XGameServer* server = PeekGameServer();
    if (!server) return;
    // An empty name is handed on as a null pointer, not as an empty string.
    server->onUpdateTurns(force, gameId, playerName.empty() ? nullptr : playerName.c_str());
}

bool XOnlineNetPlay::GetGameStates(int32_t gameId, XNetGameStates* out) {
    XNetGameRecord record;
    if (!out || !StoredRecord(gameId, record)) return false;
    out->side1 = record.state1;
    out->side2 = record.state2;
    return true;
}

XTurnSendState XOnlineNetPlay::TurnSendState(int32_t gameId) {
    XNetDataStore* store = PeekNetDataStore();
    if (!store) return XTurnSendState::kKept;
    // A turn no longer pending counts as sent. A pending one is being sent while a background
    // connection exists, an action runs or a reconnect is due; with none of these it is merely
    // kept.
    if (!store->HasPendingTurn(gameId)) return XTurnSendState::kSent;
    XGameServer* server = PeekGameServer();
    if (gTransparentConnection || GetActionQueue()->Running() != nullptr || (server && server->ReconnectPending()))
        return XTurnSendState::kSending;
    return XTurnSendState::kKept;
}

bool XOnlineNetPlay::IsGameIdle(int32_t gameId) {
    XNetDataStore* store = PeekNetDataStore();
    return !store || store->IsGameIdle(gameId);
}

void XOnlineNetPlay::ClearPersonaStream() {
    // The shared streams may not exist yet, and the next line dereferences one of them.
    EnsureSharedCommandStreams();
    gPersonaTurnStream->Reset();
}

bool XOnlineNetPlay::IsMapDataAvailable(const std::string& mapName) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::IsMapDataAvailable(mapName);
}

int32_t XOnlineNetPlay::GetPlayerGender(const std::string& name) {
    XNetDataStore* store = PeekNetDataStore();
    XNetPlayerRecord record;
    // -1 stands for a player the store cannot supply, so callers must tell it from a real gender
    // value.
    if (!store || !store->GetPlayer(name, record)) return -1;
    return record.gender;
}

int32_t XOnlineNetPlay::GetPlayerPresence(const std::string& name) {
    return GetChatLink().GetPlayerPresence(name, 0);
}

// True lets the side's turn go, false holds it back for now. A game without a stored record has
// nothing to wait for and passes at once.
bool XOnlineNetPlay::GetOppTurnUrgently(int32_t gameId, int32_t side) {
    XNetGameRecord record;
    if (!StoredRecord(gameId, record)) return true;
    if (!IsSideToMove(side, record.ended1, record.ended2)) {
        const std::string sender = side == 1 ? record.Alias1() : record.Alias2();
        const std::string other = side == 1 ? record.Alias2() : record.Alias1();
        // A refused call also asks for an update, so repeated calls keep looking for the missing
        // turn. In a persona game it does so only while no background connection exists.
        if (!persona_) {
            UpdateTurns(false, 0, std::string());
        } else if (!gTransparentConnection) {
            // The persona waits for the human's turn; the human waits for the persona's.
            if (IsAIOpponentName(sender))
                UpdateTurns(true, gameId, std::string());
            else
                UpdateTurns(false, gameId, other);
        }
        // The exchange returns the old value, so only the first refusal of a wait is logged;
        // waitLogged_ is cleared once the queue check below passes.
        if (!waitLogged_.exchange(true))
            LogNotice("%s wants to send turn, but opponent's one has not been received yet.", sender.c_str());
        return false;
    }
    XActionQueue* queue = PeekActionQueue();
    const size_t pending = queue ? queue->Actions().size() : 0;
    LogNotice("before Synchronizing myQueue!! pCurrentAction = %d; queue size = %d",
              queue && queue->Running() ? 1 : 0, static_cast<int32_t>(pending));
    // Only a running action together with a non-empty list holds the turn back: one running with 2
    // listed gives false, 3 listed with nothing running gives true.
    if (!queue || !queue->Running() || pending == 0) {
        waitLogged_ = false;
        return true;
    }
    LogNotice("Synchronizer::GetOppTurnUrgently --- Synchronizing myQueue!!");
    return false;
}

bool XOnlineNetPlay::GetGameTurns(int32_t gameId, XNetGameTurns* out) {
    XNetGameRecord record;
    if (!out || !StoredRecord(gameId, record)) return false;
    out->side1 = record.ended1;
    out->side2 = record.ended2;
    // No in-game limit is no clock, as the data store reads such a record from its file.
    out->chessClock = record.ingameLimit > 0 ? record.ingameLimit : kDefaultIngameLimit;
    out->alias1 = record.Alias1();
    out->alias2 = record.Alias2();
    out->flags = record.flags;
    out->states.side1 = record.state1;
    out->states.side2 = record.state2;
    out->turnLimit = record.turnLimit;
    return true;
}

int64_t XOnlineNetPlay::ServerNow() {
    return ::ServerNow();
}

bool XOnlineNetPlay::SetGameStates(int32_t gameId, const XNetGameStates& states) {
    XNetGameRecord record;
    XNetDataStore* store = PeekNetDataStore();
    if (!store || !StoredRecord(gameId, record)) return false;
    // Only the two states change; the rest of the record is written back as just read, so its
    // other fields survive.
    record.state1 = states.side1;
    record.state2 = states.side2;
    return store->UpdateGameRecord(gameId, record);
}

std::string XOnlineNetPlay::GameCameraPath(int32_t gameId) {
    return NetGameFile(gameId, "camera.bin");
}

bool XOnlineNetPlay::HasPendingPersonaTurn(int32_t gameId) {
    XNetDataStore* store = PeekNetDataStore();
    return store && store->HasPendingAITurn(gameId);
}
