// The clan-war rules on a store filled in memory: the planet queue's steps in their order, free
// players and their funds, memberships, raising a level, open messages, and the network games the
// queue rules count (only games with clan-war flag bits and an info file).
#include <gtest/gtest.h>

#include "net/clan_war/game_info_file.h"
#include "net/records/record_bytes.h"
#include "net/tests/clan_war/clan_war_test_support.h"

namespace cw_rules {

using namespace cwtest;

// kOther and kCluster are both 2 but are ids of different things, a player and a cluster. A
// cluster's holder reference is set to kOther in some cases below and to kClan in others.
constexpr int32_t kOwn = 1, kOther = 2, kClan = 7, kPlanet = 9, kCluster = 2;

// Gives each test a loaded store with a single player, planet and cluster and with empty clans,
// queue and events. The tests then change it in memory through the Add and Clear methods. Adding a
// record whose id is already stored replaces the old one, and many tests rely on this to alter one
// field at a time.
class ClanWarRulesTest : public ::testing::Test {
protected:
    // The files must be written before GetClanWarStore is called, since the store reads them when
    // it is created and does not reload by itself. No message file is written here, as a missing
    // one does not stop the load.
    void SetUp() override {
        scratch.WriteRecords(kClanWarPlayersFile, std::vector{Player(kOwn, "Tester")});
        scratch.WriteRecords(kClanWarClansFile, std::vector<XClanRecord>{});
        scratch.WriteRecords(kClanWarPlanetsFile, std::vector{Planet(kPlanet, "Oru", kCluster, 3)});
        scratch.WriteRecords(kClanWarClustersFile, std::vector{Cluster(kCluster, "Rim", 5)});
        scratch.WriteRecords(kClanWarQueueFile, std::vector<XClanWarQueueRecord>{});
        scratch.WriteRecords(kClanWarEventsFile, std::vector<XClanWarEventRecord>{});
        scratch.WriteStandardLevels();
        store = GetClanWarStore();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->IsLoaded());
    }
    // A player of level 5 who has played (stage count 1), free.
    XClanWarPlayerRecord Candidate(int32_t id = kOther) const {
        // The helper's arguments after the name are clan id, clan status, money and level. Level 5
        // just meets the level that the cluster from SetUp requires.
        XClanWarPlayerRecord p = Player(id, "Cand" + std::to_string(id), 0, 0, 0, 5);
        p.SetStageCount(1);
        return p;
    }
    // Stores an event that happened the given number of seconds before the test clock, so that the
    // limits of the one-day rule can be hit to the second.
    void AddPlanetEvent(int32_t playerId, int32_t planetId, int64_t secondsAgo) {
        XClanWarEventRecord e;
        e.SetKind(3);
        e.SetPlayerId(playerId);
        e.SetPlanetId(planetId);
        XDateTime when;
        ASSERT_TRUE(when.FromTime(nettest::gTestNow - secondsAgo));
        e.SetTime(when);
        store->AddEvent(e);
    }
    ClanWarScratch scratch;
    XClanWarStore* store = nullptr;
};

