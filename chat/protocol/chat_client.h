/*
 * Gives chat traffic a typed face: calls become command packets on the way out, and received
 * packets become handler calls on the way in. A packet enters through OnPacket, goes on to
 * Dispatch and ends in at most one of the pure virtual handlers, which a concrete client has to
 * implement. The senders are virtual, so a derived client can add bookkeeping of its own around a
 * command. Numbers such as game ids and join numbers travel as decimal texts, and records travel
 * in the binary payload.
 */
#pragma once
// XChatClient: the vocabulary of the chat protocol. One virtual sender per command the client
// sends, one handler per message the server sends, and the dispatcher that turns a received
// packet into a handler call by exact, case-sensitive comparison of its command word. Senders
// queue the packet on the current socket and return whether it was queued. Handlers get missing
// arguments as empty texts and a missing payload as an empty stream positioned at 0.
#include <string>

#include "chat/protocol/chat_proto.h"
#include "core/base/date_time.h"

// Abstract: each server message has a pure virtual handler, so adding one here stops a derived
// client from being created until it implements that handler. The match in Dispatch must be added
// too, or the new handler is not reached.
class XChatClient : public XChatProto {
public:
    XChatClient() = default;
    ~XChatClient() override = default;

    // The received packet's handler; unknown commands (an empty one included) reach none. True.
    bool OnPacket(plat::SocketHandle socket, XChatPacket& packet) override {
        // The result says nothing about whether a handler ran, since a packet with an unknown
        // command also gives true.
        return Dispatch(socket, packet);
    }
    bool Dispatch(plat::SocketHandle socket, XChatPacket& packet);

    // --- Commands ---
    virtual bool SendConnect(const std::string& version);
    virtual bool SendPass(const std::string& password);
    virtual bool SendNick(const std::string& nick);
    virtual bool SendList();
    virtual bool SendJoin(const std::string& channel);
    // XMyChatClient::OnJoined calls this after each join. The answer comes back name by name
    // through OnName.
    virtual bool SendNames(const std::string& channel);
    virtual bool SendLeave(const std::string& channel);
    virtual bool SendJoinGame(const std::string& gameId, const std::string& joinNumber, XStream* game);
    virtual bool SendLeaveGame(const std::string& gameId, const std::string& text);
    virtual bool SendJoinGameObserve(const std::string& gameId, const std::string& joinNumber, XStream* game);
    virtual bool SendLeaveGameObserve(const std::string& gameId, const std::string& text);
    virtual bool SendCreate(const std::string& channel);
    // The text may carry control bytes: XMyChatClient::AnnounceWaiting appends four of them to its
    // announcements.
    virtual bool SendMsg(const std::string& channel, const std::string& text);
    virtual bool SendBin(const std::string& gameId, XStream* recipientsAndNotice);
    // XMyChatClient has its own version, which stores the line in the conversation before queueing
    // the packet. A call that bypasses it leaves no trace in the sender's history.
    virtual bool SendPrivMsg(const std::string& recipient, const std::string& text);
    virtual bool SendPrivBin(const std::string& recipient, const std::string& gameId,
                             const std::string& joinNumber, XStream* notice);
    virtual bool SendChatNames();
    virtual bool SendChatNames2();
    virtual bool SendQuit();
    virtual bool SendListInstantChallenges();
    virtual bool SendCreateInstantChallenge(const std::string& text, XStream* stream);
    virtual bool SendAcceptInstantChallenge(const std::string& challenger, XStream* record);
    virtual bool SendCancelInstantChallenge();

