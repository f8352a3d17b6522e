#pragma once
// XMyChatClient: the game's chat client. It connects and logs in, keeps the commands that wait for
// an answer (so that the chat window notices a server that stopped answering), handles every
// server message by updating its stores (channels with members and histories, private
// conversations, users, the ignore list, chat colours), and tells its owner, the chat window, what
// changed. Main thread only: the handlers run inside Poll. The rooms of the implementation:
// my_chat_client.cpp (connection, log-in, pending commands), chat_message_handlers.cpp (channels,
// users, messages, games) and chat_challenges.cpp (instant challenges and colour messages).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "chat/protocol/chat_client.h"
#include "chat/protocol/chat_owner.h"
#include "chat/protocol/chat_records.h"
#include "core/base/streams/socket.h"

// A tracked command unanswered this long (seconds) makes the chat window give the connection up.
inline constexpr int64_t kChatPendingTimeLimit = 300;

// The port text with automatic base, as the settings have always been read: "0x1990" and "6544"
// are the same port, "06544" is octal (3428). Leading digits count, as with any number the settings
// hold. False for anything that is no port (empty, no digits, 0, above 65535).
bool ParseChatPort(const std::string& text, uint16_t* port);

struct XPendingCommand {
    std::unique_ptr<XChatPacket> packet;
    int64_t stamp = 0;  // seconds since 1970: when sent or last refreshed
};

class XMyChatClient : public XChatClient {
public:
    XMyChatClient();
    ~XMyChatClient() override;

    void SetOwner(XChatOwner* owner) { owner_ = owner; }

    // --- Connection and log-in ---
    // Resets, then starts a non-blocking connect. The port text is read with automatic base
    // ("0x" hexadecimal, a leading 0 octal). The outcome shows in IsConnected.
    void Connect(const std::string& host, const std::string& port);
    // True once the connect has completed without an error (waits up to the time given).
    bool IsConnected(int milliseconds);
    // Binds the socket and sends "/CONNECT", "/PASS" and "/NICK".
    void Authorize();
    const std::string& GetNick();
    const std::string& GetPassword();
    // Reports every known user as gone, empties the user map, and with a socket ends the
    // connection: text view cleared, pending list freed, socket out of the set and closed.
    virtual void Reset();

    // --- Pending commands ---
    bool SendTracked(XChatPacket& packet);
    const std::deque<XPendingCommand>& PendingCommands() const { return pending_; }
    // True when a pending command has waited kChatPendingTimeLimit seconds or more at `now`.
    bool PendingExpired(int64_t now) const;
    void MatchReply(const XChatPacket& reply);
    void CompletePending(const char* command, const XChatPacket& reply, int n);
    void RefreshPending(const char* command, const XChatPacket& reply, int n);
    void ClearPending();

    bool OnPacket(plat::SocketHandle socket, XChatPacket& packet) override;

    // --- Stores the chat window reads ---
    std::unordered_map<std::string, XChatUserRecord>& Users() { return users_; }
    // Aliases of the user map in ascending order without regard to case.
    std::vector<std::string> SortedUsers() const;
    // The open instant challenges of the users, one per user, in byte order of their aliases.
    std::vector<XChallengeRecord> OpenInstantChallenges() const;
    const std::vector<XChatChannelRecord>& Channels() const { return channels_; }
    const std::vector<XChatChannelRecord>& Conversations() const { return conversations_; }
    XChatChannelRecord* FindChannel(const std::string& name);
    XChatChannelRecord* FindConversation(const std::string& partner);
    // The conversation with the partner, made (empty) when there is none.
    XChatChannelRecord& OpenConversation(const std::string& partner);
    bool CloseConversation(const std::string& partner);
    // The members of a known channel sorted without regard to case; null for an unknown one.
    const std::vector<std::string>* ChannelMembers(const std::string& channel);
    void Ignore(const std::string& alias);
    void Unignore(const std::string& alias);
    bool IsIgnored(const std::string& alias) const;
    // The colour a user announced or was given; 0 when none.
    uint32_t UserColour(const std::string& alias) const;
    void SetUserColour(const std::string& alias, uint32_t colour) { colours_[alias] = colour; }
    void AnnounceWaiting(bool waiting);
    bool ApplyColourMessage(const std::string& user, const std::string& text);

    // --- State the chat window reads and sets ---
    std::string currentChannel;
    std::string waitingAnnounceChannel;
    std::string privatePartner;
    std::string failureText;
    bool connectFailed = false;
    bool loggedIn = false;
    bool channelsListed = false;
    bool namesListed = false;
    bool rejoinDone = false;
    bool rejoinRunning = false;
    std::vector<std::string> pendingJoins;
    bool closed = false;
    bool reconnectRequested = false;
    std::string reconnectHost;
    std::string reconnectPort;

