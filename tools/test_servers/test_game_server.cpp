/*
 * Runs an in-process game server on loopback: one thread accepts connections, and each connection
 * gets its own thread that handles a login and then a loop of requests. A request is read as a
 * packet, logged, answered by the shared world and written back, bent by a scripted fault if one
 * matches. The log, the fault list and the list of open connections are shared between threads and
 * touched under one mutex. Start must succeed before clients connect; Stop ends the accept thread
 * first, then the connection threads.
 */
#include "tools/test_servers/test_game_server.h"

#include "core/base/streams/socket_stream.h"
#include "net/protocol/packet_records.h"
#include "net/records/challenge_record.h"

namespace {

// A socket bound to the loopback address only: nothing outside this machine can reach the server.
class XLoopbackListener : public XSocket {
public:
    bool Open(uint16_t port) {
        handle_ = plat::CreateSocket(plat::SocketType::Stream);
        if (handle_ == plat::kInvalidSocket) return false;
        plat::SetReuseAddress(handle_, true);
        plat::Ipv4Address local;
        local.address = plat::kIpv4Loopback;
        local.port = port;
        return plat::Bind(handle_, local) && Listen();
    }
};

// How often the accept loop looks at the stop flag.
constexpr int kAcceptPollMs = 20;

}  // namespace

XTestGameServer::XTestGameServer() = default;

XTestGameServer::~XTestGameServer() {
    Stop();
}

bool XTestGameServer::Start(uint16_t port) {
    auto listener = std::make_unique<XLoopbackListener>();
    if (!listener->Open(port)) return false;
    // Read back from the socket, since a requested port of 0 lets the system choose one.
    port_ = listener->GetBoundPort();
    listener_ = std::move(listener);
    stopping_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void XTestGameServer::Stop() {
    stopping_ = true;
    // Once this thread has ended, no connection can be added behind the swap below, and nothing
    // uses the listener any more.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::unique_ptr<Connection>> open;
    {
        std::lock_guard<std::mutex> hold(lock_);
        open.swap(open_);
        for (auto& c : open) c->socket->Shutdown();
    }
    // Joined without the lock, because a serving thread may still need it in Note or TakeFault;
    // holding it here would deadlock.
    for (auto& c : open) {
        if (c->thread.joinable()) c->thread.join();
    }
    listener_.reset();
}

void XTestGameServer::AcceptLoop() {
    while (!stopping_) {
        // The short timeout lets the loop see the stop flag even when no client ever connects.
        if (plat::PollReadable(listener_->GetHandle(), kAcceptPollMs) != 1) continue;
        auto connection = std::make_unique<Connection>();
        connection->socket = std::make_unique<XSocket>();
        if (!listener_->Accept(*connection->socket)) continue;
        ++connections_;
        Connection* c = connection.get();
        std::lock_guard<std::mutex> hold(lock_);
        // Connections that ended are joined here, so a long test does not gather threads.
        for (auto it = open_.begin(); it != open_.end();) {
            // Joining under the lock cannot deadlock: a thread sets done as its last step, after
            // its final use of the lock.
            if ((*it)->done) {
                (*it)->thread.join();
                it = open_.erase(it);
            } else {
                ++it;
            }
        }
        open_.push_back(std::move(connection));
        // Started while the lock is held, so Stop never finds a listed connection whose thread is
        // not yet assigned. The raw pointer stays valid as the list grows, since the list holds
        // owning pointers.
        c->thread = std::thread([this, c] {
            Serve(*c);
            c->done = true;
        });
    }
}

void XTestGameServer::Serve(Connection& connection) {
    XSocket& socket = *connection.socket;
    XSocketStream stream(socket);
    XConnectionState state;
    // The login.
    {
        XPacket login;
        if (!login.Receive(stream)) return;
        // Counted before the pops, which use the items up.
        const int32_t items = static_cast<int32_t>(login.ItemCount());
        int32_t version = 0, country = 0, mode = 0;
        std::string user, password, previous;
        XPacket reply;
        bool ok = login.PopInt(&version) && login.PopText(&user) && login.PopText(&password) &&
                  login.PopInt(&country) && login.PopInt(&mode);
        // The sixth item is optional: a login of five items passes, but a sixth that is not text
        // makes it malformed.
        if (login.ItemCount() > 0) ok = ok && login.PopText(&previous);
        Note(user, kFaultLogin, items);
        XNetAccountRecord record;
        std::string error;
        if (!ok) {
            error = "Malformed login.";
        } else if (version != ClientVersionCode()) {
            error = "This client version is not supported.";
            ok = false;
        } else {
            ok = world_.Login(user, password, &record, &error);
        }
        if (ok) {
            PushAccountRecord(reply, record);
            state.user = user;
        } else {
            reply.PushText(error.c_str());
            reply.SetStatus(kPacketErrorReply);
        }
        XServerFault fault;
        const bool faulty = TakeFault(kFaultLogin, &fault);
        // A refused login still gets its error reply, and uses up a matching fault, before the
        // connection ends.
        if (!WriteWithFault(socket, PacketWireBytes(reply), faulty ? &fault : nullptr, stopping_) || !ok)
            return;
    }
    while (!stopping_) {
        XPacket request;
        if (!request.Receive(stream)) return;
        int32_t requestId = 0;
        // The id is the first item; read through a copy so the world pops it itself.
        XPacket copy;
        copy.Assign(request);
        // A request that is empty or does not start with an integer is logged as id 0 and still
        // goes to the world.
        if (copy.ItemCount() == 0 || !copy.PopInt(&requestId)) requestId = 0;
        Note(state.user, requestId, static_cast<int32_t>(request.ItemCount()));
        XPacket reply;
        world_.Handle(state, request, reply);
        XServerFault fault;
        const bool faulty = TakeFault(requestId, &fault);
        if (!WriteWithFault(socket, PacketWireBytes(reply), faulty ? &fault : nullptr, stopping_)) return;
    }
}

void XTestGameServer::AddFault(const XServerFault& fault) {
    std::lock_guard<std::mutex> hold(lock_);
    faults_.push_back(fault);
}

// The first matching fault with no skips left is taken; those passed on the way each lose one
// skip. With A (id 7, skip 1) before B (id 7, skip 0), the first request 7 lowers A to 0 and takes
// B, and the second takes A. A fault for any request leaves logins alone.
bool XTestGameServer::TakeFault(int32_t requestId, XServerFault* out) {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        const bool matches =
            it->requestId == requestId || (it->requestId == kFaultAnyRequest && requestId != kFaultLogin);
        if (matches && it->skip > 0) {
            --it->skip;
            continue;
        }
        if (matches) {
            *out = *it;
            faults_.erase(it);
            return true;
        }
    }
    return false;
}

void XTestGameServer::Note(const std::string& user, int32_t requestId, int32_t items) {
    std::lock_guard<std::mutex> hold(lock_);
    log_.push_back({user, requestId, items});
}

std::vector<XServerLogEntry> XTestGameServer::Log() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_;
}

size_t XTestGameServer::LogSize() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_.size();
}
