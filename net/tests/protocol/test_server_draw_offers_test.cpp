// The test game server keeps draw offers as the clients send them: a challenge record with change
// code 4 and the game id in its games-offered field stays on the server with that code and its
// agreement bits, for both players' challenge syncs, until a client clears the answered offer by
// sending it withdrawn. (It once took every record with code 4 for a withdrawal and dropped it,
// so the offering player's draw button came back at the next sync.)
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "tools/test_servers/game_world.h"

namespace {

constexpr int32_t kDrawCode = 4;

class TestServerDrawOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetClock([] { return int64_t{1700000000}; });
        world.AddAccount("Anna", "a");
        world.AddAccount("Bert", "b");
        world.AddAccount("Cleo", "c");
        anna.user = "Anna";
        bert.user = "Bert";
        cleo.user = "Cleo";
        game = world.AddGame("Anna", "Bert", "ridavezu", 0);
    }
    // A challenge sync of the records given; the records of the reply.
    std::vector<XChallengeRecord> Sync(XConnectionState& who, const std::vector<XChallengeRecord>& sent = {}) {
        XPacket request, reply;
        request.PushInt(kRequestSyncChallenges);
        request.PushInt(static_cast<int32_t>(sent.size()));
        for (const XChallengeRecord& r : sent) PushChallengeRecord(request, r);
        EXPECT_TRUE(world.Handle(who, request, reply));
        int32_t n = -1;
        EXPECT_TRUE(reply.PopInt(&n));
        std::vector<XChallengeRecord> out(n > 0 ? n : 0);
        for (XChallengeRecord& r : out) EXPECT_TRUE(PopChallengeRecord(reply, r));
        return out;
    }
    // Anna's offer in the game, as her lobby makes it.
    XChallengeRecord Offer() const {
        XChallengeRecord offer;
        std::strcpy(offer.alias1, "Anna");
        std::strcpy(offer.alias2, "Bert");
        std::strcpy(offer.scenario, "ridavezu");
        offer.gamesOffered = game;
        offer.agreement = kAgreedSide1;
        offer.status = kDrawCode;
        offer.kindFlags = 2;
        return offer;
    }

    XGameWorld world;
    XConnectionState anna, bert, cleo;
    int32_t game = 0;
};

TEST_F(TestServerDrawOffersTest, AnOfferAndItsAnswerReachBothPlayersUntilTheAnswerIsCleared) {
    const std::vector<XChallengeRecord> sent = Sync(anna, {Offer()});
    ASSERT_EQ(sent.size(), 1u) << "the offer comes back to its sender";
    EXPECT_NE(sent[0].id, 0) << "the server numbers it";
    EXPECT_EQ(sent[0].status, kDrawCode) << "still a draw record, not a plain challenge";
    EXPECT_EQ(sent[0].agreement, kAgreedSide1);
    EXPECT_EQ(sent[0].gamesOffered, game);
    EXPECT_EQ(Sync(anna).size(), 1u) << "a later sync keeps it";
    EXPECT_TRUE(Sync(cleo).empty()) << "no one else's business";

    // Bert sees it and refuses: the answer reaches Anna with both bits.
    std::vector<XChallengeRecord> seen = Sync(bert);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, kDrawCode);
    XChallengeRecord answer = seen[0];
    answer.status = (answer.status & ~0x08) | kDrawCode;
    answer.agreement |= kAgreedNotOpen;
    Sync(bert, {answer});
    seen = Sync(anna);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].agreement, kAgreedSide1 | kAgreedNotOpen);
    EXPECT_EQ(seen[0].status, kDrawCode);

    // Anna's client clears the refused offer by sending it withdrawn: gone for both.
    XChallengeRecord cleared = seen[0];
    cleared.agreement |= kAgreedWithdrawn;
    EXPECT_TRUE(Sync(anna, {cleared}).empty());
    EXPECT_TRUE(Sync(bert).empty());
}

TEST_F(TestServerDrawOffersTest, DeclinedAndWithdrawnChallengesStillCloseAndLeave) {
    XChallengeRecord challenge;
    std::strcpy(challenge.alias1, "Anna");
    std::strcpy(challenge.alias2, "Bert");
    challenge.agreement = kAgreedSide1;
    challenge.status = kChallengeOpen;
    std::vector<XChallengeRecord> seen = Sync(anna, {challenge});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, 0) << "an open challenge";
    XChallengeRecord declined = seen[0];
    declined.status = kChallengeWithdrawn;
    declined.agreement |= kAgreedNotOpen;
    seen = Sync(bert, {declined});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, kDrawCode) << "answered closed";
    XChallengeRecord cleared = seen[0];
    cleared.agreement |= kAgreedWithdrawn;
    EXPECT_TRUE(Sync(anna, {cleared}).empty());
}

TEST_F(TestServerDrawOffersTest, ASeededOfferIsTheOpponentsAsIfSynced) {
    EXPECT_FALSE(world.AddDrawOffer(game + 1, "Bert")) << "no such game";
    EXPECT_FALSE(world.AddDrawOffer(game, "Cleo")) << "not her game";
    ASSERT_TRUE(world.AddDrawOffer(game, "Bert"));
    const std::vector<XChallengeRecord> seen = Sync(anna);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].id, 0);
    EXPECT_EQ(seen[0].status, kDrawCode);
    EXPECT_EQ(seen[0].agreement, kAgreedSide2) << "Bert plays side 2";
    EXPECT_EQ(seen[0].gamesOffered, game);
    EXPECT_STREQ(seen[0].alias1, "Anna");
    EXPECT_STREQ(seen[0].alias2, "Bert");
    EXPECT_STREQ(seen[0].scenario, "ridavezu");
}

}  // namespace