// Starts from a state in which the player is accepted, then breaks one condition at a time. The
// state is put back between steps where an earlier refusal would otherwise hide the one being
// tested.
TEST_F(ClanWarRulesTest, PlanetQueueRefusals) {
    store->AddCluster(Cluster(kCluster, "Rim", 5));  // not low-level from 11 on; 5 is low
    store->AddPlayer(Candidate());
    EXPECT_TRUE(store->CanJoinPlanetQueue(kOther, kPlanet)) << "a low-level cluster, free planet";
    // Ids 3 and 4 have no player record here, and they are refused for planet 0, for the stored
    // planet and for an unknown one alike.
    for (int32_t planet : {0, kPlanet, 12345}) {
        EXPECT_FALSE(store->CanJoinPlanetQueue(3, planet));
        EXPECT_FALSE(store->CanJoinPlanetQueue(4, planet));
    }
    EXPECT_FALSE(store->CanJoinPlanetQueue(0, kPlanet));
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, 0));
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, 77)) << "no such planet";
    EXPECT_FALSE(store->CanJoinPlanetQueue(55, kPlanet)) << "no such player";

    // Apart from its id and name this player equals the accepted candidate, so level 4 against the
    // required 5 is what refuses it.
    XClanWarPlayerRecord low = Candidate(20);
    low.SetLevel(4);
    store->AddPlayer(low);
    EXPECT_FALSE(store->CanJoinPlanetQueue(20, kPlanet)) << "below the cluster's level";

    // A full queue refuses every further player.
    for (int32_t i = 0; i < 3; ++i) store->AddQueueEntry(Queue(kPlanet, 100 + i, i));
    // Three entries fill the capacity of 3 given to the planet in SetUp. Players 100 to 102 have
    // no records, so the length is counted from the entries alone.
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, kPlanet));
    // Without emptying the queue, the next check would be refused because the queue is full and
    // would say nothing about a player who is already queued.
    store->ClearQueue();
    store->AddQueueEntry(Queue(kPlanet, kOther, 0));
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, kPlanet)) << "already queued";
    store->ClearQueue();

    XClanWarPlanetRecord held = Planet(kPlanet, "Oru", kCluster, 3);
    held.SetHolderId(kOther);
    store->AddPlanet(held);
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, kPlanet)) << "its own planet";
    // Replaces the held planet with a free one whose cluster id 77 has no record, so that the
    // missing cluster is the reason for the refusal.
    store->AddPlanet(Planet(kPlanet, "Oru", 77, 3));
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, kPlanet)) << "no cluster";
}

// In a cluster of required level 0 the stage count is looked at first. Counts 2 and -1 are
// refused. Count 0 is accepted although the planet is held and the player has an event there 10
// seconds old. Count 1 passes this step and is then refused because of that event.
TEST_F(ClanWarRulesTest, LevelZeroClusterByStageCount) {
    store->AddCluster(Cluster(kCluster, "Rim", 0));
    XClanWarPlanetRecord held = Planet(kPlanet, "Oru", kCluster, 3);
    // The holder is neither the candidate nor a stored player, so the refusals cannot come from
    // the rule about a player's own planet.
    held.SetHolderId(50);
    store->AddPlanet(held);
    AddPlanetEvent(kOther, kPlanet, 10);
    struct Case {
        int32_t stageCount;
        bool accepted;
    };
    for (const Case c : {Case{0, true}, Case{2, false}, Case{-1, false}, Case{1, false}}) {
        XClanWarPlayerRecord p = Candidate();
        p.SetStageCount(c.stageCount);
        store->AddPlayer(p);
        // Stage count 0 is let in before the holder and event tests; 1 goes on to the event.
        EXPECT_EQ(store->CanJoinPlanetQueue(kOther, kPlanet), c.accepted) << c.stageCount;
    }
}

// The limit is one day, 86400 seconds. An event 86399 seconds old still blocks the player, and one
// exactly 86400 seconds old no longer does.
TEST_F(ClanWarRulesTest, RecentEventOnAHeldPlanet) {
    XClanWarPlanetRecord held = Planet(kPlanet, "Oru", kCluster, 3);
    held.SetHolderId(50);
    store->AddPlanet(held);
    store->AddPlayer(Candidate());
    AddPlanetEvent(kOther, kPlanet, 86399);
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, kPlanet));
    // The younger event has to go first, or it would keep blocking the player whatever is added
    // after it.
    store->ClearEvents();
    AddPlanetEvent(kOther, kPlanet, 86400);
    EXPECT_TRUE(store->CanJoinPlanetQueue(kOther, kPlanet));
    // This event is just 5 seconds old but belongs to planet 10, so it must not count against
    // joining planet 9.
    AddPlanetEvent(kOther, kPlanet + 1, 5);
    EXPECT_TRUE(store->CanJoinPlanetQueue(kOther, kPlanet)) << "an event of another planet";
}

