/*
 * Wraps the POSIX calls for IPv4 sockets, taking and giving addresses in host order and reporting
 * failure through return values. A system call that fails has its errno copied into a per-thread
 * slot, which LastSocketError and the two tests beside it read; success does not clear the slot,
 * so it is worth reading only right after a failure. A client goes from CreateSocket to Connect,
 * then to FinishConnect while the result is InProgress, before it sends and receives; a server
 * goes through Bind, Listen and Accept. Sending, receiving, accepting and polling repeat
 * themselves when a signal interrupts them.
 */
#include "platform/socket/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

// Kept apart from errno so that later library calls (logging, allocation) cannot change it.
thread_local int tLastError = 0;

// Has to come straight after the failed system call, since another library call in between may
// overwrite errno.
int Fail(int value) {
    tLastError = errno;
    return value;
}

bool FailBool() {
    tLastError = errno;
    return false;
}

sockaddr_in ToSockaddr(const Ipv4Address& a) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(a.address);
    sa.sin_port = htons(a.port);
    return sa;
}

Ipv4Address FromSockaddr(const sockaddr_in& sa) {
    Ipv4Address a;
    a.address = ntohl(sa.sin_addr.s_addr);
    a.port = ntohs(sa.sin_port);
    return a;
}

// The engine's bits are not the system's: kSocketDontRoute is 2, which Linux uses for MSG_PEEK, so
// flags must not be passed on untranslated. Unknown bits are dropped.
int ToSystemFlags(int flags) {
    int sys = 0;
    if (flags & kSocketPeek) sys |= MSG_PEEK;
    if (flags & kSocketDontRoute) sys |= MSG_DONTROUTE;
    return sys;
}

}  // namespace

SocketHandle CreateSocket(SocketType type) {
    const int kind = type == SocketType::Stream ? SOCK_STREAM : SOCK_DGRAM;
    const int protocol = type == SocketType::Stream ? IPPROTO_TCP : IPPROTO_UDP;
    // Close-on-exec is set by the same call, so a fork and exec on another thread cannot slip in
    // between creating the socket and marking it.
    const int fd = ::socket(AF_INET, kind | SOCK_CLOEXEC, protocol);
    if (fd < 0) return Fail(kInvalidSocket);
    return fd;
}

// Leaves the stored error alone, so a caller can close the handle after a failure and still read
// the cause.
void CloseSocket(SocketHandle handle) {
    // No retry on EINTR: on Linux the descriptor is released either way.
    if (handle != kInvalidSocket) ::close(handle);
}

bool SetNonBlocking(SocketHandle handle, bool nonBlocking) {
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0) return FailBool();
    // Changes the one bit and keeps the other status flags; the second fcntl is skipped when the
    // mode is already right.
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (wanted != flags && ::fcntl(handle, F_SETFL, wanted) < 0) return FailBool();
    return true;
}

// Without this option Linux refuses to send to a broadcast address (EACCES).
bool SetBroadcast(SocketHandle handle, bool enable) {
    const int on = enable ? 1 : 0;
    if (::setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) < 0) return FailBool();
    return true;
}

// Lets a server bind its port again while connections of an earlier run still linger in TIME_WAIT.
bool SetReuseAddress(SocketHandle handle, bool enable) {
    const int on = enable ? 1 : 0;
    if (::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) < 0) return FailBool();
    return true;
}

// Linux doubles the value for its own bookkeeping and silently caps it at a system limit, so
// success does not mean exactly this size.
bool SetSendBufferSize(SocketHandle handle, int bytes) {
    if (::setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes)) < 0) return FailBool();
    return true;
}

bool SetReceiveBufferSize(SocketHandle handle, int bytes) {
    if (::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) < 0) return FailBool();
    return true;
}

// Needs all four parts: "10.1" is refused. A refusal changes neither *address nor the stored
// error.
bool ParseIpv4(const std::string& text, uint32_t* address) {
    in_addr a;
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    if (address) *address = ntohl(a.s_addr);
    return true;
}

