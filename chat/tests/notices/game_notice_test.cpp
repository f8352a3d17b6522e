// Game notices: every kind written and read back, short payloads refused, the "/BIN" layout.
#include <gtest/gtest.h>

#include <cstring>

#include "chat/notices/game_notice.h"
#include "chat/tests/notices/notice_test_support.h"

namespace {

// A game with two fields set beyond the aliases, so a notice that carries the record can be
// checked for more than its id.
XNetGameRecord StoredGame(int32_t id, const char* side1, const char* side2) {
    XNetGameRecord g = noticetest::Game(id, side1, side2);
    std::strncpy(g.scenario, "Isles", sizeof(g.scenario) - 1);
    g.ended1 = 2;
    return g;
}

// Puts the number together from the lowest byte up, whatever the byte order of the machine: 28 00
// 00 00 in hex gives 40. The caller must make sure that four bytes are there from the given
// position.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

TEST(GameNoticeTest, EveryKindReadsBackWhatWasWritten) {
    // One notice object is reused for every kind, so each read has to set the type and the fields
    // checked after it, over what the previous kind left.
    XGameNotice n;
    const std::vector<uint8_t> commands = {1, 2, 3, 4, 5};
    ASSERT_TRUE(ReadGameNotice(MakeLiveCommandsNotice(commands), n));
    EXPECT_EQ(n.type, XNoticeType::kLiveCommands);
    // Live commands arrive in newer, the field that sync counters use for their second part.
    EXPECT_EQ(n.newer, commands);

    // A negative value shows that the sign survives the trip.
    ASSERT_TRUE(ReadGameNotice(MakeChessClockNotice(-17), n));
    EXPECT_EQ(n.type, XNoticeType::kChessClock);
    EXPECT_EQ(n.value, -17);

    ASSERT_TRUE(ReadGameNotice(MakeCanReceiveTurnNotice(), n));
    EXPECT_EQ(n.type, XNoticeType::kCanReceiveTurn);

    ASSERT_TRUE(ReadGameNotice(MakeOpenGameNotice(4711), n));
    EXPECT_EQ(n.type, XNoticeType::kOpenGame);
    EXPECT_EQ(n.value, 4711);

    std::vector<uint8_t> colour;
    ASSERT_TRUE(MakeChatColourNotice(0x00123456u, "Ann", colour));
    ASSERT_TRUE(ReadGameNotice(colour, n));
    EXPECT_EQ(n.type, XNoticeType::kChatColour);
    EXPECT_EQ(n.colour, 0x00123456u);
    EXPECT_EQ(n.alias, "Ann");

    // The parts differ in length and content, so a wrong split or a swap of the two would show.
    const std::vector<uint8_t> older = {9, 9}, newer = {7, 7, 7};
    ASSERT_TRUE(ReadGameNotice(MakeSyncCountersNotice(5, 1, older, newer), n));
    EXPECT_EQ(n.type, XNoticeType::kSyncCounters);
    EXPECT_EQ(n.a, 5);
    EXPECT_EQ(n.b, 1);
    EXPECT_EQ(n.older, older);
    EXPECT_EQ(n.newer, newer);

    ASSERT_TRUE(ReadGameNotice(MakeBadTurnNotice(), n));
    EXPECT_EQ(n.type, XNoticeType::kBadTurn);

    ASSERT_TRUE(ReadGameNotice(MakeNewGameNotice(StoredGame(12, "Ann", "Bob")), n));
    EXPECT_EQ(n.type, XNoticeType::kNewGame);
    EXPECT_EQ(n.game.id, 12);
    EXPECT_EQ(n.game.Alias2(), "Bob");

    XChallengeRecord ch;
    ch.id = 33;
    std::strncpy(ch.alias1, "Bob", sizeof(ch.alias1) - 1);
    ASSERT_TRUE(ReadGameNotice(MakeNewChallengeNotice(ch), n));
    EXPECT_EQ(n.type, XNoticeType::kNewChallenge);
    EXPECT_EQ(n.challenge.id, 33);
    EXPECT_EQ(n.challenge.Alias1(), "Bob");

    // Just eight bytes to compare. The notice carries them as they are, and their meaning as a
    // country list is not tested here.
    const std::vector<uint8_t> countries = {1, 0, 0, 0, 4, 0, 0, 0};
    ASSERT_TRUE(ReadGameNotice(MakeOpponentJoinedNotice(StoredGame(12, "Ann", "Bob"), countries), n));
    EXPECT_EQ(n.type, XNoticeType::kOpponentJoined);
    EXPECT_EQ(n.game.ended1, 2);
    EXPECT_EQ(n.countryPacket, countries);
}

TEST(GameNoticeTest, ShortPayloadsAndUnknownKindsAreRefused) {
    std::vector<uint8_t> colour;
    ASSERT_TRUE(MakeChatColourNotice(1, "Ann", colour));
    // Each of these kinds needs its payload in full. The opponent-joined notice gets an empty
    // country packet, so that every cut falls into the part that must be present.
    const std::vector<std::vector<uint8_t>> whole = {
        MakeChessClockNotice(1),
        MakeOpenGameNotice(2),
        colour,
        MakeNewGameNotice(StoredGame(1, "a", "b")),
        MakeNewChallengeNotice(XChallengeRecord{}),
        MakeOpponentJoinedNotice(StoredGame(1, "a", "b"), {}),
    };
    XGameNotice n;
    for (const auto& payload : whole) {
        // Tries each shorter length, from the empty payload up to one byte less than the whole.
        for (size_t cut = 0; cut < payload.size(); ++cut) {
            const std::vector<uint8_t> part(payload.begin(), payload.begin() + static_cast<long>(cut));
            EXPECT_FALSE(ReadGameNotice(part, n)) << "type " << U32At(payload, 0) << " cut at " << cut;
        }
    }
    for (uint32_t type : {6u, 11u, 0xffffffffu}) {
        // The type is written lowest byte first, so 11 becomes 0b 00 00 00. Four zero bytes
        // follow, so the payload is longer than a bare type word.
        std::vector<uint8_t> p = {static_cast<uint8_t>(type),
                                  static_cast<uint8_t>(type >> 8),
                                  static_cast<uint8_t>(type >> 16),
                                  static_cast<uint8_t>(type >> 24),
                                  0,
                                  0,
                                  0,
                                  0};
        EXPECT_FALSE(ReadGameNotice(p, n)) << type;
    }
    // An alias that does not fit the packet's 32 bytes is not sent.
    EXPECT_FALSE(MakeChatColourNotice(1, std::string(32, 'x'), colour));
    // The longest alias that fits: 31 characters and the terminating zero fill the 32 bytes.
    EXPECT_TRUE(MakeChatColourNotice(1, std::string(31, 'x'), colour));
}

TEST(GameNoticeTest, SyncCountersReadWhatIsThere) {
    XGameNotice n;
    // Older-part length beyond the payload: the older part takes what remains.
    std::vector<uint8_t> p = MakeSyncCountersNotice(1, 0, std::vector<uint8_t>{1, 2, 3}, {});
    // The length of the older part is the word at byte 12, after the type and the two counters,
    // and the parts start at byte 16. Its low byte goes from 3 to 200 while only 3 bytes follow.
    p[12] = 200;
    ASSERT_TRUE(ReadGameNotice(p, n));
    EXPECT_EQ(n.older.size(), 3u);
    EXPECT_TRUE(n.newer.empty());
    // A negative length means no older part.
    p = MakeSyncCountersNotice(1, 0, std::vector<uint8_t>{1, 2, 3}, std::vector<uint8_t>{4});
    // Four ff bytes read as -1. Nothing is taken for the older part, so all 3 + 1 = 4 remaining
    // bytes land in newer.
    p[12] = p[13] = p[14] = p[15] = 0xff;
    ASSERT_TRUE(ReadGameNotice(p, n));
    EXPECT_TRUE(n.older.empty());
    EXPECT_EQ(n.newer.size(), 4u);
    // Counters without a length word still read.
    p.resize(12);
    ASSERT_TRUE(ReadGameNotice(p, n));
    EXPECT_EQ(n.a, 1);
    // One byte less cuts into the second counter, which makes 12 bytes the shortest payload
    // accepted.
    p.resize(11);
    EXPECT_FALSE(ReadGameNotice(p, n));
}

TEST(GameNoticeTest, BinPayloadHoldsCountSizeRecordsAndNotice) {
    // The second recipient has an alias longer than its field and a negative number, the two
    // values most easily damaged when a record is packed.
    const std::vector<XNoticeRecipient> to = {{"Ann", 12, 0}, {std::string(40, 'w'), 12, -5}};
    const std::vector<uint8_t> notice = MakeLiveCommandsNotice(std::vector<uint8_t>{8, 9});
    const std::vector<uint8_t> bin = MakeBinPayload(to, notice);
    // Count and record size take 8 bytes and the two records 2 * 40, so the notice starts at byte
    // 88. As an assertion it also stops the test before the reads below could run past the end.
    ASSERT_EQ(bin.size(), 8 + 2 * 40 + notice.size());
    EXPECT_EQ(U32At(bin, 0), 2u);
    EXPECT_EQ(U32At(bin, 4), 40u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bin[8])), "Ann");
    // Within a record the alias fills the first 32 bytes, and the two numbers follow at 32 and 36.
    EXPECT_EQ(U32At(bin, 8 + 32), 12u);
    EXPECT_EQ(U32At(bin, 8 + 36), 0u);
    // A long alias is cut to 31 characters and stays terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bin[48])), std::string(31, 'w'));
    // The second record starts at 8 + 40 = 48. The cast turns the unsigned word fffffffb back into
    // -5.
    EXPECT_EQ(static_cast<int32_t>(U32At(bin, 48 + 36)), -5);
    EXPECT_TRUE(std::equal(notice.begin(), notice.end(), bin.begin() + 88));
}

}  // namespace
