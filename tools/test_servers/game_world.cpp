/*
 * Takes one request packet at a time from a connection, reads its id and passes it to the matching
 * handler while the world's mutex is held. Login and Handle take the lock themselves and it is not
 * recursive, so nothing called from HandleLocked may call a public method that locks again. The
 * connection state carries the last request's id from call to call, which gives a bare follow-up
 * its meaning. Once the handler is done, the world goes to SaveLocked before Handle returns.
 */
#include "tools/test_servers/game_world.h"

#include <ctime>

#include "net/protocol/server_protocol.h"
#include "tools/test_servers/world_helpers.h"

using testworld::Malformed;

// An empty function brings the system clock back, since NowLocked tests clock_ before calling it.
void XGameWorld::SetClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> hold(lock_);
    clock_ = std::move(clock);
}

// Reads clock_ without locking, so the caller must hold lock_.
XDateTime XGameWorld::NowLocked() const {
    XDateTime now;
    now.FromTime(clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr)));
    return now;
}

// Fills record on success and error on failure, never both. It does not touch any connection
// state: the handlers go by the user name in XConnectionState, which the caller has to set.
bool XGameWorld::Login(const std::string& user, const std::string& password, XNetAccountRecord* record,
                       std::string* error) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = accounts_.find(user);
    if (it == accounts_.end()) {
        *error = "User not found.";
        return false;
    }
    if (it->second.password != password) {
        *error = "Invalid password.";
        return false;
    }
    *record = it->second.record;
    return true;
}

bool XGameWorld::Handle(XConnectionState& connection, XPacket& request, XPacket& reply) {
    std::lock_guard<std::mutex> hold(lock_);
    int32_t id = 0;
    // A follow-up of the games flow may come without any item.
    if (request.ItemCount() == 0) {
        id = 0;
    } else if (!request.PopInt(&id)) {
        return Malformed(reply);
    }
    const bool ok = HandleLocked(connection, id, request, reply);
    // Follow-ups leave lastRequest alone, so a chain such as get games, 1, 1 still finds
    // kRequestGetGames at its second follow-up.
    if (id != kRequestFollowUp && id != 0) connection.lastRequest = id;
    // Saved even after a refusal, because a handler may have changed the world before it failed:
    // SyncChallenges stores its records one by one and can meet a malformed one later.
    SaveLocked();
    return ok;
}

// The routing table: one handler per request id.
bool XGameWorld::HandleLocked(XConnectionState& c, int32_t id, XPacket& request, XPacket& reply) {
    // Looked up afresh for each request, as the account may have been deleted since the login; own
    // is then null.
    const auto found = accounts_.find(c.user);
    Account* own = found == accounts_.end() ? nullptr : &found->second;
    switch (id) {
        case 0:
        case kRequestFollowUp:
            return FollowUp(c, id, reply);
        case kRequestNewAccount:
            return Register(c, request, reply);
        case kRequestDeleteAccount:
            return DeleteAccount(c, own, request, reply);
        case kRequestExistingAccount:
        case kRequestTimeoutGames:
        case kRequestBrokenGames:
            return true;
        case kRequestSyncChallenges:
            return SyncChallenges(c, request, reply);
        case kRequestSendMessage:
            return SendMessage(c, request, reply);
        case kRequestMessages:
            Messages(c, reply);
            return true;
        case kRequestAcceptChallenge:
            return AcceptChallenge(c, request, reply);
        case kRequestSendTurn:
            return SendTurn(c, request, reply);
        case kRequestObserveGame:
            return ObserveGame(request, reply);
        case kRequestSyncGames:
            SyncGames(c, reply);
            return true;
        case kRequestPlayerList:
            PlayerList(reply);
            return true;
        case kRequestChessClockGames:
            return ChessClockGames(request, reply);
        case kRequestUploadAvatar:
            return UploadAvatar(own, request, reply);
        case kRequestDeleteAvatar:
            return DeleteAvatar(own, reply);
        case kRequestOwnProfile:
            return OwnProfile(own, request, reply);
        case kRequestChangeProfile:
            return ChangeProfile(own, request, reply);
        case kRequestGetGames:
            c.declined.clear();
            GamesReply(c, reply);
            return true;
        case kRequestPlayerInfo:
            return PlayerInfo(request, reply);
        case kRequestSyncAvatars:
            return SyncAvatars(request, reply);
        default:
            return Malformed(reply);
    }
}

// The follow-up (request 1, or a packet without items) answers the request before it: the games
// flow takes or declines the delivery it was offered and gets the next one; the messages and an
// accepted game are acknowledged.
bool XGameWorld::FollowUp(XConnectionState& c, int32_t id, XPacket& reply) {
    if (c.lastRequest == kRequestGetGames) {
        TakeOfferedDelivery(c, id);
        GamesReply(c, reply);
        return true;
    }
    if (id == 0) return Malformed(reply);
    if (c.lastRequest == kRequestMessages) messages_.erase(c.user);
    if (c.lastRequest == kRequestAcceptChallenge) reply.PushInt(1);
    return true;
}
