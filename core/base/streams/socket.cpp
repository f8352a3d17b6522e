/*
 * Wraps one platform socket handle, and a wrapper without a handle makes calls fail rather than
 * reach the network. A stream handle comes from Bind, Connect or a listener's Accept, and is
 * stored only once the platform call has succeeded, so a half-made socket never shows in handle_.
 * SendAll and ReceiveAll loop over partial transfers until the whole block has passed. The
 * datagram variant shares the handle but creates it on the first send, and replaces the two
 * virtual transfer calls with single datagrams.
 */
#include "core/base/streams/socket.h"

#include <string>

namespace {
constexpr int kListenBacklog = 32;
}  // namespace

XSocket::XSocket() = default;

XSocket::XSocket(plat::SocketType type) : type_(type) {}

XSocket::~XSocket() {
    Close();
}

plat::SocketHandle XSocket::GetHandle() const {
    return handle_;
}

bool XSocket::Bind(uint16_t port) {
    // The old handle goes first, so a failed Bind leaves the wrapper with none, even if it held a
    // working one before.
    Close();
    const plat::SocketHandle h = plat::CreateSocket(type_);
    if (h == plat::kInvalidSocket) return false;
    // A listening port can be taken again at once after a restart.
    if (type_ == plat::SocketType::Stream) plat::SetReuseAddress(h, true);
    plat::Ipv4Address local;
    local.address = plat::kIpv4Any;
    local.port = port;
    if (!plat::Bind(h, local)) {
        plat::CloseSocket(h);
        return false;
    }
    handle_ = h;
    return true;
}

int XSocket::Send(const void* data, int32_t length, int flags) {
    if (handle_ == plat::kInvalidSocket) return plat::kSocketError;
    return plat::Send(handle_, data, length, flags);
}

int XSocket::ReceiveAll(void* buffer, int32_t size, int flags) {
    if (handle_ == plat::kInvalidSocket || size < 0 || (size > 0 && buffer == nullptr)) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t got = 0;
    // Each pass asks only for what is missing: with size 10 and 4 bytes received, the next call
    // wants 6 bytes at out + 4. A size of 0 skips the loop and counts as success.
    while (got < size) {
        const int n = plat::Receive(handle_, out + got, size - got, flags);
        if (n > 0) {
            got += n;
            continue;
        }
        if (n == plat::kSocketError && plat::LastErrorWouldBlock()) {
            // A non-blocking socket: the rest of the message is on its way; wait for it rather
            // than losing the bytes already taken.
            if (plat::PollReadable(handle_, -1) < 0) return 0;
            continue;
        }
        return 0;  // peer closed, or an error
    }
    return 1;
}

bool XSocket::Connect(const char* host, uint16_t port, bool nonBlocking) {
    if (handle_ != plat::kInvalidSocket || host == nullptr) return false;
    plat::Ipv4Address to;
    to.port = port;
    if (!plat::ResolveIpv4(host, &to.address)) return false;
    // The socket is a stream whatever type_ says; it stays in the local h until the outcome is
    // known, so each failure path must close it here.
    const plat::SocketHandle h = plat::CreateSocket(plat::SocketType::Stream);
    if (h == plat::kInvalidSocket) return false;
    const bool modeSet = plat::SetNonBlocking(h, nonBlocking);
    const plat::ConnectResult rc = plat::Connect(h, to);
    bool ok = rc == plat::ConnectResult::Connected;
    if (rc == plat::ConnectResult::InProgress) {
        if (nonBlocking) {
            // Accepted as under way only if the switch to non-blocking worked; the caller then has
            // to call FinishConnect to learn the result.
            ok = modeSet;
        } else {
            // Only an interrupted blocking connect ends up here; it finishes in the background.
            ok = plat::FinishConnect(h, -1) == 1;
        }
    }
    if (!ok) {
        plat::CloseSocket(h);
        return false;
    }
    handle_ = h;
    return true;
}

int XSocket::FinishConnect(int timeoutMs) {
    if (handle_ == plat::kInvalidSocket) return -1;
    return plat::FinishConnect(handle_, timeoutMs);
}