// Checks how many other planets of the cluster may already name the player as their other player.
// In the low-level cluster one is allowed and two are not. In the high one none is allowed, or one
// if the cluster's holder reference is the player. A free player, or a cluster without a holder,
// is refused there at once.
TEST_F(ClanWarRulesTest, OtherPlanetsOfTheCluster) {
    XDateTime twoDaysAgo;
    // Two days put the stamp outside the day in which a held cluster is open to its holding clan
    // alone. Otherwise the cases with holder 5 would be refused before their planets are counted.
    ASSERT_TRUE(twoDaysAgo.FromTime(nettest::gTestNow - 2 * 86400));
    struct Case {
        const char* what;
        int32_t requiredLevel;
        int32_t clanStatus;  // 3: a leading member of clan 7; 0: free
        int32_t holderRef;
        int32_t otherPlanets;  // planets of the cluster with the player as otherPlayerId
        bool accepted;
    };
    const Case cases[] = {
        {"low-level, none", 5, 0, 0, 0, true},
        {"low-level, one", 5, 0, 0, 1, true},
        {"low-level, two", 5, 0, 0, 2, false},
        {"high, free player", 12, 0, kOther, 0, false},
        {"high, member, cluster without holder", 12, 3, 0, 0, false},
        {"high, member, none", 12, 3, 5, 0, true},
        {"high, member, one, another holder", 12, 3, 5, 1, false},
        {"high, member, one, the player holds it", 12, 3, kOther, 1, true},
        {"high, member, two, the player holds it", 12, 3, kOther, 2, false},
    };
    for (const Case& c : cases) {
        // The cluster, the player and both extra planets are written anew in each case, so nothing
        // carries over from the case before.
        XClanWarClusterRecord cluster = Cluster(kCluster, "Rim", c.requiredLevel);
        cluster.SetHolderRef(c.holderRef);
        cluster.SetStamp(twoDaysAgo);
        store->AddCluster(cluster);
        XClanWarPlayerRecord p = Candidate();
        // Level 12 meets both required levels in the table, 5 and 12, so no case is refused for
        // the player's level.
        p.SetLevel(12);
        // Clan 7 has no clan record in this test. The accepted member cases show that the rule
        // makes do with the clan id and status in the player's record.
        p.SetClanId(c.clanStatus ? kClan : 0);
        p.SetClanStatus(c.clanStatus);
        store->AddPlayer(p);
        for (int32_t i = 0; i < 2; ++i) {
            XClanWarPlanetRecord other = Planet(20 + i, "P" + std::to_string(i), kCluster);
            // Writing 0 matters as much as writing the player's id, because it undoes an earlier
            // case. With otherPlanets at 1, planet 20 names player 2 and planet 21 names nobody.
            other.SetOtherPlayerId(i < c.otherPlanets ? kOther : 0);
            store->AddPlanet(other);
        }
        EXPECT_EQ(store->CanJoinPlanetQueue(kOther, kPlanet), c.accepted) << c.what;
    }
}

// Two rules meet here: a cluster taken within the last day is open to its holding clan alone, and
// a clan may have one member at a time in a planet's queue.
TEST_F(ClanWarRulesTest, ClanAlreadyQueuedAndHeldClusters) {
    XClanWarClusterRecord cluster = Cluster(kCluster, "Rim", 12);
    cluster.SetHolderRef(kClan);
    XDateTime hourAgo;
    ASSERT_TRUE(hourAgo.FromTime(nettest::gTestNow - 3600));
    // With a stamp one hour old the holding clan 7 is let in and clan 8 is not. The candidate
    // belongs to clan 7, so this rule does not stand in its way further down.
    cluster.SetStamp(hourAgo);
    store->AddCluster(cluster);
    EXPECT_TRUE(cluster.IsOpenFor(kClan)) << "the holding clan within the day";
    EXPECT_FALSE(cluster.IsOpenFor(8));
    store->AddClan(Clan(kClan, "Alpha"));
    store->AddPlayer(Player(30, "Mate", kClan, 4, 0, 12));
    store->AddQueueEntry(Queue(kPlanet, 30, 0));
    XClanWarPlayerRecord p = Player(kOther, "Cand", kClan, 3, 0, 12);
    store->AddPlayer(p);
    EXPECT_TRUE(store->IsClanQueuedForPlanet(kClan, kPlanet));
    // Clan id 0 means no clan, so it must not count as queued, or free players would block each
    // other.
    EXPECT_FALSE(store->IsClanQueuedForPlanet(0, kPlanet));
    EXPECT_FALSE(store->CanJoinPlanetQueue(kOther, kPlanet)) << "a fellow member waits already";
    store->ClearQueue();
    store->AddQueueEntry(Queue(kPlanet, 31, 0));  // a player the store does not know
    // An entry's clan is found through its player's record. Player 31 has none, so the entry
    // belongs to no clan and blocks nobody.
    EXPECT_FALSE(store->IsClanQueuedForPlanet(kClan, kPlanet));
    EXPECT_TRUE(store->CanJoinPlanetQueue(kOther, kPlanet));
}

