#pragma once
// The test game server: speaks the game-server protocol on the loopback address, one thread per
// connection, with its world in memory. Tests start it in-process on port 0 and read the port;
// the qrv_game_server program wraps it for trying online play on one machine. Tests can read the
// log of what was asked and script faults into the next replies.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/streams/socket.h"
#include "tools/test_servers/game_world.h"
#include "tools/test_servers/server_faults.h"

// One line of the request log: who asked what (request id -1 for a login).
struct XServerLogEntry {
    std::string user;
    int32_t requestId = 0;
    int32_t itemCount = 0;
};

class XTestGameServer {
public:
    XTestGameServer();
    ~XTestGameServer();
    XTestGameServer(const XTestGameServer&) = delete;
    XTestGameServer& operator=(const XTestGameServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: a free one). False when it cannot.
    bool Start(uint16_t port = 0);
    // Closes the listener and every connection and joins their threads.
    void Stop();
    uint16_t Port() const { return port_; }

    XGameWorld& World() { return world_; }
    void AddFault(const XServerFault& fault);
    std::vector<XServerLogEntry> Log();
    // Logins and requests answered so far.
    size_t LogSize();
    // Connections accepted so far.
    int32_t Connections() const { return connections_; }

private:
    struct Connection {
        std::unique_ptr<XSocket> socket;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    // The fault for the reply to this request id, taken out of the list.
    bool TakeFault(int32_t requestId, XServerFault* out);
    void Note(const std::string& user, int32_t requestId, int32_t items);

    XGameWorld world_;
    std::unique_ptr<XSocket> listener_;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int32_t> connections_{0};
    uint16_t port_ = 0;

    std::mutex lock_;  // guards the fields below
    std::deque<XServerFault> faults_;
    std::vector<XServerLogEntry> log_;
    std::vector<std::unique_ptr<Connection>> open_;
};
