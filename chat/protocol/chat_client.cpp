/*
 * Translates between method calls and the slash words of the chat protocol. On the way out, each
 * Send method chooses a command word and the positions of its arguments, and SendCommand packs
 * them with an optional payload into one packet for Send. On the way in, Dispatch looks up the
 * packet's word in a fixed table, whose entry unpacks the numbered arguments and calls the
 * matching handler. The two directions share no state here: a Send result is no answer from the
 * server, which arrives as a packet of its own through Dispatch.
 */
#include "chat/protocol/chat_client.h"

#include <string_view>

#include "chat/protocol/chat_texts.h"
#include "core/base/user_data/log.h"

// Arguments are positional, so callers pass {} to hold an empty place in front of a payload. The
// packet's fourth text is null, as the commands sent here need three at most. The c_str() pointers
// stay valid throughout, because the strings outlive the local packet.
bool XChatClient::SendCommand(const char* command, const std::string& a1, const std::string& a2,
                              const std::string& a3, XStream* payload) {
    XChatPacket packet(command, a1.c_str(), a2.c_str(), a3.c_str(), nullptr, payload);
    return Send(packet);
}

// The result is only what Send reports. Whether the server accepts the client shows later, in
// messages such as /LOGGED_IN or /CONNECT_FAILED.
bool XChatClient::SendConnect(const std::string& version) {
    return SendCommand("/CONNECT", version);
}
bool XChatClient::SendPass(const std::string& password) {
    return SendCommand("/PASS", password);
}
bool XChatClient::SendNick(const std::string& nick) {
    return SendCommand("/NICK", nick);
}
bool XChatClient::SendList() {
    return SendCommand("/LIST");
}
bool XChatClient::SendJoin(const std::string& channel) {
    return SendCommand("/JOIN", channel);
}
bool XChatClient::SendNames(const std::string& channel) {
    return SendCommand("/NAMES", channel);
}
bool XChatClient::SendLeave(const std::string& channel) {
    return SendCommand("/LEAVE", channel);
}
// The join number travels as text in the second place and the game as payload, so the third place
// stays empty.
bool XChatClient::SendJoinGame(const std::string& gameId, const std::string& joinNumber, XStream* game) {
    return SendCommand("/JOIN_GAME", gameId, joinNumber, {}, game);
}
bool XChatClient::SendLeaveGame(const std::string& gameId, const std::string& text) {
    return SendCommand("/LEAVE_GAME", gameId, text);
}
// Same layout as SendJoinGame under a different word, which is what tells a watcher from a player.
// Leaving has separate words as well, so the call that leaves must match the one that entered.
bool XChatClient::SendJoinGameObserve(const std::string& gameId, const std::string& joinNumber,
                                      XStream* game) {
    return SendCommand("/JOIN_GAME_OBSERVE", gameId, joinNumber, {}, game);
}
bool XChatClient::SendLeaveGameObserve(const std::string& gameId, const std::string& text) {
    return SendCommand("/LEAVE_GAME_OBSERVE", gameId, text);
}
bool XChatClient::SendCreate(const std::string& channel) {
    return SendCommand("/CREATE", channel);
}
bool XChatClient::SendMsg(const std::string& channel, const std::string& text) {
    return SendCommand("/MSG", channel, text);
}
// The command names no user: the recipients are inside the payload, as SendHistoryChunk builds it
// with MakeBinPayload. That is how one send can reach several users.
bool XChatClient::SendBin(const std::string& gameId, XStream* recipientsAndNotice) {
    return SendCommand("/BIN", gameId, {}, {}, recipientsAndNotice);
}
bool XChatClient::SendPrivMsg(const std::string& recipient, const std::string& text) {
    return SendCommand("/PRIV_MSG", recipient, text);
}
// Here the recipient comes first and the game id second, while /BIN starts with the game id. The
// join number is what lets NoticeIsForOwnStay reject a notice addressed to an earlier stay in the
// room.
bool XChatClient::SendPrivBin(const std::string& recipient, const std::string& gameId,
                              const std::string& joinNumber, XStream* notice) {
    return SendCommand("/PRIV_BIN", recipient, gameId, joinNumber, notice);
}
bool XChatClient::SendChatNames() {
    return SendCommand("/CHAT_NAMES");
}
bool XChatClient::SendChatNames2() {
    return SendCommand("/CHAT_NAMES_2");
}
bool XChatClient::SendQuit() {
    return SendCommand("/QUIT");
}
bool XChatClient::SendListInstantChallenges() {
    return SendCommand("/LIST_INSTANT_CHALLENGES");
}
bool XChatClient::SendCreateInstantChallenge(const std::string& text, XStream* stream) {
    return SendCommand("/CREATE_INSTANT_CHALLENGE", text, {}, {}, stream);
}
bool XChatClient::SendAcceptInstantChallenge(const std::string& challenger, XStream* record) {
    return SendCommand("/ACCEPT_INSTANT_CHALLENGE", challenger, {}, {}, record);
}
// Carries no argument or payload, so nothing in the command itself says which challenge is meant.
bool XChatClient::SendCancelInstantChallenge() {
    return SendCommand("/CANCEL_INSTANT_CHALLENGE");
}

