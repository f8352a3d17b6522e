// Every online record against bytes placed by hand at the offsets of its layout: written, the
// record gives exactly those bytes; read, those bytes give the record's fields back.
#include <gtest/gtest.h>

#include "net/records/avatar_info.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/message_record.h"
#include "net/records/net_account_record.h"
#include "net/records/player_record.h"
#include "net/tests/net_test_support.h"

using nettest::Golden;

namespace {

// Copies a serializer's fixed-size result into a vector, so that one EXPECT_EQ against the golden
// bytes checks length and content together.
std::vector<uint8_t> ToVector(const auto& array) {
    return std::vector<uint8_t>(array.begin(), array.end());
}

}  // namespace

// The bytes are placed by offset and not through the record, so a field moved, widened or
// reordered in the struct breaks this test even if reader and writer still agree with each other.
// Paired fields get different values, such as 7 and 6 for the ended counts, because a swap of
// equal values would go unnoticed.
TEST(RecordLayoutTest, GameRecordGoldenBytes) {
    // Each text field here is 32 bytes wide (4, 36, 68, then 100) and each date 24 bytes (116,
    // 140, 164, 188, then 212). The last number at 224 ends exactly at the size, 228.
    const Golden g = Golden(228)
                         .I32(0, 123456)
                         .Text(4, "Alice")
                         .Text(36, "Tavi_AI")
                         .Text(68, "ridavezu")
                         .I32(100, 1)
                         .I32(104, 2)
                         .I32(108, 7)
                         .I32(112, 6)
                         .Date(116, 2024, 11, 30, 23, 59, 58)
                         .Date(140, 2024, 0, 0, 1, 2, 3)
                         .Date(164, 2000, 0, 7, 0, 5, 0)
                         .Date(188, 2023, 5, 14, 12, 0, 0)
                         .I32(212, 0x80 | 0x20)
                         .I32(216, 7260)
                         .I32(220, 15)
                         .I32(224, 3);
    XNetGameRecord r;
    ASSERT_TRUE(ParseGameRecord(g.bytes(), r));
    EXPECT_EQ(r.id, 123456);
    EXPECT_EQ(r.Alias1(), "Alice");
    EXPECT_EQ(r.Alias2(), "Tavi_AI");
    EXPECT_EQ(r.Scenario(), "ridavezu");
    EXPECT_EQ(r.state2, 2);
    EXPECT_EQ(r.ended1, 7);
    EXPECT_EQ(r.lastMove1, nettest::Date(2024, 11, 30, 23, 59, 58));
    EXPECT_EQ(r.turnLimit, nettest::Date(2000, 0, 7, 0, 5, 0));
    // The flags placed are 0x80 | 0x20, that is 0xA0, so this holds only while the bits of
    // kGameChessClock are among those two.
    EXPECT_EQ(r.flags & kGameChessClock, kGameChessClock);
    EXPECT_EQ(r.ingameLimit, 7260);
    EXPECT_EQ(r.alliesDensity, 3);
    // The round trip also covers the fields without a check of their own above, since any byte
    // lost or altered between reading and writing shows up here.
    EXPECT_EQ(ToVector(SerializeGameRecord(r)), g.bytes());
}

