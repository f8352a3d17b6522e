// Replies written by hand in their wire form and read by the client's readers; and the test
// server's replies compared with the same hand-written bytes.
#include "net/protocol/reply_readers.h"

#include <gtest/gtest.h>

#include "core/tests/support/log_capture.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "net/tests/protocol/wire_golden.h"
#include "tools/test_servers/game_world.h"

namespace {

using nettest::Golden;
using nettest::Wire;

// The reply of hand-written bytes (status 0).
#define REPLY(name, bytes) \
    XPacket name;          \
    ASSERT_TRUE(nettest::PacketOf(bytes, name))

// A game record of id 3 between Anna and Bert, side 1 having ended two turns.
std::vector<uint8_t> GameBytes(int32_t id, int32_t flags = 0) {
    // Offsets are byte positions in the 228-byte record. The 2 at byte 108 is what the reader
    // gives back as ended1, and the text at 36 is the second alias. The id at byte 0 has to agree
    // with the id sent as an item of its own, so callers pass the same number to both unless they
    // want the mismatch.
    return Golden(228)
        .I32(0, id)
        .Text(4, "Anna")
        .Text(36, "Bert")
        .Text(68, "ridavezu")
        .I32(100, 1)
        .I32(104, 1)
        .I32(108, 2)
        .I32(112, 1)
        .I32(212, flags)
        .bytes();
}

// The reply is a packet within a packet: the outer one holds a single block, and the inner one
// starts with the kind that decides what follows. One whole reply of kind 1 is checked field by
// field, then a table covers the short and broken forms.
TEST(ReplyReadersTest, GamesReplies) {
    // One command frame: type 1, version 0, a body of one byte.
    const std::vector<uint8_t> turn = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7};
    // Five inner items: kind 1, game id 3, the turn, the record and a closing 0. No clock block
    // follows, hence hasClock is false below.
    REPLY(kind1, Wire(1).Raw(Wire(5).Int(1).Int(3).Raw(turn).Raw(GameBytes(3)).Int(0).End()).End());
    XGamesReply r;
    ASSERT_EQ(ReadGamesReply(kind1, r), XGamesRead::kRead);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.gameId, 3);
    EXPECT_EQ(r.turn, turn);
    EXPECT_EQ(r.record.ended1, 2);
    EXPECT_EQ(r.record.Alias2(), "Bert");
    EXPECT_FALSE(r.hasClock);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        XGamesRead read;
    };
    // The results tell how far reading came. kNotUnpacked: the outer item is no block or the block
    // is no packet. kNoKind: the inner packet opened but does not start with a number. kCutShort:
    // the kind was known but an item behind it is absent, has the wrong size or contradicts
    // another, as when the item says game 4 and the record game 3.
    const Case cases[] = {
        {"nothing new", Wire(1).Raw(Wire(1).Int(0).End()).End(), XGamesRead::kRead},
        // The protocol lists nothing after an unknown kind: it is read, and whatever follows is left.
        {"unknown kind", Wire(1).Raw(Wire(1).Int(7).End()).End(), XGamesRead::kRead},
        {"unknown kind with items behind", Wire(1).Raw(Wire(2).Int(3).Int(99).End()).End(), XGamesRead::kRead},
        {"record of another game",
         Wire(1).Raw(Wire(5).Int(1).Int(4).Raw(turn).Raw(GameBytes(3)).Int(0).End()).End(), XGamesRead::kCutShort},
        {"record cut short", Wire(1).Raw(Wire(5).Int(1).Int(3).Raw(turn).Raw({1, 2, 3}).Int(0).End()).End(),
         XGamesRead::kCutShort},
        {"missing item", Wire(1).Raw(Wire(3).Int(1).Int(3).Raw(turn).End()).End(), XGamesRead::kCutShort},
        {"game id 0", Wire(1).Raw(Wire(5).Int(1).Int(0).Raw(turn).Raw(GameBytes(0)).Int(0).End()).End(),
         XGamesRead::kCutShort},
        {"no kind", Wire(1).Raw(Wire(0).End()).End(), XGamesRead::kNoKind},
        {"kind as a text", Wire(1).Raw(Wire(1).Text("1").End()).End(), XGamesRead::kNoKind},
        {"no nested packet", Wire(1).Int(0).End(), XGamesRead::kNotUnpacked},
        {"a block that is no packet", Wire(1).Raw({1, 2, 3}).End(), XGamesRead::kNotUnpacked},
    };
    for (const Case& c : cases) {
        REPLY(p, c.bytes);
        // A new reply for each row, so nothing read by one row can show up in the next.
        XGamesReply out;
        EXPECT_EQ(ReadGamesReply(p, out), c.read) << c.what;
    }
}

