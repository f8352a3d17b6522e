/*
 * Builds the server actions that carry turns and games between the local store and the server, and
 * handles their start and finish. A factory packs a request; where the content depends on the
 * store, the start handler gathers it when the action runs and sends a new packet. The finish
 * handler checks the reply, updates the store and may queue a follow-up directly behind itself.
 * What has to outlive such a hop, such as the game to open or the count of a refused turn, travels
 * in the action's context packet. A reply that cannot be read stops the queue.
 */
#include "net/actions/turn_actions.h"

#include <algorithm>
#include <vector>

#include "core/base/crc32.h"
#include "core/base/user_data/log.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/actions/start_text.h"
#include "net/connection/game_server.h"
#include "net/connection/net_session_hooks.h"
#include "net/connection/transparent_connection.h"
#include "net/files/game_files.h"
#include "net/files/profile_files.h"
#include "net/links/net_session_context.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/reply_readers.h"
#include "net/protocol/server_errors.h"
#include "net/protocol/server_protocol.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"

namespace {

std::wstring WithGameId(const char* key, int32_t gameId) {
    return FormatText(GetText(key), gameId);
}

// Copies the whole stream wherever its position stands, which is why it rewinds first. An empty
// stream gives an empty vector and is not read.
std::vector<uint8_t> StreamBytes(XMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The opponent's turn as the game's packet.in: a packet whose one raw item is the turn.
bool StoreOpponentTurn(int32_t gameId, const std::vector<uint8_t>& turn) {
    XPacket packet;
    packet.Push(kPacketRaw, turn.data(), static_cast<int32_t>(turn.size()));
    return GetNetDataStore()->WriteGamePacketIn(gameId, packet);
}

bool IsComputerAlias(const std::string& alias) {
    return IsAIOpponentName(alias);
}

// Steps a settlement may still take; negative means no limit. With 1, SettleAcceptedTurn archives
// the turn, finds 0 at its second check and leaves the record and packet.out alone. The count runs
// on across settlements and stays at 0 until SetAcceptedTurnKillPoint sets it again.
int32_t gSettleStepsLeft = -1;

// False once a test's kill point is reached: that step and every later one never run.
bool SettleStepRuns() {
    if (gSettleStepsLeft < 0) return true;
    if (gSettleStepsLeft == 0) return false;
    --gSettleStepsLeft;
    return true;
}

// The own turn waiting in packet.out, without its leading checksum; false when there is none.
bool ReadOwnTurn(int32_t gameId, std::vector<uint8_t>& turn) {
    XMemoryStream file;
    // The file must hold at least the 4 checksum bytes, or the erase below would run past the end.
    // A file of exactly 4 bytes passes and gives an empty turn, which ArchiveOwnTurn accepts
    // without writing.
    if (!ReadGamePacketOutFile(gameId, file) || file.Size() < 4) return false;
    turn = StreamBytes(file);
    turn.erase(turn.begin(), turn.begin() + 4);
    return true;
}

// Whether history.bin already ends with the turn: its append went through before a kill stopped
// the steps after it. Two turns of one side never follow each other in a history.
bool HistoryEndsWith(int32_t gameId, const std::vector<uint8_t>& turn) {
    XMemoryStream file;
    if (turn.empty() || !ReadGameHistory(gameId, file)) return false;
    const std::vector<uint8_t> history = StreamBytes(file);
    // The sizes are compared first so that the subtraction cannot step in front of the first byte.
    // With a history of 100 bytes and a turn of 20, bytes 80 to 99 are compared.
    return history.size() >= turn.size() && std::equal(turn.begin(), turn.end(), history.end() - turn.size());
}

// The accepted own turn into history.bin, once however often this runs.
bool ArchiveOwnTurn(int32_t gameId, const std::vector<uint8_t>& turn) {
    // An empty turn counts as archived: there is nothing to append, and false would keep
    // packet.out waiting.
    if (turn.empty() || HistoryEndsWith(gameId, turn)) return true;
    return AppendGameHistoryBytes(gameId, turn);
}

// A turn the server took: archived first, then counted (the record), and only then packet.out
// goes, so that a kill between two steps leaves what the next try needs. False, with packet.out
// kept and nothing counted, when the history cannot take it.
bool SettleAcceptedTurn(int32_t gameId, const XNetGameRecord* record) {
    XNetDataStore* store = GetNetDataStore();
    std::vector<uint8_t> turn;
    if (!SettleStepRuns()) return false;
    // A missing packet.out is logged but does not end the settlement: OnSendTurnStart may send a
    // request without a turn once the own side is past playing, and the server's record must still
    // be stored.
    if (!ReadOwnTurn(gameId, turn)) {
        LogError("No packet.out for game #%d", gameId);
    } else if (!ArchiveOwnTurn(gameId, turn)) {
        LogError("The accepted turn of game #%d could not be stored in its history; it is kept to be sent again",
                 gameId);
        return false;
    }
    if (!SettleStepRuns()) return false;
    if (record) store->UpdateGameRecord(gameId, *record);
    if (!SettleStepRuns()) return false;
    store->DeletePendingTurn(gameId);
    return true;
}

}  // namespace

void SetAcceptedTurnKillPoint(int32_t stepsDone) {
    gSettleStepsLeft = stepsDone;
}

// A null user logs in the player with the own password. A given name is paired with the computer
// accounts' password, so it has to be one of those accounts. OnOpenSessionStart pops the three
// items in the order they are pushed here.
std::unique_ptr<XAction> CreateOpenSessionAction(XActionHandler start, XActionHandler finish,
                                                 const char* user, bool restart) {
    XPacket request;
    request.PushText(user ? user : gOwnAlias.c_str());
    request.PushText(user ? ComputerAccountPassword().c_str() : GetNetSessionContext().OwnPassword().c_str());
    request.PushInt(restart ? 1 : 0);
    return MakeAction(kActionOpenSession, request, L"", std::move(start), std::move(finish));
}

// Names the game and whose turn it is, nothing more. OnSendTurnStart reads the turn and the counts
// when the action runs, so changes made while the action waits in the queue are picked up.
std::unique_ptr<XAction> CreateSendTurnAction(int32_t gameId, bool aiTurn, XActionHandler start,
                                              XActionHandler finish) {
    XPacket request;
    request.PushInt(gameId);
    request.PushInt(aiTurn ? 1 : 0);
    return MakeAction(kActionSendTurn, request, WithGameId("ni_lan_msg02", gameId), std::move(start),
                      std::move(finish));
}

std::unique_ptr<XAction> CreateGetGamesAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestGetGames);
    return MakeAction(kActionGetGames, request, GetText("ni_lan_msg03"), std::move(start), std::move(finish));
}