bool ResolveIpv4(const std::string& host, uint32_t* address) {
    if (host.empty()) return false;
    if (ParseIpv4(host, address)) return true;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    // One socket type is asked for so that the list does not repeat each address for every type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0 || list == nullptr) {
        // getaddrinfo has error codes of its own and leaves the cause in errno only with
        // EAI_SYSTEM. The others become EHOSTUNREACH, so that LastSocketError still holds an errno
        // value.
        tLastError = rc == EAI_SYSTEM ? errno : EHOSTUNREACH;
        return false;
    }
    bool found = false;
    for (addrinfo* it = list; it; it = it->ai_next) {
        if (it->ai_family == AF_INET && it->ai_addrlen >= sizeof(sockaddr_in)) {
            sockaddr_in sa;
            std::memcpy(&sa, it->ai_addr, sizeof(sa));
            if (address) *address = ntohl(sa.sin_addr.s_addr);
            found = true;
            break;
        }
    }
    ::freeaddrinfo(list);
    return found;
}

std::string FormatIpv4(uint32_t address) {
    in_addr a;
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof(text));
    return text;
}

void ShutdownSocket(SocketHandle handle) {
    if (handle != kInvalidSocket) ::shutdown(handle, SHUT_RDWR);
}

ConnectResult Connect(SocketHandle handle, const Ipv4Address& to) {
    const sockaddr_in sa = ToSockaddr(to);
    // Not repeated on EINTR: an interrupted connect goes on in the background, like one under way.
    const int rc = ::connect(handle, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
    if (rc == 0) return ConnectResult::Connected;
    // Stored for InProgress too: LastSocketError then gives EINPROGRESS, for which
    // LastErrorWouldBlock is false.
    tLastError = errno;
    if (errno == EINPROGRESS || errno == EINTR || errno == EALREADY) return ConnectResult::InProgress;
    return ConnectResult::Failed;
}

int FinishConnect(SocketHandle handle, int timeoutMs) {
    const int ready = PollWritable(handle, timeoutMs);
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    // Writable means the attempt is over; SO_ERROR tells how it ended.
    int error = 0;
    socklen_t len = sizeof(error);
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &len) < 0) return Fail(-1);
    // Reading SO_ERROR also clears it in the kernel, so the cause is kept here for
    // LastSocketError.
    if (error != 0) {
        tLastError = error;
        return -1;
    }
    return 1;
}

bool Bind(SocketHandle handle, const Ipv4Address& local) {
    const sockaddr_in sa = ToSockaddr(local);
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) < 0) return FailBool();
    return true;
}

bool Listen(SocketHandle handle, int backlog) {
    if (::listen(handle, backlog) < 0) return FailBool();
    return true;
}

// On Linux the new socket does not inherit the listener's non-blocking mode; a caller who wants it
// must call SetNonBlocking on the result.
SocketHandle Accept(SocketHandle handle, Ipv4Address* peer) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof(sa));
    socklen_t len = sizeof(sa);
    int fd;
    do {
        fd = ::accept4(handle, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fail(kInvalidSocket);
    if (peer) *peer = FromSockaddr(sa);
    return fd;
}

bool GetLocalAddress(SocketHandle handle, Ipv4Address* local) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof(sa));
    socklen_t len = sizeof(sa);
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&sa), &len) < 0) return FailBool();
    if (sa.sin_family != AF_INET) return false;
    if (local) *local = FromSockaddr(sa);
    return true;
}

