#include "core/base/streams/packet.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/streams/memory_stream.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QRV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QRV_TEST_ASAN 1
#endif
#ifdef QRV_TEST_ASAN
// The sanitizer runtime's count of the bytes its allocator hands out (g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

void AddInt(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

Bytes Wire(XPacket& p) {
    XMemoryStream s(64);
    EXPECT_TRUE(p.Send(s));
    Bytes out(static_cast<size_t>(s.Size()));
    s.Seek(0, 0);
    if (!out.empty()) s.Read(out.data(), s.Size());
    return out;
}

std::unique_ptr<XMemoryStream> StreamOf(const Bytes& b) {
    auto s = std::make_unique<XMemoryStream>(16);
    s->Write(b.data(), static_cast<int32_t>(b.size()));
    s->Seek(0, 0);
    return s;
}

// Hands out bytes and counts the reads; tells what remains, or like a socket does not know.
class CountingStream : public XStream {
public:
    CountingStream(Bytes bytes, bool tellsRemaining) : bytes_(std::move(bytes)), tells_(tellsRemaining) {}
    int Write(const void*, int32_t) override { return 0; }
    int Read(void* buffer, int32_t length) override {
        ++reads;
        if (length < 0 || pos_ + static_cast<size_t>(length) > bytes_.size()) return 0;
        std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return 1;
    }
    int Seek(int32_t, int) override { return 0; }
    int Flush() override { return 0; }
    int64_t Remaining() override { return tells_ ? static_cast<int64_t>(bytes_.size() - pos_) : -1; }
    int reads = 0;

private:
    Bytes bytes_;
    size_t pos_ = 0;
    bool tells_;
};

// Accepts the first `budget` bytes, then fails every write.
class FullStream : public XStream {
public:
    explicit FullStream(int32_t budget) : budget_(budget) {}
    int Write(const void*, int32_t length) override {
        if (length > budget_) return 0;
        budget_ -= length;
        return 1;
    }
    int Read(void*, int32_t) override { return 0; }
    int Seek(int32_t, int) override { return 0; }
    int Flush() override { return 0; }

private:
    int32_t budget_;
};

// Bytes the process holds on its heap now (the sanitizer's count under ASan, else glibc's).
size_t HeapInUse() {
#ifdef QRV_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A peer on a socket: cannot tell what remains, hands out what it sent in pieces of any size
// and then fails every read, as a stream whose peer stopped sending does. Each read notes how
// much more heap the process holds than when the peer was made.
class SilentPeer : public XStream {
public:
    explicit SilentPeer(Bytes sent) : sent_(std::move(sent)), baseline_(HeapInUse()) {}
    int Write(const void*, int32_t) override { return 0; }
    int Read(void* buffer, int32_t length) override {
        const size_t now = HeapInUse();
        if (now > baseline_) mostHeapAdded = std::max(mostHeapAdded, now - baseline_);
        if (length < 0 || pos_ + static_cast<size_t>(length) > sent_.size()) return 0;
        std::memcpy(buffer, sent_.data() + pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return 1;
    }
    int Seek(int32_t, int) override { return 0; }
    int Flush() override { return 0; }
    size_t mostHeapAdded = 0;

private:
    Bytes sent_;
    size_t pos_ = 0;
    size_t baseline_;
};

Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * i) % 7 + 'a');
    return b;
}

Bytes Noise(size_t n) {
    XSrand(12345);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(XRand() >> 3);
    return b;
}

TEST(PacketWire, EmptyPacketIsEightZeroBytes) {
    XPacket p;
    EXPECT_EQ(Wire(p), Bytes(8, 0));
}

TEST(PacketWire, IntegerAndTextItems) {
    XPacket p;
    ASSERT_TRUE(p.PushInt(7));
    ASSERT_TRUE(p.PushText("ab"));
    const Bytes expected = {2, 0, 0, 0, 0, 0, 0, 0, 4,   0,   0, 0, 7, 0, 0, 0,
                            1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0};
    EXPECT_EQ(Wire(p), expected);
}

