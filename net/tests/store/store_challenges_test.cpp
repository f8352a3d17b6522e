// The challenges of the data store: acceptability, new and seen lists, the list queries by
// category and the own mentoring challenge.
#include <gtest/gtest.h>

#include "core/base/user_data/settings.h"
#include "net/files/id_list_file.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

using nettest::Personal;
using nettest::Public;

namespace {

// A store with an account of the rank and the players Bob and Carol known.
XNetDataStore& StoreWithAccount(int32_t rank = 3) {
    // The reference is to the shared store, so a test that calls ReleaseNetDataStore has to fetch
    // it again. The default rank 3 is too low for a mentor.
    XNetDataStore& store = *GetNetDataStore();
    store.SetAccountRecord(nettest::Account("Tester", rank));
    store.SetPlayers({nettest::Player("Bob"), nettest::Player("Carol")});
    return store;
}

}  // namespace

TEST(StoreChallengesTest, AcceptabilityTable) {
    nettest::NetScratch scratch;
    XNetDataStore& store = StoreWithAccount();
    struct Case {
        const char* name;
        XChallengeRecord record;
        bool acceptable;
    };
    // The record is taken by value and returned, so a row can change one property of a ready-made
    // challenge inside the table.
    auto with = [](XChallengeRecord r, auto change) {
        change(r);
        return r;
    };
    // Withdrawal shows in two places: as a bit of agreement for the public challenge and as the
    // status value for the personal one. Zed is not in the player list, which alone makes his
    // challenge unacceptable.
    const Case cases[] = {
        {"personal from a known player", Personal(1, "Bob", "Tester"), true},
        {"public from a known player", Public(2, "Carol"), true},
        {"closed", with(Personal(3, "Bob", "Tester"), [](auto& r) { r.status = 0x04; }), false},
        {"from the AI", Personal(4, "Oren_AI", "Tester"), false},
        {"own mentoring record", with(Public(5, "Tester"), [](auto& r) { r.kindFlags |= kChallengeMentoring; }), false},
        {"withdrawn public", with(Public(6, "Bob"), [](auto& r) { r.agreement |= kAgreedWithdrawn; }), false},
        {"withdrawn personal", with(Personal(7, "Bob", "Tester"), [](auto& r) { r.status = kChallengeWithdrawn; }), false},
        {"from an unknown player", Personal(8, "Zed", "Tester"), false},
        {"unit set 16 alone", with(Personal(9, "Bob", "Tester"), [](auto& r) { r.kindFlags = 0x10; }), false},
        {"unit set 2", with(Personal(10, "Bob", "Tester"), [](auto& r) { r.kindFlags = 0x02; }), true},
    };
    for (const Case& c : cases) EXPECT_EQ(store.CanAcceptChallenge(c.record), c.acceptable) << c.name;
    // Without an account record nothing can be accepted.
    ReleaseNetDataStore();
    // The store is released before the file goes, as the live one holds the account in memory;
    // only a store built afterwards finds no record.
    std::remove(scratch.ProfileFile("player_info220.bin").c_str());
    EXPECT_FALSE(GetNetDataStore()->CanAcceptChallenge(Personal(1, "Bob", "Tester")));
}

TEST(StoreChallengesTest, NewAndSeenListsSurviveARestart) {
    nettest::NetScratch scratch;
    XNetDataStore& store = StoreWithAccount();
    XChallengeRecord own = Public(3, "Tester");  // own public challenge: never new
    ASSERT_TRUE(store.SetChallenges({Personal(1, "Bob", "Tester"), Public(2, "Carol"), own}));
    EXPECT_EQ(store.NewPersonalChallenges(), XIdList{1});
    EXPECT_EQ(store.NewPublicChallenges(), XIdList{2});
    // No presence is set up in this test, so Carol counts as offline and her challenge is in the
    // offline list as well as the new one.
    EXPECT_EQ(store.OfflinePublicChallenges(), XIdList{2});
    // Marking succeeds when the id leaves a new list. It also leaves the offline list and joins
    // the seen one; a second try and the id 0 return false.
    EXPECT_TRUE(store.MarkChallengeSeen(2));
    EXPECT_FALSE(store.MarkChallengeSeen(2));  // seen already, no new list held it
    EXPECT_FALSE(store.MarkChallengeSeen(0));
    EXPECT_EQ(store.SeenPublicChallenges(), XIdList{2});
    EXPECT_TRUE(store.OfflinePublicChallenges().empty());
    // A fresh store from the files: the seen challenge is not new, the unseen one is.
    ReleaseNetDataStore();
    XNetDataStore& again = *GetNetDataStore();
    // The new and seen states are rebuilt from files: 1 is still new, 2 is not, and the list keeps
    // all three records, the own one included.
    EXPECT_EQ(again.NewPersonalChallenges(), XIdList{1});
    EXPECT_TRUE(again.NewPublicChallenges().empty());
    EXPECT_EQ(again.ChallengeList().size(), 3u);
}

TEST(StoreChallengesTest, OnlineChallengersAreListedApart) {
    nettest::NetScratch scratch;
    scratch.hooks.chat = true;
    // Bob gets no presence entry and therefore counts as offline, so the two public challenges are
    // split between the online and offline lists.
    scratch.hooks.presence["Carol"] = 2;
    XNetDataStore& store = StoreWithAccount();
    ASSERT_TRUE(store.SetChallenges({Public(1, "Bob"), Public(2, "Carol")}));
    EXPECT_EQ(store.OnlinePublicChallenges(), XIdList{2});
    EXPECT_EQ(store.OfflinePublicChallenges(), XIdList{1});
}

