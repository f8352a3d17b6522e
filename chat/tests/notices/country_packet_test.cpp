// The country list of an opponent-joined notice: from the game's folder into a packet and back
// into another game's folder; broken packets and buffers that are no country list are refused.
#include "chat/notices/country_packet.h"

#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "model/countries/country_list.h"
#include "net/files/game_files.h"
#include "net/tests/net_test_support.h"

namespace {

// Wraps the buffer as the only one in a packet and returns the bytes that would go over the wire.
std::vector<uint8_t> PacketOf(const std::vector<uint8_t>& buffer, bool compress) {
    XPacket packet;
    packet.PushBuffer(buffer.data(), static_cast<int32_t>(buffer.size()), compress);
    XMemoryStream wire;
    packet.Send(wire);
    std::vector<uint8_t> out(static_cast<size_t>(wire.Size()));
    // Writing leaves the stream at its end, so it must be rewound before the bytes can be read
    // back.
    wire.Seek(0, 0);
    wire.Read(out.data(), static_cast<int32_t>(out.size()));
    return out;
}

TEST(CountryPacketTest, TravelsFromOneGameFolderToAnother) {
    nettest::NetScratch scratch;
    XCountryList list;
    // Two ids far apart, so the check at the end covers a gap between used slots as well as the
    // count.
    ASSERT_NE(list.Create(3), nullptr);
    ASSERT_NE(list.Create(40), nullptr);
    XMemoryStream serial;
    ASSERT_TRUE(list.Write(serial));
    std::vector<uint8_t> bytes(static_cast<size_t>(serial.Size()));
    serial.Seek(0, 0);
    serial.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(MakeGameFolder(12));
    ASSERT_TRUE(SaveGameCountryList(12, bytes));

    std::vector<uint8_t> packet;
    ASSERT_TRUE(ReadGameCountryPacket(12, packet));
    // The same packet goes into game 13, for which the test makes no folder beforehand.
    ASSERT_TRUE(StoreGameCountryPacket(13, packet));
    XCountryList back;
    ASSERT_TRUE(LoadGameCountryList(13, back));
    EXPECT_EQ(back.Count(), 2);
    EXPECT_NE(back.Get(40), nullptr);
    EXPECT_FALSE(ReadGameCountryPacket(99, packet)) << "a game without a country list";
}

TEST(CountryPacketTest, RefusesWhatIsNoCountryList) {
    std::vector<uint8_t> serial;
    const std::vector<uint8_t> empty(XCountryList::kEmptyTableBytes, 0);
    EXPECT_TRUE(ParseCountryPacket(PacketOf(empty, false), serial));
    EXPECT_TRUE(ParseCountryPacket(PacketOf(empty, true), serial));
    // Both calls above wrote to serial, so equality also shows that a parse replaces earlier
    // contents instead of appending.
    EXPECT_EQ(serial, empty);
    std::vector<uint8_t> present = empty;
    // Slots take four bytes each, so slot 3 starts at byte 3 * 4 = 12.
    present[12] = 1;  // slot 3 present, its record missing
    std::vector<uint8_t> cut = PacketOf(empty, false);
    // Thirty bytes end inside the table, so the packet holds less than the buffer it was built
    // from.
    cut.resize(30);
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        PacketOf(present, false),
        PacketOf(std::vector<uint8_t>(100, 0), true),
        cut,
    };
    // The parse must fail for each entry, and the index in the message tells which one did not.
    for (size_t i = 0; i < refused.size(); ++i) EXPECT_FALSE(ParseCountryPacket(refused[i], serial)) << i;
}

}  // namespace
