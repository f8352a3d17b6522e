// Join numbers of players and watchers entering a game room.
#include <gtest/gtest.h>

#include "chat/presence/join_numbers.h"

namespace {

TEST(JoinNumbersTest, ZeroWhenNoOtherPlayerIsInTheRoomAndCountersApart) {
    uint32_t now = 500;
    XJoinNumbers numbers([&] { return now; });
    const auto isPlayerOf = [](const std::string& alias, int32_t game) {
        return game == 12 && (alias == "Me" || alias == "Bob");
    };
    std::unordered_map<std::string, XChatUserRecord> users;
    const auto user = [&](const char* alias, int32_t game, int32_t join, uint8_t observer) {
        XChatUserRecord& u = users[alias];
        u.alias = alias;
        u.gameId = game;
        u.joinNumber = join;
        u.observer = observer;
    };
    user("Me", 12, 0, 0);
    user("Ann", 12, 77, 1);  // a watcher does not count
    user("Bob", 30, 5, 0);   // the opponent, in another room
    EXPECT_EQ(numbers.ForPlayer(users, 12, "Me", isPlayerOf), 0);
    users["Bob"].gameId = 12;
    EXPECT_EQ(numbers.ForPlayer(users, 12, "Me", isPlayerOf), 501);
    EXPECT_EQ(numbers.ForPlayer(users, 12, "Me", isPlayerOf), 502);
    // Watchers draw from their own counter, seeded at its own first use.
    now = 9000;
    EXPECT_EQ(numbers.ForWatcher(), 9001);
    EXPECT_EQ(numbers.ForPlayer(users, 12, "Me", isPlayerOf), 503);
    EXPECT_EQ(numbers.ForWatcher(), 9002);
}

}  // namespace
