// The games of the online data store: new and acknowledged turns, the folders it loads, the
// pending uploads and their caches, and the time offset.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/base/streams/memory_stream.h"
#include "net/files/game_files.h"
#include "net/files/profile_files.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

using nettest::GameRecord;

namespace {

std::unique_ptr<XMemoryStream> Turn(std::initializer_list<uint8_t> bytes) {
    auto s = std::make_unique<XMemoryStream>(64);
    std::vector<uint8_t> v(bytes);
    s->Write(v.data(), static_cast<int32_t>(v.size()));
    return s;
}

}  // namespace

TEST(StoreGamesTest, OwnTurnIsNewUntilAcknowledgedAndUntilTheTurnPasses) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    ASSERT_TRUE(store.UpdateGameRecord(5, GameRecord(5, "Tester", "Bob", 2, 2)));
    EXPECT_TRUE(store.IsNewTurnGame(5));
    EXPECT_TRUE(store.AcknowledgeGame(5));
    EXPECT_FALSE(store.IsNewTurnGame(5));
    EXPECT_EQ(store.AcknowledgedGames(), XIdList{5});
    // Later records of the same own turn keep it acknowledged.
    ASSERT_TRUE(store.UpdateGameRecord(5, GameRecord(5, "Tester", "Bob", 2, 2)));
    EXPECT_FALSE(store.IsNewTurnGame(5));
    // The opponent's turn removes it from both lists, and the next own turn is new again.
    ASSERT_TRUE(store.UpdateGameRecord(5, GameRecord(5, "Tester", "Bob", 3, 2)));
    EXPECT_TRUE(store.AcknowledgedGames().empty());
    ASSERT_TRUE(store.UpdateGameRecord(5, GameRecord(5, "Tester", "Bob", 3, 3)));
    EXPECT_TRUE(store.IsNewTurnGame(5));
    // The record is in the game's folder.
    XNetGameRecord onDisk;
    ASSERT_TRUE(store.ReadGameRecordFile(5, onDisk));
    EXPECT_EQ(onDisk.ended1, 3);
}

