// The clan-war store over its files: the load order and where it stops, which record of a
// repeated id is kept, partial records, the queue's two views, the level fallback, name lookups,
// savers, the store's own player file beside the online data store's "pll.bin", and no store
// outside clan-war mode.
#include <gtest/gtest.h>

#include "net/files/net_folders.h"
#include "net/tests/clan_war/clan_war_test_support.h"

namespace cw_store {

using namespace cwtest;

// Unlike the fixture of the rules tests, this one does not open the store. Each test first
// arranges its files, and the first GetClanWarStore call then loads them.
class ClanWarStoreTest : public ::testing::Test {
protected:
    // Every file with one record, the levels 0 to 60.
    void WriteAll() {
        // The records refer to each other: player 1 waits for planet 9, which lies in cluster 2,
        // and message 3 goes from that player to clan 7.
        scratch.WriteRecords(kClanWarPlayersFile, std::vector{Player(1, "Tester")});
        scratch.WriteRecords(kClanWarClansFile, std::vector{Clan(7, "Alpha")});
        scratch.WriteRecords(kClanWarPlanetsFile, std::vector{Planet(9, "Oru", 2)});
        scratch.WriteRecords(kClanWarClustersFile, std::vector{Cluster(2, "Rim", 0)});
        scratch.WriteRecords(kClanWarQueueFile, std::vector{Queue(9, 1, 0)});
        XClanWarEventRecord e;
        e.SetPlayerId(1);
        scratch.WriteRecords(kClanWarEventsFile, std::vector{e});
        scratch.WriteRecords(kClanWarMessagesFile, std::vector{Message(3, 1, 7, 0)});
        scratch.WriteStandardLevels();
    }
    ClanWarScratch scratch;
};

// One lookup for each file, so a file that was skipped or read as the wrong record type shows up
// on its own line. Levels 0 to 60 make 61 records.
TEST_F(ClanWarStoreTest, LoadsEveryFile) {
    WriteAll();
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_NE(store->GetPlayer(1), nullptr);
    EXPECT_NE(store->GetClan(7), nullptr);
    EXPECT_NE(store->GetPlanet(9), nullptr);
    EXPECT_NE(store->GetCluster(2), nullptr);
    EXPECT_TRUE(store->IsQueued(1, 9));
    EXPECT_EQ(store->Events().size(), 1u);
    EXPECT_NE(store->GetMessage(3), nullptr);
    EXPECT_EQ(store->Levels().size(), 61u);
}

// The load goes on file by file and stops at the first one it cannot do without. An empty file and
// a missing one are not the same: an empty queue is accepted and a missing one stops the load.
// What was read before the stop stays in the store, and the last two columns use this to show how
// far the load got.
TEST_F(ClanWarStoreTest, WhereTheLoadStops) {
    struct Case {
        const char* what;
        const char* emptyFile;  // written empty
        const char* missingFile;
        bool loaded;
        bool clansRead;   // the load got past the players
        bool eventsRead;  // the load got past the levels
    };
    const Case cases[] = {
        {"empty player file stops at once", kClanWarPlayersFile, nullptr, false, false, false},
        {"empty clan file does not stop", kClanWarClansFile, nullptr, true, true, true},
        {"empty planet file stops", kClanWarPlanetsFile, nullptr, false, true, false},
        {"empty cluster file stops", kClanWarClustersFile, nullptr, false, true, false},
        {"empty queue does not stop", kClanWarQueueFile, nullptr, true, true, true},
        {"missing queue stops", nullptr, kClanWarQueueFile, false, true, false},
        {"missing levels stop", nullptr, "levels.txt", false, true, false},
        {"missing message file does not stop", nullptr, kClanWarMessagesFile, true, true, true},
        {"missing player file stops", nullptr, kClanWarPlayersFile, false, false, false},
    };
    for (const Case& c : cases) {
        // Writes the full set again, so that the file emptied or removed by the case before is
        // back.
        WriteAll();
        if (c.emptyFile) nettest::WriteRaw(scratch.ProfileFile(c.emptyFile), {});
        if (c.missingFile) {
            // The file is removed from both folders it may lie in. Removing a path that does not
            // exist is no error, so the case need not know which one held it.
            std::filesystem::remove(scratch.ProfileFile(c.missingFile));
            std::filesystem::remove(scratch.Work() / c.missingFile);
        }
        // The store from the case before must be dropped after the files are changed, or
        // GetClanWarStore would hand back the old content.
        ReleaseClanWarStore();
        XClanWarStore* store = GetClanWarStore();
        // A load that stopped still gives a store. Callers have to ask IsLoaded, as the pointer
        // alone does not tell.
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->IsLoaded(), c.loaded) << c.what;
        // The name is expected if the load got past the players and the clan file was not the one
        // emptied. In that second case the load goes on but there is no clan to find.
        EXPECT_EQ(store->IsClanNameTaken("Alpha"), c.clansRead && std::string(c.emptyFile ? c.emptyFile : "") != kClanWarClansFile) << c.what;
        EXPECT_EQ(store->Events().size(), c.eventsRead ? 1u : 0u) << c.what;
    }
}