// Continues a download: onGetGameActionFinish calls it after each game it receives, until a reply
// says that nothing is new. A positive ack puts in the follow-up request, which acknowledges the
// game just handled; 0 and -1 leave the packet empty.
bool CreateNextGamesAction(int32_t ack, int32_t gameId, XAction* current) {
    XPacket request;
    if (ack > 0) request.PushInt(kRequestFollowUp);
    auto action = MakeAction(kActionGetGames, request, WithGameId("ni_lan_msg05", gameId),
                             GetActionHandler(0), GetActionHandler(15));
    // The context names the game to be opened once it is there. Without this copy it would be lost
    // after the first reply, and a wanted game that arrives later in the chain would not be
    // opened.
    if (current && current->context.ItemCount() > 0) action->SetContextPacket(current->ContextCopy());
    return GetActionQueue()->AddActionAfter(action, current, true);
}

std::unique_ptr<XAction> CreateSyncGamesAction() {
    XPacket request;
    request.PushInt(kRequestSyncGames);
    return MakeAction(kActionSyncGames, request, GetText("nc_034"), GetActionHandler(0), GetActionHandler(6));
}

// The request stays empty here because OnBrokenGamesStart gathers the ids when the action runs. A
// game that an earlier action in the queue puts on the broken list is therefore reported too.
std::unique_ptr<XAction> CreateBrokenGamesAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    return MakeAction(kActionBrokenGames, request, GetText("ni_lan_msg00"), std::move(start),
                      std::move(finish));
}

std::unique_ptr<XAction> CreateTimeoutGamesAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    return MakeAction(kActionTimeoutGames, request, GetText("ni_lan_msg01"), std::move(start),
                      std::move(finish));
}

std::unique_ptr<XAction> CreateChessClockGamesAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    return MakeAction(kActionChessClockGames, request, GetText("ni_lan_msg09"), std::move(start),
                      std::move(finish));
}

