// The game model's view of a stored network game over the real per-game files.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/base/crc32.h"
#include "core/base/streams/memory_stream.h"
#include "net/files/file_io.h"
#include "net/files/game_files.h"
#include "net/files/net_folders.h"
#include "net/files/stream_bytes.h"
#include "net/links/net_game_link_impl.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

namespace {

// Leaves the stream rewound to its start, so the link reads the bytes from the first one on.
void Fill(XMemoryStream& s, const std::vector<uint8_t>& bytes) {
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.Seek(0, 0);
}

// Stands in for a full disk: installed with SetFileWriteFault, it answers ENOSPC whatever path it
// is given.
int NetLinkFullDisk(const std::string&) {
    return ENOSPC;
}

}  // namespace

TEST(NetGameLinkTest, RecordAsTheModelReadsIt) {
    nettest::NetScratch scratch;
    XStoreNetGameLink link;
    struct Case {
        int32_t ingameLimit;
        float clockLimit;
    } cases[] = {{900, 900.0f}, {7200, 7200.0f}, {7260, 86400.0f}, {0, 86400.0f}};
    // Limits up to 7200 reach the model unchanged, as 900 gives 900.0. The next case, 7260, and a
    // limit of 0 both come out as 86400, so 7200 and 7260 enclose the point where the stored value
    // stops being used.
    for (const Case& c : cases) {
        XNetGameRecord r = nettest::GameRecord(11, "Tester", "Bob", 0, 0);
        // The two flag bits combine to 0xA0, the number the model must get back as its gameType.
        r.flags = 0x80 | 0x20;
        r.ingameLimit = c.ingameLimit;
        ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(11, r));
        XNetGameInfo info;
        ASSERT_TRUE(link.GetGameRecord(11, info));
        EXPECT_EQ(info.gameType, 0xA0);
        EXPECT_EQ(info.alias1, "Tester");
        EXPECT_EQ(info.alias2, "Bob");
        EXPECT_EQ(info.clockLimit, c.clockLimit) << c.ingameLimit;
    }
    // No record was stored under 12, so the link has to report failure instead of handing out the
    // one of game 11.
    XNetGameInfo info;
    EXPECT_FALSE(link.GetGameRecord(12, info));
}

TEST(NetGameLinkTest, TurnsMoveThroughTheGameFiles) {
    nettest::NetScratch scratch;
    XStoreNetGameLink link;
    ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(11, nettest::GameRecord(11, "Tester", "Bob", 1, 1)));
    // The opponent's turn arrives as "packet.in"; the model reads its command block.
    // One command frame: type 10, version 20, a body of one byte.
    const std::vector<uint8_t> received{10, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 40};
    XPacket packet;
    packet.PushBuffer(received.data(), static_cast<int32_t>(received.size()), true);
    ASSERT_TRUE(GetNetDataStore()->WriteGamePacketIn(11, packet));
    XMemoryStream block(64);
    ASSERT_TRUE(link.ReadGamePacketIn(11, block));
    std::vector<uint8_t> bytes;
    StreamBytes(block, bytes);
    // All 13 bytes must come back unchanged: three little-endian header fields of four bytes each,
    // then the one body byte, 40.
    EXPECT_EQ(bytes, received);
    // It goes into the history, and "packet.in" goes.
    block.Seek(0, 0);
    ASSERT_TRUE(link.AppendGameHistory(11, block));
    ASSERT_TRUE(link.DeleteGamePacketIn(11));
    XMemoryStream history(64);
    ASSERT_TRUE(link.ReadGameHistory(11, history));
    // The history was empty before the append, so it now holds exactly the one block, with nothing
    // put in front of it.
    StreamBytes(history, bytes);
    EXPECT_EQ(bytes, received);
    // The own turn leaves as "packet.out", its CRC-32 first; only one at a time.
    const std::vector<uint8_t> own{1, 2, 3};
    XMemoryStream frames(64);
    Fill(frames, own);
    // Nothing is pending yet; the same question must turn true after the write below.
    EXPECT_FALSE(link.OpenGamePacketOut(11));
    ASSERT_TRUE(link.WritePendingTurn(11, frames));
    EXPECT_TRUE(link.OpenGamePacketOut(11));
    // The first turn is still waiting, so a second write is refused. The file checks that follow
    // therefore see the first turn alone.
    EXPECT_FALSE(link.WritePendingTurn(11, frames));
    const auto file = nettest::FileBytes(scratch.GameFile(11, "packet.out"));
    // Four bytes of checksum and the three of the turn.
    ASSERT_EQ(file.size(), 7u);
    const uint32_t crc = Crc32(own.data(), own.size());
    // The checksum lies with its low byte first. The top byte is widened to unsigned before the
    // shift, because 0x80 or more moved up by 24 would not fit a signed int.
    EXPECT_EQ(file[0] | (file[1] << 8) | (file[2] << 16) | (static_cast<uint32_t>(file[3]) << 24), crc);
    EXPECT_TRUE(GetNetDataStore()->HasPendingTurn(11));
}

TEST(NetGameLinkTest, ComputerOpponentsTurnIsAMentorNote) {
    nettest::NetScratch scratch;
    XStoreNetGameLink link;
    // The alias "Oren_AI" makes this a game against the computer; its turn goes to "mentor.out"
    // and is asked for with HasPendingAITurn instead of HasPendingTurn.
    ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(2, nettest::GameRecord(2, "Tester", "Oren_AI", 1, 0)));
    XMemoryStream frames(64);
    Fill(frames, {7, 7});
    ASSERT_TRUE(link.WritePendingMentorNote(2, frames));
    // Unlike "packet.out", this file holds just the two bytes, without a checksum before them.
    EXPECT_EQ(nettest::FileBytes(scratch.GameFile(2, "mentor.out")), (std::vector<uint8_t>{7, 7}));
    EXPECT_TRUE(GetNetDataStore()->HasPendingAITurn(2));
    // No clock was stored for this game, so reading it has to fail.
    XChessClock clock;
    EXPECT_FALSE(link.ReadGameClock(2, clock));
}

// A full disk refuses the outgoing turn with its reason; nothing is left that would count as
// stored, and the same write goes through once there is room.
TEST(NetGameLinkTest, AFullDiskRefusesTheTurnAndSaysWhy) {
    nettest::NetScratch scratch;
    XStoreNetGameLink link;
    ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(11, nettest::GameRecord(11, "Tester", "Bob", 1, 1)));
    XMemoryStream frames(64);
    Fill(frames, {1, 2, 3});
    SetFileWriteFault(&NetLinkFullDisk);
    EXPECT_FALSE(link.WritePendingTurn(11, frames));
    // The fault is global to the process and is taken out at once. The check before it is an
    // EXPECT, which does not leave the test early, so the reset is reached even when that check
    // fails.
    SetFileWriteFault(nullptr);
    EXPECT_EQ(link.LastWriteFailure(), "No space left on device");
    EXPECT_FALSE(link.OpenGamePacketOut(11));
    EXPECT_FALSE(GetNetDataStore()->HasPendingTurn(11));
    // The search looks for "packet.out" anywhere in a name, so a leftover with something added,
    // such as "packet.out.tmp", would fail the test too.
    const std::string folder = NetGameFolder(11);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("packet.out"), std::string::npos) << entry.path();

    // The refused attempt may have moved the read position, and the retry must store the whole
    // turn.
    frames.Seek(0, 0);
    EXPECT_TRUE(link.WritePendingTurn(11, frames));
    EXPECT_TRUE(link.OpenGamePacketOut(11));
    EXPECT_TRUE(GetNetDataStore()->HasPendingTurn(11));
}
