#include "core/base/streams/socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/streams/socket_stream.h"

namespace {

// A listening socket on a free loopback port with one connected client and its accepted peer.
struct Loopback {
    XSocket server;
    XSocket client;
    XSocket peer;
    uint16_t port = 0;

    bool Listen() {
        if (!server.Bind(0) || !server.Listen()) return false;
        port = server.GetBoundPort();
        return port != 0;
    }
    bool Open(bool nonBlocking = false) {
        if (!Listen()) return false;
        if (!client.Connect("127.0.0.1", port, nonBlocking)) return false;
        if (nonBlocking && client.FinishConnect(10000) != 1) return false;
        return server.Accept(peer);
    }
};

// Waits until the receiver has taken every byte sent so far (no data left waiting on it), so
// that the next piece must arrive through another receive call; stops early when the reading
// thread is done.
void WaitUntilDrained(const XSocket& receiver, const std::atomic<bool>& readerDone) {
    while (!readerDone && plat::PollReadable(receiver.GetHandle(), 0) == 1) std::this_thread::yield();
}

TEST(Socket, MessageSentInPiecesArrivesWhole) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    uint8_t got[8] = {};
    int result = -1;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        result = link.peer.ReceiveAll(got, 8, 0);
        done = true;
    });
    const uint8_t message[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(link.client.Send(message, 3, 0), 3);
    WaitUntilDrained(link.peer, done);
    EXPECT_FALSE(done);  // 3 of 8 bytes are not the whole message
    EXPECT_EQ(link.client.Send(message + 3, 3, 0), 3);
    WaitUntilDrained(link.peer, done);
    EXPECT_FALSE(done);
    EXPECT_EQ(link.client.Send(message + 6, 2, 0), 2);
    reader.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::memcmp(got, message, 8), 0);
}

TEST(Socket, PeerClosingEarlyFailsTheReceive) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(link.client.Send(five, 5, 0), 5);
    link.client.Close();
    uint8_t got[8];
    EXPECT_EQ(link.peer.ReceiveAll(got, 8, 0), 0);
}

TEST(Socket, PollSeesWaitingDataAndAClose) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.peer.Poll(), 0);
    const uint8_t b = 1;
    link.client.Send(&b, 1, 0);
    while (link.peer.Poll() == 0) std::this_thread::yield();
    EXPECT_EQ(link.peer.Poll(), 1);
    uint8_t got;
    ASSERT_EQ(link.peer.ReceiveAll(&got, 1, 0), 1);
    link.client.Close();
    while (link.peer.Poll() == 0) std::this_thread::yield();
    EXPECT_EQ(link.peer.ReceiveAll(&got, 1, 0), 0);
    XSocket none;
    EXPECT_EQ(none.Poll(), plat::kSocketError);
}

TEST(Socket, AcceptRecordsThePeerAddress) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.peer.GetPeerAddress().address, plat::kIpv4Loopback);
    EXPECT_EQ(link.peer.GetPeerAddress().port, link.client.GetBoundPort());
}

TEST(Socket, FailedConnectsLeaveNoHandle) {
    // A port that nothing listens on: bind one, then give it up.
    XSocket probe;
    ASSERT_TRUE(probe.Bind(0));
    const uint16_t freePort = probe.GetBoundPort();
    probe.Close();

    struct Case {
        const char* host;
        bool nonBlocking;
    };
    const Case cases[] = {
        {"no-such-host.invalid", false},
        {"no-such-host.invalid", true},
        {"", false},
        {"127.0.0.1", false},  // refused
    };
    for (const Case& c : cases) {
        XSocket s;
        EXPECT_FALSE(s.Connect(c.host, freePort, c.nonBlocking)) << c.host;
        EXPECT_EQ(s.GetHandle(), plat::kInvalidSocket) << c.host;
    }
    XSocket s;
    EXPECT_FALSE(s.Connect(nullptr, freePort, false));
}

TEST(Socket, NonBlockingConnectToARefusedPortFailsLater) {
    XSocket probe;
    ASSERT_TRUE(probe.Bind(0));
    const uint16_t freePort = probe.GetBoundPort();
    probe.Close();
    XSocket s;
    // The refusal may come at once or through the pending connection.
    if (s.Connect("127.0.0.1", freePort, true)) {
        EXPECT_EQ(s.FinishConnect(10000), -1);
    } else {
        EXPECT_EQ(s.GetHandle(), plat::kInvalidSocket);
    }
}

TEST(Socket, ConnectNeedsAnEmptyWrapper) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    const plat::SocketHandle before = link.client.GetHandle();
    EXPECT_FALSE(link.client.Connect("127.0.0.1", link.port, false));
    EXPECT_EQ(link.client.GetHandle(), before);
}

TEST(Socket, NonBlockingConnectSucceedsBeforeTheConnectionIsAccepted) {
    Loopback link;
    ASSERT_TRUE(link.Listen());
    ASSERT_TRUE(link.client.Connect("127.0.0.1", link.port, true));
    EXPECT_NE(link.client.GetHandle(), plat::kInvalidSocket);
    EXPECT_EQ(link.client.FinishConnect(10000), 1);
    ASSERT_TRUE(link.server.Accept(link.peer));
    const uint8_t b = 9;
    EXPECT_EQ(link.client.Send(&b, 1, 0), 1);
    uint8_t got = 0;
    EXPECT_EQ(link.peer.ReceiveAll(&got, 1, 0), 1);
    EXPECT_EQ(got, 9);
}