// A player counts as free with funds if it is in no clan, has at least 1000 money and has no open
// request. The limit is exact: 999 fails and 1000 passes.
TEST_F(ClanWarRulesTest, FreePlayersAndFunds) {
    struct Case {
        int32_t money;
        bool openRequest;
        bool expected;
    };
    for (const Case c : {Case{999, false, false}, Case{1000, false, true}, Case{1000, true, false},
                         Case{-1, false, true} /* unsigned: a huge amount */}) {
        // A request from the case before would otherwise stay in the store and refuse the next
        // player.
        store->ClearMessages();
        store->AddPlayer(Player(kOther, "Free", 0, 0, c.money));
        if (c.openRequest) store->AddMessage(Message(0, kOther, kClan, 1));
        EXPECT_EQ(store->IsFreeWithFunds(kOther), c.expected) << c.money << " " << c.openRequest;
        EXPECT_EQ(store->IsFreeWithFundsByName("Free"), c.expected);
    }
    // Requests stand under message id 0 only, open and of kind 0 or 1.
    store->AddPlayer(Player(kOther, "Free", 0, 0, 5000));
    // The first message is the one that counts. Each of the others differs from a counting request
    // in one respect: its kind, its closed flag, its id or its player. The message helper takes
    // id, player, clan, kind and closed flag.
    for (const auto& [message, open] : std::vector<std::pair<XClanWarMessageRecord, bool>>{
             {Message(0, kOther, kClan, 0), true},
             {Message(0, kOther, kClan, 2), false},
             {Message(0, kOther, kClan, 1, 1), false},
             {Message(4, kOther, kClan, 1), false},
             {Message(0, 33, kClan, 1), false}}) {
        store->ClearMessages();
        store->AddMessage(message);
        EXPECT_EQ(store->HasOpenRequest(kOther), open);
        EXPECT_EQ(store->HasOpenRequestByName("Free"), open);
    }
    store->ClearMessages();
    EXPECT_FALSE(store->IsFreeWithFunds(55));
    // The player has 5000 money and no open request, so the clan alone is what refuses it.
    store->AddPlayer(Player(kOther, "Free", kClan, 1, 5000));
    EXPECT_FALSE(store->IsFreeWithFunds(kOther)) << "in a clan";
}

// Whether money is asked depends on the clan's mode, the last argument of the helper. The player
// has none, so it is free for Alpha with mode 1 and not for Beta with mode 0. A clan name or
// player name that is not stored gives false.
TEST_F(ClanWarRulesTest, FreeForAClan) {
    store->AddClan(Clan(kClan, "Alpha", 0, 1));
    store->AddClan(Clan(8, "Beta", 0, 0));
    store->AddPlayer(Player(kOther, "Poor", 0, 0, 0));
    EXPECT_TRUE(store->IsFreeForClan(kOther, "Alpha")) << "mode 1 asks no money";
    EXPECT_FALSE(store->IsFreeForClan(kOther, "Beta"));
    EXPECT_FALSE(store->IsFreeForClan(kOther, "Gamma"));
    EXPECT_TRUE(store->IsFreeForClanByName("Poor", "Alpha"));
    EXPECT_FALSE(store->IsFreeForClanByName("Nobody", "Alpha"));
    // An open request refuses the player even for the clan that asks no money.
    store->AddMessage(Message(0, kOther, kClan, 0));
    EXPECT_FALSE(store->IsFreeForClan(kOther, "Alpha"));
}