namespace {

using XChatHandlerCall = void (*)(XChatClient& c, XChatPacket& p);

// The call is a plain function pointer, so the table's lambdas cannot capture anything and get the
// client and the packet as parameters. The word is a view of a string literal, which lives as long
// as the program.
struct XChatRoute {
    std::string_view word;
    XChatHandlerCall call;
};

// The server messages in the order they are compared; matching is exact, so the order only decides
// between duplicates (there are none).
const XChatRoute kChatRoutes[] = {
    {"/LOGGED_IN", [](XChatClient& c, XChatPacket& p) { c.OnLoggedIn(p.Arg(1)); }},
    {"/CONNECT_FAILED", [](XChatClient& c, XChatPacket& p) { c.onConnectFailed(p.Arg(1)); }},
    {"/RECONNECT", [](XChatClient& c, XChatPacket& p) { c.OnReconnect(p.Arg(1), p.Arg(2)); }},
    {"/CHANNEL", [](XChatClient& c, XChatPacket& p) { c.OnChannel(p.Arg(1)); }},
    {"/CHANNELS_LISTED", [](XChatClient& c, XChatPacket&) { c.OnChannelsListed(); }},
    {"/JOINED", [](XChatClient& c, XChatPacket& p) { c.OnJoined(p.Arg(1)); }},
    {"/NOT_JOINED", [](XChatClient& c, XChatPacket& p) { c.OnNotJoined(p.Arg(1), p.Arg(2)); }},
    {"/NAME", [](XChatClient& c, XChatPacket& p) { c.OnName(p.Arg(1), p.Arg(2)); }},
    {"/NAMES_LISTED", [](XChatClient& c, XChatPacket&) { c.OnNamesListed(); }},
    {"/LEFT", [](XChatClient& c, XChatPacket& p) { c.OnLeft(p.Arg(1)); }},
    {"/CREATED", [](XChatClient& c, XChatPacket& p) { c.OnCreated(p.Arg(1)); }},
    {"/NOT_CREATED", [](XChatClient& c, XChatPacket& p) { c.OnNotCreated(p.Arg(1), p.Arg(2)); }},
    {"/SHOW_MSG",
     [](XChatClient& c, XChatPacket& p) {
         // A text that is no date leaves the time at zero.
         XDateTime time;
         time.Parse(p.Arg(4));
         // Only the fourth argument is converted; the other three reach the handler as they came.
         c.OnShowMsg(p.Arg(1), p.Arg(2), p.Arg(3), time);
     }},
    {"/CHAT_NAME", [](XChatClient& c, XChatPacket& p) { c.OnChatName(p.Arg(1)); }},
    {"/CHAT_NAMES_LISTED", [](XChatClient& c, XChatPacket&) { c.OnChatNamesListed(); }},
    {"/CHAT_NAME_2", [](XChatClient& c, XChatPacket& p) { c.OnChatName2(p.Arg(1), p.Arg(2), p.Payload()); }},
    {"/CHAT_NAMES_2_LISTED", [](XChatClient& c, XChatPacket&) { c.OnChatNames2Listed(); }},
    {"/SHOW_PRIV_MSG", [](XChatClient& c, XChatPacket& p) { c.OnShowPrivMsg(p.Arg(1), p.Arg(2)); }},
    {"/SHOW_PRIV_BIN",
     [](XChatClient& c, XChatPacket& p) { c.OnShowPrivBin(p.Arg(1), p.Arg(2), p.Arg(3), p.Payload()); }},
    {"/USER_LOGGED_IN", [](XChatClient& c, XChatPacket& p) { c.OnUserLoggedIn(p.Arg(1)); }},
    {"/USER_DISCONNECTED", [](XChatClient& c, XChatPacket& p) { c.OnUserDisconnected(p.Arg(1)); }},
    {"/USER_JOINED", [](XChatClient& c, XChatPacket& p) { c.OnUserJoined(p.Arg(1), p.Arg(2)); }},
    {"/USER_LEFT", [](XChatClient& c, XChatPacket& p) { c.onUserLeft(p.Arg(1), p.Arg(2)); }},
    {"/SHOW_BIN", [](XChatClient& c, XChatPacket& p) { c.OnShowBin(p.Arg(1), p.Arg(2), p.Payload()); }},
    {"/USER_JOINED_GAME",
     [](XChatClient& c, XChatPacket& p) { c.OnUserJoinedGame(p.Arg(1), p.Arg(2), p.Arg(3), p.Payload()); }},
    {"/USER_LEFT_GAME",
     [](XChatClient& c, XChatPacket& p) { c.OnUserLeftGame(p.Arg(1), p.Arg(2), p.Arg(3)); }},
    {"/USER_JOINED_GAME_OBSERVE",
     [](XChatClient& c, XChatPacket& p) {
         // The arguments are the same as for a player's entry, so only the handler's name tells
         // the two apart.
         c.OnUserJoinedGameObserve(p.Arg(1), p.Arg(2), p.Arg(3), p.Payload());
     }},
    {"/USER_LEFT_GAME_OBSERVE",
     [](XChatClient& c, XChatPacket& p) { c.OnUserLeftGameObserve(p.Arg(1), p.Arg(2), p.Arg(3)); }},
    {"/INSTANT_CHALLENGE",
     [](XChatClient& c, XChatPacket& p) { c.OnInstantChallenge(p.Arg(1), p.Arg(2), p.Payload()); }},
    {"/IC_LISTED", [](XChatClient& c, XChatPacket&) { c.OnICListed(); }},
    {"/IC_ACCEPTED", [](XChatClient& c, XChatPacket& p) { c.OnICAccepted(p.Arg(1), p.Arg(2), p.Payload()); }},
    {"/IC_NOT_ACCEPTED", [](XChatClient& c, XChatPacket& p) { c.OnICNotAccepted(p.Arg(1), p.Arg(2)); }},
    {"/IC_CREATED", [](XChatClient& c, XChatPacket& p) { c.OnICCreated(p.Arg(1)); }},
    {"/IC_NOT_CREATED", [](XChatClient& c, XChatPacket& p) { c.OnICNotCreated(p.Arg(1), p.Arg(2)); }},
    {"/_IC_CANCELED",
     [](XChatClient& c, XChatPacket& p) { c.OnICCanceled(p.Arg(1), p.Arg(2), p.Payload()); }},
    {"/_IC_NOT_CANCELED", [](XChatClient& c, XChatPacket& p) { c.OnICNotCanceled(p.Arg(1), p.Arg(2)); }},
    {"/CHANNEL_CREATED", [](XChatClient& c, XChatPacket& p) { c.OnChannelCreated(p.Arg(1)); }},
    {"/CHANNEL_CLOSED", [](XChatClient& c, XChatPacket& p) { c.OnChannelClosed(p.Arg(1)); }},
    {"/_USER_CREATED_IC",
     [](XChatClient& c, XChatPacket& p) { c.OnUserCreatedIC(p.Arg(1), p.Arg(2), p.Payload()); }},
    {"/_USER_CANCELED_IC", [](XChatClient& c, XChatPacket& p) { c.OnUserCanceledIC(p.Arg(1)); }},
    {"/_USER_ACCEPTED_IC", [](XChatClient& c, XChatPacket& p) { c.OnUserAcceptedIC(p.Arg(1), p.Arg(2)); }},
};

}  // namespace

// Runs the handler before returning, so the packet and its payload need to live only for this
// call. The socket plays no part in choosing the handler.
bool XChatClient::Dispatch(plat::SocketHandle, XChatPacket& packet) {
    for (const XChatRoute& route : kChatRoutes) {
        // The whole word has to match: "/NAME" does not catch "/NAMES_LISTED", and a difference in
        // case is a mismatch.
        if (packet.Command() == route.word) {
            // Handlers read from the current position. ReadChallenge, for one, measures what
            // remains from there, so a payload left at its end would make a complete record look
            // too short.
            packet.Payload().Seek(0, 0);
            route.call(*this, packet);
            return true;
        }
    }
    LogDebug("Chat message \"%s\" is no server message; ignored", LogSafe(packet.Command()).c_str());
    // An unknown word gives the same result as a handled one, so the caller cannot tell them
    // apart; the debug log is the only trace.
    return true;
}
