/*
 * Drives the polled socket set over real loopback connections: the set works on the near end of a
 * SocketPair and the test plays the far end. Bytes written at the far end pass through Poll into
 * the socket's reader, and a complete body goes to RecordFrame, which notes it in gDelivered.
 * Queued frames travel the other way and are read raw at the far end, four length bytes first.
 * Since reading and sending happen inside Poll, a test can examine the reader and the queue
 * between two calls.
 */
#include "chat/protocol/packet_socket_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/tests/protocol/socket_pair.h"

namespace {

using chattest::LengthWord;
using chattest::SocketPair;

// What the set handed to its callback: bodies as text, and ends as "<end>".
std::vector<std::string> gDelivered;

// Null data is how the set reports the end of a connection. A body is copied into a string here,
// so the tests do not depend on the buffer after the callback returns.
int RecordFrame(plat::SocketHandle, const uint8_t* data, int32_t length) {
    gDelivered.push_back(data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length))
                              : std::string("<end>"));
    return 1;
}

class PacketSocketSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is shared by the whole program and would otherwise still hold the previous
        // test's frames.
        gDelivered.clear();
        // A fatal failure here keeps the test body from running without a connection.
        ASSERT_TRUE(pair.ok);
    }
    // Polls until the condition holds; a poll waits at most 20 ms for the socket.
    template <typename F>
    bool PollUntil(F condition, int polls = 1000) {
        // The condition is tested before each poll, so one that already holds costs no poll. With
        // 1000 polls of at most 20 ms the wait is bounded at about 20 seconds.
        for (int i = 0; i < polls && !condition(); ++i) set.Poll(20);
        return condition();
    }
    // Declared before the set, so the sockets are closed only after the set is gone.
    SocketPair pair;
    XPacketSocketSet set;
};

TEST_F(PacketSocketSetTest, AddingARegisteredSocketAgainIsRefused) {
    EXPECT_TRUE(set.Add(pair.near, RecordFrame));
    EXPECT_FALSE(set.Add(pair.near, RecordFrame));
    EXPECT_EQ(set.RegisteredCount(), 1u);
}

TEST_F(PacketSocketSetTest, FramesOfOneSocketLeaveWholeAndInOrderInSlicesOf8192) {
    // A 20000-byte frame (its body 19996 bytes) queued before two small ones.
    const std::vector<uint8_t> big(19996, 'A');
    // The socket was never added: queueing and sending work without a registration. The body's
    // 19996 bytes and the length word make 20000, sent as 8192, 8192 and 3616.
    ASSERT_TRUE(set.QueueSend(pair.near, big.data(), static_cast<int32_t>(big.size())));
    ASSERT_TRUE(set.QueueSend(pair.near, reinterpret_cast<const uint8_t*>("second"), 6));
    ASSERT_TRUE(set.QueueSend(pair.near, reinterpret_cast<const uint8_t*>("third"), 5));
    const size_t slices[] = {8192, 8192, 3616};
    for (size_t slice : slices) {
        ASSERT_EQ(set.Poll(20000), 1);
        EXPECT_EQ(pair.Read(slice).size(), slice);
        // The last slice has room left, but the next frame does not fill it up; each poll sends
        // from one frame of a socket.
        EXPECT_FALSE(pair.FarHasData());
    }
    // The big frame leaves the queue once its last slice is sent, so the two small ones remain.
    EXPECT_EQ(set.QueuedFrames(pair.near), 2u);
    ASSERT_EQ(set.Poll(20000), 1);
    std::vector<uint8_t> expected = LengthWord(6);
    expected.insert(expected.end(), {'s', 'e', 'c', 'o', 'n', 'd'});
    // Four length bytes and six of text; "third" below makes 9 in the same way.
    EXPECT_EQ(pair.Read(10), expected);
    ASSERT_EQ(set.Poll(20000), 1);
    expected = LengthWord(5);
    expected.insert(expected.end(), {'t', 'h', 'i', 'r', 'd'});
    EXPECT_EQ(pair.Read(9), expected);
    EXPECT_EQ(set.QueuedFrames(pair.near), 0u);
}

