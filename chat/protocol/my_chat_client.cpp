/*
 * Runs the chat connection from connect to log-in, tracks commands that wait for an answer and
 * sends the basic commands. Connect starts a non-blocking connect, IsConnected tells when it has
 * finished, and Authorize then binds the socket and sends the log-in. SendTracked keeps a copy of
 * a command in pending_, and OnPacket lets MatchReply remove or refresh the entry a message
 * answers before the message's handler runs. Reset takes down the users and the connection, and is
 * also the first step of Connect.
 */
#include "chat/protocol/my_chat_client.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "chat/protocol/chat_texts.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/profiles.h"
#include "model/player.h"
#include "net/files/net_clock.h"
#include "net/store/net_data_store.h"

bool ParseChatPort(const std::string& text, uint16_t* port) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good port fail.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || value <= 0 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

namespace {

// The password leaves memory when the client goes, not just its buffer.
void Wipe(std::string& secret) {
    // Writes to a string that is about to be emptied could be dropped as useless; volatile forces
    // them to happen.
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

}  // namespace

XMyChatClient::XMyChatClient() = default;

XMyChatClient::~XMyChatClient() {
    // Reset calls the owner while there is a socket, so an owner that was set must outlive the
    // client.
    Reset();
    ClearPending();
    Wipe(password_);
}

void XMyChatClient::Connect(const std::string& host, const std::string& port) {
    Reset();
    connectFailed = false;
    connectError_ = false;
    socket_ = std::make_unique<XSocket>();
    connectedHost_ = host;
    uint16_t number = 0;
    if (!ParseChatPort(port, &number)) {
        connectError_ = true;
        LogWarning("Chat connect refused: port text \"%s\" is no port", LogSafe(port).c_str());
        return;
    }
    if (!socket_->Connect(host.c_str(), number, true)) {
        connectError_ = true;
        LogNotice("Chat connect to %s:%u failed at once", LogSafe(host).c_str(),
                  static_cast<unsigned>(number));
    }
}

bool XMyChatClient::IsConnected(int milliseconds) {
    if (!socket_ || socket_->GetHandle() == plat::kInvalidSocket) return false;
    // The connect's own outcome is read (SO_ERROR): a refused connect also makes the socket
    // writable, and must not count as a connection.
    // The socket's error is read once and then cleared by the system, after which the failed socket
    // looks writable and error-free: a failure is remembered until the next Connect.
    if (connectError_) return false;
    // Negative means the connect failed and 1 that it is complete; any other result returns false
    // without being remembered as a failure.
    const int rc = socket_->FinishConnect(milliseconds);
    if (rc < 0) {
        connectError_ = true;
        LogNotice("Chat connect failed (error %d)", plat::LastSocketError());
    }
    return rc == 1;
}

void XMyChatClient::Authorize() {
    LogNotice("Authorize");
    // Binding makes this the current socket, the one SendTracked sends to, so it has to come
    // before the log-in commands.
    if (socket_) BindSocket(socket_->GetHandle());
    SendConnect(kChatClientVersion);
    SendPass(GetPassword());
    SendNick(GetNick());
}

const std::string& XMyChatClient::GetNick() {
    // The alias is taken over once; while nick_ has a value, later changes of gOwnAlias are not
    // seen here.
    if (nick_.empty()) nick_ = gOwnAlias;
    return nick_;
}

const std::string& XMyChatClient::GetPassword() {
    if (password_.empty()) password_ = gOwnPassword;
    return password_;
}

void XMyChatClient::Reset() {
    // The aliases are copied first because OnUserDisconnected could change users_, which would
    // break a loop running over the map itself.
    std::vector<std::string> aliases;
    aliases.reserve(users_.size());
    for (const auto& [alias, record] : users_) aliases.push_back(alias);
    for (const auto& alias : aliases) OnUserDisconnected(alias);
    users_.clear();
    if (socket_) {
        Owner().ShowConnectionStatus();
        ClearPending();
        // The set must let go of the handle while the socket object still exists to name it.
        UnbindSocket(socket_->GetHandle());
        socket_.reset();
    }
}

bool XMyChatClient::SendTracked(XChatPacket& packet) {
    const std::string& command = packet.Command();
    // MatchReply has no rule that completes one of these four; tracked, they would stay in the
    // list and let PendingExpired report a silent server.
    if (command != "/MSG" && command != "/PRIV_MSG" && command != "/CONNECT" && command != "/PASS") {
        XPendingCommand entry;
        entry.packet = std::make_unique<XChatPacket>();
        // The entry needs its own copy, since the senders build their packet as a local that is
        // gone when they return.
        entry.packet->CopyFrom(packet);
        entry.stamp = NetNow();
        pending_.push_back(std::move(entry));
    }
    // Only the command word is logged: arguments may be private texts.
    LogNotice("Chat packet sent: %s", LogSafe(command).c_str());
    return Send(packet);
}

bool XMyChatClient::PendingExpired(int64_t now) const {
    // All entries are looked at because RefreshPending renews stamps in place, so the first entry
    // need not be the oldest. A stamp of 1000 expires at 1300, not at 1299.
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const XPendingCommand& e) { return now - e.stamp >= kChatPendingTimeLimit; });
}