// The rule passes members of status 1 and 4 and refuses a status 3 member, a free player, a member
// of a clan with tally 2 and a member whose clan has no record. A player without a clan but with a
// status still passes.
TEST_F(ClanWarRulesTest, Memberships) {
    store->AddClan(Clan(kClan, "Alpha"));
    XClanRecord crowded = Clan(8, "Beta");
    crowded.SetTally(2);
    store->AddClan(crowded);
    const struct {
        XClanWarPlayerRecord player;
        bool passes;
    } cases[] = {
        {Player(10, "free"), false},
        {Player(11, "leader", kClan, 3), false},
        {Player(12, "member", kClan, 1), true},
        {Player(13, "crowded", 8, 1), false},
        {Player(14, "lost clan", 99, 1), false},
        {Player(15, "status 4", kClan, 4), true},
        {Player(16, "no clan, a status", 0, 2), true},
    };
    for (const auto& c : cases) {
        // The players stay in the store after the loop, and the checks that follow use 12, 13 and
        // "free" again.
        store->AddPlayer(c.player);
        EXPECT_EQ(store->PassesMembershipRule(c.player.Id()), c.passes) << c.player.Name();
    }
    EXPECT_FALSE(store->PassesMembershipRule(77));
    // The own player has to be in clan 7 first. A fellow member must be somebody else, be in the
    // clan asked about, and that clan must be the own player's. Player 13 really is in clan 8 and
    // is still refused.
    store->AddPlayer(Player(kOwn, "Tester", kClan, 3));
    EXPECT_TRUE(store->IsFellowClanMember(12, kClan));
    EXPECT_FALSE(store->IsFellowClanMember(12, 8));
    EXPECT_FALSE(store->IsFellowClanMember(13, 8)) << "another clan than the own";
    EXPECT_FALSE(store->IsFellowClanMember(kOwn, kClan)) << "not the own player";
    XClanWarPlayerRecord category = Player(17, "cat");
    category.SetCategory(3);
    store->AddPlayer(category);
    EXPECT_TRUE(store->HasCategory3("cat"));
    EXPECT_FALSE(store->HasCategory3("free"));
}

// The own player is found by its alias, and if no record has that name it counts as new. With a
// record it is new at level 0 with a stage count of 0 or 1. Count 2, count -1 and level 1 each end
// that.
TEST_F(ClanWarRulesTest, OwnPlayerNew) {
    gOwnAlias = "Stranger";
    EXPECT_TRUE(store->IsOwnPlayerNew()) << "the own alias is not among the players";
    // The alias must match a stored name again, or the loop would get true for each case without
    // looking at level and stage count.
    gOwnAlias = "Tester";
    XClanWarPlayerRecord own = Player(kOwn, "Tester");
    for (const auto& [level, stages, isNew] : std::vector<std::tuple<int, int, bool>>{
             {0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 0, false}, {0, -1, false}}) {
        own.SetLevel(level);
        own.SetStageCount(stages);
        store->AddPlayer(own);
        EXPECT_EQ(store->IsOwnPlayerNew(), isNew) << level << " " << stages;
    }
}

