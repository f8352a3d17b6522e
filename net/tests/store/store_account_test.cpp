// The account record and the players of the data store.
#include <gtest/gtest.h>

#include "net/files/id_list_file.h"
#include "net/files/profile_files.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

TEST(StoreAccountTest, AccountTakesThePlaceFromThePlayerListAndSetsTheOffset) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    XNetPlayerRecord me = nettest::Player("Tester");
    me.place = 17;
    // The list has to be stored first: the account takes its place 17 from the entry with the same
    // alias.
    ASSERT_TRUE(store.SetPlayers({me, nettest::Player("Bob", 5, 2100)}));
    XNetAccountRecord account = nettest::Account("Tester", 3);
    account.serverTime.FromTime(nettest::gTestNow - 30);
    ASSERT_TRUE(store.SetAccountRecord(account));
    XNetAccountRecord back;
    ASSERT_TRUE(store.GetAccountRecord(back));
    EXPECT_EQ(back.place, 17);
    int64_t offset = 0;
    store.GetTimeOffset(offset);
    // The offset is local time minus server time, here gTestNow - (gTestNow - 30) = 30.
    EXPECT_EQ(offset, 30);
    EXPECT_TRUE(store.HasAccountDate());
}

TEST(StoreAccountTest, PlayersComeBackFromTheirFile) {
    nettest::NetScratch scratch;
    ASSERT_TRUE(GetNetDataStore()->SetPlayers({nettest::Player("Bob", 5, 2100), nettest::Player("Carol")}));
    EXPECT_FALSE(IsPlayerListStampOld(1));
    // Releasing drops the store in memory, so the next one has to read the file. The global is
    // reset in between so that 2100 shows the load raising it.
    ReleaseNetDataStore();
    gMaxPlayerRating = 1500.0;
    XNetDataStore& store = *GetNetDataStore();
    EXPECT_EQ(store.Players().size(), 2u);
    XNetPlayerRecord bob;
    ASSERT_TRUE(store.GetPlayer("Bob", bob));
    EXPECT_EQ(bob.rank, 5);
    EXPECT_EQ(gMaxPlayerRating, 2100.0);
    EXPECT_FALSE(store.FindPlayer("Zed").has_value());
}

TEST(StoreAccountTest, AnotherProfileGetsItsOwnStoreAndTheListsStayWithTheirProfile) {
    nettest::NetScratch scratch;
    XNetDataStore* tester = GetNetDataStore();
    tester->UpdateGameRecord(4, nettest::GameRecord(4, "Tester", "Bob", 0, 0));
    tester->AcknowledgeGame(4);
    tester->AddToIgnoreList(12);
    gOwnAlias = "Other";  // the front end made another profile current without a release
    // A current alias that differs from the store's owner leads to a new store here; the tester
    // pointer is not used again after this call.
    XNetDataStore* other = GetNetDataStore();
    EXPECT_EQ(other->OwnerAlias(), "Other");
    EXPECT_TRUE(other->Games().empty());
    XIdList ignored;
    EXPECT_FALSE(ReadIdListFile(ignored, kIdListIgnore));  // nothing of Tester's in Other's folder
    gOwnAlias = "Tester";
    // Other's store is released while Tester is current. Its empty lists must not land in Tester's
    // folder, or the 12 below would be gone.
    ReleaseNetDataStore();
    EXPECT_TRUE(ReadIdListFile(ignored, kIdListIgnore));
    EXPECT_EQ(ignored, XIdList{12});
    EXPECT_EQ(GetNetDataStore()->AcknowledgedGames(), XIdList{4});
}

TEST(StoreAccountTest, RecordWithoutServerTimeLeavesTheOffset) {
    nettest::NetScratch scratch;
    XNetDataStore& store = *GetNetDataStore();
    ASSERT_TRUE(store.SaveTimeOffset(nettest::gTestNow - 25));
    XNetAccountRecord local = nettest::Account("Tester", 1);
    // An unset server time must be skipped, since taking it as a real date would replace the saved
    // 25 seconds with a meaningless offset.
    local.serverTime = XDateTime{};  // a local profile's record
    ASSERT_TRUE(store.SetAccountRecord(local));
    int64_t offset = 0;
    store.GetTimeOffset(offset);
    EXPECT_EQ(offset, 25);
}
