#pragma once
// Thin IPv4 socket wrappers: a TCP socket for the game-server client and the chat, and a datagram
// variant for local broadcasts. Failures are return values only; these calls do not log, since
// the chat polls its sockets every frame and would flood the log.
#include <cstdint>

#include "platform/socket/socket.h"

class XSocket {
public:
    XSocket();
    virtual ~XSocket();
    XSocket(const XSocket&) = delete;
    XSocket& operator=(const XSocket&) = delete;

    // The platform handle, kInvalidSocket (-1) when there is none.
    virtual plat::SocketHandle GetHandle() const;
    // A new socket of this wrapper's type bound to any local address and the port (0 picks a
    // free one, see GetBoundPort). Replaces a handle already held.
    virtual bool Bind(uint16_t port);
    // One send call: the bytes sent, or plat::kSocketError.
    virtual int Send(const void* data, int32_t length, int flags);
    // Receives until size bytes arrived: 1 then, 0 when the peer closed first or on an error.
    virtual int ReceiveAll(void* buffer, int32_t size, int flags);

    // host is a dotted IPv4 address or a name (first address used). Non-blocking, a connect
    // under way counts as success; FinishConnect tells how it ended. The wrapper must not hold a
    // handle already. On failure the handle stays -1.
    bool Connect(const char* host, uint16_t port, bool nonBlocking);
    // After a non-blocking Connect: 1 connected, 0 under way, -1 failed. Waits up to timeoutMs
    // (0 only looks, -1 without limit).
    int FinishConnect(int timeoutMs);
    bool Listen();
    // One waiting connection into target (handle and peer address); false when none resulted.
    bool Accept(XSocket& target);
    // Readability without waiting: 1 data or a close is waiting, 0 not, plat::kSocketError.
    int Poll();
    // Sends until every byte is out (waiting for room on a non-blocking socket); false on error.
    bool SendAll(const void* data, int32_t length);
    void Close();
    // Ends the connection without closing the handle: a send or receive blocked on another thread
    // returns at once with a failure.
    void Shutdown();

    // The local port the handle is bound to, 0 when unknown.
    uint16_t GetBoundPort() const;
    // Filled by Accept in the accepted wrapper.
    const plat::Ipv4Address& GetPeerAddress() const { return peer_; }

protected:
    explicit XSocket(plat::SocketType type);

    plat::SocketHandle handle_ = plat::kInvalidSocket;
    plat::Ipv4Address peer_;
    plat::SocketType type_ = plat::SocketType::Stream;
};

class XUDPSocket : public XSocket {
public:
    XUDPSocket();
    explicit XUDPSocket(uint16_t port);

    void SetPort(uint16_t port) { port_ = port; }
    uint16_t GetPort() const { return port_; }

    // In the Send slot: a broadcast of the datagram (flags unused); the length or kSocketError.
    int Send(const void* data, int32_t length, int flags) override;
    // In the ReceiveAll slot: one datagram (flags unused); its byte count or kSocketError.
    int ReceiveAll(void* buffer, int32_t size, int flags) override;

    // The datagram to 255.255.255.255 on the stored port, on the local network only. The socket
    // is created on first use (with SO_BROADCAST) and kept for later calls.
    bool Broadcast(const void* data, int32_t length);
    // The datagram to the address ("192.0.2.1" or a name) and port.
    bool SendTo(const void* data, int32_t length, const char* address, uint16_t port);
    // One datagram: its byte count, or plat::kSocketError; the sender is stored.
    int Receive(void* buffer, int32_t size);

    const plat::Ipv4Address& GetSenderAddress() const { return sender_; }

private:
    bool EnsureBroadcastSocket();

    uint16_t port_ = 0;
    plat::Ipv4Address sender_;
};