int Send(SocketHandle handle, const void* data, int32_t length, int flags) {
    // Checked before the cast to size_t, which would turn -1 into a huge length. Null data is
    // accepted with length 0.
    if (length < 0 || (length > 0 && data == nullptr)) {
        tLastError = EINVAL;
        return kSocketError;
    }
    ssize_t n;
    do {
        // With MSG_NOSIGNAL a closed peer gives EPIPE instead of a signal that by default ends the
        // process. A stream may take fewer bytes than asked; the caller sends the rest.
        n = ::send(handle, data, static_cast<size_t>(length), ToSystemFlags(flags) | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return Fail(kSocketError);
    return static_cast<int>(n);
}

// A result of 0 means a closed peer only on a stream asked for at least one byte; an empty
// datagram gives 0 as well.
int Receive(SocketHandle handle, void* buffer, int32_t length, int flags) {
    if (length < 0 || (length > 0 && buffer == nullptr)) {
        tLastError = EINVAL;
        return kSocketError;
    }
    ssize_t n;
    do {
        n = ::recv(handle, buffer, static_cast<size_t>(length), ToSystemFlags(flags));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return Fail(kSocketError);
    return static_cast<int>(n);
}

int SendTo(SocketHandle handle, const void* data, int32_t length, const Ipv4Address& to, int flags) {
    if (length < 0 || (length > 0 && data == nullptr)) {
        tLastError = EINVAL;
        return kSocketError;
    }
    const sockaddr_in sa = ToSockaddr(to);
    ssize_t n;
    do {
        n = ::sendto(handle, data, static_cast<size_t>(length), ToSystemFlags(flags) | MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return Fail(kSocketError);
    return static_cast<int>(n);
}

// Takes one datagram per call. What does not fit into length is discarded, so the buffer must hold
// the largest packet expected.
int ReceiveFrom(SocketHandle handle, void* buffer, int32_t length, Ipv4Address* from) {
    if (length < 0 || (length > 0 && buffer == nullptr)) {
        tLastError = EINVAL;
        return kSocketError;
    }
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof(sa));
    socklen_t len = sizeof(sa);
    ssize_t n;
    do {
        n = ::recvfrom(handle, buffer, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&sa),
                       &len);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return Fail(kSocketError);
    if (from) *from = FromSockaddr(sa);
    return static_cast<int>(n);
}

int PollSockets(std::vector<PollEntry>& entries, int timeoutMs) {
    // Built in the order of entries, so index i is the same socket in both lists when the results
    // are copied back.
    std::vector<pollfd> fds(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        fds[i].fd = entries[i].handle;  // a negative handle is skipped by poll()
        fds[i].events =
            static_cast<short>((entries[i].wantRead ? POLLIN : 0) | (entries[i].wantWrite ? POLLOUT : 0));
        fds[i].revents = 0;
    }
    int rc;
    do {
        rc = ::poll(fds.data(), fds.size(), timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // On this path the result fields of the entries keep the values they had before the call.
    if (rc < 0) return Fail(kSocketError);
    for (size_t i = 0; i < entries.size(); ++i) {
        const short r = fds[i].revents;
        // A hang-up counts as readable too: the next receive reports the close, as select did.
        entries[i].readable = (r & (POLLIN | POLLHUP)) != 0;
        entries[i].writable = (r & POLLOUT) != 0;
        entries[i].failed = (r & (POLLERR | POLLNVAL)) != 0;
    }
    // Counts each entry with some event, including one where only failed was set.
    return rc;
}

namespace {

int PollOne(SocketHandle handle, short events, int timeoutMs) {
    // poll() skips negative descriptors, so without this test an invalid handle would wait out the
    // timeout, or for ever with -1, and look merely not ready.
    if (handle == kInvalidSocket) {
        tLastError = EBADF;
        return kSocketError;
    }
    pollfd fd;
    fd.fd = handle;
    fd.events = events;
    fd.revents = 0;
    int rc;
    do {
        rc = ::poll(&fd, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return Fail(kSocketError);
    if (rc == 0) return 0;
    // poll() counts a descriptor that is not open as ready; it is turned into a failure here.
    if (fd.revents & POLLNVAL) {
        tLastError = EBADF;
        return kSocketError;
    }
    // Errors and hang-ups end the wait: the caller's next call reports what happened.
    return 1;
}

}  // namespace

int PollReadable(SocketHandle handle, int timeoutMs) {
    return PollOne(handle, POLLIN, timeoutMs);
}

int PollWritable(SocketHandle handle, int timeoutMs) {
    return PollOne(handle, POLLOUT, timeoutMs);
}

int LastSocketError() {
    return tLastError;
}

bool LastErrorWouldBlock() {
    // POSIX allows the two values to differ, though on Linux they are the same.
    return tLastError == EAGAIN || tLastError == EWOULDBLOCK;
}

bool LastErrorInterrupted() {
    return tLastError == EINTR;
}

}  // namespace plat
