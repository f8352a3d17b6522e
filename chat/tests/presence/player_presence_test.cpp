// Presence codes from the chat's user list and the online store: game rooms, watchers, challenges,
// the built-in opponents.
#include <gtest/gtest.h>

#include "chat/presence/player_presence.h"
#include "model/player.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

namespace {

// Checks how presence codes are worked out from two sources joined in one view: the chat's user
// map, which tells the room a user is in, and the online store, which holds games and challenges.
// SetUp fills the store and points the view at the fixture's own map, so users added afterwards
// are seen by the next query without further wiring. The tests then change users, games,
// challenges or the connection flag and ask the same view again.
class PlayerPresenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = GetNetDataStore();
        store->SetAccountRecord(nettest::Account("Tester", 3));
        store->SetPlayers({nettest::Player("Bob"), nettest::Player("Carol"), nettest::Player("Dan")});
        store->UpdateGameRecord(7, nettest::GameRecord(7, "Tester", "Bob", 2, 2));
        view.users = &users;
        view.ownAlias = "Tester";
        view.store = store;
        view.chatReady = true;
    }
    // Creates the entry or overwrites it in place, since the map's index operator adds missing
    // keys. Fields not named here, such as hasInstantChallenge, keep their value on a second call.
    // The returned reference lets a test set such fields.
    XChatUserRecord& User(const char* alias, int32_t game = 0, int32_t join = 0, const char* side1 = "",
                          const char* side2 = "") {
        XChatUserRecord& u = users[alias];
        u.alias = alias;
        u.gameId = game;
        u.joinNumber = join;
        SetFieldText(u.game.alias1, side1);
        SetFieldText(u.game.alias2, side2);
        return u;
    }

    nettest::NetScratch scratch;
    XNetDataStore* store = nullptr;
    std::unordered_map<std::string, XChatUserRecord> users;
    XPresenceView view;
};

TEST_F(PlayerPresenceTest, CodesTable) {
    // Dan and Bob are both in room 7, but the record there names Tester and Bob, so Dan watches
    // while Bob plays. Eve is named in the record of her own room and so counts as playing.
    User("Tester", 7, 0, "Tester", "Bob");
    User("Bob", 7, 4242, "Tester", "Bob");
    User("Carol");
    User("Dan", 7, 99, "Tester", "Bob");  // watches game 7
    User("Eve", 9, 1, "Eve", "Fay");      // plays a game the store does not know
    struct Case {
        const char* alias;
        int32_t game;
        int32_t code;
    };
    const Case idle[] = {
        {"Bob", 7, kPresenceInThisGame},   {"Bob", 9, kPresenceOtherGame},  {"Bob", 0, kPresenceInThisGame},
        {"Tester", 0, kPresenceOtherGame}, {"Carol", 0, kPresenceOnline},   {"Carol", 7, kPresenceOnline},
        {"Dan", 0, kPresenceWatching},     {"Dan", 7, kPresenceWatching},   {"Eve", 0, kPresenceOtherGame},
        {"Eve", 9, kPresenceInThisGame},   {"Zed", 0, kPresenceUnknown},    {"", 0, kPresenceUnknown},
    };
    for (const Case& c : idle) EXPECT_EQ(GetPlayerPresence(view, c.alias, c.game), c.code) << c.alias << " " << c.game;
    // With challenges: idle and watching users want to play; players in a room stay where they are.
    ASSERT_TRUE(store->SetChallenges({nettest::Public(2, "Carol"), nettest::Public(3, "Dan"),
                                      nettest::Public(4, "Bob")}));
    const Case withChallenges[] = {
        {"Carol", 0, kPresenceWantsToPlay}, {"Dan", 0, kPresenceWantsToPlay}, {"Bob", 7, kPresenceInThisGame},
        {"Bob", 9, kPresenceOtherGame},
    };
    for (const Case& c : withChallenges) {
        EXPECT_EQ(GetPlayerPresence(view, c.alias, c.game), c.code) << c.alias << " " << c.game;
    }
}

TEST_F(PlayerPresenceTest, BuiltInOpponents) {
    // Side 2 is the opponent; ends 3/2: side 2 to move.
    store->UpdateGameRecord(20, nettest::GameRecord(20, "Tester", kAIOpponentNames[0], 3, 2));
    store->UpdateGameRecord(21, nettest::GameRecord(21, "Tester", kAIOpponentNames[1], 3, 3));
    // No chat user is added in this test, so these answers come from the store's games and the
    // connection flag.
    EXPECT_EQ(GetPlayerPresence(view, kAIOpponentNames[0], 20), kPresenceInThisGame);
    EXPECT_EQ(GetPlayerPresence(view, kAIOpponentNames[1], 21), kPresenceWantsToPlay);  // not its turn
    EXPECT_EQ(GetPlayerPresence(view, kAIOpponentNames[0], 55), kPresenceWantsToPlay);  // unknown game
    // The turn ends are 3/2 as in game 20, where the opponent was to move; the different answer
    // comes from the finished state alone.
    XNetGameRecord over = nettest::GameRecord(22, "Tester", kAIOpponentNames[0], 3, 2);
    over.state1 = kGameStateWon;
    store->UpdateGameRecord(22, over);
    EXPECT_EQ(GetPlayerPresence(view, kAIOpponentNames[0], 22), kPresenceWantsToPlay);
    // Not connected: unknown, even for a game waiting for its move.
    view.chatReady = false;
    EXPECT_EQ(GetPlayerPresence(view, kAIOpponentNames[0], 20), kPresenceUnknown);
}

TEST_F(PlayerPresenceTest, PlacesAndWatchedGames) {
    User("Bob", 7, 4242, "Tester", "Bob");
    User("Carol").hasInstantChallenge = 1;
    XChatUserPlace place;
    ASSERT_TRUE(FindUserPlace(view, "Bob", &place));
    EXPECT_EQ(place.gameId, 7);
    EXPECT_EQ(place.joinNumber, 4242);
    EXPECT_FALSE(place.watching);
    // Carol is in no room and still has a place: the lookup fails only for an alias missing from
    // the user map, such as Zed.
    ASSERT_TRUE(FindUserPlace(view, "Carol", &place));
    EXPECT_TRUE(place.instantChallenge);
    EXPECT_FALSE(FindUserPlace(view, "Zed", &place));
    // This asks the store and not the user list, and aliases are compared with case: bob is not
    // Bob. Game 8 is in no record, so nobody plays it.
    EXPECT_TRUE(IsPlayerOfGame(store, 7, "Bob"));
    EXPECT_FALSE(IsPlayerOfGame(store, 7, "bob"));
    EXPECT_FALSE(IsPlayerOfGame(store, 8, "Bob"));
    // Only a user other than the players, with a join number, watches.
    EXPECT_FALSE(IsGameWatched(view, 7));
    User("Dan", 7, 0, "Tester", "Bob");
    EXPECT_FALSE(IsGameWatched(view, 7));
    // The same entry as before with 31 in place of 0, so the join number alone turns Dan into a
    // watcher.
    User("Dan", 7, 31, "Tester", "Bob");
    EXPECT_TRUE(IsGameWatched(view, 7));
    EXPECT_FALSE(IsGameWatched(view, 8));
}

}  // namespace