TEST(RecordLayoutTest, ChallengeRecordGoldenBytes) {
    const Golden g = Golden(456)
                         .I32(0, ClientVersionCode())
                         .I32(4, 99)
                         .Text(8, "admin")
                         .I32(40, 1)
                         .Text(44, "Bob")
                         .I32(80, 1)
                         .I32(84, 11)
                         .I32(88, 1)
                         .I32(92, 3)
                         .Text(96, "eden")
                         .I32(128, 0x04)
                         .Date(132, 2000, 0, 3, 0, 0, 0)
                         .Date(156, 2025, 1, 27, 8, 9, 10)
                         .I32(180, 2)
                         .Text(184, "come and play")
                         .I32(440, 0x2000 | 0x80 | 0x08)
                         .I32(444, 900)
                         .I32(448, 10)
                         .I32(452, 1);
    XChallengeRecord r;
    ASSERT_TRUE(ParseChallengeRecord(g.bytes(), r));
    // The golden bytes take this field from ClientVersionCode(), so comparing with a literal pins
    // the value of that function too. In hex it is 0x4F2F2005, the number the player record test
    // places at 388.
    EXPECT_EQ(r.clientVersion, 1328488453);
    EXPECT_EQ(r.id, 99);
    EXPECT_TRUE(r.IsPublic());
    EXPECT_EQ(r.Alias2(), "Bob");
    EXPECT_EQ(r.highestRank, 11);
    EXPECT_EQ(r.Scenario(), "eden");
    // 0x2000, 0x80 and 0x08 combine to 0x2088; the whole word is compared, so no bit may be
    // dropped or added on reading.
    EXPECT_EQ(r.kindFlags, 0x2088u);
    EXPECT_EQ(r.turnLimit.day, 3);
    EXPECT_EQ(ToVector(SerializeChallengeRecord(r)), g.bytes());
}

// The first 300 bytes have no named field checked here, yet they must come back as they were read.
// The pattern i * 7 cut to a byte repeats only after 256 steps, so a block shifted by a few bytes
// would not match.
TEST(RecordLayoutTest, PlayerRecordKeepsEveryByte) {
    Golden g(456);
    for (size_t i = 0; i < 300; ++i) g.Byte(i, static_cast<uint8_t>(i * 7));  // carried unchanged
    g.F32(300, 1510.5f).Text(304, "Carol").I32(332, 4).Text(336, "Ruritania").I32(368, 1720).I32(372, 25);
    g.I32(376, 3).I32(380, 2).I32(384, 17).I32(388, 0x4F2F2005).F32(392, 80.25f).I32(396, 1).I32(400, 2);
    g.I32(404, 7).Date(408, 2025, 2, 3, 4, 5, 6).Date(432, 2024, 8, 9, 10, 11, 12);
    XNetPlayerRecord r;
    ASSERT_TRUE(ParsePlayerRecord(g.bytes(), r));
    // 1510.5 and 80.25 have exact binary forms, so the floats can also take part in the byte
    // comparison at the end.
    EXPECT_FLOAT_EQ(r.classicScore, 1510.5f);
    EXPECT_EQ(r.Alias(), "Carol");
    EXPECT_EQ(r.place, 4);
    EXPECT_EQ(r.rating, 1720);
    EXPECT_FLOAT_EQ(r.deviation, 80.25f);
    EXPECT_EQ(r.gender, kGenderFemale);
    EXPECT_EQ(r.rank, 7);
    EXPECT_EQ(r.lastRatedGame, nettest::Date(2024, 8, 9, 10, 11, 12));
    EXPECT_EQ(ToVector(SerializePlayerRecord(r)), g.bytes());
}

// The alias starts at 304, so its 27 characters end at 330 and the terminator sits at 331. A
// narrower field would cut the name, and one of 32 bytes, as in the game record, would push the
// place off 332.
TEST(RecordLayoutTest, PlayerAliasIsTwentyEightBytesWide) {
    // The place follows the alias at 332: an alias of 27 characters and its terminator fill the field.
    const std::string alias(27, 'x');
    Golden g(456);
    g.Text(304, alias).I32(332, 9);
    XNetPlayerRecord r;
    ASSERT_TRUE(ParsePlayerRecord(g.bytes(), r));
    EXPECT_EQ(r.Alias(), alias);
    EXPECT_EQ(r.place, 9);
}

TEST(RecordLayoutTest, AvatarInfoGoldenBytes) {
    const Golden g = Golden(44).I32(0, 5120).I32(4, 612345).I32(8, 0xCBF43926).Text(12, "Dave");
    AVATAR_INFO r;
    ASSERT_TRUE(ParseAvatarInfo(g.bytes(), r));
    EXPECT_EQ(r.size, 5120);
    // This value has its top bit set, so all 32 bits must survive the reading as an unsigned
    // number.
    EXPECT_EQ(r.crc, 0xCBF43926u);
    EXPECT_EQ(ToVector(SerializeAvatarInfo(r)), g.bytes());
}

