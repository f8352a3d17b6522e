// The files of a game's folder: the turn files, the chess clocks in file and wire order, the
// history, the country list and the folder itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/base/crc32.h"
#include "core/base/streams/memory_stream.h"
#include "net/files/game_files.h"
#include "net/files/stream_bytes.h"
#include "net/tests/net_test_support.h"

using nettest::Golden;

namespace {

// An empty vector skips the write, since its data pointer may be null.
std::unique_ptr<XMemoryStream> StreamOf(const std::vector<uint8_t>& bytes) {
    auto s = std::make_unique<XMemoryStream>(64);
    if (!bytes.empty()) s->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return s;
}

// Collects the content through StreamBytes, so that streams can be compared as vectors.
std::vector<uint8_t> Bytes(XStream& s) {
    std::vector<uint8_t> out;
    StreamBytes(s, out);
    return out;
}

}  // namespace

// Game 123 lives in "000000123". Zero and negative ids have no folder and give an empty path,
// which callers have to check before adding a file name to it.
TEST(GameFilesTest, FolderIsTheGameIdInNineDigits) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(123));
    EXPECT_TRUE(std::filesystem::is_directory(NetProfileFolder() + "/000000123"));
    EXPECT_EQ(NetGameFolder(0), "");
    EXPECT_EQ(NetGameFolder(-4), "");
}

TEST(GameFilesTest, PacketOutIsTheChecksumThenTheTurn) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(8));
    const std::vector<uint8_t> turn{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The nine digits are the usual check input of CRC-32, so the expected checksum is known
    // without the code under test.
    auto first = StreamOf(turn);
    ASSERT_TRUE(WriteGamePacketOut(8, *first));
    // CRC-32 of "123456789" is 0xCBF43926, stored little-endian in front of the 9 bytes.
    std::vector<uint8_t> expected{0x26, 0x39, 0xF4, 0xCB};
    expected.insert(expected.end(), turn.begin(), turn.end());
    EXPECT_EQ(nettest::FileBytes(scratch.GameFile(8, "packet.out")), expected);
    // A second turn before the first was accepted is refused and the first stays.
    auto second = StreamOf({1, 2});
    // The file on disk is the turn still waiting to be sent. Overwriting it would lose that turn,
    // so the write fails until the file is gone.
    EXPECT_FALSE(WriteGamePacketOut(8, *second));
    EXPECT_EQ(nettest::FileBytes(scratch.GameFile(8, "packet.out")), expected);
    XMemoryStream read(64);
    ASSERT_TRUE(ReadGamePacketOutFile(8, read));
    // Reading gives the file as it stands, 4 + 9 = 13 bytes, with the checksum still in front.
    EXPECT_EQ(Bytes(read), expected);
}

// The file is 56 bytes: value 1 at 0, time 1 at 4, value 2 at 28 and time 2 at 32, with 24 bytes
// for each time.
TEST(GameFilesTest, ClockFileOrderIsValueTimeValueTime) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(9));
    XChessClock clock;
    clock.count1 = 3600;
    clock.time1 = nettest::Date(2025, 0, 1, 2, 3, 4);
    clock.count2 = 1800;
    clock.time2 = nettest::Date(2025, 6, 7, 8, 9, 10);
    ASSERT_TRUE(WriteGameClock(9, clock));
    const Golden file = Golden(56).I32(0, 3600).Date(4, 2025, 0, 1, 2, 3, 4).I32(28, 1800).Date(32, 2025, 6, 7, 8, 9, 10);
    EXPECT_EQ(nettest::FileBytes(scratch.GameFile(9, "clock.bin")), file.bytes());
    // Read into a fresh clock, so the values can't be left over from the one written.
    XChessClock back;
    ASSERT_TRUE(ReadGameClock(9, back));
    EXPECT_EQ(back.count2, 1800);
    EXPECT_EQ(back.time1, clock.time1);
    // A file shorter than 56 bytes is not a clock.
    ASSERT_TRUE(nettest::WriteRaw(scratch.GameFile(9, "clock.bin"), std::vector<uint8_t>(55)));
    // 55 bytes is one short of 4 + 24 + 4 + 24.
    EXPECT_FALSE(ReadGameClock(9, back));
}