std::unique_ptr<XAction> CreateAcceptedGameAction(const XChallengeRecord& record, XActionHandler start,
                                                  XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestAcceptChallenge);
    PushChallengeRecord(request, record);
    return MakeAction(kActionAcceptedGame, request, GetText("nc_033"), std::move(start), std::move(finish));
}

// The caller must add a context with the game id: OnOpenAcceptedGameFinish takes the id from there
// and treats a missing or non-positive one as a failed answer.
std::unique_ptr<XAction> CreateOpenGameAckAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestFollowUp);
    return MakeAction(kActionOpenAcceptedGame, request, L"", std::move(start), std::move(finish));
}

// --- Handlers ---

int32_t XGameServer::OnOpenSessionStart(XAction* action, int32_t) {
    XPacket& request = action->RequestCopy();
    std::string user, password;
    int32_t restart = 0;
    // A password of 15 or more characters cannot log in: the queue stops before anything is sent.
    if (!request.PopText(&user) || user.size() > kMaxLoginUserLength || !request.PopText(&password) ||
        password.size() > kMaxLoginPasswordLength || !request.PopInt(&restart)) {
        StopQueue(kActionExchangeFailed);
        return 0;
    }
    if (password.empty() && IsComputerAlias(user)) {
        LogError("OnOpenSessionStart: network \"ai_account_password\" is not set");
        const std::wstring text =
            L"No password is set for the built-in opponents' accounts (network \"ai_account_password\"): "
            L"the opponent's turn was not sent.";
        XTransparentConnection::AddMessage(text, kMessageError);
        // The game screen shows no connection panel: the player must learn that the opponent's
        // turn did not reach the server, whatever the screen played of it.
        GetNetSessionHooks().ShowMessage(text);
        StopQueue(kActionExchangeFailed);
        return 0;
    }
    if (restart > 0 && gTransparentConnection) XTransparentConnection::Stop();
    // Results of the new connection reach the queue through this callback. It holds a bare
    // pointer, so the queue has to outlive the connection.
    XActionQueue* queue = GetActionQueue();
    InstallTransparentConnection(std::make_unique<XTransparentConnection>(
        [queue](int32_t result, XPacket* reply) { queue->OnActionFinished(result, reply); }, false,
        user.c_str(), password.c_str()));
    return 0;
}

int32_t XGameServer::OnOpenSessionFinish(XAction* action, int32_t result) {
    // The actions behind this one need the session, so a failed login stops the whole queue and
    // not just this action.
    if (result == 0 || action == nullptr) StopQueue(kActionExchangeFailed);
    return 0;
}

int32_t XGameServer::OnSendTurnStart(XAction* action, int32_t) {
    XActionQueue* queue = GetActionQueue();
    XPacket& request = action->RequestCopy();
    int32_t gameId = 0, aiTurn = 0;
    XNetGameRecord record;
    XNetDataStore* store = GetNetDataStore();
    // An unknown game or an incomplete request skips this action and does not stop the queue.
    if (!request.PopInt(&gameId) || !request.PopInt(&aiTurn) || !store->GetGameRecord(gameId, &record)) {
        queue->Skip();
        return 0;
    }
    // Comes before the check for a turn, so that the player list is refreshed for a game no longer
    // in play even when there turns out to be nothing to send.
    if (record.state1 != kGameStatePlaying || record.state2 != kGameStatePlaying) QueuePlayerListRefresh();
    XMemoryStream turn;
    const bool loaded =
        aiTurn ? store->OpenGameAITurn(gameId, &turn, false) : store->OpenGamePacketOut(gameId, &turn, false);
    const int32_t ownSide = record.OwnSide();
    const int32_t ownState = ownSide == 1 ? record.state1 : record.state2;
    // Once the own state is past playing, a missing turn is no obstacle: the request goes out with
    // an empty block and still carries both states. Before that, no turn means nothing to send.
    if (!loaded && ownState <= kGameStatePlaying) {
        queue->Skip();
        return 0;
    }
    // The side whose turn is sent, which for a computer's turn is not the player's. It selects the
    // count below: with the computer on side 2, ended2 goes out.
    int32_t side = 0;
    if (aiTurn) {
        side = IsComputerAlias(record.Alias1()) ? 1 : 2;
    } else {
        side = record.Alias1() == gOwnAlias ? 1 : 2;
    }
    std::vector<uint8_t> block;
    const std::vector<uint8_t> bytes = loaded ? StreamBytes(turn) : std::vector<uint8_t>();
    if (aiTurn) {
        // The computer's turn is read without a checksum, so one is put in front, low byte first:
        // 0x11223344 becomes 44 33 22 11. The own turn's file already begins with its checksum and
        // goes out as it is.
        const uint32_t crc = Crc32(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(crc >> (8 * i)));
        block.insert(block.end(), bytes.begin(), bytes.end());
    } else {
        block = bytes;
    }
    // The finish handlers pop this packet again as request id, game id and count, so the order of
    // the first three items is shared with them. The count is the one from before this turn, which
    // lets SettleRefusedTurn see whether the server has moved past it.
    XPacket send;
    send.PushInt(kRequestSendTurn);
    send.PushInt(gameId);
    send.PushInt(side == 1 ? record.ended1 : record.ended2);
    PushBlock(send, block);
    send.PushInt(record.state1);
    send.PushInt(record.state2);
    return SendRequest(action, send);
}

