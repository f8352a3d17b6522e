// The game screen's network side as online play answers it: presence from the chat's user places,
// stored records read and written, and the synchronizer that lets a turn go only when the
// opponent's is in and the action queue is idle.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/tests/support/log_capture.h"
#include "ingame/network/net_play.h"
#include "lobby/links/online_net_play.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/links/chat_link.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

namespace {

class PlacesChat : public XNoChatLink {
public:
    bool HasChat() override { return true; }
    int32_t GetPlayerPresence(const std::string& alias, int32_t) override {
        auto it = presence.find(alias);
        return it == presence.end() ? kPresenceUnknown : it->second;
    }
    bool GetUserPlace(const std::string& alias, XChatUserPlace* place) override {
        auto it = places.find(alias);
        if (it == places.end()) return false;
        *place = it->second;
        return true;
    }
    bool IsGameWatched(int32_t gameId) override { return gameId == watched; }
    bool OpponentChanged() override { return changed; }
    void ClearOpponentChanged() override { changed = false; }

    std::map<std::string, XChatUserPlace> places;
    std::map<std::string, int32_t> presence;
    int32_t watched = 0;
    bool changed = false;
};

class OnlineNetPlayTest : public ::testing::Test {
protected:
    // No session nor queue of an earlier test: turn updates would be queued on them.
    OnlineNetPlayTest() {
        ReleaseGameServer();
        ReleaseActionQueue();
        SetChatLink(&chat);
        SetNetPlay(&OnlineNetPlay());
    }
    ~OnlineNetPlayTest() override {
        ReleaseGameServer();
        ReleaseActionQueue();
        SetNetPlay(nullptr);
        SetChatLink(nullptr);
        OnlineNetPlay().SetPersonaGame(false);
    }
    void Store(const XNetGameRecord& record) { ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(record.id, record)); }

    nettest::NetScratch scratch{"Ann"};
    qrvtest::LogCapture log{scratch.dir.str()};
    PlacesChat chat;
};

TEST_F(OnlineNetPlayTest, PresenceComesFromTheChatsUserPlaces) {
    chat.places["Ann"] = {12, 4, false, false};
    chat.places["Bob"] = {7, 1, false, false};
    XNetPlay& net = GetNetPlay();
    EXPECT_TRUE(net.HasChat());
    EXPECT_TRUE(net.IsPlayerInGame("Ann", 12));
    EXPECT_FALSE(net.IsPlayerInGame("Bob", 12));
    EXPECT_FALSE(net.IsPlayerInGame("Cid", 12));
    EXPECT_FALSE(net.IsPlayerInGame("Ann", 0));
    EXPECT_TRUE(net.IsUserListed("Bob"));
    EXPECT_FALSE(net.IsUserListed("Cid"));
    chat.watched = 12;
    EXPECT_TRUE(net.IsUserInGame(12));
    EXPECT_FALSE(net.IsUserInGame(7));
    chat.presence["Bob"] = kPresenceOtherGame;
    EXPECT_EQ(net.GetPlayerPresence("Bob"), kPresenceOtherGame);
    EXPECT_EQ(net.GetPlayerPresence("Cid"), kPresenceUnknown);
    chat.changed = true;
    EXPECT_TRUE(net.OpponentLeftFlag());
    net.ClearOpponentLeftFlag();
    EXPECT_FALSE(net.OpponentLeftFlag());
}

TEST_F(OnlineNetPlayTest, APlayersGenderIsHisRecordsOrUnknown) {
    XNetPlayerRecord bea = nettest::Player("Bea");
    bea.gender = 1;
    GetNetDataStore()->SetPlayers({nettest::Player("Bob"), bea});
    XNetPlay& net = GetNetPlay();
    EXPECT_EQ(net.GetPlayerGender("Bea"), 1);
    EXPECT_EQ(net.GetPlayerGender("Bob"), 0);
    EXPECT_EQ(net.GetPlayerGender("Cid"), -1) << "no record";
}

