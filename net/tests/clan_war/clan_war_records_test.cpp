// The clan-war records against bytes written by hand at the layout's offsets: every named field
// read from its place and written to it, the unnamed bytes carried through, names cut at their
// field's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "net/clan_war/clan_war_files.h"
#include "net/clan_war/clan_war_records.h"
#include "net/clan_war/game_info_file.h"
#include "net/tests/net_test_support.h"

namespace cw_records {

using nettest::Golden;

// Builds a record from raw bytes so that the getters can be checked apart from the setters. The
// vector must hold exactly R::kSize bytes, because the copy takes its length from the vector and
// not from the record.
template <class R>
R RecordFrom(const std::vector<uint8_t>& bytes) {
    R r;
    EXPECT_EQ(bytes.size(), R::kSize);
    std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
    return r;
}

// Copies a record's storage into a vector, so that one comparison with the golden bytes covers the
// whole record, including bytes that have no accessor.
template <class R>
std::vector<uint8_t> RecordBytes(const R& r) {
    return std::vector<uint8_t>(r.bytes.begin(), r.bytes.end());
}

// Reading and writing are checked against the same golden bytes separately. A plain set-then-get
// test would still pass if a getter and its setter shared the same wrong offset.
TEST(ClanWarRecords, PlayerLayout) {
    const Golden golden = Golden(820)
                              .I32(0, 17)
                              .Byte(5, 0xAB)  // unnamed, carried
                              .Text(323, "Vexa")
                              .I32(676, 3)
                              .I32(684, 42)
                              .I32(688, 12)
                              .I32(696, -5)
                              .I32(732, 2)
                              .I32(816, 4);
    const auto r = RecordFrom<XClanWarPlayerRecord>(golden.bytes());
    EXPECT_EQ(r.Id(), 17);
    EXPECT_EQ(r.Name(), "Vexa");
    EXPECT_EQ(r.Category(), 3);
    EXPECT_EQ(r.ClanId(), 42);
    EXPECT_EQ(r.Level(), 12);
    EXPECT_EQ(r.Money(), -5);
    EXPECT_EQ(r.StageCount(), 2);
    EXPECT_EQ(r.ClanStatus(), 4);

    XClanWarPlayerRecord built;
    // No setter reaches byte 5, so it is written directly. The comparison of the whole record then
    // shows that the setters leave it as it was.
    built.bytes[5] = 0xAB;
    built.SetId(17);
    built.SetName("Vexa");
    built.SetCategory(3);
    built.SetClanId(42);
    built.SetLevel(12);
    built.SetMoney(-5);
    built.SetStageCount(2);
    built.SetClanStatus(4);
    EXPECT_EQ(RecordBytes(built), golden.bytes());
}

// Each record is built through its setters and compared byte for byte, so a field written at a
// wrong offset or with a wrong width shows up as a difference even where no getter is called.
TEST(ClanWarRecords, ClanPlanetClusterLayouts) {
    const Golden clan = Golden(312).I32(0, 7).Text(8, "Alpha").I32(296, 3).I32(300, 5000).I32(304, 1).I32(308, 2);
    XClanRecord c;
    c.SetId(7);
    c.SetName("Alpha");
    c.SetLevel(3);
    c.SetMoney(5000);
    c.SetTally(1);
    c.SetMode(2);
    EXPECT_EQ(RecordBytes(c), clan.bytes());
    EXPECT_EQ(RecordFrom<XClanRecord>(clan.bytes()).Name(), "Alpha");

    const Golden planet =
        Golden(596).I32(0, 9).I32(4, 2).I32(8, 17).I32(12, 18).Text(28, "Oru").I32(552, 6).Byte(590, 0x11);
    XClanWarPlanetRecord p;
    p.bytes[590] = 0x11;
    p.SetId(9);
    p.SetClusterId(2);
    p.SetHolderId(17);
    p.SetOtherPlayerId(18);
    p.SetName("Oru");
    p.SetQueueCapacity(6);
    EXPECT_EQ(RecordBytes(p), planet.bytes());

    const Golden cluster = Golden(88).I32(0, 2).Text(4, "Rim").I32(36, 7).I32(40, 11).Date(48, 2026, 11, 14, 9, 30, 5);
    XClanWarClusterRecord k;
    k.SetId(2);
    k.SetName("Rim");
    k.SetHolderRef(7);
    k.SetRequiredLevel(11);
    k.SetStamp(nettest::Date(2026, 11, 14, 9, 30, 5));
    EXPECT_EQ(RecordBytes(k), cluster.bytes());
    EXPECT_EQ(RecordFrom<XClanWarClusterRecord>(cluster.bytes()).Stamp(), nettest::Date(2026, 11, 14, 9, 30, 5));
}

TEST(ClanWarRecords, QueueMessageEventAndGameInfoLayouts) {
    XClanWarQueueRecord q;
    q.SetPlanetId(9);
    q.SetPlayerId(17);
    q.SetPosition(2);
    EXPECT_EQ(RecordBytes(q), Golden(12).I32(0, 9).I32(4, 17).I32(8, 2).bytes());

    XClanWarMessageRecord m;
    // The golden message names no field at offset 0, so setting id 0 must leave those four bytes
    // as they are in an untouched record.
    m.SetId(0);
    m.SetPlayerId(17);
    m.SetClanId(7);
    m.SetKind(1);
    m.SetClosedFlag(1);
    EXPECT_EQ(RecordBytes(m), Golden(564).I32(4, 17).I32(16, 7).I32(20, 1).I32(24, 1).bytes());

    XClanWarEventRecord e;
    e.SetKind(3);
    e.SetPlanetId(9);
    e.SetPlayerId(17);
    e.SetTime(nettest::Date(2026, 0, 1, 2, 3, 4));
    EXPECT_EQ(RecordBytes(e), Golden(52).I32(0, 3).I32(4, 9).I32(8, 17).Date(28, 2026, 0, 1, 2, 3, 4).bytes());

    // The first named field lies at offset 4. The golden bytes leave the four bytes before it
    // unset, and the record must agree.
    XGameInfoRecord info;
    info.SetFirstPlayerId(17);
    info.SetSecondPlayerId(18);
    info.SetPlanetId(9);
    EXPECT_EQ(RecordBytes(info), Golden(36).I32(4, 17).I32(8, 18).I32(12, 9).bytes());
}

TEST(ClanWarRecords, NamesStayInsideTheirFields) {
    // A name without its NUL ends at the next named field, never beyond.
    XClanWarClusterRecord k;
    // With 'x' in every byte there is no NUL to stop the read, so the field's end must do it: the
    // name starts at 4 and the holder reference at 36, which gives 32 characters.
    std::fill(k.bytes.begin(), k.bytes.end(), 'x');
    EXPECT_EQ(k.Name(), std::string(32, 'x'));
    XClanWarPlayerRecord p;
    std::fill(p.bytes.begin(), p.bytes.end(), 'y');
    EXPECT_EQ(p.Name().size(), 676u - 323u);
    // A name too long for its field is cut to leave its NUL; the next field is untouched.
    k.SetHolderRef(77);
    // The holder reference was set first, so an overrun would damage it. Of the 40 characters 31
    // fit, and the NUL lands on byte 4 + 31 = 35, the last one of the field.
    k.SetName(std::string(40, 'n'));
    EXPECT_EQ(k.Name(), std::string(31, 'n'));
    EXPECT_EQ(k.bytes[35], 0);
    EXPECT_EQ(k.HolderRef(), 77);
}

// The input is 2 * 12 + 5 = 29 bytes. Parsing gives two records and drops the 5 bytes left over,
// so serializing them again gives 24 bytes and not 29.
TEST(ClanWarRecords, FilesOfWholeRecords) {
    std::vector<uint8_t> bytes(12 * 2 + 5, 0);
    bytes[0] = 9;
    bytes[12] = 10;
    const auto queue = ParseClanWarRecords<XClanWarQueueRecord>(bytes);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].PlanetId(), 9);
    EXPECT_EQ(queue[1].PlanetId(), 10);
    const auto back = SerializeClanWarRecords<XClanWarQueueRecord>(queue);
    EXPECT_EQ(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 24));
    // One byte short of the 820 a player record takes, so there is no whole record and the result
    // is empty.
    EXPECT_TRUE(ParseClanWarRecords<XClanWarPlayerRecord>(std::vector<uint8_t>(819, 1)).empty());
}

}  // namespace cw_records