namespace {

// With n = 0 the command word alone decides; with n = 1 the first argument must be equal too, byte
// for byte.
bool MatchesPending(const XPendingCommand& entry, const char* command, const XChatPacket& reply, int n) {
    if (entry.packet->Command() != command) return false;
    for (int i = 1; i <= n; ++i) {
        if (entry.packet->Arg(i) != reply.Arg(i)) return false;
    }
    return true;
}

}  // namespace

void XMyChatClient::CompletePending(const char* command, const XChatPacket& reply, int n) {
    // Only the first match goes: two equal "/JOIN" commands need two answers. A reply that matches
    // nothing changes nothing.
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const XPendingCommand& e) {
        return MatchesPending(e, command, reply, n);
    });
    if (it != pending_.end()) pending_.erase(it);
}

void XMyChatClient::RefreshPending(const char* command, const XChatPacket& reply, int n) {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const XPendingCommand& e) {
        return MatchesPending(e, command, reply, n);
    });
    // Each item of a long listing restarts the time limit, so a slow but living server is not
    // given up.
    if (it != pending_.end()) it->stamp = NetNow();
}

void XMyChatClient::ClearPending() {
    pending_.clear();
}

void XMyChatClient::MatchReply(const XChatPacket& reply) {
    struct Rule {
        const char* message;
        bool complete;  // else refresh
        const char* command;
        int compared;
    };
    // Refusals complete a command just as successes do, since both are answers. "/JOINED" for
    // channel "A" removes the first pending "/JOIN" for "A", while "/CHANNEL" only renews "/LIST"
    // until "/CHANNELS_LISTED" removes it.
    static const Rule kRules[] = {
        {"/LOGGED_IN", true, "/NICK", 0},     {"/RECONNECT", true, "/NICK", 0},
        {"/CHANNEL", false, "/LIST", 0},      {"/CHANNELS_LISTED", true, "/LIST", 0},
        {"/JOINED", true, "/JOIN", 1},        {"/NOT_JOINED", true, "/JOIN", 1},
        {"/NAME", false, "/NAMES", 0},        {"/NAMES_LISTED", true, "/NAMES", 0},
        {"/LEFT", true, "/LEAVE", 1},         {"/CREATED", true, "/CREATE", 1},
        {"/NOT_CREATED", true, "/CREATE", 1},
    };
    // After a refused log-in no answers are expected, so the whole list goes.
    if (reply.Command() == "/CONNECT_FAILED") {
        ClearPending();
        return;
    }
    for (const Rule& rule : kRules) {
        if (reply.Command() != rule.message) continue;
        if (rule.complete) {
            CompletePending(rule.command, reply, rule.compared);
        } else {
            RefreshPending(rule.command, reply, rule.compared);
        }
        return;
    }
}

bool XMyChatClient::OnPacket(plat::SocketHandle socket, XChatPacket& packet) {
    // Settled before the handler runs, so that commands the handler sends, such as the "/LIST"
    // from OnLoggedIn, are not touched by the reply that caused them.
    MatchReply(packet);
    return Dispatch(socket, packet);
}

// --- Log-in answers ---