TEST_F(OnlineNetPlayTest, StoredRecordsAreReadAndTheirStatesWritten) {
    XNetGameRecord game = nettest::GameRecord(12, "Ann", "Bob", 3, 2);
    game.ingameLimit = 1800;
    Store(game);
    XNetPlay& net = GetNetPlay();
    XNetGameTurns turns;
    ASSERT_TRUE(net.GetGameTurns(12, &turns));
    EXPECT_EQ(turns.side1, 3);
    EXPECT_EQ(turns.side2, 2);
    EXPECT_EQ(turns.chessClock, 1800);
    EXPECT_EQ(turns.alias1, "Ann");
    EXPECT_EQ(turns.alias2, "Bob");
    EXPECT_FALSE(net.GetGameTurns(13, &turns));
    EXPECT_FALSE(net.GetGameTurns(0, &turns));
    // A record that came without an in-game limit has none, as when it is read from its file: the
    // screen would otherwise count the next turn from 0 and time it out at once.
    game.ingameLimit = 0;
    Store(game);
    ASSERT_TRUE(net.GetGameTurns(12, &turns));
    EXPECT_EQ(turns.chessClock, kDefaultIngameLimit);

    ASSERT_TRUE(net.SetGameStates(12, XNetGameStates{kGameStateWon, kGameStateLost}));
    XNetGameStates states;
    ASSERT_TRUE(net.GetGameStates(12, &states));
    EXPECT_EQ(states.side1, kGameStateWon);
    EXPECT_EQ(states.side2, kGameStateLost);
    EXPECT_FALSE(net.SetGameStates(13, states));
    EXPECT_TRUE(net.IsGameIdle(12));
    EXPECT_NE(net.GameCameraPath(12).find("camera.bin"), std::string::npos);
}

// The network status warns when a chess clock has run out: it reads the record's option bits,
// both player states and the turn limit that sets the clocks, against the server's now.
TEST_F(OnlineNetPlayTest, TheChessClockTermsOfARecordAndTheServersNowAreRead) {
    XNetGameRecord game = nettest::GameRecord(12, "Ann", "Bob", 3, 2);
    game.flags = kGameChessClock | kGameUnrated;
    game.state1 = kGameStatePlaying;
    game.state2 = kGameStateTimedOut;
    game.turnLimit.Set(2000, 0, 21, 0, 5, 30);
    Store(game);
    XNetGameTurns turns;
    ASSERT_TRUE(GetNetPlay().GetGameTurns(12, &turns));
    EXPECT_EQ(turns.flags, kGameChessClock | kGameUnrated);
    EXPECT_EQ(turns.states.side1, kGameStatePlaying);
    EXPECT_EQ(turns.states.side2, kGameStateTimedOut);
    EXPECT_EQ(turns.turnLimit, game.turnLimit);

    EXPECT_EQ(GetNetPlay().ServerNow(), nettest::gTestNow);
    // The server's clock runs 100 seconds behind this machine's.
    ASSERT_TRUE(GetNetDataStore()->SaveTimeOffset(nettest::gTestNow - 100));
    EXPECT_EQ(GetNetPlay().ServerNow(), nettest::gTestNow - 100);
    // The difference is what is kept, not the server's time: as this machine's clock runs on, so
    // does the server's now.
    nettest::gTestNow += 3600;
    EXPECT_EQ(GetNetPlay().ServerNow(), nettest::gTestNow - 100);
    // A server ahead of this machine.
    ASSERT_TRUE(GetNetDataStore()->SaveTimeOffset(nettest::gTestNow + 40));
    EXPECT_EQ(GetNetPlay().ServerNow(), nettest::gTestNow + 40);
}

TEST_F(OnlineNetPlayTest, TheSynchronizerWaitsForTheOpponentsTurnAndLogsOncePerWait) {
    Store(nettest::GameRecord(12, "Ann", "Bob", 3, 2));  // side 2 (Bob) is to move
    XNetPlay& net = GetNetPlay();
    const char* waiting = "Ann wants to send turn, but opponent's one has not been received yet.";
    for (int call = 0; call < 3; ++call) EXPECT_FALSE(net.GetOppTurnUrgently(12, 1));
    EXPECT_EQ(log.Count(waiting), 1);
    EXPECT_TRUE(net.GetOppTurnUrgently(12, 2));
    // A new wait logs again.
    EXPECT_FALSE(net.GetOppTurnUrgently(12, 1));
    EXPECT_EQ(log.Count(waiting), 2);
    // An unknown game never holds a turn back.
    EXPECT_TRUE(net.GetOppTurnUrgently(99, 1));

    // The persona waits alike for the human's turn.
    OnlineNetPlay().SetPersonaGame(true);
    Store(nettest::GameRecord(14, kAIOpponentNames[0], "Ann", 4, 4));
    EXPECT_TRUE(net.GetOppTurnUrgently(14, 1));
    EXPECT_FALSE(net.GetOppTurnUrgently(14, 2));
}

}  // namespace