// The clock is written first, so that a game on screen reloads the new values. For a game that is
// not shown, writing is enough.
void XGameServer::StoreChessClock(int32_t gameId, const XChessClock& clock) {
    WriteGameClock(gameId, clock);
    XNetSessionHooks& hooks = GetNetSessionHooks();
    if (hooks.ShownGameId() == gameId) hooks.ReloadGameClocks(gameId);
}

int32_t XGameServer::OnSendTurnFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    XPacket& request = action->RequestCopy();
    XSendTurnReply reply;
    int32_t requestId = 0, gameId = 0;
    // Both packets are read before anything is changed. If either fails, the turn stays in
    // packet.out while the queue stops.
    if (!ReadSendTurnReply(action->ReplyCopy(), reply) || !request.PopInt(&requestId) ||
        !request.PopInt(&gameId)) {
        StopQueue(kActionMalformed);
        return 0;
    }
    if (gTransparentConnection) {
        XTransparentConnection::AddMessage(WidenBytes(reply.message),
                                           reply.code == 0 ? kMessageError : kMessageNormal);
    }
    if (reply.code != 1) {
        // "Out of order" may mean the server took this turn before and its answer was lost, or a
        // kill stopped the steps after it: the server's own count decides, not the refusal.
        int32_t sentCount = 0;
        // With no own turn waiting there is nothing left to settle, and the refusal ends here with
        // the message already shown.
        if (!request.PopInt(&sentCount) || !GetNetDataStore()->HasPendingTurn(gameId)) return 0;
        LogNotice("The server refused the turn of game #%d (%s); asking it for its count", gameId,
                  reply.message.c_str());
        XPacket check;
        check.PushInt(gameId);
        check.PushInt(sentCount);
        std::unique_ptr<XAction> sync = CreateSyncGamesAction();
        sync->SetContextPacket(check);
        // Goes directly behind this action, so that the check comes before the actions already
        // waiting.
        GetActionQueue()->AddActionAfter(sync, action, true);
        return 0;
    }
    // Only the record of this game may replace what is stored.
    const bool ownRecord = reply.hasRecord && reply.record.id == gameId;
    // Without a record of this game the turn is still archived and packet.out removed, but the
    // clock and the notice to the opponent are passed over. Both also depend on the settlement
    // succeeding: the opponent must not hear of a turn that is kept to be sent again.
    if (!SettleAcceptedTurn(gameId, ownRecord ? &reply.record : nullptr) || !ownRecord) return 0;
    if (reply.hasClock) StoreChessClock(gameId, reply.clock);
    XNetSessionHooks& hooks = GetNetSessionHooks();
    if (hooks.ShownGameId() == gameId && hooks.PlayersOnlineState() == 2) {
        hooks.SendCanReceiveTurn(reply.record.GetOpponentAlias(), std::to_string(gameId));
    }
    return 0;
}