// In CanRaiseLevel player 0 stands for the own player and level 0 for the next level. In these
// levels reaching level n costs n * 100, so going from 4 to 5 takes 500: 499 is refused and 500 is
// enough.
TEST_F(ClanWarRulesTest, RaisingALevel) {
    // Level 5 costs 500 to reach (the standard levels).
    XClanWarPlayerRecord own = Player(kOwn, "Tester", 0, 0, 499, 4);
    store->AddPlayer(own);
    EXPECT_FALSE(store->CanRaiseLevel(0, 0));
    own.SetMoney(500);
    store->AddPlayer(own);
    EXPECT_TRUE(store->CanRaiseLevel(0, 0));
    EXPECT_TRUE(store->CanRaiseLevelByName("Tester"));
    EXPECT_FALSE(store->CanRaiseLevel(0, 4)) << "already there";
    EXPECT_FALSE(store->CanRaiseLevel(0, 6)) << "600 needed";
    // The other player is at level 2, so by name its next level is 3, which costs 300.
    store->AddPlayer(Player(kOther, "Mate", kClan, 1, 0, 2));
    EXPECT_FALSE(store->CanRaiseLevel(kOther, 3)) << "a free player pays only for itself";
    EXPECT_FALSE(store->CanRaiseLevelByName("Nobody"));
    // A leading member pays from the clan's money for its clan's members.
    store->AddClan(Clan(kClan, "Alpha", 300));
    // The own player still has 500 money of its own. Level 4 costs 400 and is refused below, which
    // shows that the clan's 300 is what counts for a leading member.
    own.SetClanId(kClan);
    own.SetClanStatus(3);
    store->AddPlayer(own);
    // Level 3 costs exactly the clan's 300, and an equal amount is enough.
    EXPECT_TRUE(store->CanRaiseLevel(kOther, 3));
    EXPECT_TRUE(store->CanRaiseLevelByName("Mate")) << "the next level of the other player";
    EXPECT_FALSE(store->CanRaiseLevel(kOther, 4)) << "400 needed, the clan has 300";
    own.SetClanStatus(4);
    // With this much money the refusal can come from the status alone.
    own.SetMoney(1000000);
    store->AddPlayer(own);
    EXPECT_FALSE(store->CanRaiseLevel(0, 0)) << "a status 4 member never";
    // Without a record of the level or of level 60 nothing is raised.
    own.SetClanStatus(0);
    // Back to a free player with a million, who could pay for level 5, so the missing level
    // records decide the result.
    own.SetClanId(0);
    store->AddPlayer(own);
    // A missing level falls back to the record of level 60. Clearing the list takes away both the
    // level and its fallback.
    store->ClearLevels();
    EXPECT_FALSE(store->CanRaiseLevel(0, 0));
}

// Both the clan's level and its money must reach what the cluster named by the caller asks for.
// Level 5 with 250 money is enough and 249 is not. A name that matches no cluster gives false.
TEST_F(ClanWarRulesTest, ClanAndClusterLevel) {
    XClanRecord clan = Clan(kClan, "Alpha", 250);
    clan.SetLevel(5);
    store->AddClan(clan);
    store->AddPlayer(Player(kOwn, "Tester", kClan, 3));
    EXPECT_TRUE(store->ClanMeetsClusterLevel("Rim")) << "level 5 of 5, money 250 of 250";
    clan.SetMoney(249);
    store->AddClan(clan);
    EXPECT_FALSE(store->ClanMeetsClusterLevel("Rim"));
    EXPECT_FALSE(store->ClanMeetsClusterLevel("Nowhere"));
    store->AddPlayer(Player(kOwn, "Tester", kClan, 1));
    EXPECT_FALSE(store->ClanMeetsClusterLevel("Rim")) << "only a leading member asks";
}

