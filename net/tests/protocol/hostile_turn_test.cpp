// A turn from a hostile peer: a few kilobytes on the wire that unpack into millions of empty
// command frames. It is refused on its announced size or its frame count, before anything is
// built from it, with one log line; an honest turn passes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "core/base/streams/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_types.h"
#include "model/history/received_turn.h"
#include "net/files/game_files.h"
#include "net/protocol/reply_readers.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/wire_golden.h"

namespace {

using nettest::Golden;

constexpr size_t kHostileFrameBytes = 12;

// Empty move frames: type 1, version 0, body size 0.
std::vector<uint8_t> HostileEmptyFrames(size_t count) {
    std::vector<uint8_t> bytes(count * kHostileFrameBytes, 0);
    for (size_t i = 0; i < count; ++i) bytes[i * kHostileFrameBytes] = static_cast<uint8_t>(cmdtype::kMove);
    return bytes;
}

// A zlib stream of count empty frames, deflated piece by piece: the test never holds them whole.
std::vector<uint8_t> HostileDeflatedFrames(size_t count) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
    const std::vector<uint8_t> piece = HostileEmptyFrames(4096);
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    for (size_t done = 0; done < count;) {
        const size_t n = std::min<size_t>(4096, count - done);
        done += n;
        z.next_in = const_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(n * kHostileFrameBytes);
        const int flush = done == count ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> HostileGameBytes(int32_t id) {
    return Golden(228).I32(0, id).Text(4, "Anna").Text(36, "Bert").I32(100, 1).I32(104, 1).bytes();
}

std::vector<uint8_t> HostilePacketBytes(XPacket& packet) {
    XMemoryStream stream;
    packet.Send(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A reply of kind 1 (a turn) for game 3 whose turn is the given block.
void HostileTurnReply(XPacket& reply, const std::function<void(XPacket&)>& pushTurn) {
    XPacket nested;
    nested.PushInt(1);
    nested.PushInt(3);
    pushTurn(nested);
    const std::vector<uint8_t> record = HostileGameBytes(3);
    nested.Push(kPacketRaw, record.data(), static_cast<int32_t>(record.size()));
    nested.PushInt(0);
    const std::vector<uint8_t> inner = HostilePacketBytes(nested);
    reply.Push(kPacketRaw, inner.data(), static_cast<int32_t>(inner.size()));
}

// The process's peak resident size in KiB, after it was set back to the present size.
long HostilePeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

void HostileResetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

TEST(HostileTurnTest, TwoMillionEmptyFramesAreRefusedBeforeUnpacking) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    const size_t frames = 2000000;
    const std::vector<uint8_t> packed = HostileDeflatedFrames(frames);
    ASSERT_LT(packed.size(), 100000u);  // tens of kilobytes on the wire
    XPacket reply;
    HostileTurnReply(reply, [&](XPacket& p) {
        p.Push(kPacketSizeMarker, nullptr, static_cast<int32_t>(frames * kHostileFrameBytes));
        p.Push(kPacketCompressed, packed.data(), static_cast<int32_t>(packed.size()));
    });
    HostileResetPeak();
    const long before = HostilePeakKiB();
    XGamesReply out;
    EXPECT_EQ(ReadGamesReply(reply, out), XGamesRead::kTurnRefused);
    const long grown = HostilePeakKiB() - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(grown, 4096) << "KiB of peak memory for a refused turn";
    EXPECT_TRUE(out.turn.empty());
    EXPECT_EQ(log.Count("is refused"), 1);
    EXPECT_EQ(log.Count("ERROR"), 1);
}

TEST(HostileTurnTest, BoundsOfTheFrames) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::vector<uint8_t> withBody = HostileEmptyFrames(2);
    withBody[8] = 4;  // the first frame has a body of four bytes
    withBody.insert(withBody.begin() + kHostileFrameBytes, {1, 2, 3, 4});
    std::vector<uint8_t> hugeBody = HostileEmptyFrames(1);
    hugeBody[8] = 0xD1;  // 2001 bytes, above any command's body
    hugeBody[9] = 0x07;
    std::vector<uint8_t> negative = HostileEmptyFrames(1);
    negative[11] = 0x80;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool taken;
    };
    const Case cases[] = {
        {"one frame", HostileEmptyFrames(1), true},
        {"a frame with its body", withBody, true},
        {"as many frames as a turn may hold", HostileEmptyFrames(kMaxTurnCommands), true},
        {"one frame more", HostileEmptyFrames(kMaxTurnCommands + 1), false},
        {"a frame cut inside its header", std::vector<uint8_t>(7, 1), false},
        {"a body longer than the bytes left", std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1}, false},
        {"a body above a command's", hugeBody, false},
        {"a negative body", negative, false},
    };
    int refused = 0;
    for (const Case& c : cases) {
        XPacket reply;
        HostileTurnReply(reply, [&](XPacket& p) { p.PushBuffer(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), true); });
        XGamesReply out;
        const XGamesRead read = ReadGamesReply(reply, out);
        EXPECT_EQ(read, c.taken ? XGamesRead::kRead : XGamesRead::kTurnRefused) << c.what;
        if (c.taken) {
            EXPECT_EQ(out.turn, c.bytes) << c.what;
        }
        refused += c.taken ? 0 : 1;
        EXPECT_EQ(log.Count("is refused"), refused) << c.what << ": one line for each refused turn";
    }
}

// A packet.in left by a build that did not bound received turns is refused on its size, and a
// bounded one that holds too many frames on its count; neither builds a command.
TEST(HostileTurnTest, OversizedPacketInIsRefusedWhenRead) {
    nettest::NetScratch scratch;
    qrvtest::LogCapture log{scratch.DataHome()};
    ASSERT_TRUE(MakeGameFolder(5));
    {
        const std::vector<uint8_t> frames = HostileEmptyFrames(kMaxTurnBytes / kHostileFrameBytes + 1);
        XPacket packet;
        packet.Push(kPacketRaw, frames.data(), static_cast<int32_t>(frames.size()));
        ASSERT_TRUE(WriteGamePacketInFile(5, packet));
    }
    XPacket read;
    EXPECT_FALSE(ReadGamePacketIn(5, &read));
    EXPECT_EQ(log.Count("is refused"), 1);
    ASSERT_TRUE(DeleteGamePacketIn(5));

    const std::vector<uint8_t> many = HostileEmptyFrames(kMaxTurnCommands + 1);
    XPacket packet;
    packet.Push(kPacketRaw, many.data(), static_cast<int32_t>(many.size()));
    ASSERT_TRUE(WriteGamePacketInFile(5, packet));
    XPacket again;
    ASSERT_TRUE(ReadGamePacketIn(5, &again));
    XMemoryStream turn(4096);
    EXPECT_FALSE(PopTurnBlock(again, turn, 5));
    EXPECT_EQ(turn.Size(), 0);
    EXPECT_EQ(log.Count("is refused"), 2);
}

}  // namespace