    // --- Server messages ---
    virtual void OnLoggedIn(const std::string& serverTime) = 0;
    virtual void onConnectFailed(const std::string& reason) = 0;
    virtual void OnReconnect(const std::string& host, const std::string& port) = 0;
    virtual void OnChannel(const std::string& channel) = 0;
    virtual void OnChannelsListed() = 0;
    virtual void OnJoined(const std::string& channel) = 0;
    virtual void OnNotJoined(const std::string& channel, const std::string& reason) = 0;
    // Called once per member, so an implementation adds to its list and has to cope with a name it
    // already holds.
    virtual void OnName(const std::string& channel, const std::string& user) = 0;
    virtual void OnNamesListed() = 0;
    virtual void OnLeft(const std::string& channel) = 0;
    virtual void OnCreated(const std::string& channel) = 0;
    virtual void OnNotCreated(const std::string& channel, const std::string& reason) = 0;
    // The time is the server's. XMyChatClient shifts it by the stored time offset before showing
    // it.
    virtual void OnShowMsg(const std::string& channel, const std::string& sender, const std::string& text,
                           const XDateTime& time) = 0;
    virtual void OnShowBin(const std::string& a1, const std::string& a2, XMemoryStream& payload) = 0;
    virtual void OnShowPrivMsg(const std::string& sender, const std::string& text) = 0;
    virtual void OnShowPrivBin(const std::string& sender, const std::string& gameId,
                               const std::string& joinNumber, XMemoryStream& notice) = 0;
    virtual void OnChatName(const std::string& user) = 0;
    virtual void OnChatNamesListed() = 0;
    // XMyChatClient reads the payload as a little-endian 32-bit kind followed by a record: kind 0
    // with a non-zero gameId carries a game record, kind 1 with gameId 0 a challenge record. An
    // empty payload goes with gameId 0 and means a user with neither.
    virtual void OnChatName2(const std::string& user, const std::string& gameId, XMemoryStream& payload) = 0;
    virtual void OnChatNames2Listed() = 0;
    virtual void OnUserLoggedIn(const std::string& user) = 0;
    virtual void OnUserDisconnected(const std::string& user) = 0;
    virtual void OnUserJoined(const std::string& channel, const std::string& user) = 0;
    // Spelled with a small "o", like onConnectFailed. An implementation named OnUserLeft would not
    // override it and would leave the class abstract.
    virtual void onUserLeft(const std::string& channel, const std::string& user) = 0;
    virtual void OnUserJoinedGame(const std::string& user, const std::string& gameId,
                                  const std::string& joinNumber, XMemoryStream& game) = 0;
    virtual void OnUserJoinedGameObserve(const std::string& user, const std::string& gameId,
                                         const std::string& joinNumber, XMemoryStream& game) = 0;
    virtual void OnUserLeftGame(const std::string& user, const std::string& gameId,
                                const std::string& text) = 0;
    virtual void OnUserLeftGameObserve(const std::string& user, const std::string& gameId,
                                       const std::string& text) = 0;
    virtual void OnChannelCreated(const std::string& channel) = 0;
    virtual void OnChannelClosed(const std::string& channel) = 0;
    virtual void OnInstantChallenge(const std::string& alias, const std::string& scenario,
                                    XMemoryStream& record) = 0;
    virtual void OnICListed() = 0;
    virtual void OnICAccepted(const std::string& first, const std::string& scenario,
                              XMemoryStream& record) = 0;
    virtual void OnICNotAccepted(const std::string& alias, const std::string& text) = 0;
    virtual void OnICCreated(const std::string& first) = 0;
    virtual void OnICNotCreated(const std::string& alias, const std::string& text) = 0;
    virtual void OnICCanceled(const std::string& a1, const std::string& a2, XMemoryStream& payload) = 0;
    virtual void OnICNotCanceled(const std::string& first, const std::string& text) = 0;
    virtual void OnUserCreatedIC(const std::string& user, const std::string& scenario,
                                 XMemoryStream& record) = 0;
    virtual void OnUserCanceledIC(const std::string& user) = 0;
    virtual void OnUserAcceptedIC(const std::string& first, const std::string& user) = 0;

protected:
    // Builds the packet and sends it on the current socket.
    bool SendCommand(const char* command, const std::string& a1 = {}, const std::string& a2 = {},
                     const std::string& a3 = {}, XStream* payload = nullptr);
};