// Which messages the own player sees depends on its status in the clan: kind 0 reaches a leading
// member but not one of status 1, while kind 1 reaches the status 1 member too.
TEST_F(ClanWarRulesTest, OpenMessages) {
    store->AddClan(Clan(kClan, "Alpha"));
    store->AddPlayer(Player(kOther, "Free"));
    store->AddMessage(Message(0, kOther, kClan, 0));
    store->AddPlayer(Player(kOwn, "Tester", kClan, 3));
    EXPECT_TRUE(store->HasOpenMessageFrom(kOther, kClan)) << "kind 0 to a leading member";
    EXPECT_TRUE(store->HasOpenMessageFromByName("Free", kClan));
    EXPECT_FALSE(store->HasOpenMessageFrom(kOther, 8));
    store->AddPlayer(Player(kOwn, "Tester", kClan, 1));
    EXPECT_FALSE(store->HasOpenMessageFrom(kOther, kClan)) << "kind 0 is not for a status 1 member";
    // It has the same id 0 as the first message and so takes its place. The store now holds one
    // message, of kind 1.
    store->AddMessage(Message(0, kOther, kClan, 1));
    EXPECT_TRUE(store->HasOpenMessageFrom(kOther, kClan));
    XClanRecord closed = Clan(kClan, "Alpha");
    // The message itself stays open. The clan's change to mode 2 is enough to make the answer
    // false.
    closed.SetMode(2);
    store->AddClan(closed);
    EXPECT_FALSE(store->HasOpenMessageFrom(kOther, kClan));

    // The own player's open message to a clan, whatever its id.
    store->AddPlayer(Player(kOwn, "Tester"));
    store->ClearMessages();
    store->AddMessage(Message(12, kOwn, kClan, 1));
    EXPECT_TRUE(store->HasOwnOpenMessageTo(kClan));
    EXPECT_FALSE(store->HasOwnOpenMessageTo(8));
    // A closed copy under the same id 12 replaces the open message, so no open one is left.
    store->AddMessage(Message(12, kOwn, kClan, 1, 1));
    EXPECT_FALSE(store->HasOwnOpenMessageTo(kClan));
}

// The planet's name is read from byte 544 of a raw record, and the own player is then tested for
// that planet's queue.
TEST_F(ClanWarRulesTest, NamedPlanetRecord) {
    // A cluster of level 0 lets in the own player, who has stage count 0. With the required level
    // 5 from SetUp it would be refused whatever the name.
    store->AddCluster(Cluster(kCluster, "Rim", 0));
    std::vector<uint8_t> record(600, 0);
    const std::string name = "Oru";
    std::copy(name.begin(), name.end(), record.begin() + 544);
    EXPECT_TRUE(store->CanJoinNamedPlanetQueue(record)) << "the own player, level 0, stage count 0";
    EXPECT_FALSE(store->CanJoinNamedPlanetQueue({})) << "no record";
    // The first 544 bytes end exactly where the name would start, which leaves no character to
    // read.
    EXPECT_FALSE(store->CanJoinNamedPlanetQueue(std::span(record).first(544))) << "too short for a name";
    // A name without its NUL ends with the record.
    EXPECT_TRUE(store->CanJoinNamedPlanetQueue(std::span(record).first(547)));
    // Changes the second letter, so the record names "Oxu", which no stored planet is called.
    record[545] = 'x';
    EXPECT_FALSE(store->CanJoinNamedPlanetQueue(record));
}

// Makes a game between the own alias and a second one. A running game has both players' states set
// to playing, otherwise both are 0.
XNetGameRecord Game(int32_t id, int32_t flags, bool running, const char* alias2 = "Bob") {
    XNetGameRecord g;
    g.id = id;
    SetFieldText(g.alias1, "Tester");
    SetFieldText(g.alias2, alias2);
    g.state1 = running ? kGameStatePlaying : 0;
    g.state2 = running ? kGameStatePlaying : 0;
    g.flags = flags;
    return g;
}