TEST(StoreGamesTest, LoadsGameFoldersByTheirLeadingDigits) {
    nettest::NetScratch scratch;
    for (const auto& [name, id] : std::vector<std::pair<std::string, int32_t>>{
             {"000000123", 123}, {"000000077", 77}, {"000000000", 0}, {"abc", 0}}) {
        const std::string folder = NetProfileFolder() + "/" + name;
        std::filesystem::create_directories(folder);
        XNetGameRecord r = GameRecord(id, "Tester", "Bob", 1, 1);
        r.ingameLimit = 0;
        const auto bytes = SerializeGameRecord(r);
        ASSERT_TRUE(nettest::WriteRaw(folder + "/info.bin", std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    std::filesystem::create_directories(NetProfileFolder() + "/000000009");  // no info.bin: left out
    std::filesystem::create_directories(NetProfileFolder() + "/77.old");     // names game 77 again
    std::filesystem::create_directories(NetProfileFolder() + "/99999999999"); // beyond an int32
    XNetDataStore& store = *GetNetDataStore();
    const auto games = store.Games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_TRUE(games.count(123));
    EXPECT_TRUE(games.count(77));
    EXPECT_EQ(games.at(123).ingameLimit, kDefaultIngameLimit);
    EXPECT_EQ(store.NewTurnGames(), (XIdList{77, 123}));
    EXPECT_TRUE(std::filesystem::exists(NetProfileFolder() + "/000000009"));
}

TEST(StoreGamesTest, PendingTurnCaches) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    ASSERT_TRUE(store.UpdateGameRecord(8, GameRecord(8, "Tester", "Bob", 0, 0)));
    EXPECT_TRUE(store.DeletePendingTurn(8));  // nothing there: still a success, cached as none
    EXPECT_FALSE(store.HasPendingTurn(8));
    auto first = Turn({1, 2, 3});
    ASSERT_TRUE(store.WritePendingTurn(8, *first));
    EXPECT_TRUE(store.HasPendingTurn(8));
    EXPECT_FALSE(store.IsGameIdle(8));
    auto second = Turn({4});
    EXPECT_FALSE(store.WritePendingTurn(8, *second));  // the first waits: refused, cache forgotten
    EXPECT_TRUE(store.HasPendingTurn(8));              // asks the file again and finds it
    EXPECT_TRUE(store.DeletePendingTurn(8));
    EXPECT_TRUE(store.IsGameIdle(8));
    std::vector<int32_t> pending;
    CollectGamesWithPendingTurn(pending);
    EXPECT_TRUE(pending.empty());
}

TEST(StoreGamesTest, AITurnFilesFollowTheSideToMove) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    // The AI plays side 2 and is to move (side 1 ended more turns).
    ASSERT_TRUE(store.UpdateGameRecord(3, GameRecord(3, "Tester", "Oren_AI", 2, 1)));
    auto turn = Turn({5, 6});
    ASSERT_TRUE(WriteGamePacketOut(3, *turn));
    EXPECT_FALSE(store.OpenGamePacketOut(3, nullptr, false));
    EXPECT_TRUE(store.OpenGamePacketOut(3, nullptr, true));
    auto aiTurn = Turn({7});
    ASSERT_TRUE(store.WritePendingAITurn(3, *aiTurn));
    EXPECT_TRUE(store.HasPendingAITurn(3));
    // The AI plays side 1 in another game, also to move.
    ASSERT_TRUE(store.UpdateGameRecord(4, GameRecord(4, "Tavi_AI", "Tester", 1, 1)));
    auto aiTurn4 = Turn({8});
    ASSERT_TRUE(store.WritePendingAITurn(4, *aiTurn4));
    std::vector<int32_t> order;
    CollectGamesWithPendingAITurn(order);
    EXPECT_EQ(order, (std::vector<int32_t>{4, 3}));
}

TEST(StoreGamesTest, ReceivedTurnWaitsWhileAnOwnTurnIsPending) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    ASSERT_TRUE(store.UpdateGameRecord(6, GameRecord(6, "Tester", "Bob", 1, 1)));
    auto own = Turn({1});
    ASSERT_TRUE(store.WritePendingTurn(6, *own));
    XPacket packet;
    packet.PushBuffer("ab", 2, false);
    EXPECT_FALSE(store.WritePendingTurn(6, *own));
    EXPECT_FALSE(store.WriteGamePacketIn(6, packet));
    EXPECT_FALSE(HasGamePacketIn(6));
    ASSERT_TRUE(store.DeletePendingTurn(6));
    EXPECT_TRUE(store.WriteGamePacketIn(6, packet));
    XPacket second;
    second.PushInt(2);
    EXPECT_FALSE(store.WriteGamePacketIn(6, second));
}

TEST(StoreGamesTest, TimeOffsetFromTheAccountAndFromTheFile) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    ASSERT_TRUE(store.SaveTimeOffset(nettest::gTestNow - 90));
    int64_t offset = 0;
    ASSERT_TRUE(store.GetTimeOffset(offset));
    EXPECT_EQ(offset, 90);
    // An offset of exactly 0 in memory reads the file every time.
    ASSERT_TRUE(store.SaveTimeOffset(nettest::gTestNow));
    ASSERT_TRUE(WriteTimeOffsetFile(42));
    store.GetTimeOffset(offset);
    EXPECT_EQ(offset, 42);
}

TEST(StoreGamesTest, RecordsAreReadWhileAnotherThreadUpdates) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    ASSERT_TRUE(store.UpdateGameRecord(1, GameRecord(1, "Tester", "Bob", 0, 0)));
    std::thread reader([&store] {
        for (int i = 0; i < 200; ++i) {
            XNetGameRecord r;
            ASSERT_TRUE(store.GetGameRecord(1, &r));
            ASSERT_EQ(r.Alias2(), "Bob");
            store.HasPendingTurn(1);
        }
    });
    for (int i = 0; i < 50; ++i) store.UpdateGameRecord(1, GameRecord(1, "Tester", "Bob", i, i));
    reader.join();
}
