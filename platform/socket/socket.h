#pragma once
// IPv4 TCP and UDP sockets over POSIX, with our own small vocabulary so that nothing above
// the platform layer needs the system's socket headers. Every call reports failure through its
// return value; the cause stays in LastSocketError() (the errno of the failed call).
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;
// What send and receive calls return on failure (the role of SOCKET_ERROR).
constexpr int kSocketError = -1;

enum class SocketType { Stream, Datagram };

// Flags of send and receive calls, translated to the system's own.
enum SocketFlags : int {
    kSocketPeek = 1,       // look at waiting data without taking it
    kSocketDontRoute = 2,  // send on the local network only
};

// An IPv4 address with its port, both in host order (127.0.0.1 is 0x7F000001).
struct Ipv4Address {
    uint32_t address = 0;
    uint16_t port = 0;
};
constexpr uint32_t kIpv4Any = 0;
constexpr uint32_t kIpv4Loopback = 0x7F000001u;
constexpr uint32_t kIpv4Broadcast = 0xFFFFFFFFu;

// A new socket of the type, or kInvalidSocket. Sockets are created close-on-exec.
SocketHandle CreateSocket(SocketType type);
// Closes a handle; kInvalidSocket is ignored.
void CloseSocket(SocketHandle handle);
// Ends both directions of a connection without closing the handle, so that a call blocked in
// it on another thread returns at once; kInvalidSocket is ignored.
void ShutdownSocket(SocketHandle handle);

bool SetNonBlocking(SocketHandle handle, bool nonBlocking);
bool SetBroadcast(SocketHandle handle, bool enable);
bool SetReuseAddress(SocketHandle handle, bool enable);
// Kernel buffer sizes (the system may round them up).
bool SetSendBufferSize(SocketHandle handle, int bytes);
bool SetReceiveBufferSize(SocketHandle handle, int bytes);

// A dotted IPv4 address ("192.0.2.1") without any look-up; false when the text is not one.
bool ParseIpv4(const std::string& text, uint32_t* address);
// A dotted address, else the first IPv4 address the name resolves to; false when none.
bool ResolveIpv4(const std::string& host, uint32_t* address);
// Dotted form of an address.
std::string FormatIpv4(uint32_t address);

enum class ConnectResult { Connected, InProgress, Failed };
// Connects; on a non-blocking socket a connection under way gives InProgress.
ConnectResult Connect(SocketHandle handle, const Ipv4Address& to);
// After a non-blocking connect: waits up to timeoutMs (0 only looks, -1 waits without limit)
// for the outcome. 1 connected, 0 still under way, -1 failed (the cause in LastSocketError()).
int FinishConnect(SocketHandle handle, int timeoutMs);

bool Bind(SocketHandle handle, const Ipv4Address& local);
bool Listen(SocketHandle handle, int backlog);
// A connected socket, or kInvalidSocket; the peer's address goes to *peer when given.
SocketHandle Accept(SocketHandle handle, Ipv4Address* peer);
// The local address a socket is bound to (port 0 binds become a real port); false on failure.
bool GetLocalAddress(SocketHandle handle, Ipv4Address* local);

// One send call (never raises SIGPIPE): the bytes sent, or kSocketError.
int Send(SocketHandle handle, const void* data, int32_t length, int flags);
// One receive call: the bytes received, 0 when the peer closed, or kSocketError.
int Receive(SocketHandle handle, void* buffer, int32_t length, int flags);
int SendTo(SocketHandle handle, const void* data, int32_t length, const Ipv4Address& to, int flags);
int ReceiveFrom(SocketHandle handle, void* buffer, int32_t length, Ipv4Address* from);

// Readiness of several sockets at once.
struct PollEntry {
    SocketHandle handle = kInvalidSocket;
    bool wantRead = false;
    bool wantWrite = false;
    // Results: readable includes a closed peer; failed is an error or hang-up on the socket.
    bool readable = false;
    bool writable = false;
    bool failed = false;
};
// Waits up to timeoutMs (0 only looks, -1 without limit): the number of ready entries, 0 on
// timeout, kSocketError on failure. Interrupted waits are resumed.
int PollSockets(std::vector<PollEntry>& entries, int timeoutMs);
// One socket: 1 readable (data or a close waiting), 0 not, kSocketError on failure.
int PollReadable(SocketHandle handle, int timeoutMs);
// One socket: 1 writable, 0 not, kSocketError on failure.
int PollWritable(SocketHandle handle, int timeoutMs);

// errno of the last failed call on this thread.
int LastSocketError();
// True when the last failure only means "not now" on a non-blocking socket.
bool LastErrorWouldBlock();
// True when the last failure was an interrupted call worth repeating.
bool LastErrorInterrupted();

}  // namespace plat