// Games 2 and 3 must turn up in no result: the first has no clan-war bit and the second no info
// file. The other four differ in bit, running state, planet, second player or alias, so each
// selection picks out a different set.
TEST_F(ClanWarRulesTest, GamesOfAPlanet) {
    XNetDataStore* games = GetNetDataStore();
    ASSERT_NE(games, nullptr);
    const struct {
        XNetGameRecord game;
        bool withInfo;
        int32_t planet;
        int32_t second;
    } stored[] = {
        {Game(1, 0x200, true), true, kPlanet, 40},
        {Game(2, 0x000, true), true, kPlanet, 40},   // no clan-war bit
        {Game(3, 0x200, true), false, kPlanet, 40},  // no info file
        {Game(4, 0x100, true), true, kPlanet, 41},   // bit 8 only
        {Game(5, 0x200, false), true, kPlanet, 41},  // not running
        {Game(6, 0x200, true, "Oren_AI"), true, 8, 41},
    };
    for (const auto& s : stored) {
        ASSERT_TRUE(games->UpdateGameRecord(s.game.id, s.game));
        // The game record is stored even without an info file, so game 3 is known to the data
        // store and is left out by the clan-war rule itself.
        if (!s.withInfo) continue;
        XGameInfoRecord info;
        info.SetFirstPlayerId(kOwn);
        info.SetSecondPlayerId(s.second);
        info.SetPlanetId(s.planet);
        ASSERT_TRUE(WriteGameInfoFile(s.game.id, info));
    }
    const struct {
        int32_t player;
        int32_t planet;
        uint32_t flags;
        std::vector<int32_t> ids;
    } cases[] = {
        {0, kPlanet, 177, {1}},
        {40, kPlanet, 209, {1}},
        {41, kPlanet, 209, {}},
        {0, 0, 0x01, {1, 4, 6}},
        {0, 0, 0x02, {5}},
        {0, 0, 0x03, {1, 4, 5, 6}},
        {0, 0, 0x01 | 0x100, {4}},
        {0, 0, 0x01 | 0x80 | 0x100, {1, 4, 6}},
        {0, 0, 0x01 | 0x04, {6}},
        {kOwn, 0, 0x03 | 0x40, {1, 4, 5, 6}},
        {0, 0, 0x20, {}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> ids;
        store->SelectGames(c.player, c.planet, c.flags, ids);
        // Comparing whole vectors also fixes the order of the ids, which rises in each expected
        // list.
        EXPECT_EQ(ids, c.ids) << c.flags;
        EXPECT_EQ(store->CountGames(c.player, c.planet, c.flags), static_cast<int32_t>(c.ids.size()));
    }
}

// The queue holds players 40, 41 and 42 at positions 0 to 2 and the own player last at 3. Both
// rules hold as long as no running game is found, and planet 0 gives false.
TEST_F(ClanWarRulesTest, QueueTailsWithoutGames) {
    XNetDataStore* games = GetNetDataStore();
    ASSERT_NE(games, nullptr);
    for (int32_t i = 0; i < 3; ++i) store->AddQueueEntry(Queue(kPlanet, 40 + i, i));
    store->AddQueueEntry(Queue(kPlanet, kOwn, 3));
    EXPECT_TRUE(store->IsLastInQueueWithoutGame(kPlanet));
    EXPECT_TRUE(store->IsPredecessorWithoutGame(kPlanet));
    EXPECT_FALSE(store->IsLastInQueueWithoutGame(0));
    // A running bit-9 game on the planet of the player before the own one.
    ASSERT_TRUE(games->UpdateGameRecord(1, Game(1, 0x200, true)));
    XGameInfoRecord info;
    // Player 42 stands directly before the own player, so its running game on this planet turns
    // both rules false. The second player of the game is left unset.
    info.SetFirstPlayerId(42);
    info.SetPlanetId(kPlanet);
    ASSERT_TRUE(WriteGameInfoFile(1, info));
    EXPECT_FALSE(store->IsLastInQueueWithoutGame(kPlanet));
    EXPECT_FALSE(store->IsPredecessorWithoutGame(kPlanet));
    // At positions 0 and 1 neither rule applies.
    store->ClearQueue();
    store->AddQueueEntry(Queue(kPlanet, 40, 0));
    store->AddQueueEntry(Queue(kPlanet, kOwn, 1));
    EXPECT_FALSE(store->IsLastInQueueWithoutGame(kPlanet + 1));
    // The stored game is player 42's, while player 40 now stands before the own one. The refusal
    // therefore comes from the own position 1 and not from a game.
    EXPECT_FALSE(store->IsPredecessorWithoutGame(kPlanet));
}

}  // namespace cw_rules