    // --- Senders of the game's form ---
    bool SendNick(const std::string& nick) override;
    bool SendList() override;
    bool SendJoin(const std::string& channel) override;
    bool SendNames(const std::string& channel) override;
    bool SendLeave(const std::string& channel) override;
    bool SendCreate(const std::string& channel) override;
    bool SendPrivMsg(const std::string& recipient, const std::string& text) override;
    bool SendChatNames() override;
    bool SendAcceptInstantChallenge(const std::string& challenger, XStream* record) override;

    // --- Server messages ---
    void OnLoggedIn(const std::string& serverTime) override;
    void onConnectFailed(const std::string& reason) override;
    void OnReconnect(const std::string& host, const std::string& port) override;
    void OnChannel(const std::string& channel) override;
    void OnChannelsListed() override;
    void OnJoined(const std::string& channel) override;
    void OnNotJoined(const std::string& channel, const std::string& reason) override;
    void OnName(const std::string& channel, const std::string& user) override;
    void OnNamesListed() override;
    void OnLeft(const std::string& channel) override;
    void OnCreated(const std::string& channel) override;
    void OnNotCreated(const std::string& channel, const std::string& reason) override;
    void OnShowMsg(const std::string& channel, const std::string& sender, const std::string& text,
                   const XDateTime& time) override;
    void OnShowBin(const std::string& a1, const std::string& a2, XMemoryStream& payload) override;
    void OnShowPrivMsg(const std::string& sender, const std::string& text) override;
    void OnShowPrivBin(const std::string& sender, const std::string& gameId, const std::string& joinNumber,
                       XMemoryStream& notice) override;
    void OnChatName(const std::string& user) override;
    void OnChatNamesListed() override;
    void OnChatName2(const std::string& user, const std::string& gameId, XMemoryStream& payload) override;
    void OnChatNames2Listed() override;
    void OnUserLoggedIn(const std::string& user) override;
    void OnUserDisconnected(const std::string& user) override;
    void OnUserJoined(const std::string& channel, const std::string& user) override;
    void onUserLeft(const std::string& channel, const std::string& user) override;
    void OnUserJoinedGame(const std::string& user, const std::string& gameId, const std::string& joinNumber,
                          XMemoryStream& game) override;
    void OnUserJoinedGameObserve(const std::string& user, const std::string& gameId,
                                 const std::string& joinNumber, XMemoryStream& game) override;
    void OnUserLeftGame(const std::string& user, const std::string& gameId, const std::string& text) override;
    void OnUserLeftGameObserve(const std::string& user, const std::string& gameId,
                               const std::string& text) override;
    void OnChannelCreated(const std::string& channel) override;
    void OnChannelClosed(const std::string& channel) override;
    void OnInstantChallenge(const std::string& alias, const std::string& scenario,
                            XMemoryStream& record) override;
    void OnICListed() override;
    void OnICAccepted(const std::string& first, const std::string& scenario, XMemoryStream& record) override;
    void OnICNotAccepted(const std::string& alias, const std::string& text) override;
    void OnICCreated(const std::string& first) override;
    void OnICNotCreated(const std::string& alias, const std::string& text) override;
    void OnICCanceled(const std::string& a1, const std::string& a2, XMemoryStream& payload) override;
    void OnICNotCanceled(const std::string& first, const std::string& text) override;
    void OnUserCreatedIC(const std::string& user, const std::string& scenario,
                         XMemoryStream& record) override;
    void OnUserCanceledIC(const std::string& user) override;
    void OnUserAcceptedIC(const std::string& first, const std::string& user) override;

    // --- Helpers of the handlers ---
    bool AddChannelMember(const std::string& channel, const std::string& alias);
    bool RemoveChannelMember(const std::string& channel, const std::string& alias);
    void AddChannelInfoLine(const std::string& channel, const std::string& text);
    void AddPrivateLine(const std::string& partner, const std::string& text, const std::string* sender);

private:
    XChatUserRecord& UserRecord(const std::string& alias);
    // The user's record as a player (or watcher) of the game a join message names.
    void RecordUserInGame(const std::string& user, const std::string& gameId, const std::string& joinNumber,
                          XMemoryStream& game, bool observer);
    uint32_t OwnerColour(const std::string& alias);
    void AddBuiltInOpponents();

    std::unique_ptr<XSocket> socket_;
    XChatOwner* owner_ = nullptr;
    XNoChatOwner noOwner_;
    std::vector<XChatChannelRecord> channels_;
    std::vector<XChatChannelRecord> conversations_;
    std::unordered_map<std::string, XChatUserRecord> users_;
    std::vector<std::string> ignored_;
    std::deque<XPendingCommand> pending_;
    std::string nick_;
    std::string password_;
    std::unordered_map<std::string, uint32_t> colours_;
    bool connectError_ = false;  // the connect failed; IsConnected stays false until the next Connect
    std::string connectedHost_;  // the host of the last Connect: the only one a redirection may name

    XChatOwner& Owner() { return owner_ ? *owner_ : noOwner_; }
};