TEST(Socket, ClosingTwiceIsHarmless) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    link.client.Close();
    EXPECT_EQ(link.client.GetHandle(), plat::kInvalidSocket);
    link.client.Close();
    EXPECT_EQ(link.client.GetHandle(), plat::kInvalidSocket);
    XSocket never;
    never.Close();
    EXPECT_EQ(never.GetHandle(), plat::kInvalidSocket);
}

TEST(Socket, SendToAClosedPeerFailsWithoutEndingTheProcess) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    link.peer.Close();
    std::vector<uint8_t> block(65536, 1);
    int result = 0;
    // The first sends may still be buffered; the reset shows up within a few.
    for (int i = 0; i < 100 && result != plat::kSocketError; ++i) {
        result = link.client.Send(block.data(), static_cast<int32_t>(block.size()), 0);
    }
    EXPECT_EQ(result, plat::kSocketError);
    EXPECT_FALSE(link.client.SendAll(block.data(), 16));
}

TEST(SocketStream, PacketCrossesALoopbackConnection) {
    Loopback link;
    ASSERT_TRUE(link.Listen());
    std::unique_ptr<XSocketStream> out = OpenSocketStream("127.0.0.1", link.port);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(link.server.Accept(link.peer));

    XPacket sent;
    sent.PushInt(7);
    sent.PushText("ab");
    ASSERT_TRUE(sent.Send(*out));
    XSocketStream in(link.peer);
    XPacket got;
    ASSERT_TRUE(got.Receive(in));
    int32_t value = 0;
    std::string text;
    EXPECT_TRUE(got.PopInt(&value));
    EXPECT_TRUE(got.PopText(&text));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(in.Seek(0, 0), 0);
    EXPECT_EQ(in.Size(), 0);
    EXPECT_EQ(in.Remaining(), -1);
}

TEST(SocketStream, LargeBlocksGoOutWholeOnANonBlockingSocket) {
    // 8 MiB is 32 times the socket buffers, so single sends come back short or would block and
    // reads find partial data. The buffers stay above the loopback segment size: buffers smaller
    // than one segment make every window wait for a delayed acknowledgement.
    constexpr int kBuffer = 256 << 10;
    Loopback link;
    ASSERT_TRUE(link.Open(true));
    ASSERT_TRUE(plat::SetSendBufferSize(link.client.GetHandle(), kBuffer));
    ASSERT_TRUE(plat::SetReceiveBufferSize(link.peer.GetHandle(), kBuffer));
    ASSERT_TRUE(plat::SetNonBlocking(link.peer.GetHandle(), true));
    std::vector<uint8_t> data(32 * kBuffer);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    std::vector<uint8_t> got(data.size());
    int readResult = -1;
    std::thread reader([&] {
        XSocketStream in(link.peer);
        readResult = in.Read(got.data(), static_cast<int32_t>(got.size()));
    });
    {
        XSocketStream out(link.client);
        EXPECT_EQ(out.Write(data.data(), static_cast<int32_t>(data.size())), 1);
    }
    reader.join();
    EXPECT_EQ(readResult, 1);
    EXPECT_TRUE(got == data);
    // A stream that does not own its socket closes the handle and leaves the object.
    EXPECT_EQ(link.client.GetHandle(), plat::kInvalidSocket);
    EXPECT_EQ(link.peer.GetHandle(), plat::kInvalidSocket);
}

TEST(SocketStream, ReadFailsWhenThePeerClosesShort) {
    Loopback link;
    ASSERT_TRUE(link.Open());
    const uint8_t three[3] = {1, 2, 3};
    link.client.Send(three, 3, 0);
    link.client.Close();
    XSocketStream in(link.peer);
    uint8_t got[4];
    EXPECT_EQ(in.Read(got, 4), 0);
}

TEST(SocketStream, OpenFailsOnARefusedConnection) {
    XSocket probe;
    ASSERT_TRUE(probe.Bind(0));
    const uint16_t freePort = probe.GetBoundPort();
    probe.Close();
    EXPECT_EQ(OpenSocketStream("127.0.0.1", freePort), nullptr);
    EXPECT_EQ(OpenSocketStream("no-such-host.invalid", freePort), nullptr);
}

TEST(UdpSocket, DatagramReachesABoundReceiver) {
    XUDPSocket receiver;
    ASSERT_TRUE(receiver.Bind(0));
    const uint16_t port = receiver.GetBoundPort();
    ASSERT_NE(port, 0);
    XUDPSocket sender(port);
    const char message[] = "hello";
    ASSERT_TRUE(sender.SendTo(message, 6, "127.0.0.1", port));
    char got[32] = {};
    EXPECT_EQ(receiver.Receive(got, sizeof(got)), 6);
    EXPECT_STREQ(got, "hello");
    EXPECT_EQ(receiver.GetSenderAddress().address, plat::kIpv4Loopback);
    EXPECT_EQ(receiver.GetSenderAddress().port, sender.GetBoundPort());
    // The virtual slots route to the datagram operations.
    XSocket& asBase = receiver;
    ASSERT_TRUE(sender.SendTo("xy", 2, "127.0.0.1", port));
    EXPECT_EQ(asBase.ReceiveAll(got, sizeof(got), 0), 2);
    EXPECT_FALSE(sender.SendTo("xy", 2, "no-such-host.invalid", port));
}

TEST(UdpSocket, BroadcastKeepsOneSocket) {
    XUDPSocket sender(9);
    // Whether the network lets the datagram out depends on the machine; the socket must exist
    // and be kept for the next call either way.
    sender.Broadcast("x", 1);
    const plat::SocketHandle handle = sender.GetHandle();
    EXPECT_NE(handle, plat::kInvalidSocket);
    sender.Broadcast("x", 1);
    EXPECT_EQ(sender.GetHandle(), handle);
}

}  // namespace