// The layout is code, text and, for the accepted turn here, the game record. A refusal has no
// record and is still a reply that reads successfully; the return value speaks of the layout, not
// of the server's answer.
TEST(ReplyReadersTest, SendTurnReplies) {
    REPLY(accepted, Wire(3).Int(1).Text("ok").Raw(GameBytes(3)).End());
    XSendTurnReply r;
    ASSERT_TRUE(ReadSendTurnReply(accepted, r));
    EXPECT_TRUE(r.hasRecord);
    EXPECT_EQ(r.message, "ok");
    REPLY(refused, Wire(2).Int(0).Text("no").End());
    // The same r is read into again on purpose: hasRecord was true after the accepted reply, so
    // the reader has to reset it.
    ASSERT_TRUE(ReadSendTurnReply(refused, r));
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.hasRecord);
    // 256 characters are too many for the message, and the whole reply is refused rather than the
    // text shortened.
    REPLY(longText, Wire(2).Int(1).Text(std::string(256, 'x')).End());
    EXPECT_FALSE(ReadSendTurnReply(longText, r));
}

// Each entry is a 44-byte description and a state, followed by the picture in some cases. As
// nothing marks the start of an entry, the reader has to judge rightly whether a picture follows;
// one wrong guess would shift all later entries.
TEST(ReplyReadersTest, AvatarEntries) {
    const std::vector<uint8_t> picture = {1, 2, 3, 4};
    // The number at byte 0 is the picture's size, 4 to match the four bytes of picture, and the
    // alias stands at byte 12.
    const std::vector<uint8_t> withPicture = Golden(44).I32(0, 4).Text(12, "Bert").bytes();
    // The alias equals the one passed to the reader, which makes this the player's own entry: its
    // picture follows although the state is 0. Carl has the same state and no picture.
    const std::vector<uint8_t> ownNoState = Golden(44).I32(0, 4).Text(12, "Anna").bytes();
    const std::vector<uint8_t> other = Golden(44).I32(0, 4).Text(12, "Carl").bytes();
    // Claims a picture of 2147483647 bytes, while no picture item follows it in the list.
    const std::vector<uint8_t> huge = Golden(44).I32(0, 0x7fffffff).Text(12, "Dora").bytes();
    // Two outer items: the entry count 4 and the block. The ten inner items are three for Bert,
    // three for Anna, two for Carl and two for Dora.
    REPLY(reply, Wire(1 + 1)
                     .Int(4)
                     .Raw(Wire(10)
                              .Raw(withPicture)
                              .Int(2)
                              .Raw(picture)
                              .Raw(ownNoState)
                              .Int(0)
                              .Raw(picture)
                              .Raw(other)
                              .Int(0)
                              .Raw(huge)
                              .Int(2)
                              .End())
                     .End());
    std::vector<XAvatarEntry> entries;
    // The reader still reports success when the last entry is refused; the entries before it are
    // kept.
    ASSERT_TRUE(ReadSyncAvatarsReply(reply, "Anna", entries));
    // Bert's picture, the own picture sent with state 0, Carl's entry without a picture; the huge
    // claim is refused without allocating it.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].hasPicture);
    EXPECT_TRUE(entries[1].hasPicture);
    EXPECT_FALSE(entries[2].hasPicture);
    // With a count of 0 no block is needed. The list still holds three entries from the reply
    // above, so the reader has to empty it.
    REPLY(none, Wire(1).Int(0).End());
    ASSERT_TRUE(ReadSyncAvatarsReply(none, "Anna", entries));
    EXPECT_TRUE(entries.empty());
}