// Reads the same reply as OnSendTurnFinish but settles it differently: the computer's turn is not
// appended to the history here, it becomes the player's incoming turn once the server has taken
// it.
int32_t XGameServer::OnSendAITurnFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    XPacket& request = action->RequestCopy();
    XSendTurnReply reply;
    int32_t requestId = 0, gameId = 0;
    if (!request.PopInt(&requestId) || !request.PopInt(&gameId) ||
        !ReadSendTurnReply(action->ReplyCopy(), reply)) {
        StopQueue(kActionMalformed);
        return 0;
    }
    if (gTransparentConnection) {
        XTransparentConnection::AddMessage(WidenBytes(reply.message),
                                           reply.code == 0 ? kMessageError : kMessageNormal);
    }
    XNetDataStore* store = GetNetDataStore();
    // A refusal gives up the local copy. The folder goes, and the game is put on the broken list,
    // which OnBrokenGamesStart later reports to the server.
    if (reply.code == 0) {
        DeleteGameFolder(gameId);
        AppendBrokenGame(gameId);
        LogError("%s", reply.message.c_str());
        // The screen has played the opponent's turn: the player is told that the server refused it.
        GetNetSessionHooks().ShowMessage(WidenBytes(reply.message));
        StopQueue(kActionAITurnRefused);
        return 0;
    }
    if (!reply.hasRecord || reply.record.id != gameId) {
        StopQueue(kActionMalformed);
        return 0;
    }
    store->UpdateGameRecord(gameId, reply.record);
    XMemoryStream turn;
    // The turn has to reach packet.in before DeletePendingAITurn removes its source. If an own
    // turn is already waiting in packet.out, packet.in is left as it is.
    if (store->OpenGameAITurn(gameId, &turn, true) && !store->HasPendingTurn(gameId)) {
        StoreOpponentTurn(gameId, StreamBytes(turn));
    }
    store->DeletePendingAITurn(gameId);
    LogDebug("AI's turn in [%d] sent", gameId);
    return 0;
}

