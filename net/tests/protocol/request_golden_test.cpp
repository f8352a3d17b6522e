// Golden bytes of the client's requests, written by hand from the protocol's layouts: the test
// server reuses the client's packet code, so a layout mistake made on both sides would otherwise
// pass every round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/crc32.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/actions/turn_actions.h"
#include "net/connection/game_server.h"
#include "net/files/game_files.h"
#include "net/files/profile_files.h"
#include "net/protocol/one_off_requests.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/wire_golden.h"

namespace {

using nettest::Golden;
using nettest::Wire;

// Takes the request as the action holds it at this moment. Where the start handler fills in the
// request, as for the sync lists, the action has to go through Started instead.
std::vector<uint8_t> RequestOf(XAction& action) {
    return nettest::Uncompressed(nettest::WireOf(action.RequestCopy()));
}

// The same for a packet built without an action.
std::vector<uint8_t> Bytes(XPacket& packet) {
    return nettest::Uncompressed(nettest::WireOf(packet));
}

// The action queue is shared by the whole process, so each test gives it up at its end and the
// next one starts without leftovers. The destructor's body runs before the members are destroyed,
// so the queue goes while the scratch profile still exists.
class RequestGoldenTest : public ::testing::Test {
protected:
    ~RequestGoldenTest() override { ReleaseActionQueue(); }
    // Runs a start handler as the queue would (no connection: the send goes nowhere).
    std::vector<uint8_t> Started(std::unique_ptr<XAction> action) {
        // The plain pointer is taken first because AddAction is given the unique_ptr itself and
        // may empty it.
        XAction* raw = action.get();
        GetActionQueue()->AddAction(action, kActionNoAnchor, true);
        GetActionQueue()->Start(false);
        // The bytes are copied out before Clear drops the action; raw must not be used after that.
        std::vector<uint8_t> bytes = RequestOf(*raw);
        GetActionQueue()->Clear(true);
        return bytes;
    }
    // A game between Anna and Bert with both states 1, which are the two closing numbers of a
    // send-turn request. Fields not set here keep the record's defaults.
    XNetGameRecord Game(int32_t id) {
        XNetGameRecord r;
        r.id = id;
        std::strcpy(r.alias1, "Anna");
        std::strcpy(r.alias2, "Bert");
        std::strcpy(r.scenario, "ridavezu");
        r.state1 = r.state2 = 1;
        return r;
    }
    // The scratch profile belongs to Anna, which is where the alias in the own profile request
    // comes from.
    nettest::NetScratch scratch{"Anna"};
};

// Requests whose bytes depend on no stored game. The whole table, with the two started actions, is
// built before the first comparison.
TEST_F(RequestGoldenTest, FixedRequests) {
    XPacket none;
    struct Case {
        const char* what;
        std::vector<uint8_t> actual;
        std::vector<uint8_t> expected;
    };
    XPacket info, infoCached, del, delAccount;
    // Without a picture the request ends in a single 0, three items in all. With one, the 0
    // becomes 2 and two numbers follow, five items. 0xCAFEBABE does not fit a signed 32-bit
    // number, so the expected item is the negative number with the same bits.
    BuildPlayerInfoRequest(info, "Bert", false, 0, 0);
    BuildPlayerInfoRequest(infoCached, "Bert", true, 300, 0xCAFEBABE);
    BuildAvatarDeleteRequest(del);
    BuildDeleteAccountRequest(delAccount);
    const Case cases[] = {
        {"get games", RequestOf(*CreateGetGamesAction({}, {})), Wire(1).Int(92).End()},
        {"sync games", RequestOf(*CreateSyncGamesAction()), Wire(1).Int(73).End()},
        {"player list", RequestOf(*CreateGetPlayersAction({}, {})), Wire(1).Int(75).End()},
        {"messages", RequestOf(*CreateGetMessagesAction({}, {})), Wire(1).Int(62).End()},
        {"own profile", RequestOf(*CreateGetProfileAction({}, {})), Wire(2).Int(90).Text("Anna").End()},
        {"open game ack", RequestOf(*CreateOpenGameAckAction({}, {})), Wire(1).Int(1).End()},
        {"player info, no picture here", Bytes(info), Wire(3).Int(93).Text("Bert").Int(0).End()},
        {"player info, picture here", Bytes(infoCached),
         Wire(5).Int(93).Text("Bert").Int(2).Int(300).Int(static_cast<int32_t>(0xCAFEBABE)).End()},
        {"avatar delete", Bytes(del), Wire(1).Int(88).End()},
        {"account delete", Bytes(delAccount), Wire(1).Int(33).End()},
        {"nothing to sync: avatars", Started(CreateSyncAvatarsAction(GetActionHandler(18), {})),
         Wire(2).Int(110).Int(0).End()},
        {"nothing to sync: challenges", Started(CreateSyncChallengesAction(GetActionHandler(9), {})),
         Wire(2).Int(46).Int(0).End()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// The first argument decides the follow-up's request: 1 gives a packet holding just a 1, 0 gives a
// packet without items.
TEST_F(RequestGoldenTest, FollowUpsOfTheGamesFlow) {
    XActionQueue* queue = GetActionQueue();
    auto current = CreateGetGamesAction({}, {});
    // Follow-ups are placed relative to this action, so its address is kept before the queue takes
    // it over.
    XAction* anchor = current.get();
    queue->AddAction(current, kActionNoAnchor, true);
    ASSERT_TRUE(CreateNextGamesAction(1, 5, anchor));
    ASSERT_TRUE(CreateNextGamesAction(0, 5, anchor));
    // Inserted directly after the current action: the latest first.
    XAction* empty = queue->FindAction(kActionGetGames);
    // With both follow-ups queued, the lookup gives the one made with 1, not the current action,
    // whose request would hold 92.
    EXPECT_EQ(RequestOf(*empty), Wire(1).Int(1).End());
    queue->Clear(true);
    auto again = CreateGetGamesAction({}, {});
    // Clear dropped the first action, so the anchor has to be set anew before it is used again.
    anchor = again.get();
    queue->AddAction(again, kActionNoAnchor, true);
    CreateNextGamesAction(0, 5, anchor);
    EXPECT_EQ(RequestOf(*queue->FindAction(kActionGetGames)), Wire(0).End());
}

// The action is given just the game id; turn count, states and data come from the store. The
// record and the pending turn must therefore be written before the action starts.
TEST_F(RequestGoldenTest, SendTurn) {
    ASSERT_TRUE(MakeGameFolder(5));
    XNetGameRecord game = Game(5);
    // Both sides' counts are 3, so the 3 in the request is right whichever side it is taken from.
    game.ended1 = 3;
    game.ended2 = 3;
    ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(5, game));
    XMemoryStream turn;
    turn.Write("abc", 3);
    // Back to the start, so that the stored turn is the three bytes written and not the nothing
    // behind them.
    turn.Seek(0, 0);
    ASSERT_TRUE(GetNetDataStore()->WritePendingTurn(5, turn));
    const uint32_t crc = Crc32("abc", 3);
    // The turn travels behind its checksum, lowest byte first: four bytes of CRC and then "abc",
    // seven in all. The CRC covers the turn data alone.
    const std::vector<uint8_t> block = {static_cast<uint8_t>(crc),
                                        static_cast<uint8_t>(crc >> 8),
                                        static_cast<uint8_t>(crc >> 16),
                                        static_cast<uint8_t>(crc >> 24),
                                        'a',
                                        'b',
                                        'c'};
    EXPECT_EQ(Started(CreateSendTurnAction(5, false, GetActionHandler(3), {})),
              Wire(6).Int(68).Int(5).Int(3).Raw(block).Int(1).Int(1).End());
}

// Two ways to send ids: finished games follow their count as items of the request itself, 58, 2,
// 5, 9, while broken games go as count and ids in a nested packet.
TEST_F(RequestGoldenTest, ListsOfIds) {
    ASSERT_TRUE(AppendFinishedGame(5));
    ASSERT_TRUE(AppendFinishedGame(9));
    EXPECT_EQ(Started(CreateTimeoutGamesAction(GetActionHandler(13), {})),
              Wire(4).Int(58).Int(2).Int(5).Int(9).End());
    ASSERT_TRUE(AppendBrokenGame(4));
    EXPECT_EQ(Started(CreateBrokenGamesAction(GetActionHandler(11), {})),
              Wire(2).Int(131).Raw(Wire(2).Int(1).Int(4).End()).End());
}

TEST_F(RequestGoldenTest, RecordsTravelWhole) {
    XChallengeRecord challenge;
    challenge.id = 12;
    std::strcpy(challenge.alias1, "Bert");
    // The id lies at byte 4 and the alias at byte 8. All 456 bytes are compared, so the fields the
    // test leaves alone must go out with their defaults too.
    const std::vector<uint8_t> challengeBytes = Golden(456).I32(4, 12).Text(8, "Bert").bytes();
    EXPECT_EQ(RequestOf(*CreateAcceptedGameAction(challenge, {}, {})),
              Wire(2).Int(67).Raw(challengeBytes).End());

    // Observing: both sides' picture descriptions; none is cached, so each is the alias at byte 12
    // with state 0.
    const std::vector<uint8_t> anna = Golden(44).Text(12, "Anna").bytes();
    const std::vector<uint8_t> bert = Golden(44).Text(12, "Bert").bytes();
    EXPECT_EQ(Started(CreateObserveGameAction(Game(8), GetActionHandler(21), {})),
              Wire(6).Int(71).Int(8).Raw(anna).Int(0).Raw(bert).Int(0).End());

    const std::vector<uint8_t> picture = {0xFF, 0xD8, 0x01};
    XPacket upload;
    // The file name's ending decides: .png is refused, .JPG is taken in capitals as well. The same
    // packet is used for both calls, so nothing of the refused one may remain in the finished
    // request.
    EXPECT_FALSE(BuildAvatarUploadRequest(upload, "me.png", picture));
    ASSERT_TRUE(BuildAvatarUploadRequest(upload, "me.JPG", picture));
    // The nested packet holds the size 3, the CRC, the sum of the picture's bytes, 255 + 216 + 1 =
    // 472, and the picture.
    EXPECT_EQ(Bytes(upload), Wire(2)
                                 .Int(85)
                                 .Raw(Wire(4)
                                          .Int(3)
                                          .Int(static_cast<int32_t>(Crc32(picture.data(), 3)))
                                          .Int(0xFF + 0xD8 + 1)
                                          .Raw(picture)
                                          .End())
                                 .End());
}

}  // namespace