TEST_F(PacketSocketSetTest, ALengthWordArrivingOneBytePerPollIsAssembled) {
    ASSERT_TRUE(set.Add(pair.near, RecordFrame));
    const std::vector<uint8_t> word = LengthWord(7);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(pair.Write({word[i]}));
        // The second condition is for the fourth byte: it completes the length, the reader moves
        // on to the body and its count starts again, so waiting for a count of 4 could go on in
        // vain.
        ASSERT_TRUE(PollUntil([&] {
            return set.Reader(pair.near)->Count() == static_cast<int32_t>(i + 1) ||
                   set.Reader(pair.near)->HasBody();
        }));
        EXPECT_EQ(set.Reader(pair.near)->HasBody(), i == 3) << "after byte " << i;
    }
    EXPECT_EQ(set.Reader(pair.near)->Expected(), 7);
    // The body in two pieces reaches the callback once, after the second.
    ASSERT_TRUE(pair.Write({'a', 'b', 'c'}));
    // Waiting for the count proves that the first piece was read, so the empty record below means
    // held back and not merely late.
    ASSERT_TRUE(PollUntil([&] { return set.Reader(pair.near)->Count() == 3; }));
    EXPECT_TRUE(gDelivered.empty());
    ASSERT_TRUE(pair.Write({'d', 'e', 'f', 'g'}));
    ASSERT_TRUE(PollUntil([&] { return !gDelivered.empty(); }));
    EXPECT_EQ(gDelivered, std::vector<std::string>{"abcdefg"});
    // After the delivery the reader is waiting for a length word again.
    EXPECT_FALSE(set.Reader(pair.near)->HasBody());
}

TEST_F(PacketSocketSetTest, APeerClosingInTheMiddleOfABodyEndsTheConnection) {
    ASSERT_TRUE(set.Add(pair.near, RecordFrame));
    std::vector<uint8_t> half = LengthWord(100);
    // Half of the announced 100 bytes. They are never delivered as a body; the callback sees the
    // end alone.
    half.insert(half.end(), 50, 'x');
    ASSERT_TRUE(pair.Write(half));
    ASSERT_TRUE(PollUntil([&] { return set.Reader(pair.near)->Count() == 50; }));
    plat::CloseSocket(pair.far);
    // Keeps the pair's destructor from closing the same handle value a second time, when it might
    // already belong to another socket.
    pair.far = plat::kInvalidSocket;
    ASSERT_TRUE(PollUntil([&] { return !gDelivered.empty(); }));
    EXPECT_EQ(gDelivered, std::vector<std::string>{"<end>"});
    EXPECT_FALSE(set.IsRegistered(pair.near));
    // With nothing left to wait on, the poll fails at once.
    EXPECT_LT(set.Poll(0), 0);
}

TEST_F(PacketSocketSetTest, LengthsOutsideTheLimitEndTheConnection) {
    // Zero, negative lengths and the first value above the limit. Each ends the connection on the
    // length word alone, before any body byte.
    const int32_t lengths[] = {0, -1, -100000, kMaxChatFrameLength + 1};
    for (int32_t length : lengths) {
        SCOPED_TRACE(length);
        // Each length needs a fresh connection and set, since the one before has ended. PollUntil
        // works on the fixture's set, hence the separate loop below.
        SocketPair p;
        ASSERT_TRUE(p.ok);
        XPacketSocketSet s;
        gDelivered.clear();
        ASSERT_TRUE(s.Add(p.near, RecordFrame));
        ASSERT_TRUE(p.Write(LengthWord(length)));
        for (int i = 0; i < 1000 && gDelivered.empty(); ++i) s.Poll(20);
        EXPECT_EQ(gDelivered, std::vector<std::string>{"<end>"});
        EXPECT_FALSE(s.IsRegistered(p.near));
    }
}

TEST_F(PacketSocketSetTest, RemoveDropsTheHalfBodyAndQueuedFramesAndLeavesTheSocketOpen) {
    ASSERT_TRUE(set.Add(pair.near, RecordFrame));
    std::vector<uint8_t> half = LengthWord(10);
    half.insert(half.end(), {'1', '2', '3'});
    ASSERT_TRUE(pair.Write(half));
    ASSERT_TRUE(PollUntil([&] { return set.Reader(pair.near)->Count() == 3; }));
    // No poll runs between queueing and Remove, so both frames are certainly still waiting when
    // they are dropped.
    set.QueueSend(pair.near, reinterpret_cast<const uint8_t*>("one"), 3);
    set.QueueSend(pair.near, reinterpret_cast<const uint8_t*>("two"), 3);
    EXPECT_TRUE(set.Remove(pair.near));
    EXPECT_FALSE(set.IsRegistered(pair.near));
    EXPECT_EQ(set.QueuedFrames(pair.near), 0u);
    // Remove is the caller's own decision and is not reported to the callback as an end.
    EXPECT_TRUE(gDelivered.empty());
    // The socket still belongs to the caller, who can go on using it directly.
    EXPECT_EQ(plat::Send(pair.near, "still", 5, 0), 5);
    EXPECT_EQ(pair.Read(5).size(), 5u);
}