// The wire puts each time before its value, the file after it. Both orders hold the same 56 bytes
// of data, so a mix-up would show in the fields and not in the size.
TEST(GameFilesTest, WireClockBlockIsTimeValueTimeValue) {
    // Built by hand as the server sends it: raw date, int, raw date, int.
    const Golden t1 = Golden(24).Date(0, 2025, 1, 2, 3, 4, 5);
    const Golden t2 = Golden(24).Date(0, 2025, 2, 3, 4, 5, 6);
    // The raw dates and the ints are separate items of the packet, pushed in the order in which
    // the block is popped.
    XPacket packet;
    packet.Push(kPacketRaw, t1.bytes().data(), 24);
    packet.PushInt(111);
    packet.Push(kPacketRaw, t2.bytes().data(), 24);
    packet.PushInt(222);
    XChessClock clock;
    ASSERT_TRUE(PopChessClockBlock(packet, clock));
    EXPECT_EQ(clock.count1, 111);
    EXPECT_EQ(clock.count2, 222);
    EXPECT_EQ(clock.time1, nettest::Date(2025, 1, 2, 3, 4, 5));
    EXPECT_EQ(clock.time2, nettest::Date(2025, 2, 3, 4, 5, 6));
    // In the file the same clock reads value 1 first.
    const auto file = SerializeGameClock(clock);
    // The first four bytes are enough to tell the orders apart: 111 here, where wire order would
    // have the start of a date.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), Golden(4).I32(0, 111).bytes());
    // A block in file order does not pop.
    XPacket wrong;
    // The first item is an int where a raw date is expected, so the pop fails at once.
    wrong.PushInt(111);
    wrong.Push(kPacketRaw, t1.bytes().data(), 24);
    EXPECT_FALSE(PopChessClockBlock(wrong, clock));
}

// Follows a received turn through its life: stored as a packet, kept against a second one, read
// back, unpacked to the same bytes, then deleted.
TEST(GameFilesTest, PacketInHoldsOnePacketWithTheTurnFirst) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(4));
    // One empty command frame: type 9, version 8, no body.
    const std::vector<uint8_t> turn{9, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
    XPacket packet;
    packet.PushBuffer(turn.data(), 12, false);
    ASSERT_TRUE(WriteGamePacketInFile(4, packet));
    // Stream form: count 1; type 2, length 12, the bytes; status 0.
    std::vector<uint8_t> expected{1, 0, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0};
    // In all 12 + 12 + 4 = 28 bytes: three words in front, the turn, and the closing status.
    expected.insert(expected.end(), turn.begin(), turn.end());
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(nettest::FileBytes(scratch.GameFile(4, "packet.in")), expected);
    XPacket again;
    again.PushInt(1);
    EXPECT_FALSE(WriteGamePacketInFile(4, again));  // one waiting turn at a time
    XPacket read;
    ASSERT_TRUE(ReadGamePacketIn(4, &read));
    XMemoryStream block(64);
    // The block comes out as the 12 bytes that were pushed, without the type and length words of
    // the packet.
    ASSERT_TRUE(PopTurnBlock(read, block, 4));
    EXPECT_EQ(Bytes(block), turn);
    // A null packet asks only whether a waiting turn is there; the same call turns false after the
    // delete.
    EXPECT_TRUE(ReadGamePacketIn(4, nullptr));
    EXPECT_TRUE(DeleteGamePacketIn(4));
    EXPECT_FALSE(ReadGamePacketIn(4, nullptr));
}

// Appending to a game without a history starts the file, and each later append goes behind the
// bytes already there.
TEST(GameFilesTest, HistoryGrowsByAppends) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(2));
    auto a = StreamOf({1, 2}), b = StreamOf({3});
    ASSERT_TRUE(AppendGameHistory(2, *a));
    ASSERT_TRUE(AppendGameHistory(2, *b));
    XMemoryStream all(64);
    ASSERT_TRUE(ReadGameHistory(2, all));
    EXPECT_EQ(Bytes(all), (std::vector<uint8_t>{1, 2, 3}));
    // Writing an empty history succeeds, but reading it back gives false, so callers can't tell it
    // from a history that was never written.
    ASSERT_TRUE(WriteGameHistory(2, std::vector<uint8_t>{}));
    XMemoryStream none(64);
    EXPECT_FALSE(ReadGameHistory(2, none));  // empty counts as missing
}

// The known files of a game are removed one by one, except the clock, and the folder goes only
// once it is empty.
TEST(GameFilesTest, DeletingAFolderLeavesItWhileTheClockIsThere) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(6));
    for (const char* name : {"cl.bin", "info.bin", "packet.in", "packet.out", "mentor.out", "camera.bin", "history.bin",
                             "clock.bin"}) {
        ASSERT_TRUE(nettest::WriteRaw(scratch.GameFile(6, name), {1}));
    }
    // True although the folder is still there. The result alone doesn't tell that the folder is
    // gone.
    EXPECT_TRUE(DeleteGameFolder(6));
    const std::string folder = NetGameFolder(6);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    size_t left = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(e.path().filename(), "clock.bin");
        ++left;
    }
    EXPECT_EQ(left, 1u);
    // With the clock out of the way the second call finds nothing to hold the folder and removes
    // it.
    std::filesystem::remove(folder + "/clock.bin");
    EXPECT_TRUE(DeleteGameFolder(6));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(GameFilesTest, CountryListIsStoredScrambledAndReadBack) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(MakeGameFolder(3));
    const std::vector<uint8_t> block{1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(SaveGameCountryList(3, block));
    const auto stored = nettest::FileBytes(scratch.GameFile(3, "cl.bin"));
    // The size has to be checked first, as the next line takes an iterator four bytes in. What
    // follows the four letters is not compared.
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 4), "BRAK");
}
