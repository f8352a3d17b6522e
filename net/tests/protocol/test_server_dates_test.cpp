// The test game server dates what it makes by its own clock: a game's start (both sides' last
// moves and the game date), the move of every accepted turn, and a new challenge. Zero dates read
// as two thousand years ago in the lobby, and every turn as long expired.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/crc32.h"
#include "net/files/game_files.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "net/rules/lobby_texts.h"
#include "net/store/server_time.h"
#include "tools/test_servers/game_world.h"

namespace {

XDateTime At(int64_t time) {
    XDateTime date;
    EXPECT_TRUE(date.FromTime(time));
    return date;
}

class TestServerDatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetClock([this] { return now; });
        world.AddAccount("Anna", "a");
        world.AddAccount("Bert", "b");
        anna.user = "Anna";
        bert.user = "Bert";
    }
    // Sends a turn of the side's count; true when the server took it.
    bool SendTurn(XConnectionState& who, int32_t game, int32_t count) {
        const std::vector<uint8_t> data = {'t', 'u', 'r', 'n', static_cast<uint8_t>(count)};
        const uint32_t crc = Crc32(data.data(), data.size());
        std::vector<uint8_t> block = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                      static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 24)};
        block.insert(block.end(), data.begin(), data.end());
        XPacket request, reply;
        request.PushInt(kRequestSendTurn);
        request.PushInt(game);
        request.PushInt(count);
        request.PushBuffer(block.data(), static_cast<int32_t>(block.size()), false);
        request.PushInt(kGameStatePlaying);
        request.PushInt(kGameStatePlaying);
        world.Handle(who, request, reply);
        int32_t result = 0;
        return reply.PopInt(&result) && result == 1;
    }
    XNetGameRecord Record(int32_t id) {
        XGameWorld::Game game;
        EXPECT_TRUE(world.GetGame(id, &game));
        return game.record;
    }

    int64_t now = 1700000000;  // 2023-11-14
    XGameWorld world;
    XConnectionState anna, bert;
};

TEST_F(TestServerDatesTest, AGameStartsAtTheServersTimeAndEachTurnDatesItsSidesMove) {
    const int32_t id = world.AddGame("Anna", "Bert", "ridavezu", 0);
    const XDateTime start = At(now);
    XNetGameRecord r = Record(id);
    EXPECT_EQ(r.lastMove1, start);
    EXPECT_EQ(r.lastMove2, start);
    EXPECT_EQ(r.gameDate, start);

    now += 3600;
    ASSERT_TRUE(SendTurn(anna, id, 0));
    r = Record(id);
    EXPECT_EQ(r.lastMove1, At(now));
    EXPECT_EQ(r.lastMove2, start);

    // A turn out of order is refused and dates nothing.
    const int64_t refusedAt = now + 60;
    now = refusedAt;
    EXPECT_FALSE(SendTurn(anna, id, 1));
    EXPECT_EQ(Record(id).lastMove1, At(refusedAt - 60));

    now += 86400;
    ASSERT_TRUE(SendTurn(bert, id, 0));
    r = Record(id);
    EXPECT_EQ(r.lastMove2, At(now));
    EXPECT_EQ(r.lastMove1, At(refusedAt - 60));
    EXPECT_EQ(r.gameDate, start);
}

// A game seeded on the command line has no challenge to take its turn limit from: it gets the
// longest one, which the game details show as days (a zero limit read "0 days").
TEST_F(TestServerDatesTest, ASeededGameGetsTheLongestTurnLimit) {
    for (const int32_t flags : {0, kGameChessClock}) {
        const XNetGameRecord r = Record(world.AddGame("Anna", "Bert", "ridavezu", flags));
        XDateTime expected;
        expected.Set(2000, 0, 14, 0, 0, 0);
        EXPECT_EQ(r.turnLimit, expected) << flags;
        EXPECT_EQ(MoveLimitDays(r.turnLimit), 14) << flags;
        // No per-move allowance on a chess clock.
        EXPECT_EQ(ChessClockAllowance(r.turnLimit), 0) << flags;
    }
}