// A broken avatar list: the entries before the break stand and the log names what was missing,
// in the words the log readers look for.
TEST(ReplyReadersTest, AvatarListFailuresAreLoggedWordForWord) {
    qrvtest::TempDir dir;
    // Made after the folder it writes to and therefore destroyed before it.
    qrvtest::LogCapture log{dir.str()};
    const std::vector<uint8_t> bert = Golden(44).Text(12, "Bert").bytes();
    // A break inside the list still counts as read and keeps the one whole entry; without a usable
    // block nothing is read. The texts differ in their _1 and _2: _1 is logged when the block is
    // absent, _2 when it is there but does not unpack.
    const struct {
        const char* what;
        std::vector<uint8_t> reply;
        bool read;
        size_t entries;
        const char* line;
    } cases[] = {
        {"an entry without its state", Wire(2).Int(2).Raw(Wire(3).Raw(bert).Int(0).Raw(bert).End()).End(), true, 1,
         "ERROR: XMultiplayerBgWin::onSentSyncAvatars_2 - failed to pop avatar state"},
        {"an entry without its description", Wire(2).Int(2).Raw(Wire(2).Raw(bert).Int(0).End()).End(), true, 1,
         "ERROR: XMultiplayerBgWin::onSentSyncAvatars_2 - failed to pop AVATAR_INFO"},
        {"no block", Wire(1).Int(1).End(), false, 0,
         "ERROR: XMultiplayerBgWin::onSentSyncAvatars_1 - failed to unpack compressed stream"},
        {"a block that is no packet", Wire(2).Int(1).Raw({1, 2}).End(), false, 0,
         "ERROR: XMultiplayerBgWin::onSentSyncAvatars_2 - failed to unpack compressed stream"},
    };
    for (const auto& c : cases) {
        REPLY(p, c.reply);
        std::vector<XAvatarEntry> entries;
        // The log is shared by all rows, so the count is taken before the call and must grow by
        // exactly one: the failure is logged, and not twice.
        const int before = log.Count(c.line);
        EXPECT_EQ(ReadSyncAvatarsReply(p, "Anna", entries), c.read) << c.what;
        EXPECT_EQ(entries.size(), c.entries) << c.what;
        EXPECT_EQ(log.Count(c.line), before + 1) << c.what;
    }
}

// Lists that hold less than their count says are treated differently: players and messages keep
// what could be read and succeed, challenges fail as a whole.
TEST(ReplyReadersTest, ListsAndProfile) {
    // The count says two, but only one block has the 456 bytes of a player record, and one player
    // comes out.
    REPLY(players,
          Wire(1)
              .Raw(Wire(4).Int(2).Raw({0, 0, 0, 0}).Raw(Golden(456).Text(304, "Bert").bytes()).Raw({1}).End())
              .End());
    std::vector<XNetPlayerRecord> list;
    ASSERT_TRUE(ReadPlayerListReply(players, list));
    EXPECT_EQ(list.size(), 1u);

    // The second message is a block of two bytes instead of 556; it is dropped and the first one
    // stays.
    REPLY(messages, Wire(3).Int(2).Raw(Golden(556).Text(12, "Bert").bytes()).Raw({1, 2}).End());
    std::vector<XNetMessageRecord> received;
    ASSERT_TRUE(ReadMessagesReply(messages, received));
    EXPECT_EQ(received.size(), 1u);

    // Two challenges are announced and one is sent, which refuses the reply even though that one
    // record is whole.
    REPLY(challenges, Wire(2).Int(2).Raw(Golden(456).I32(4, 1).bytes()).End());
    std::vector<XChallengeRecord> cl;
    EXPECT_FALSE(ReadChallengesReply(challenges, cl));

    // The profile is a nested packet: the 776-byte account record, then a number that the reader
    // hands out through its last argument.
    REPLY(profile, Wire(1).Raw(Wire(2).Raw(Golden(776).Text(4, "Anna").bytes()).Int(1).End()).End());
    XNetAccountRecord account;
    int32_t newer = 0;
    ASSERT_TRUE(ReadProfileReply(profile, account, &newer));
    EXPECT_EQ(account.Alias(), "Anna");
    EXPECT_EQ(newer, 1);
}