int32_t XGameServer::onGetGameActionFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    XGamesReply reply;
    // Each failure returns before the store is touched and before a follow-up is queued, so a
    // reply that could not be read is not acknowledged.
    switch (ReadGamesReply(action->ReplyCopy(), reply)) {
        case XGamesRead::kRead:
            break;
        case XGamesRead::kNotUnpacked:
            LogError("onGetGameActionFinish - failed to unpack compressed stream");
            StopQueue(kActionMalformed);
            return 0;
        case XGamesRead::kNoKind:
            LogError("onGetGameActionFinish - failed to pop data");
            StopQueue(kActionMalformed);
            return 0;
        case XGamesRead::kCutShort:
            LogError("onGetGameActionFinish - the game in the reply is cut short");
            StopQueue(kActionMalformed);
            return 0;
        case XGamesRead::kTurnRefused:
            StopQueue(kActionMalformed);
            return 0;
    }
    // A kind this client does not know carries nothing it could read: nothing changes, and the
    // queue goes on with its next action.
    if (reply.kind != kGamesNothingNew && !GamesReplyHasGame(reply)) {
        LogWarning("onGetGameActionFinish - reply of unknown kind %d ignored", reply.kind);
        return 0;
    }
    XNetDataStore* store = GetNetDataStore();
    XNetSessionHooks& hooks = GetNetSessionHooks();
    XNetStoreHooks& presence = GetNetStoreHooks();
    int32_t wanted = 0;
    const bool hasWanted = action->context.ItemCount() > 0 && action->ContextCopy().PopInt(&wanted);
    const int32_t gameId = reply.gameId;
    XNetGameRecord& received = reply.record;
    // The end of a download: no further fetch is queued. A wanted game is opened from its stored
    // record, provided it can be played and the opponent is present in it.
    if (reply.kind == kGamesNothingNew) {
        XNetGameRecord record;
        if (hasWanted && store->GetGameRecord(wanted, &record) && store->CanPlayGame(&record) &&
            presence.GetPlayerPresence(record.GetOpponentAlias(), wanted) == kPresenceInThisGame) {
            // Opened at the opponent's table: announced there like a game that came with the fetch.
            PostStartGameText(record);
            hooks.StartNetworkGame(wanted);
        }
        return 0;
    }
    if (reply.kind == kGamesTurn) {
        XNetGameRecord local;
        const bool known = store->GetGameRecord(gameId, &local);
        // Only a turn that is stored may be acknowledged; one refused here stays on the server.
        const bool stored = reply.turn.empty() || StoreOpponentTurn(gameId, reply.turn);
        if (known) {
            // The server may already count the game as over for us; our side plays on until the
            // game screen ends it.
            if (local.Alias1() == gOwnAlias && local.state1 == kGameStatePlaying)
                received.state1 = kGameStatePlaying;
            if (local.Alias2() == gOwnAlias && local.state2 == kGameStatePlaying)
                received.state2 = kGameStatePlaying;
        }
        store->UpdateGameRecord(gameId, received);
        // The opponent's count must grow by exactly one. With 4 stored, a received 5 is the next
        // turn; a 4 would be a repeat and a 6 would leave a gap, and neither is acknowledged. For
        // an unknown game the stored count means nothing, which is why the test also asks for
        // known.
        const bool ownIsSide1 = received.Alias1() == gOwnAlias;
        const int32_t before = ownIsSide1 ? local.ended2 : local.ended1;
        const int32_t after = ownIsSide1 ? received.ended2 : received.ended1;
        const bool taken = known && stored && after == before + 1;
        LogNotice("games download: a turn of game %d %s", gameId, taken ? "taken" : "not taken");
        if (taken && reply.hasClock) StoreChessClock(gameId, reply.clock);
        CreateNextGamesAction(taken ? 1 : 0, gameId, action);
    } else {
        // A whole game replaces the local one. The folder is rebuilt from nothing, so that a
        // history or turn left from an earlier copy cannot mix with the parts below, some of which
        // are written only when the reply has them.
        DeleteGameFolder(gameId);
        if (!MakeGameFolder(gameId)) {
            // Nothing was stored, so the fetch goes on without acknowledging this game.
            CreateNextGamesAction(-1, gameId, action);
            return 0;
        }
        SaveGameCountryList(gameId, reply.countryList);
        if (!reply.history.empty()) WriteGameHistory(gameId, reply.history);
        if (!reply.turn.empty()) StoreOpponentTurn(gameId, reply.turn);
        if (reply.hasClock) StoreChessClock(gameId, reply.clock);
        store->UpdateGameRecord(gameId, received);
        const std::string opponent = received.GetOpponentAlias();
        // The opponent is told of a game in which neither side has ended a turn. The wanted game
        // is left out, since it is handled further down, and so is an opponent who is already in
        // this game or whose presence is unknown.
        if (!(hasWanted && wanted == gameId) && received.ended1 == 0 && received.ended2 == 0 &&
            !opponent.empty()) {
            const int32_t p = presence.GetPlayerPresence(opponent, gameId);
            if (p != kPresenceInThisGame && p != kPresenceUnknown) hooks.SendNewGame(opponent, received);
        }
        CreateNextGamesAction(1, gameId, action);
    }
    const std::string opponent = received.GetOpponentAlias();
    if (presence.GetPlayerPresence(opponent, gameId) != kPresenceUnknown) hooks.OnPlayerPresence(opponent, 2);
    // The next fetch is already queued at this point, so opening the game does not cut the
    // download short. The selection moves to the game even when it cannot be played now.
    if (hasWanted && wanted == gameId) {
        gSelectedGameId = gameId;
        XNetGameRecord record;
        if (store->GetGameRecord(gameId, &record) && store->CanPlayGame(&record)) {
            PostStartGameText(record);
            hooks.StartNetworkGame(gameId);
        }
    }
    return 0;
}

int32_t XGameServer::OnSyncGamesFinish(XAction* action, int32_t result) {
    std::vector<XNetGameRecord> records;
    if (!FinishFrame(action, result, [&](XPacket& reply) { return ReadSyncGamesReply(reply, records); })) return 0;
    XNetDataStore* store = GetNetDataStore();
    // A check after a refused turn carries the game and the count the turn was sent with; the
    // sync after logging in carries nothing (no warning of an empty packet for it).
    int32_t checkedId = 0, sentCount = 0;
    XPacket& context = action->ContextCopy();
    const bool checking =
        context.ItemCount() >= 2 && context.PopInt(&checkedId) && context.PopInt(&sentCount);
    bool checkedFound = false;
    for (const XNetGameRecord& record : records) {
        // Has to come before the comparison below. If the store counts 4 turns and the server 5
        // because its answer was lost, settling stores the server's record first, and the game is
        // not listed as broken.
        if (checking && record.id == checkedId) {
            checkedFound = true;
            SettleRefusedTurn(record, sentCount);
        }
        XNetGameRecord local;
        // A game the server lists but the store lacks counts as a discrepancy as well.
        if (!store->GetGameRecord(record.id, &local) || !(local == record)) {
            AppendBrokenGame(record.id);
            LogError("Syncgames found a discrepancy: game [%d]", record.id);
        }
    }
    if (checking && !checkedFound) {
        LogError("The server does not know game #%d: its refused turn is dropped", checkedId);
        // Without this, packet.out would go on waiting for a game that is not in the server's
        // list.
        store->DeletePendingTurn(checkedId);
    }
    return 0;
}

