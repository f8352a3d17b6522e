/*
 * Sends datagrams between two loopback sockets and checks that each arrives whole, in order and
 * with its sender's address, then that broadcasting has to be switched on first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/socket/socket.h"

namespace {

using namespace plat;

TEST(PlatSocketUdp, DatagramsKeepTheirBoundariesAndSender) {
    SocketHandle receiver = CreateSocket(SocketType::Datagram);
    Ipv4Address local;
    local.address = kIpv4Loopback;
    ASSERT_TRUE(Bind(receiver, local));
    // Bound with port 0, so the port to send to is known only after asking for it.
    ASSERT_TRUE(GetLocalAddress(receiver, &local));
    ASSERT_NE(local.port, 0);

    SocketHandle sender = CreateSocket(SocketType::Datagram);
    ASSERT_TRUE(SetBroadcast(sender, true));
    EXPECT_EQ(SendTo(sender, "first", 5, local, 0), 5);
    EXPECT_EQ(SendTo(sender, "second!", 7, local, kSocketDontRoute), 7);
    Ipv4Address senderAddress;
    // The sender was never bound; the system gave it a port on its first send, so its address can
    // be read only now.
    ASSERT_TRUE(GetLocalAddress(sender, &senderAddress));

    char buf[64] = {};
    Ipv4Address from;
    // The buffer has room for both messages, yet one receive gives just the five bytes of the
    // first.
    EXPECT_EQ(ReceiveFrom(receiver, buf, sizeof(buf), &from), 5);
    EXPECT_EQ(std::memcmp(buf, "first", 5), 0);
    EXPECT_EQ(from.address, kIpv4Loopback);
    EXPECT_EQ(from.port, senderAddress.port);
    EXPECT_EQ(ReceiveFrom(receiver, buf, sizeof(buf), &from), 7);
    EXPECT_EQ(std::memcmp(buf, "second!", 7), 0);

    // Nothing more waiting.
    ASSERT_TRUE(SetNonBlocking(receiver, true));
    EXPECT_EQ(ReceiveFrom(receiver, buf, sizeof(buf), &from), kSocketError);
    EXPECT_TRUE(LastErrorWouldBlock());
    CloseSocket(sender);
    CloseSocket(receiver);
}

TEST(PlatSocketUdp, BroadcastNeedsTheOption) {
    SocketHandle s = CreateSocket(SocketType::Datagram);
    Ipv4Address all;
    all.address = kIpv4Broadcast;
    all.port = 9;
    // Without SO_BROADCAST the system refuses a broadcast address outright.
    EXPECT_EQ(SendTo(s, "x", 1, all, 0), kSocketError);
    // No send follows, so the test puts no broadcast on the network.
    EXPECT_TRUE(SetBroadcast(s, true));
    CloseSocket(s);
}

}  // namespace