// Three replies are taken from the game world directly, without a connection: nothing waiting, a
// refused turn and a new game. The order matters, since the first one relies on no game having
// been added yet.
TEST(ReplyReadersTest, TheTestServersRepliesMatchTheLayouts) {
    nettest::NetScratch scratch{"Anna"};
    XGameWorld world;
    // The clock stands still, so the dates in the new game's record can be written down beforehand
    // from the same second.
    world.SetClock([] { return int64_t{1700000000}; });
    XDateTime start;
    ASSERT_TRUE(start.FromTime(1700000000));
    world.AddAccount("Anna", "secret");
    world.AddAccount("Bert", "pw");
    XConnectionState anna;
    anna.user = "Anna";
    // Nothing waits: [block: [0]].
    XPacket request, reply;
    request.PushInt(kRequestGetGames);
    world.Handle(anna, request, reply);
    EXPECT_EQ(nettest::Uncompressed(nettest::WireOf(reply)), Wire(1).Raw(Wire(1).Int(0).End()).End());
    // A refused turn: [0][text].
    XPacket turn, refused;
    // A full turn request in its order: kind, game id, turn count, data and the two game states.
    // No game 77 was added, so the refusal is about the game.
    turn.PushInt(kRequestSendTurn);
    turn.PushInt(77);
    turn.PushInt(0);
    // The length is given because the data begins with zero bytes, at which a C string would end.
    turn.PushBuffer("\0\0\0\0x", 5, false);
    turn.PushInt(1);
    turn.PushInt(1);
    world.Handle(anna, turn, refused);
    EXPECT_EQ(nettest::WireOf(refused), Wire(2).Int(0).Text("No such game.").End());
    // A new game for Anna: kind 2 with the country list, empty history and turn, record, 0.
    const int32_t id = world.AddGame("Anna", "Bert", "ridavezu", 0);
    XPacket again, fresh;
    again.PushInt(kRequestGetGames);
    world.Handle(anna, again, fresh);
    // The country list is taken from the world's own copy of the game, so its content is not
    // checked here, just its place as the third item.
    XGameWorld::Game game;
    ASSERT_TRUE(world.GetGame(id, &game));
    // Four dates lie 24 bytes apart from byte 116 on. Three are the start of the game; the one at
    // 164 is the turn limit, written as a date whose day field holds the 14 days.
    const std::vector<uint8_t> record = Golden(228)
                                            .I32(0, id)
                                            .Text(4, "Anna")
                                            .Text(36, "Bert")
                                            .Text(68, "ridavezu")
                                            .I32(100, 1)
                                            .I32(104, 1)
                                            .Date(116, start.year, start.month, start.day, start.hour,
                                                  start.minute, start.second)
                                            .Date(140, start.year, start.month, start.day, start.hour,
                                                  start.minute, start.second)
                                            .Date(164, 2000, 0, 14, 0, 0, 0)  // the longest turn limit
                                            .Date(188, start.year, start.month, start.day, start.hour,
                                                  start.minute, start.second)
                                            .bytes();
    // Seven inner items; the two empty blocks must be present, as the record is found by its
    // position behind them.
    EXPECT_EQ(nettest::Uncompressed(nettest::WireOf(fresh)),
              Wire(1)
                  .Raw(Wire(7).Int(2).Int(id).Raw(game.countryList).Raw({}).Raw({}).Raw(record).Int(0).End())
                  .End());
}

}  // namespace