TEST(StoreChallengesTest, DiscardedPublicChallengeIsNeverNewNorSeen) {
    nettest::NetScratch scratch;
    XNetDataStore& store = StoreWithAccount();
    EXPECT_TRUE(store.AddToIgnoreList(2));
    EXPECT_FALSE(store.AddToIgnoreList(2));
    EXPECT_TRUE(store.AddToIgnoreList(1));
    // Ids can be ignored before their challenges arrive. The public 2 appears in neither the new
    // nor the seen list, while the personal 1 still counts as new.
    ASSERT_TRUE(store.SetChallenges({Public(2, "Carol"), Personal(1, "Bob", "Tester")}));
    EXPECT_TRUE(store.NewPublicChallenges().empty());
    EXPECT_TRUE(store.SeenPublicChallenges().empty());
    EXPECT_EQ(store.NewPersonalChallenges(), XIdList{1});  // the ignore list is for public ones
    XIdList ignored;
    ASSERT_TRUE(ReadIdListFile(ignored, kIdListIgnore));
    // 2 was added before 1, yet the file holds them in ascending order.
    EXPECT_EQ(ignored, (XIdList{1, 2}));
}

TEST(StoreChallengesTest, ListQueriesByCategory) {
    nettest::NetScratch scratch;
    XNetDataStore& store = StoreWithAccount();
    XChallengeRecord closedOwn = Personal(5, "Tester", "Bob");
    // Status 4 moves this record from the own personal category to the own closed one, so the
    // personal query below finds 2 but not 5.
    closedOwn.status = 0x04;
    ASSERT_TRUE(store.SetChallenges({Public(1, "Tester"), Personal(2, "Tester", "Bob"), Public(3, "Bob"),
                                     Personal(4, "Bob", "Tester"), closedOwn}));
    auto ids = [&store](int32_t mask) {
        std::vector<XChallengeRecord> list;
        store.BuildChallengeList(list, mask, nullptr);
        XIdList out;
        for (const auto& r : list) out.push_back(r.id);
        return out;
    };
    EXPECT_EQ(ids(kChallengesOwnPublic), XIdList{1});
    EXPECT_EQ(ids(kChallengesOwnPersonal), XIdList{2});
    EXPECT_EQ(ids(kChallengesOthersPublic), XIdList{3});
    EXPECT_EQ(ids(kChallengesOthersPersonal), XIdList{4});
    EXPECT_EQ(ids(kChallengesOwnClosed), XIdList{5});
    EXPECT_EQ(ids(0x41), XIdList{1});  // 0x40 is an exact mode, not a bit
    EXPECT_EQ(ids(kChallengesLive), (XIdList{1, 2, 3, 4, 5}));  // status 4 is closed but live
    EXPECT_TRUE(store.HasChallengesFor("Tester"));
    // Carol is a known player, but no record names her.
    EXPECT_FALSE(store.HasChallengesFor("Carol"));
}

TEST(StoreChallengesTest, MentoringRolesFollowThePostedChallenge) {
    nettest::NetScratch scratch;
    XNetDataStore& store = StoreWithAccount(7);
    SetSettingInt("misc", "WantToBeMentor", 1);
    // IsMentor goes by the posted challenge, not by the setting, and it also writes: the wish of 1
    // becomes 0 because no offer stands.
    EXPECT_FALSE(store.IsMentor());  // no offer posted: the wish is brought in line
    EXPECT_EQ(GetSettingInt("misc", "WantToBeMentor", 9), 0);
    ASSERT_TRUE(store.AddMentoringChallenge(true));
    // One standing offer is the limit; a second is refused.
    EXPECT_FALSE(store.AddMentoringChallenge(true));
    EXPECT_TRUE(store.IsMentor());
    EXPECT_EQ(GetSettingInt("misc", "WantToBeMentor", 9), 1);
    const auto list = store.ChallengeList();
    ASSERT_EQ(list.size(), 1u);
    const XChallengeRecord& r = list[0];
    // The own player stands in the second alias of a mentoring record, with admin in the first.
    EXPECT_EQ(r.Alias1(), "admin");
    EXPECT_EQ(r.Alias2(), "Tester");
    EXPECT_EQ(r.Scenario(), "v6 demo");
    EXPECT_EQ(r.kindFlags & 0x1002u, 0x1002u);
    EXPECT_EQ(r.gamesOffered, 1000000);
    EXPECT_EQ(r.id, 0);
    EXPECT_TRUE(store.CancelMentoring());
    EXPECT_FALSE(store.IsMentor());
    // Cancelling leaves the record in the list and marks it withdrawn, so its presence alone does
    // not make a mentor, and a second cancel finds no standing offer.
    EXPECT_EQ(store.ChallengeList()[0].agreement, kAgreedWithdrawn);
    EXPECT_FALSE(store.CancelMentoring());
}

TEST(StoreChallengesTest, MentoringNeedsTheRankAndTheAccountDate) {
    nettest::NetScratch scratch;
    XNetDataStore& store = StoreWithAccount(5);
    SetSettingInt("misc", "WantToBeMentor", 1);
    EXPECT_FALSE(store.IsMentor());
    EXPECT_EQ(GetSettingInt("misc", "WantToBeMentor", 9), 1);  // rank 5: the settings stay alone
    // The false leaves the account without a date. The test restores the date before it posts the
    // student request, which AddMentoringChallenge(false) does; true posts a mentor offer.
    store.SetAccountRecord(nettest::Account("Tester", 2, false));
    EXPECT_FALSE(store.HasAccountDate());
    EXPECT_FALSE(store.IsStudent());
    store.SetAccountRecord(nettest::Account("Tester", 2));
    ASSERT_TRUE(store.AddMentoringChallenge(false));
    EXPECT_TRUE(store.IsStudent());
}
