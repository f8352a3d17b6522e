/*
 * Runs the TCP side of the socket layer against real sockets on the loopback address, with both
 * ends in one thread. Small owner types provide a port that either listens or is bound but closed,
 * and the tests connect to it, pass bytes and check results together with the last error. That
 * error is read straight after the failing call, since a later call may replace it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/socket/socket.h"

namespace {

using namespace plat;

Ipv4Address Loopback(uint16_t port) {
    Ipv4Address a;
    a.address = kIpv4Loopback;
    a.port = port;
    return a;
}

// A socket bound to a free loopback port. A listening one takes connections; one that never
// listens keeps its port closed while it lives: no other process can take the port, and
// connections to it are refused.
struct BoundPort {
    SocketHandle handle = kInvalidSocket;
    uint16_t port = 0;
    // Binds to port 0 so that the system picks a free port, then asks which one it was. The steps
    // stop at the first failure and leave port at 0, which a test can check for.
    explicit BoundPort(bool listen) {
        handle = CreateSocket(SocketType::Stream);
        Ipv4Address local;
        if (Bind(handle, Loopback(0)) && (!listen || Listen(handle, 8)) && GetLocalAddress(handle, &local))
            port = local.port;
    }
    ~BoundPort() { CloseSocket(handle); }
    // A copy would close the same handle a second time, and by then the number may belong to
    // another socket.
    BoundPort(const BoundPort&) = delete;
    BoundPort& operator=(const BoundPort&) = delete;
};

struct Listener : BoundPort {
    Listener() : BoundPort(true) {}
};

struct ClosedPort : BoundPort {
    ClosedPort() : BoundPort(false) {}
};

TEST(PlatSocketAddress, DottedAddressesParseWithoutLookUp) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t address;
    };
    const Case cases[] = {
        {"127.0.0.1", true, 0x7F000001u},
        {"192.0.2.10", true, 0xC000020Au},
        {"255.255.255.255", true, 0xFFFFFFFFu},
        {"0.0.0.0", true, 0},
        {"256.0.0.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"localhost", false, 0},
        {"", false, 0},
        {" 1.2.3.4", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t a = 0;
        EXPECT_EQ(ParseIpv4(c.text, &a), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a, c.address) << c.text;
            // Formatting must give back the very text that was parsed.
            EXPECT_EQ(FormatIpv4(a), c.text);
        }
    }
}

TEST(PlatSocketAddress, NamesResolveAndUnknownNamesFail) {
    uint32_t a = 0;
    ASSERT_TRUE(ResolveIpv4("localhost", &a));
    // Only the first number is checked, since the whole of 127.x.x.x is loopback and a system may
    // map the name to another address in it.
    EXPECT_EQ(a >> 24, 127u);
    EXPECT_TRUE(ResolveIpv4("10.1.2.3", &a));
    EXPECT_EQ(a, 0x0A010203u);
    // The top-level name invalid is reserved and never resolves in the public DNS.
    EXPECT_FALSE(ResolveIpv4("no-such-host.invalid", &a));
    EXPECT_FALSE(ResolveIpv4("", &a));
}

TEST(PlatSocketTcp, BindToPortZeroGetsARealPort) {
    Listener l;
    EXPECT_NE(l.port, 0);
    Ipv4Address local;
    ASSERT_TRUE(GetLocalAddress(l.handle, &local));
    EXPECT_EQ(local.address, kIpv4Loopback);
    // The same port cannot be bound twice while it listens.
    SocketHandle second = CreateSocket(SocketType::Stream);
    EXPECT_FALSE(Bind(second, Loopback(l.port)));
    EXPECT_EQ(LastSocketError(), EADDRINUSE);
    CloseSocket(second);
}

TEST(PlatSocketTcp, NonBlockingConnectFinishesThroughPollAndSoError) {
    Listener l;
    SocketHandle c = CreateSocket(SocketType::Stream);
    ASSERT_TRUE(SetNonBlocking(c, true));
    const ConnectResult rc = Connect(c, Loopback(l.port));
    // On loopback the connection may be complete at once or still under way; both are right, and
    // FinishConnect must then report 1 for either.
    EXPECT_NE(rc, ConnectResult::Failed);
    EXPECT_EQ(FinishConnect(c, 10000), 1);
    Ipv4Address peer;
    SocketHandle a = Accept(l.handle, &peer);
    ASSERT_NE(a, kInvalidSocket);
    EXPECT_EQ(peer.address, kIpv4Loopback);
    // Nothing waiting yet: a non-blocking receive says "not now", not "closed".
    uint8_t b = 0;
    EXPECT_EQ(Receive(c, &b, 1, 0), kSocketError);
    EXPECT_TRUE(LastErrorWouldBlock());
    EXPECT_EQ(Send(a, "z", 1, 0), 1);
    EXPECT_EQ(PollReadable(c, 10000), 1);
    // Peeking leaves the byte in the queue, so the plain receive after it gets the same one.
    EXPECT_EQ(Receive(c, &b, 1, kSocketPeek), 1);
    EXPECT_EQ(Receive(c, &b, 1, 0), 1);
    EXPECT_EQ(b, 'z');
    CloseSocket(a);
    CloseSocket(c);
}

TEST(PlatSocketTcp, RefusedConnectionsReportTheirCause) {
    // Held to the end of the test, so that no other process can start listening on the port in
    // between.
    const ClosedPort closed;
    ASSERT_NE(closed.port, 0);
    const uint16_t port = closed.port;
    SocketHandle blocking = CreateSocket(SocketType::Stream);
    EXPECT_EQ(Connect(blocking, Loopback(port)), ConnectResult::Failed);
    EXPECT_EQ(LastSocketError(), ECONNREFUSED);
    CloseSocket(blocking);

    SocketHandle nb = CreateSocket(SocketType::Stream);
    ASSERT_TRUE(SetNonBlocking(nb, true));
    const ConnectResult rc = Connect(nb, Loopback(port));
    // The refusal may come from Connect itself or only from FinishConnect; either way the cause
    // must be found in the last error.
    if (rc == ConnectResult::InProgress) {
        EXPECT_EQ(FinishConnect(nb, 10000), -1);
    }
    EXPECT_NE(rc, ConnectResult::Connected);
    EXPECT_EQ(LastSocketError(), ECONNREFUSED);
    CloseSocket(nb);
}

TEST(PlatSocketTcp, SendingToAClosedPeerIsAnErrorNotASignal) {
    Listener l;
    SocketHandle c = CreateSocket(SocketType::Stream);
    // Succeeds before Accept is called, because the system completes connections into the
    // listening queue; this is why one thread is enough.
    ASSERT_EQ(Connect(c, Loopback(l.port)), ConnectResult::Connected);
    SocketHandle a = Accept(l.handle, nullptr);
    ASSERT_NE(a, kInvalidSocket);
    CloseSocket(a);
    std::vector<uint8_t> block(65536, 7);
    int rc = 0;
    // The first sends may still succeed, as the system takes the data before it learns that the
    // peer is gone. The loop goes on until one fails, and the limit of 100 keeps it from running
    // for ever.
    for (int i = 0; i < 100 && rc != kSocketError; ++i) rc = Send(c, block.data(), 65536, 0);
    EXPECT_EQ(rc, kSocketError);
    // Which of the two comes depends on whether the peer's reset is reported by this send or was
    // already taken note of.
    EXPECT_TRUE(LastSocketError() == EPIPE || LastSocketError() == ECONNRESET) << LastSocketError();
    CloseSocket(c);
}

TEST(PlatSocketTcp, PollSocketsReportsEachEntry) {
    Listener l;
    SocketHandle c = CreateSocket(SocketType::Stream);
    ASSERT_EQ(Connect(c, Loopback(l.port)), ConnectResult::Connected);
    SocketHandle a = Accept(l.handle, nullptr);
    ASSERT_NE(a, kInvalidSocket);

    std::vector<PollEntry> entries(3);
    entries[0].handle = a;
    entries[0].wantRead = true;
    entries[1].handle = c;
    entries[1].wantWrite = true;
    entries[2].handle = kInvalidSocket;  // skipped
    entries[2].wantRead = true;
    // With a timeout of 0 this only looks: c can be written to, a has nothing to read, and the
    // invalid entry is not counted.
    EXPECT_EQ(PollSockets(entries, 0), 1);
    EXPECT_FALSE(entries[0].readable);
    EXPECT_TRUE(entries[1].writable);
    EXPECT_FALSE(entries[2].readable);

    CloseSocket(c);  // a close counts as readable
    // The handle is closed, and its number could be given to a new socket, so the entry must not
    // be polled again.
    entries[1].handle = kInvalidSocket;
    EXPECT_EQ(PollSockets(entries, 10000), 1);
    EXPECT_TRUE(entries[0].readable);
    uint8_t b;
    // Zero means that the peer has closed in good order, unlike kSocketError for a failure or for
    // nothing waiting.
    EXPECT_EQ(Receive(a, &b, 1, 0), 0);
    CloseSocket(a);
}

TEST(PlatSocketTcp, BadArgumentsFailCleanly) {
    uint8_t b = 0;
    EXPECT_EQ(Send(kInvalidSocket, &b, 1, 0), kSocketError);
    EXPECT_EQ(Receive(kInvalidSocket, &b, 1, 0), kSocketError);
    EXPECT_EQ(PollReadable(kInvalidSocket, 0), kSocketError);
    SocketHandle s = CreateSocket(SocketType::Stream);
    // A negative length must be turned away as such; converted to an unsigned size it would be
    // huge.
    EXPECT_EQ(Send(s, &b, -1, 0), kSocketError);
    EXPECT_EQ(LastSocketError(), EINVAL);
    EXPECT_EQ(Receive(s, nullptr, 4, 0), kSocketError);
    CloseSocket(s);
    CloseSocket(kInvalidSocket);
}

}  // namespace