// The numbers at 4 and 8 are covered by the byte comparison alone. The text starts at 44, which
// leaves 512 bytes up to the record's end at 556.
TEST(RecordLayoutTest, MessageRecordGoldenBytes) {
    const Golden g = Golden(556).I32(0, 31).I32(4, 5).I32(8, 6).Text(12, "Erin").Text(44, "good game");
    XNetMessageRecord r;
    ASSERT_TRUE(ParseMessageRecord(g.bytes(), r));
    EXPECT_EQ(r.id, 31);
    EXPECT_EQ(r.Alias(), "Erin");
    EXPECT_EQ(r.Text(), "good game");
    EXPECT_EQ(ToVector(SerializeMessageRecord(r)), g.bytes());
}

TEST(RecordLayoutTest, AccountRecordGoldenBytes) {
    Golden g(776);
    g.I32(0, 4242).Text(4, "Frank").I32(28, 1650).I32(32, -5).Text(36, "Frank Smith").Text(68, "f@example.org");
    g.Text(324, "Ruritania").Text(356, "secretpass1234");
    // This loop must come after the password is placed: the 14 characters fill 356 to 369, and
    // byte 370 then gets 0x72, so no terminator follows them.
    for (size_t i = 370; i < 644; ++i) g.Byte(i, static_cast<uint8_t>(i));  // carried
    g.I32(644, 1).I32(648, -1).I32(652, 10).I32(656, 4).I32(660, 1).I32(664, 2).I32(668, 900).F32(672, 3.5f);
    g.I32(676, 12).I32(680, 77).I32(684, 2).I32(688, 31337).I32(692, 0x12345678);
    g.Date(696, 2025, 3, 4, 5, 6, 7);
    for (size_t i = 720; i < 744; ++i) g.Byte(i, 0xEE);
    g.Date(744, 2020, 0, 0, 0, 0, 0).I32(768, 6).I32(772, 2);
    XNetAccountRecord r;
    ASSERT_TRUE(ParseAccountRecord(g.bytes(), r));
    EXPECT_EQ(r.Alias(), "Frank");
    EXPECT_EQ(r.glickoScore, 1650);
    // The length is given explicitly because the password fills its 14 bytes without a terminator;
    // building the string from the pointer alone would read on into the carried bytes.
    EXPECT_EQ(std::string(r.password, 14), "secretpass1234");
    EXPECT_EQ(r.place, 12);
    EXPECT_EQ(r.pictureCrc, 0x12345678u);
    EXPECT_EQ(r.serverTime, nettest::Date(2025, 3, 4, 5, 6, 7));
    EXPECT_EQ(r.rank, 6);
    // The neighbouring values 10, 4 and 1 placed at 652, 656 and 660 add up to this 15.
    EXPECT_EQ(AccountFinishedGames(r), 15);
    EXPECT_EQ(ToVector(SerializeAccountRecord(r)), g.bytes());
}

// The readers want the exact size, not a minimum: for the 228-byte game record both 227 and 229
// bytes fail. The challenge and account records are tried one byte short of 456 and 776.
TEST(RecordLayoutTest, ReadersRefuseAnyOtherSize) {
    const std::vector<uint8_t> shortBytes(227), longBytes(229);
    XNetGameRecord game;
    XChallengeRecord challenge;
    XNetAccountRecord account;
    EXPECT_FALSE(ParseGameRecord(shortBytes, game));
    EXPECT_FALSE(ParseGameRecord(longBytes, game));
    EXPECT_FALSE(ParseChallengeRecord(std::vector<uint8_t>(455), challenge));
    EXPECT_FALSE(ParseAccountRecord(std::vector<uint8_t>(775), account));
}