bool XSocket::Listen() {
    return handle_ != plat::kInvalidSocket && plat::Listen(handle_, kListenBacklog);
}

bool XSocket::Accept(XSocket& target) {
    if (handle_ == plat::kInvalidSocket) return false;
    plat::Ipv4Address peer;
    const plat::SocketHandle h = plat::Accept(handle_, &peer);
    if (h == plat::kInvalidSocket) return false;
    // Closed only after a connection was accepted, so a failed Accept leaves target's present
    // connection untouched.
    target.Close();
    target.handle_ = h;
    target.peer_ = peer;
    return true;
}

void XSocket::Shutdown() {
    // handle_ keeps its value, so Close is still needed to release it.
    plat::ShutdownSocket(handle_);
}

int XSocket::Poll() {
    return plat::PollReadable(handle_, 0);
}

bool XSocket::SendAll(const void* data, int32_t length) {
    if (handle_ == plat::kInvalidSocket || length < 0 || (length > 0 && data == nullptr)) return false;
    const auto* in = static_cast<const uint8_t*>(data);
    int32_t sent = 0;
    // As in ReceiveAll, a full send buffer is waited out without limit, while a send result of 0
    // ends the call as a failure.
    while (sent < length) {
        const int n = plat::Send(handle_, in + sent, length - sent, 0);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n == plat::kSocketError && plat::LastErrorWouldBlock()) {
            if (plat::PollWritable(handle_, -1) < 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

void XSocket::Close() {
    plat::CloseSocket(handle_);
    // Marks the wrapper empty, which lets Connect use it again; peer_ keeps the last accepted
    // address.
    handle_ = plat::kInvalidSocket;
}

uint16_t XSocket::GetBoundPort() const {
    plat::Ipv4Address local;
    if (handle_ == plat::kInvalidSocket || !plat::GetLocalAddress(handle_, &local)) return 0;
    return local.port;
}

XUDPSocket::XUDPSocket() : XSocket(plat::SocketType::Datagram) {}

XUDPSocket::XUDPSocket(uint16_t port) : XSocket(plat::SocketType::Datagram), port_(port) {}

int XUDPSocket::Send(const void* data, int32_t length, int flags) {
    return Broadcast(data, length) ? length : plat::kSocketError;
}

int XUDPSocket::ReceiveAll(void* buffer, int32_t size, int flags) {
    // Unlike the base version, success is a byte count rather than 1, and it may be below size.
    return Receive(buffer, size);
}

bool XUDPSocket::EnsureBroadcastSocket() {
    // A handle from an earlier Bind is reused, so datagrams then leave from the bound port.
    if (handle_ == plat::kInvalidSocket) {
        handle_ = plat::CreateSocket(plat::SocketType::Datagram);
        if (handle_ == plat::kInvalidSocket) return false;
    }
    return plat::SetBroadcast(handle_, true);
}

bool XUDPSocket::Broadcast(const void* data, int32_t length) {
    if (!EnsureBroadcastSocket()) return false;
    plat::Ipv4Address to;
    to.address = plat::kIpv4Broadcast;
    to.port = port_;
    return plat::SendTo(handle_, data, length, to, plat::kSocketDontRoute) != plat::kSocketError;
}

bool XUDPSocket::SendTo(const void* data, int32_t length, const char* address, uint16_t port) {
    if (address == nullptr) return false;
    plat::Ipv4Address to;
    to.port = port;
    // Resolved before the socket is made, so a bad name creates none.
    if (!plat::ResolveIpv4(address, &to.address)) return false;
    if (!EnsureBroadcastSocket()) return false;
    return plat::SendTo(handle_, data, length, to, plat::kSocketDontRoute) != plat::kSocketError;
}

int XUDPSocket::Receive(void* buffer, int32_t size) {
    // Receiving creates no socket: a Bind or an earlier send must have done so.
    if (handle_ == plat::kInvalidSocket) return plat::kSocketError;
    return plat::ReceiveFrom(handle_, buffer, size, &sender_);
}