// A seeded chess-clock game's clocks run out the seconds given after side 1's clock started: when
// the game first reached side 1's player (so that it is still playable in that player's lobby);
// side 2's clock is not started.
TEST_F(TestServerDatesTest, ASeededChessClockGameStartsSide1sClockWhenItReachesSide1) {
    const int32_t id = world.AddChessClockGame("Anna", "Bert", "ridavezu", 20);
    XGameWorld::Game game;
    ASSERT_TRUE(world.GetGame(id, &game));
    EXPECT_EQ(game.record.flags, kGameChessClock);
    EXPECT_EQ(game.record.ingameLimit, 900) << "a counted in-game limit, without which no clock is kept";
    EXPECT_EQ(game.clock.count1, 20);
    EXPECT_EQ(game.clock.count2, 20);
    EXPECT_EQ(game.clock.time1, XDateTime()) << "not started before the game is fetched";

    // Bert's fetch starts nothing; Anna's games reply carries her started clock.
    const auto fetch = [&](XConnectionState& who) {
        XPacket get, got, nested;
        get.PushInt(kRequestGetGames);
        EXPECT_TRUE(world.Handle(who, get, got));
        EXPECT_TRUE(PopNestedPacket(got, nested));
        int32_t kind = 0, gameId = 0, extra = 0;
        std::vector<uint8_t> block;
        EXPECT_TRUE(nested.PopInt(&kind) && nested.PopInt(&gameId));
        EXPECT_EQ(gameId, id);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(nested.PopBuffer(&block));
        XNetGameRecord record;
        XChessClock clock;
        EXPECT_TRUE(PopGameRecord(nested, record) && nested.PopInt(&extra) && PopChessClockBlock(nested, clock));
        return clock;
    };
    now += 600;
    EXPECT_EQ(fetch(bert).time1, XDateTime());
    now += 60;
    const XDateTime started = At(now);
    XChessClock clock = fetch(anna);
    EXPECT_EQ(clock.time1, started);
    EXPECT_EQ(clock.count1, 20);
    EXPECT_EQ(clock.time2, XDateTime());
    now += 30;
    EXPECT_EQ(fetch(anna).time1, started) << "started once";

    const struct {
        int64_t after;
        bool left;
    } cases[] = {{0, true}, {19, true}, {20, false}, {3600, false}};
    ASSERT_TRUE(world.GetGame(id, &game));
    for (const auto& c : cases) {
        int64_t remaining = 0, allowanceLeft = 0;
        EXPECT_EQ(ChessClockTimeLeft(clock.count1, clock.time1, game.record.turnLimit, remaining, allowanceLeft,
                                     true, started.ToTime() + c.after),
                  c.left)
            << c.after;
    }
}

TEST_F(TestServerDatesTest, AnAcceptedChallengeMakesAGameOfNowWithTheChallengesTurnLimit) {
    XChallengeRecord challenge;
    std::strcpy(challenge.alias1, "Anna");
    std::strcpy(challenge.alias2, "Bert");
    std::strcpy(challenge.scenario, "ridavezu");
    challenge.turnLimit.Set(2000, 0, 3, 0, 0, 0);  // three days a turn
    XPacket sync, synced;
    sync.PushInt(kRequestSyncChallenges);
    sync.PushInt(1);
    PushChallengeRecord(sync, challenge);
    world.Handle(anna, sync, synced);
    const std::vector<XChallengeRecord> stored = world.Challenges();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].date, At(now));

    now += 600;
    XPacket accept, accepted;
    accept.PushInt(kRequestAcceptChallenge);
    PushChallengeRecord(accept, stored[0]);
    ASSERT_TRUE(world.Handle(bert, accept, accepted));
    int32_t id = 0;
    ASSERT_TRUE(accepted.PopInt(&id));
    const XNetGameRecord r = Record(id);
    EXPECT_EQ(r.gameDate, At(now));
    EXPECT_EQ(r.lastMove1, At(now));
    EXPECT_EQ(r.lastMove2, At(now));
    EXPECT_EQ(r.turnLimit, challenge.turnLimit);
}

}  // namespace