void XGameServer::SettleRefusedTurn(const XNetGameRecord& server, int32_t sentCount) {
    XNetDataStore* store = GetNetDataStore();
    const int32_t gameId = server.id;
    const int32_t serverCount = server.OwnSide() == 1 ? server.ended1 : server.ended2;
    std::vector<uint8_t> turn;
    const bool pending = ReadOwnTurn(gameId, turn);
    // Archived means accepted: the history takes an own turn only after the server took it.
    const bool taken = serverCount > sentCount || (pending && HistoryEndsWith(gameId, turn));
    // If the turn went out with count 4, a server count of 5 proves it was taken. A count of 4
    // means refused, unless the history already ends with the turn. Settling a second time is
    // harmless to the history, because ArchiveOwnTurn does not append a turn it finds at the end.
    if (taken) {
        LogNotice("The server has the turn of game #%d already (its count %d)", gameId, serverCount);
        SettleAcceptedTurn(gameId, &server);
        return;
    }
    LogError("The server refused the turn of game #%d: it is dropped", gameId);
    store->DeletePendingTurn(gameId);
}

int32_t XGameServer::OnBrokenGamesStart(XAction* action, int32_t) {
    std::vector<int32_t> ids;
    ReadBrokenList(ids);
    XNetDataStore* store = GetNetDataStore();
    for (const auto& [id, record] : store->Games()) {
        const bool side1 = record.Alias1() == gOwnAlias;
        // When it is the player's turn, the opponent's last one should lie in packet.in. Side 1
        // has none to expect before its own first turn, and a pending own turn shows that the
        // player has already moved.
        if (!record.IsOwnTurn() || (side1 && record.ended1 == 0)) continue;
        if (store->HasPendingTurn(id) || ReadGamePacketIn(id, nullptr)) continue;
        LogError("No [packet.in] file in game [%d]", id);
        ids.push_back(id);
    }
    // A game can be both on the stored list and found by the scan. Since unique removes only
    // neighbours, the sort has to come first: 7, 3, 7 becomes 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty()) return SkipWithNotice("No broken games");
    // The count leads the ids, so games 3 and 7 are packed as 2, 3, 7 in a packet of their own
    // inside the request.
    XPacket nested;
    nested.PushInt(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids) nested.PushInt(id);
    XPacket request;
    request.PushInt(kRequestBrokenGames);
    PushNestedPacket(request, nested, true);
    return SendRequest(action, request);
}

int32_t XGameServer::OnBrokenGamesFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    // A failed exchange returns above and keeps the list, so the same games are reported again by
    // the next run.
    DeleteBrokenList();
    return 0;
}

int32_t XGameServer::OnTimeoutGamesStart(XAction* action, int32_t) {
    std::vector<int32_t> ids;
    ReadFinishedList(ids);
    if (ids.empty()) return SkipWithNotice("No time-out games");
    XPacket request;
    // Here the count and the ids stand directly in the request, without the nested packet that the
    // broken games use.
    request.PushInt(kRequestTimeoutGames);
    request.PushInt(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids) request.PushInt(id);
    action->SetRequestPacket(request);
    SendActionRequest(action, 0);
    return 0;
}

int32_t XGameServer::OnTimeoutGamesFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    // The finished list goes only after the exchange has succeeded; until then it is the sole
    // source of the ids for another try.
    DeleteFinishedList();
    return 0;
}

int32_t XGameServer::OnChessClockGamesStart(XAction* action, int32_t) {
    std::vector<int32_t> ids;
    CollectChessClockGames(ids);
    if (ids.empty()) return SkipWithNotice("No ChessClock games");
    XPacket request;
    request.PushInt(kRequestChessClockGames);
    request.PushInt(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids) request.PushInt(id);
    return SendRequest(action, request);
}

