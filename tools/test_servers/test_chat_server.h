#pragma once
// The test chat server: speaks the chat protocol on the loopback address, one thread polling every
// connection, its world (accounts, channels, users, game rooms, instant challenges) in memory. Tests
// start it in-process on port 0; the qrv_chat_server program wraps it for trying the chat on one
// machine. Tests can read what it received, inject any message or raw bytes into a user's
// connection, and make it fall silent on a command.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chat/protocol/chat_packet.h"
#include "chat/protocol/frame_reader.h"
#include "platform/socket/socket.h"

// The version text a client must send with "/CONNECT".
inline constexpr const char* kChatServerVersion = "v.2.0.271";

// One received command. The password of "/PASS" is never kept: its argument reads "*".
struct XChatServerLogEntry {
    std::string nick;  // empty before the log-in
    std::string command;
    std::string args[4];
    int32_t payloadSize = 0;
};

class XTestChatServer {
public:
    XTestChatServer();
    ~XTestChatServer();
    XTestChatServer(const XTestChatServer&) = delete;
    XTestChatServer& operator=(const XTestChatServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: a free one). False when it cannot.
    bool Start(uint16_t port = 0);
    // Closes the listener and every connection and joins the thread.
    void Stop();
    uint16_t Port() const { return port_; }

    // --- World, before or while running ---
    void AddAccount(const std::string& nick, const std::string& password);
    // A channel that stays when its last member leaves.
    void AddChannel(const std::string& name);
    // "/LOGGED_IN" carries this text (default: the local time, "YYYY-MM-DD hh:mm:ss").
    void SetServerTime(const std::string& text);

    // --- Faults and injections (carried out by the server thread) ---
    // The next command with this word is logged and not answered.
    void SilenceNext(const std::string& command);
    // A packet to the user's connection, as the server would send it.
    void Inject(const std::string& nick, XChatPacket& packet);
    // Raw bytes to the user's connection (garbage, a cut frame); with closeAfter the connection
    // closes once they left.
    void InjectRaw(const std::string& nick, std::vector<uint8_t> bytes, bool closeAfter);
    // From now on the user's connection gets one byte per turn of the server's loop, so that every
    // length word and body reaches the client in pieces.
    void Trickle(const std::string& nick);
    // The user's connection closes once this many more bytes have left: with a count that ends
    // inside an answer, a drop in the middle of a frame.
    void CloseAfterBytes(const std::string& nick, int32_t bytes);
    // "/RECONNECT" to the user: the server sends the client to another host and port.
    void Redirect(const std::string& nick, const std::string& host, const std::string& port);

    // --- What happened ---
    std::vector<XChatServerLogEntry> Log();
    size_t LogSize();
    // Log entries with this command so far.
    size_t CountReceived(const std::string& command);
    // Users logged in now.
    std::vector<std::string> OnlineUsers();
    int32_t Connections() const { return connections_; }

private:
    struct Connection;
    struct Channel {
        std::vector<std::string> members;
        bool permanent = false;
    };

    void Loop();
    void Accept();
    void ReceiveFrom(Connection& c);
    void Handle(Connection& c, XChatPacket& packet);
    void HandleLogin(Connection& c);
    void Drop(Connection& c);
    void SendTo(Connection& c, XChatPacket& packet);
    // Writes what waits for the connection, as its faults allow.
    void SendPending(Connection& c);
    void SendTo(const std::string& nick, XChatPacket& packet);
    void SendToOthers(const Connection& c, XChatPacket& packet);
    Connection* FindUser(const std::string& nick);
    void Note(const std::string& nick, XChatPacket& packet);
    bool TakeSilence(const std::string& command);
    void RunInjections();
    void LeaveAllChannels(Connection& c);
    std::string ServerTime();
    // Command handlers after the log-in.
    void HandleChannels(Connection& c, XChatPacket& p);
    void HandleGames(Connection& c, XChatPacket& p);
    void HandleChallenges(Connection& c, XChatPacket& p);
    void HandleBin(Connection& c, XChatPacket& p);

    plat::SocketHandle listener_ = plat::kInvalidSocket;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int32_t> connections_{0};
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Connection>> open_;  // server thread only
    std::map<std::string, Channel> channels_;        // under lock_

    std::mutex lock_;  // guards the fields below and the world while running
    std::map<std::string, std::string> accounts_;
    std::string serverTime_;
    std::deque<std::string> silences_;
    std::vector<std::function<void()>> injections_;
    std::vector<XChatServerLogEntry> log_;
    std::vector<std::string> online_;
};
