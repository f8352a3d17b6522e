// The test game server's world kept in a file: a server started again on the file of one that
// was killed goes on with the same game, and a turn it took before is delivered once to the
// opponent; a damaged file is refused, never half read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/crc32.h"
#include "core/tests/support/log_capture.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "tools/test_servers/game_world.h"

namespace {

// Request 68 of the player with a turn of the bytes given.
void SendTurn(XGameWorld& world, const std::string& user, int32_t gameId, int32_t count,
              const std::vector<uint8_t>& turn, std::string* answer) {
    XConnectionState session;
    session.user = user;
    std::vector<uint8_t> block(4);
    const uint32_t crc = Crc32(turn.data(), turn.size());
    for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(crc >> (8 * i));
    block.insert(block.end(), turn.begin(), turn.end());
    XPacket request, reply;
    request.PushInt(kRequestSendTurn);
    request.PushInt(gameId);
    request.PushInt(count);
    request.PushBuffer(block.data(), static_cast<int32_t>(block.size()), false);
    request.PushInt(1);
    request.PushInt(1);
    ASSERT_TRUE(world.Handle(session, request, reply));
    int32_t result = 0;
    ASSERT_TRUE(reply.PopInt(&result));
    ASSERT_TRUE(reply.PopText(answer));
}

// The kind of the next delivery the player's games request gets (0 nothing new), taken.
int32_t FetchOne(XGameWorld& world, XConnectionState& session) {
    XPacket request, reply, nested;
    if (session.lastRequest == kRequestGetGames) {
        request.PushInt(kRequestFollowUp);
    } else {
        request.PushInt(kRequestGetGames);
    }
    EXPECT_TRUE(world.Handle(session, request, reply));
    int32_t kind = -1;
    EXPECT_TRUE(PopNestedPacket(reply, nested));
    EXPECT_TRUE(nested.PopInt(&kind));
    return kind;
}

}  // namespace

TEST(TestServerWorldFile, AServerStartedAgainOnTheFileDeliversTheKeptTurnOnce) {
    qrvtest::TempDir dir;
    const std::string file = dir / "world.bin";
    int32_t gameId = 0;
    {
        XGameWorld first;
        first.AddAccount("Anna", "secret");
        first.AddAccount("Bert", "pw");
        gameId = first.AddGame("Bert", "Anna", "ridavezu", 0);
        ASSERT_TRUE(first.KeepInFile(file));
        ASSERT_TRUE(std::filesystem::exists(file)) << "the world made by the options is written at once";
        XConnectionState anna;
        anna.user = "Anna";
        // Anna takes the new game; then Bert's first turn is accepted, and the server is "killed".
        EXPECT_EQ(FetchOne(first, anna), kGamesNewGame);
        EXPECT_EQ(FetchOne(first, anna), kGamesNothingNew);
        std::string answer;
        SendTurn(first, "Bert", gameId, 0, {1, 2, 3}, &answer);
        EXPECT_EQ(answer, "Turn accepted.");
    }
    XGameWorld second;
    // Options of the new start make another world; the file's replaces it.
    second.AddAccount("Somebody", "else");
    ASSERT_TRUE(second.KeepInFile(file));
    XGameWorld::Account account;
    EXPECT_TRUE(second.GetAccount("Anna", &account));
    EXPECT_EQ(account.password, "secret");
    EXPECT_FALSE(second.GetAccount("Somebody", &account));
    XGameWorld::Game game;
    ASSERT_TRUE(second.GetGame(gameId, &game));
    EXPECT_EQ(game.record.ended1, 1);
    EXPECT_EQ(game.history, (std::vector<uint8_t>{1, 2, 3}));
    // Bert's turn sent again after the restart (its reply was lost with the server) is taken once.
    std::string answer;
    SendTurn(second, "Bert", gameId, 0, {1, 2, 3}, &answer);
    EXPECT_EQ(answer, "Turn accepted.");
    ASSERT_TRUE(second.GetGame(gameId, &game));
    EXPECT_EQ(game.record.ended1, 1);
    EXPECT_EQ(second.PendingDeliveries("Anna"), 1u);
    XConnectionState anna;
    anna.user = "Anna";
    EXPECT_EQ(FetchOne(second, anna), kGamesTurn);
    EXPECT_EQ(FetchOne(second, anna), kGamesNothingNew);
    // And the taken delivery is gone from the file too.
    XGameWorld third;
    ASSERT_TRUE(third.KeepInFile(file));
    EXPECT_EQ(third.PendingDeliveries("Anna"), 0u);
    // A new game made after the restart gets the next number.
    EXPECT_EQ(third.AddGame("Anna", "Bert", "ridavezu", 0), gameId + 1);
}

TEST(TestServerWorldFile, ADamagedFileIsRefusedAndLeftAsItWas) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    const std::string file = dir / "world.bin";
    {
        XGameWorld world;
        world.AddAccount("Anna", "secret");
        world.AddGame("Anna", "Bert", "ridavezu", 0);
        ASSERT_TRUE(world.KeepInFile(file));
    }
    const auto size = std::filesystem::file_size(file);
    for (const uintmax_t keep : {uintmax_t{0}, uintmax_t{12}, size / 2, size - 1}) {
        SCOPED_TRACE(keep);
        const std::string cut = dir / "cut.bin";
        std::filesystem::copy_file(file, cut, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(cut, keep);
        XGameWorld world;
        world.AddAccount("Bert", "pw");
        EXPECT_FALSE(world.KeepInFile(cut));
        EXPECT_EQ(std::filesystem::file_size(cut), keep) << "a refused file is never written over";
        XGameWorld::Account account;
        EXPECT_TRUE(world.GetAccount("Bert", &account)) << "nothing of a refused file is taken";
        EXPECT_FALSE(world.GetAccount("Anna", &account));
    }
}