void XMyChatClient::OnLoggedIn(const std::string& serverTime) {
    XDateTime time;
    XNetDataStore* store = GetNetDataStore();
    // A stamp that is no date would set the offset to the whole of the local time.
    if (time.Parse(serverTime) && store) {
        const int64_t value = time.ToTime();
        if (value >= 0) store->SaveTimeOffset(value);
    } else {
        LogWarning("Chat log-in: server time \"%s\" is no date; time offset kept",
                   LogSafe(serverTime).c_str());
    }
    loggedIn = true;
    Owner().SetLoginState(kChatLoginWaiting);
    Owner().OnAuthorised();
    int32_t gameId = 0;
    XNetGameRecord game;
    // The order of the tests matters: RunningNetworkGame fills gameId before GetGameRecord looks
    // it up. Without a store or a record no join is sent.
    if (Owner().RunningNetworkGame(&gameId) && store && store->GetGameRecord(gameId, &game)) {
        const auto bytes = SerializeGameRecord(game);
        XMemoryStream payload;
        payload.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        SendJoinGame(std::to_string(gameId), "", &payload);
    }
    Owner().ShowInfo(GetText("chat_info_players"));
    SendChatNames2();
    Owner().ShowInfo(GetText("chat_info_channels"));
    SendList();
}

void XMyChatClient::onConnectFailed(const std::string& reason) {
    failureText = WStringToString(GetText("chat_fail_connect")) + reason;
    // This flag stands for the server's refusal; a failure of the socket itself is kept in
    // connectError_.
    connectFailed = true;
    closed = true;
    LogNotice("Disconnect onConnectFailed, reason: %s", LogSafe(reason).c_str());
}

void XMyChatClient::OnReconnect(const std::string& host, const std::string& port) {
    // A redirection may only move the client to another port of the host it was configured for:
    // a server (or whoever speaks for it) must not send the player's password elsewhere.
    uint16_t number = 0;
    // The host must equal the text given to Connect exactly. The parsed number serves only as a
    // check, as the port is passed on as text.
    if (host != connectedHost_ || !ParseChatPort(port, &number)) {
        LogWarning("Chat redirection to %s:%s refused: only the configured host %s is followed",
                   LogSafe(host).c_str(), LogSafe(port).c_str(), LogSafe(connectedHost_).c_str());
        return;
    }
    reconnectHost = host;
    reconnectPort = port;
    // Only a request is left here: handlers run inside Poll, and connecting at once would destroy
    // the socket being polled.
    reconnectRequested = true;
}

// --- Senders of the game's form ---

bool XMyChatClient::SendNick(const std::string& nick) {
    // A computer opponent's name counts as success though nothing is sent, and no "/NICK" is left
    // pending.
    if (IsAIOpponentName(nick)) return true;
    XChatPacket packet("/NICK", nick.c_str());
    return SendTracked(packet);
}

bool XMyChatClient::SendList() {
    // This drops members and histories along with the names, and pointers obtained from
    // FindChannel are no longer valid.
    channels_.clear();
    XChatPacket packet("/LIST");
    return SendTracked(packet);
}

bool XMyChatClient::SendJoin(const std::string& channel) {
    XChatPacket packet("/JOIN", channel.c_str());
    return SendTracked(packet);
}

bool XMyChatClient::SendNames(const std::string& channel) {
    // Only the members are emptied, and the history stays; the command is sent for an unknown
    // channel as well.
    if (XChatChannelRecord* record = FindChannel(channel)) record->members.clear();
    XChatPacket packet("/NAMES", channel.c_str());
    return SendTracked(packet);
}

bool XMyChatClient::SendLeave(const std::string& channel) {
    // Forgotten at once, without waiting for "/LEFT".
    if (channel == waitingAnnounceChannel) waitingAnnounceChannel.clear();
    XChatPacket packet("/LEAVE", channel.c_str());
    return SendTracked(packet);
}

bool XMyChatClient::SendCreate(const std::string& channel) {
    XChatPacket packet("/CREATE", channel.c_str());
    return SendTracked(packet);
}

bool XMyChatClient::SendChatNames() {
    // Unlike Reset, this empties the map without reporting each user as gone.
    users_.clear();
    return XChatClient::SendChatNames();
}

bool XMyChatClient::SendAcceptInstantChallenge(const std::string& challenger, XStream* record) {
    // The player's own challenge cannot be accepted; false comes back with nothing sent.
    if (challenger == GetNick()) return false;
    return XChatClient::SendAcceptInstantChallenge(challenger, record);
}