TEST(PacketWire, PushOfRawBytesMatchesTheTypedHelpers) {
    XPacket typed, raw;
    typed.PushInt(-2);
    typed.PushText("");
    const int32_t v = -2;
    raw.Push(kPacketInt, &v, 4);
    raw.Push(kPacketText, "", 1);
    EXPECT_EQ(Wire(typed), Wire(raw));
}

TEST(PacketWire, SendWritesTheOldStatusAndClearsIt) {
    XPacket p;
    p.SetStatus(kPacketWrongType);
    const Bytes wire = Wire(p);
    EXPECT_EQ(wire, (Bytes{0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(p.GetStatus(), kPacketOk);
}

TEST(PacketWire, FailedWriteGivesMinusFive) {
    for (int32_t budget : {0, 4, 12, 15, 19}) {
        XPacket p;
        p.PushInt(1);
        p.PushText("abc");
        FullStream full(budget);  // the whole packet takes 4 + 12 + 12 + 4 = 32 bytes
        EXPECT_FALSE(p.Send(full)) << budget;
        EXPECT_EQ(p.GetStatus(), kPacketPackFailed) << budget;
        EXPECT_EQ(p.GetErrorText(), "Failed to pack packet.");
    }
}

TEST(PacketRoundTrip, ItemsComeBackInOrder) {
    XPacket p;
    p.PushInt(-5);
    p.PushText("hello");
    const Bytes block = Pattern(300);
    p.PushBuffer(block.data(), 300, false);
    std::unique_ptr<XMemoryStream> owned = StreamOf(Wire(p));
    XMemoryStream& s = *owned;
    XPacket q;
    ASSERT_TRUE(q.Receive(s));
    EXPECT_EQ(q.ItemCount(), 3u);
    int32_t type = -1;
    ASSERT_TRUE(q.PeekType(&type));
    EXPECT_EQ(type, kPacketInt);
    int32_t v = 0;
    std::string text;
    Bytes back;
    EXPECT_TRUE(q.PopInt(&v));
    EXPECT_TRUE(q.PopText(&text));
    EXPECT_TRUE(q.PopBuffer(&back));
    EXPECT_EQ(v, -5);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(back, block);
    EXPECT_FALSE(q.PeekType(&type));
    EXPECT_EQ(q.GetStatus(), kPacketEmpty);
}

TEST(PacketRoundTrip, CompressedBlocksOfEveryKind) {
    // Compressible, incompressible (the compressed form is larger than the block) and empty.
    // Zeros compress about as far as deflate goes.
    const Bytes blocks[] = {Pattern(1000), Noise(1000), Bytes{}, Pattern(200000), Bytes(4 << 20, 0)};
    for (const Bytes& block : blocks) {
        XPacket p;
        ASSERT_TRUE(p.PushBuffer(block.data(), static_cast<int32_t>(block.size()), true));
        ASSERT_EQ(p.ItemCount(), 2u);
        int32_t type = -1;
        p.PeekType(&type);
        EXPECT_EQ(type, kPacketSizeMarker);
        const Bytes wire = Wire(p);
        // The marker carries the block's length and no bytes; the compressed item follows.
        Bytes head;
        AddInt(head, 2);
        AddInt(head, kPacketSizeMarker);
        AddInt(head, static_cast<int32_t>(block.size()));
        AddInt(head, kPacketCompressed);
        ASSERT_GE(wire.size(), head.size());
        EXPECT_TRUE(std::equal(head.begin(), head.end(), wire.begin())) << block.size();

        std::unique_ptr<XMemoryStream> owned = StreamOf(wire);
        XMemoryStream& s = *owned;
        XPacket q;
        ASSERT_TRUE(q.Receive(s));
        Bytes back = {1, 2};
        ASSERT_TRUE(q.PopBuffer(&back)) << block.size();
        EXPECT_EQ(back, block);
    }
}

TEST(PacketRoundTrip, StreamsInAndOut) {
    XMemoryStream source(32);
    const Bytes block = Pattern(100);
    source.Write(block.data(), 100);
    for (bool compress : {false, true}) {
        source.Seek(7, 0);
        XPacket p;
        ASSERT_TRUE(p.PushStream(source, compress));
        EXPECT_EQ(source.Remaining(), 0);
        XMemoryStream target(32);
        ASSERT_TRUE(p.PopStream(target));
        ASSERT_EQ(target.Size(), 100);
        Bytes back(100);
        target.Seek(0, 0);
        target.Read(back.data(), 100);
        EXPECT_EQ(back, block);
    }
}

TEST(PacketRoundTrip, PopStreamReportsAFailedWrite) {
    XPacket p;
    const Bytes block = Pattern(50);
    p.PushBuffer(block.data(), 50, true);
    FullStream full(10);
    EXPECT_FALSE(p.PopStream(full));
}

TEST(PacketRoundTrip, AssignCopiesAndClearsTheOthersStatus) {
    XPacket other;
    other.PushInt(3);
    other.PushText("x");
    other.SetStatus(kPacketBufferTooSmall);
    XPacket copy;
    copy.PushInt(1);
    // The other status travels along, so the copy's Receive reports it.
    EXPECT_FALSE(copy.Assign(other));
    EXPECT_EQ(copy.GetStatus(), kPacketBufferTooSmall);
    EXPECT_EQ(other.GetStatus(), kPacketOk);
    EXPECT_EQ(other.ItemCount(), 2u);
    EXPECT_EQ(copy.ItemCount(), 3u);  // appended behind the item it had
    EXPECT_TRUE(copy.Assign(other));
    EXPECT_EQ(copy.ItemCount(), 5u);
}

TEST(PacketPop, FailuresConsumeTheItemAndSetTheStatus) {
    XPacket p;
    p.PushText("abc");
    p.PushText("abc");
    p.PushInt(5);
    int32_t v = 0;
    char two[2];
    EXPECT_FALSE(p.Pop(kPacketInt, &v, 4, nullptr));
    EXPECT_EQ(p.GetStatus(), kPacketWrongType);
    EXPECT_EQ(p.GetErrorText(), "Incorrect POP type.");
    EXPECT_EQ(p.ItemCount(), 2u);
    EXPECT_FALSE(p.Pop(kPacketText, two, 2, nullptr));
    EXPECT_EQ(p.GetStatus(), kPacketBufferTooSmall);
    EXPECT_EQ(p.GetErrorText(), "Buffer too small.");
    EXPECT_EQ(p.ItemCount(), 1u);
    EXPECT_FALSE(p.Pop(kPacketInt, nullptr, 4, nullptr));
    EXPECT_EQ(p.GetStatus(), kPacketBufferTooSmall);
    EXPECT_EQ(p.ItemCount(), 1u);  // no buffer: nothing taken
    int32_t length = 0;
    EXPECT_TRUE(p.Pop(kPacketInt, &v, 4, &length));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(p.GetStatus(), kPacketOk);
    EXPECT_FALSE(p.Pop(kPacketInt, &v, 4, nullptr));
    EXPECT_EQ(p.GetStatus(), kPacketEmpty);
    EXPECT_EQ(p.GetErrorText(), "Trying POP on empty packet.");
}

TEST(PacketPop, CompressedItemNeverWritesPastTheBuffer) {
    XPacket p;
    const Bytes block = Pattern(1000);
    p.PushBuffer(block.data(), 1000, true);
    p.PushBuffer(block.data(), 1000, true);
    // The marker pops as type 5 into a buffer with room for the block and hands back its length.
    int32_t marker = 0;
    Bytes room(1000);
    ASSERT_TRUE(p.Pop(kPacketSizeMarker, room.data(), 1000, &marker));
    EXPECT_EQ(marker, 1000);
    // Out length claims more room than the buffer has: the capacity wins, the block does not fit.
    Bytes small(10);
    int32_t out = 1000;
    EXPECT_FALSE(p.Pop(kPacketCompressed, small.data(), 10, &out));
    EXPECT_EQ(p.GetStatus(), kPacketUnpackFailed);
    // Out length smaller than the capacity limits the room too.
    ASSERT_TRUE(p.Pop(kPacketSizeMarker, room.data(), 1000, nullptr));
    Bytes big(2000);
    out = 999;
    EXPECT_FALSE(p.Pop(kPacketCompressed, big.data(), 2000, &out));
}

// A size marker tells how large the block behind it is: a buffer too small for that is refused
// as for every other item, so the caller learns before popping the block.
TEST(PacketPop, SizeMarkerNeedsRoomForItsBlock) {
    struct Case {
        int32_t marked;
        int32_t capacity;
        bool fits;
    };
    const Case cases[] = {{1000, 999, false}, {1000, 0, false}, {1000, 1000, true},
                          {1000, 4096, true}, {0, 0, true},     {XPacket::kMaxItemLength, 1, false}};
    for (const Case& c : cases) {
        XPacket p;
        ASSERT_TRUE(p.Push(kPacketSizeMarker, nullptr, c.marked));
        p.PushInt(9);
        uint8_t buffer[1] = {0x5A};
        int32_t out = -1;
        EXPECT_EQ(p.Pop(kPacketSizeMarker, buffer, c.capacity, &out), c.fits)
            << c.marked << " " << c.capacity;
        EXPECT_EQ(p.GetStatus(), c.fits ? kPacketOk : kPacketBufferTooSmall) << c.marked << " " << c.capacity;
        EXPECT_EQ(out, c.fits ? c.marked : -1);
        EXPECT_EQ(buffer[0], 0x5A) << "a marker copies nothing";
        EXPECT_EQ(p.ItemCount(), 1u) << "the marker is gone either way";
    }
}

TEST(PacketPop, PopBufferRules) {
    {
        XPacket p;
        Bytes b = {1};
        EXPECT_FALSE(p.PopBuffer(&b));
        EXPECT_EQ(p.GetStatus(), kPacketEmpty);
        EXPECT_TRUE(b.empty());
    }
    {
        XPacket p;  // a marker alone
        p.Push(kPacketSizeMarker, nullptr, 10);
        Bytes b;
        EXPECT_FALSE(p.PopBuffer(&b));
        EXPECT_EQ(p.GetStatus(), kPacketEmpty);
    }
    {
        XPacket p;  // a marker before the wrong item: that item stays
        p.Push(kPacketSizeMarker, nullptr, 10);
        p.PushInt(4);
        Bytes b;
        EXPECT_FALSE(p.PopBuffer(&b));
        EXPECT_EQ(p.GetStatus(), kPacketWrongType);
        int32_t v = 0;
        EXPECT_TRUE(p.PopInt(&v));
        EXPECT_EQ(v, 4);
    }
    {
        XPacket p;  // texts and integers are not blocks
        p.PushText("t");
        Bytes b;
        EXPECT_FALSE(p.PopBuffer(&b));
        EXPECT_EQ(p.GetStatus(), kPacketWrongType);
        EXPECT_EQ(p.ItemCount(), 0u);
    }
}

// A compressed item whose marker claims another size than the data has.
TEST(PacketPop, CompressedSizeMustMatchItsMarker) {
    const Bytes block = Pattern(1000);
    uLongf packedLength = compressBound(1000);
    Bytes packed(packedLength);
    ASSERT_EQ(compress(packed.data(), &packedLength, block.data(), 1000), Z_OK);
    for (int32_t marker : {999, 1001, 0, 2000, XPacket::kMaxItemLength}) {
        XPacket p;
        p.Push(kPacketSizeMarker, nullptr, marker);
        p.Push(kPacketCompressed, packed.data(), static_cast<int32_t>(packedLength));
        Bytes b;
        EXPECT_FALSE(p.PopBuffer(&b)) << marker;
        EXPECT_EQ(p.GetStatus(), kPacketUnpackFailed) << marker;
        EXPECT_TRUE(b.empty());
    }
    // Bytes that are no zlib stream at all.
    XPacket p;
    p.Push(kPacketSizeMarker, nullptr, 10);
    p.Push(kPacketCompressed, "garbage", 7);
    Bytes b;
    EXPECT_FALSE(p.PopBuffer(&b));
    EXPECT_EQ(p.GetStatus(), kPacketUnpackFailed);
    EXPECT_EQ(p.GetErrorText(), "Failed to unpack packet.");
}

TEST(PacketPush, RefusesBadLengths) {
    XPacket p;
    EXPECT_FALSE(p.Push(kPacketRaw, "x", -1));
    EXPECT_FALSE(p.Push(kPacketRaw, nullptr, 4));
    EXPECT_FALSE(p.Push(kPacketSizeMarker, nullptr, XPacket::kMaxItemLength + 1));
    EXPECT_FALSE(p.PushBuffer("x", -1, true));
    EXPECT_EQ(p.ItemCount(), 0u);
    EXPECT_TRUE(p.Push(kPacketRaw, nullptr, 0));
    EXPECT_EQ(p.ItemCount(), 1u);
    p.Clear();
    EXPECT_EQ(p.ItemCount(), 0u);
}

TEST(PacketReceive, ErrorReplies) {
    {
        Bytes wire;
        AddInt(wire, 1);
        AddInt(wire, kPacketText);
        AddInt(wire, 9);
        for (char c : std::string("No game!")) wire.push_back(static_cast<uint8_t>(c));
        wire.push_back(0);
        AddInt(wire, -1);
        std::unique_ptr<XMemoryStream> owned = StreamOf(wire);
        XMemoryStream& s = *owned;
        XPacket p;
        EXPECT_FALSE(p.Receive(s));
        EXPECT_EQ(p.GetStatus(), kPacketErrorReply);
        EXPECT_EQ(p.GetErrorText(), "No game!");
        EXPECT_EQ(p.GetStatus(), kPacketErrorReply);
    }
    {
        Bytes wire;
        AddInt(wire, 1);
        AddInt(wire, kPacketInt);
        AddInt(wire, 4);
        AddInt(wire, 77);
        AddInt(wire, -1);
        std::unique_ptr<XMemoryStream> owned = StreamOf(wire);
        XMemoryStream& s = *owned;
        XPacket p;
        EXPECT_FALSE(p.Receive(s));
        EXPECT_EQ(p.GetErrorText(), "Unknown error occured.");
        EXPECT_EQ(p.GetStatus(), kPacketUnknownError);
        EXPECT_EQ(p.ItemCount(), 1u);
    }
    {
        Bytes wire;  // an error text without its zero byte stops at the item's end
        AddInt(wire, 1);
        AddInt(wire, kPacketText);
        AddInt(wire, 3);
        wire.insert(wire.end(), {'a', 'b', 'c'});
        AddInt(wire, -1);
        std::unique_ptr<XMemoryStream> owned = StreamOf(wire);
        XMemoryStream& s = *owned;
        XPacket p;
        EXPECT_FALSE(p.Receive(s));
        EXPECT_EQ(p.GetErrorText(), "abc");
    }
}

TEST(PacketReceive, StatusTexts) {
    const std::pair<int32_t, const char*> cases[] = {{0, "Ok."},
                                                     {-7, "Unknown error occured."},
                                                     {-8, "Resolving of unknown error."},
                                                     {5, "Resolving of unknown error."}};
    for (const auto& [status, text] : cases) {
        XPacket p;
        p.SetStatus(status);
        EXPECT_EQ(p.GetErrorText(), text) << status;
    }
    XPacket empty;
    empty.SetStatus(kPacketErrorReply);
    EXPECT_EQ(empty.GetErrorText(), "Unknown error occured.");
}

TEST(PacketReceive, EveryCutGivesMinusSixAndKeepsTheWholeItems) {
    XPacket p;
    p.PushInt(1);
    p.PushText("hello");
    const Bytes wire = Wire(p);  // 4 + 12 + 14 + 4 bytes
    for (size_t cut = 0; cut < wire.size(); ++cut) {
        std::unique_ptr<XMemoryStream> owned =
            StreamOf(Bytes(wire.begin(), wire.begin() + static_cast<long>(cut)));
        XMemoryStream& s = *owned;
        XPacket q;
        EXPECT_FALSE(q.Receive(s)) << cut;
        EXPECT_EQ(q.GetStatus(), kPacketUnpackFailed) << cut;
        EXPECT_EQ(q.ItemCount(), cut >= 30 ? 2u : cut >= 16 ? 1u : 0u) << cut;
    }
}

TEST(PacketReceive, AppendsBehindQueuedItems) {
    XPacket p;
    p.PushText("second");
    std::unique_ptr<XMemoryStream> owned = StreamOf(Wire(p));
    XMemoryStream& s = *owned;
    XPacket q;
    q.PushInt(1);
    ASSERT_TRUE(q.Receive(s));
    int32_t v = 0;
    std::string text;
    EXPECT_TRUE(q.PopInt(&v));
    EXPECT_TRUE(q.PopText(&text));
    EXPECT_EQ(text, "second");
}

// Lengths and counts from the wire are checked before anything is allocated for them.
TEST(PacketReceive, RefusesLengthsItCannotHonour) {
    struct Case {
        const char* name;
        int32_t count;
        int32_t type;
        int32_t length;
        bool blind;  // a stream that cannot tell what remains
    };
    const Case cases[] = {
        {"negative length", 1, kPacketRaw, -1, false},
        {"negative length, blind", 1, kPacketRaw, -5, true},
        {"negative marker", 1, kPacketSizeMarker, -1, true},
        {"length above the cap, blind", 1, kPacketRaw, XPacket::kMaxItemLength + 1, true},
        {"marker above the cap", 1, kPacketSizeMarker, INT32_MAX, true},
        {"length beyond the stream", 1, kPacketRaw, 1000, false},
        {"negative count", -1, kPacketRaw, 0, false},
        {"count above the limit, blind", XPacket::kMaxItemCount + 1, kPacketRaw, 0, true},
        // No sender writes these: their bytes cannot be told from the next item's head.
        {"type 3, blind", 1, 3, 4, true},
        {"type 7, blind", 1, 7, 1000, true},
        {"negative type", 1, -1, 4, false},
    };
    for (const Case& c : cases) {
        Bytes wire;
        AddInt(wire, c.count);
        AddInt(wire, c.type);
        AddInt(wire, c.length);
        wire.insert(wire.end(), 16, 0);
        XPacket p;
        CountingStream s(wire, !c.blind);
        EXPECT_FALSE(p.Receive(s)) << c.name;
        EXPECT_LE(s.reads, 2) << c.name;  // stopped at the bad field, before reading its bytes
        EXPECT_EQ(p.GetStatus(), kPacketUnpackFailed) << c.name;
        EXPECT_EQ(p.ItemCount(), 0u) << c.name;
    }
}

// A peer that announces an item of the largest length and then sends a little and stops must
// not make the receiver allocate the announced length: what it holds follows what arrived.
TEST(PacketReceive, MemoryFollowsWhatAPeerSent) {
    for (const int32_t sent : {0, 1, 300 * 1024}) {
        Bytes wire;
        AddInt(wire, 1);
        AddInt(wire, kPacketRaw);
        AddInt(wire, XPacket::kMaxItemLength);
        wire.resize(wire.size() + static_cast<size_t>(sent), 0x33);
        SilentPeer peer(wire);
        XPacket p;
        EXPECT_FALSE(p.Receive(peer)) << sent;
        EXPECT_EQ(p.GetStatus(), kPacketUnpackFailed) << sent;
        EXPECT_EQ(p.ItemCount(), 0u) << sent;
        EXPECT_LT(peer.mostHeapAdded, size_t{4} << 20) << sent << " bytes sent";
    }
}

// Items from a stream that cannot tell what remains still arrive whole, at every size around
// the pieces they are read in.
TEST(PacketReceive, ItemsOfEverySizeArriveWholeFromABlindStream) {
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                              size_t{3} << 20, (size_t{3} << 20) + 17}) {
        XPacket out;
        const Bytes block = Pattern(size);
        ASSERT_TRUE(out.PushBuffer(block.data(), static_cast<int32_t>(size), false));
        out.PushInt(5);
        SilentPeer peer(Wire(out));
        XPacket in;
        ASSERT_TRUE(in.Receive(peer)) << size;
        Bytes back;
        int32_t v = 0;
        ASSERT_TRUE(in.PopBuffer(&back)) << size;
        EXPECT_TRUE(back == block) << size;
        EXPECT_TRUE(in.PopInt(&v));
        EXPECT_EQ(v, 5);
    }
}

}  // namespace