TEST_F(PacketSocketSetTest, OnePollServesAtMost64SocketsEachWay) {
    std::vector<std::unique_ptr<SocketPair>> pairs;
    // The condition includes the limit itself, which makes 65 pairs, one more than a poll serves.
    for (size_t i = 0; i <= kMaxPolledSockets; ++i) {
        pairs.push_back(std::make_unique<SocketPair>());
        ASSERT_TRUE(pairs.back()->ok);
        ASSERT_TRUE(set.Add(pairs.back()->near, RecordFrame));
    }
    SocketPair& first = *pairs.front();
    SocketPair& last = *pairs.back();
    std::vector<uint8_t> frame = LengthWord(2);
    frame.insert(frame.end(), {'i', 'n'});
    // The last socket's bytes are sent first, so its silence below cannot be put down to a later
    // arrival.
    ASSERT_TRUE(last.Write(frame));
    ASSERT_TRUE(first.Write(frame));
    // The 65th registration is never read while 64 come before it.
    ASSERT_TRUE(PollUntil([&] { return !gDelivered.empty(); }));
    // Further polls give the 65th socket ample chance to be read if the limit did not hold.
    for (int i = 0; i < 20; ++i) set.Poll(5);
    EXPECT_EQ(gDelivered, std::vector<std::string>{"in"});
    EXPECT_EQ(set.Reader(last.near)->Count(), 0);

    // One frame for each: a poll writes the first 64, the next poll the 65th.
    for (auto& p : pairs) ASSERT_TRUE(set.QueueSend(p->near, reinterpret_cast<const uint8_t*>("out"), 3));
    // The result is 1 although 64 sockets were written to, so it must not be taken for a count of
    // sockets.
    ASSERT_EQ(set.Poll(20000), 1);
    for (size_t i = 0; i < kMaxPolledSockets; ++i) EXPECT_EQ(set.QueuedFrames(pairs[i]->near), 0u) << i;
    EXPECT_EQ(set.QueuedFrames(last.near), 1u);
    EXPECT_FALSE(last.FarHasData());

    // Once one of the 64 goes, the last is read; its frame leaves in the next poll.
    set.Remove(first.near);
    // With the first gone the last becomes the 64th and gets both its turns. Reading and writing
    // are awaited together, as neither order is assumed.
    ASSERT_TRUE(PollUntil([&] { return gDelivered.size() == 2 && set.QueuedFrames(last.near) == 0; }));
    EXPECT_EQ(last.Read(7).size(), 7u);
}

TEST_F(PacketSocketSetTest, WithoutSocketsThePollFailsAtOnce) {
    EXPECT_LT(set.Poll(10000), 0);
}

TEST_F(PacketSocketSetTest, AHandleThatIsNoSocketAnyMoreRemovesOnlyItself) {
    SocketPair other;
    ASSERT_TRUE(other.ok);
    ASSERT_TRUE(set.Add(pair.near, RecordFrame));
    ASSERT_TRUE(set.Add(other.near, RecordFrame));
    set.QueueSend(other.near, reinterpret_cast<const uint8_t*>("kept"), 4);
    // The owner closes the first handle behind the set's back.
    plat::CloseSocket(pair.near);
    const plat::SocketHandle closed = pair.near;
    // The value is kept in a separate variable for the questions below, while the pair forgets it
    // so that it is not closed twice.
    pair.near = plat::kInvalidSocket;
    EXPECT_LT(set.Poll(0), 0);
    EXPECT_FALSE(set.IsRegistered(closed));
    EXPECT_TRUE(set.IsRegistered(other.near));
    // The poll that finds the dead handle fails without serving the others, so this frame waits
    // for a later poll. The dead handle is dropped without a report to the callback.
    EXPECT_EQ(set.QueuedFrames(other.near), 1u);
    EXPECT_TRUE(gDelivered.empty());
}

TEST_F(PacketSocketSetTest, AFailedSendDropsTheSocketsFramesAndTheNextPollItsRegistration) {
    ASSERT_TRUE(set.Add(pair.near, RecordFrame));
    plat::CloseSocket(pair.far);
    pair.far = plat::kInvalidSocket;
    const std::vector<uint8_t> chunk(4000, 'z');
    // The peer's reset arrives after a first send at the latest; then sends fail.
    for (int i = 0; i < 1000 && set.IsRegistered(pair.near); ++i) {
        // Refilled only when empty, so there is always something to send until a send fails, and
        // no backlog builds up meanwhile.
        if (set.QueuedFrames(pair.near) == 0) set.QueueSend(pair.near, chunk.data(), 4000);
        set.Poll(20);
    }
    EXPECT_FALSE(set.IsRegistered(pair.near));
    EXPECT_EQ(set.QueuedFrames(pair.near), 0u);
}

}  // namespace