// Which record wins depends on its type: for players, messages and queue entries the later one,
// for clans the first.
TEST_F(ClanWarStoreTest, RepeatedIdsAndPartialRecords) {
    WriteAll();
    XClanWarPlayerRecord first = Player(7, "first"), second = Player(7, "second");
    std::vector<uint8_t> players = SerializeClanWarRecords<XClanWarPlayerRecord>(std::vector{first, second});
    // Ten bytes are far short of a player record's 820, so they are dropped and the two whole
    // records before them are still read.
    players.insert(players.end(), 10, 0xEE);  // a partial record at the end
    nettest::WriteRaw(scratch.ProfileFile(kClanWarPlayersFile), players);
    scratch.WriteRecords(kClanWarClansFile, std::vector{Clan(7, "first"), Clan(7, "second")});
    scratch.WriteRecords(kClanWarMessagesFile, std::vector{Message(7, 1, 1, 0), Message(7, 2, 1, 0)});
    // A queue entry is identified by planet and player together. These two are the same entry, so
    // the length stays 1 and the position becomes 4.
    scratch.WriteRecords(kClanWarQueueFile, std::vector{Queue(9, 1, 0), Queue(9, 1, 4)});
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->PlayerCount(), 1u);
    EXPECT_EQ(store->GetPlayer(7)->Name(), "second") << "players: the later record";
    EXPECT_EQ(store->FindPlayerByName("first"), nullptr) << "the old name no longer answers";
    EXPECT_EQ(store->GetClan(7)->Name(), "first") << "clans: the first record";
    EXPECT_EQ(store->GetMessage(7)->PlayerId(), 2) << "messages: the later record";
    EXPECT_EQ(store->GetQueueLength(9), 1);
    EXPECT_EQ(store->FindQueueEntry(9, 1)->Position(), 4);
}

TEST_F(ClanWarStoreTest, QueueViewsAndPositions) {
    WriteAll();
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    store->ClearQueue();
    // The entries are added out of order, at positions 2, 0 and 1, to show that the list follows
    // the position and not the order of adding. The entry for planet 8 must not appear in it.
    store->AddQueueEntry(Queue(9, 21, 2));
    store->AddQueueEntry(Queue(9, 22, 0));
    store->AddQueueEntry(Queue(9, 23, 1));
    store->AddQueueEntry(Queue(8, 21, 0));
    std::vector<const XClanWarQueueRecord*> queue;
    store->GetPlanetQueueByName("Oru", queue);
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0]->PlayerId(), 22);
    EXPECT_EQ(queue[1]->PlayerId(), 23);
    EXPECT_EQ(queue[2]->PlayerId(), 21);
    EXPECT_EQ(store->GetQueueEntryAt(9, 1)->PlayerId(), 23);
    EXPECT_EQ(store->GetQueueEntryAt(9, 3), nullptr);
    // Positions a file could hold that fit no slot are left out, never written past the list.
    store->AddQueueEntry(Queue(8, 22, 7));
    store->AddQueueEntry(Queue(8, 23, -1));
    store->AddQueueEntry(Queue(8, 24, 0));
    // The list has one slot for each of the planet's 4 entries. Positions 7 and -1 fit none of
    // them, and position 0 is already taken by player 21. Slots 1 to 3 therefore stay null, and
    // callers must test each pointer before using it.
    store->GetPlanetQueue(8, queue);
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0]->PlayerId(), 21) << "a repeated position keeps the first";
    EXPECT_EQ(queue[1], nullptr);
    EXPECT_EQ(queue[3], nullptr);
    queue.clear();
    store->GetPlanetQueueByName("nowhere", queue);
    EXPECT_TRUE(queue.empty());
}