int32_t XGameServer::OnChessClockGamesFinish(XAction* action, int32_t result) {
    std::vector<XNetGameRecord> records;
    if (!FinishFrame(action, result, [&](XPacket& reply) { return ReadChessClockReply(reply, records); }))
        return 0;
    XNetDataStore* store = GetNetDataStore();
    XNetSessionHooks& hooks = GetNetSessionHooks();
    for (const XNetGameRecord& record : records) {
        // A record without the chess clock flag, or of a game not known here, is passed over, so
        // this reply updates existing games and does not add new ones.
        if (!(record.flags & kGameChessClock) || !IsGameKnown(record.id)) continue;
        store->UpdateGameRecord(record.id, record);
        if (hooks.ShownGameId() != record.id) continue;
        // Reached for the game on screen only. If both sides still play, its clocks are reloaded;
        // otherwise the screen gets end state 1 when the own side has won and 2 for any other
        // outcome.
        if (record.IsBothPlaying()) {
            hooks.ReloadGameClocks(record.id);
        } else {
            const int32_t own = record.OwnSide() == 1 ? record.state1 : record.state2;
            hooks.SetServerEndState(record.id, own == kGameStateWon ? 1 : 2);
        }
    }
    return 0;
}

int32_t XGameServer::OnAcceptedGameFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    XAcceptedGameReply reply;
    // The result does double duty: 1 means the reply was read, and any other value is passed on as
    // the code the queue stops with.
    const int32_t read = ReadAcceptedGameReply(action->ReplyCopy(), reply);
    if (read != 1) {
        StopQueue(read);
        return 0;
    }
    const int32_t gameId = reply.gameId;
    // Clears what an earlier game with the same id may have left. The folder must exist before the
    // country list and the clock are stored; if it cannot be made, the queue stops and no
    // acknowledgement is sent.
    DeleteGameFolder(gameId);
    if (!MakeGameFolder(gameId)) {
        StopQueue(kActionNoFolder);
        return 0;
    }
    SaveGameCountryList(gameId, reply.countryList);
    GetNetDataStore()->UpdateGameRecord(gameId, reply.record);
    if (reply.hasClock) StoreChessClock(gameId, reply.clock);
    // The game is acknowledged only after it has been stored, and it is opened only when that
    // second answer arrives. The context carries the id across.
    auto ack = CreateOpenGameAckAction(GetActionHandler(0), GetActionHandler(24));
    XPacket context;
    context.PushInt(gameId);
    ack->SetContextPacket(context);
    GetActionQueue()->AddActionAfter(ack, action, true);
    return 0;
}

int32_t XGameServer::OnOpenAcceptedGameFinish(XAction* action, int32_t result) {
    int32_t gameId = 0, answer = 0;
    // Checks the context along with the reply, so that a lost game id fails in the same way as an
    // answer other than 1. It also fills gameId, which is therefore usable only after FinishFrame
    // has succeeded.
    const auto readAnswer = [&](XPacket& reply) {
        return action->ContextCopy().PopInt(&gameId) && gameId > 0 && reply.PopInt(&answer) && answer == 1;
    };
    if (!FinishFrame(action, result, readAnswer)) return 0;
    XNetSessionHooks& hooks = GetNetSessionHooks();
    XNetGameRecord record;
    // The server has confirmed the game, but the store has no record to open. The failure is shown
    // if the connection panel is there, the panel is closed, and the server is marked as not
    // online.
    if (!GetNetDataStore()->GetGameRecord(gameId, &record)) {
        if (hooks.HasConnInfo()) {
            hooks.AddMessage(GetText("net_getting_failed"), kMessageError);
            hooks.SetConnInfoWaiting(false);
            hooks.CloseConnInfo();
        }
        hooks.SetServerOnline(false);
        return 0;
    }
    XTransparentConnection::AddMessage(GetText("net_game_gotok"), kMessageNormal);
    // The opponent is told and the connection panel closed before the game starts, so starting it
    // is the last step.
    hooks.SendOpenGame(record.GetOpponentAlias(), std::to_string(gameId));
    hooks.SetConnInfoWaiting(false);
    hooks.CloseConnInfo();
    hooks.StartNetworkGame(gameId);
    return 0;
}