TEST_F(ClanWarStoreTest, LookupsAndLevels) {
    WriteAll();
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    // Names are compared whole and with their case, so neither "alpha" nor the shortened "Alph"
    // finds the clan.
    EXPECT_NE(store->FindClanByName("Alpha"), nullptr);
    EXPECT_EQ(store->FindClanByName("alpha"), nullptr);
    EXPECT_EQ(store->FindClanByName("Alph"), nullptr);
    // There is no level 99, so the record of level 60 answers in its place.
    EXPECT_EQ(store->GetLevelRecord(99)->level, 60);
    EXPECT_EQ(store->GetLevelRecord(5)->level, 5);
    store->ClearLevels();
    EXPECT_EQ(store->GetLevelRecord(5), nullptr) << "neither the level nor level 60";
    // Player 3 is added before player 2, yet the members come back ordered by id.
    store->AddPlayer(Player(3, "m1", 7));
    store->AddPlayer(Player(2, "m2", 7));
    store->AddPlayer(Player(4, "other", 8));
    // The stale entry shows that the call replaces what the caller's vector held instead of adding
    // to it.
    std::vector<XClanWarPlayerRecord> members{Player(99, "stale")};
    store->ListClanMembers(7, members);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].Id(), 2);
    EXPECT_EQ(members[1].Id(), 3);
}

TEST_F(ClanWarStoreTest, SaversReplaceFileAndContent) {
    WriteAll();
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    // Saving an empty list is valid: it leaves a file of no bytes and also empties the records in
    // memory and the lookup by name.
    ASSERT_TRUE(store->SavePlanets({}));
    EXPECT_TRUE(nettest::FileBytes(scratch.ProfileFile(kClanWarPlanetsFile)).empty());
    EXPECT_TRUE(store->Planets().empty());
    EXPECT_EQ(store->FindPlanetByName("Oru"), nullptr);
    ASSERT_TRUE(store->SaveClans({Clan(5, "Beta"), Clan(6, "Gamma")}));
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile(kClanWarClansFile)),
              SerializeClanWarRecords<XClanRecord>(std::vector{Clan(5, "Beta"), Clan(6, "Gamma")}));
    // The clan loaded at the start is gone from the name lookup, so saving replaces the clans and
    // does not merge them.
    EXPECT_FALSE(store->IsClanNameTaken("Alpha"));
    EXPECT_TRUE(store->IsClanNameTaken("Gamma"));
    // SaveEvents is a free function, not a method of the store. One event gives one record of 52
    // bytes.
    ASSERT_TRUE(SaveEvents(store->Events()));
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile(kClanWarEventsFile)).size(), 52u);
}

TEST_F(ClanWarStoreTest, PlayersHaveTheirOwnFile) {
    WriteAll();
    // The content is arbitrary and must merely be recognizable afterwards. Its size is no multiple
    // of 820, so it could not pass for a file of whole clan-war player records.
    const std::vector<uint8_t> onlineCache(456 * 2, 0x5A);
    nettest::WriteRaw(scratch.ProfileFile("pll.bin"), onlineCache);
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SavePlayers({Player(1, "Tester"), Player(2, "Other")}));
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("pll.bin")), onlineCache) << "the online cache untouched";
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile(kClanWarPlayersFile)).size(), 2u * 820u);
    // Saving the players also leaves a stamp file of 8 bytes next to them.
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile(kClanWarPlayersStampFile)).size(), 8u);
    EXPECT_EQ(scratch.ProfileFile(kClanWarPlayersFile).find("/cw/") != std::string::npos, true);
}

TEST_F(ClanWarStoreTest, ReleaseReadsAgainAndOnlyInClanWarMode) {
    WriteAll();
    XClanWarStore* store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    // Repeated calls return the same store, so a change made through one pointer is seen by the
    // other callers.
    EXPECT_EQ(GetClanWarStore(), store);
    scratch.WriteRecords(kClanWarPlayersFile, std::vector{Player(1, "Tester"), Player(5, "New")});
    EXPECT_EQ(store->GetPlayer(5), nullptr) << "the store never reloads by itself";
    // Releasing ends the life of the store, so the old pointer must not be used again and is
    // fetched anew on the next line.
    ReleaseClanWarStore();
    store = GetClanWarStore();
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->GetPlayer(5), nullptr);
    // The store is released before the mode changes, so that the next call has to decide afresh
    // whether there may be one.
    ReleaseClanWarStore();
    scratch.context.clanWar = false;
    EXPECT_EQ(GetClanWarStore(), nullptr);
}

}  // namespace cw_store
