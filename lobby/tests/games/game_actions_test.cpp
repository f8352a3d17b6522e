// The game lists' actions on a chosen game: the draw offer and its answers, finishing a game on
// time or against a built-in opponent, and repairing a game's files; what each changes in the
// store and the profile's files, and the requests it queues (behind a running queue without a
// log-in of its own), which the test game server then answers.
#include <gtest/gtest.h>

#include "lobby/games/game_facts.h"
#include "lobby/tests/games/game_pages_fixture.h"
#include "net/files/game_files.h"
#include "net/files/net_folders.h"
#include "platform/sys/files.h"

namespace {

using gamepagestest::GameListPagesTest;
using lobbytest::Queued;

class GameActionsTest : public GameListPagesTest {
protected:
    std::vector<XChallengeRecord> Challenges() {
        std::vector<XChallengeRecord> list;
        GetNetDataStore()->BuildChallengeList(list, kChallengesAll, nullptr);
        return list;
    }
    XNetGameRecord Stored(int32_t id) {
        XNetGameRecord game;
        EXPECT_TRUE(GetNetDataStore()->GetGameRecord(id, &game));
        return game;
    }
    lobbytest::BoxAnswers boxes;
};

TEST_F(GameActionsTest, ADrawOfferIsAskedForThenSentAsAChallengeRecord) {
    XActiveGames* active = Make<XActiveGames>();
    Choose(active, 1);
    boxes.answer = kLobbyAnswerNo;
    active->OnSuggestDrawClicked();
    EXPECT_TRUE(Challenges().empty()) << "declined: no record";
    EXPECT_TRUE(Queued(GetActionQueue()).empty()) << "declined: nothing queued";

    boxes.answer = 0;
    active->OnSuggestDrawClicked();
    const std::vector<XChallengeRecord> list = Challenges();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].gamesOffered, 1);
    EXPECT_EQ(list[0].agreement, kAgreedSide1) << "Anna offers as side 1";
    EXPECT_EQ(list[0].status, kChangePendingDraw);
    EXPECT_EQ(GetDrawOfferState(1), kDrawOwnPending);
    EXPECT_EQ(Queued(GetActionQueue()), (std::vector<std::string>{"open Anna", "challenges"}));
    ASSERT_TRUE(RunQueue());
    bool synced = false;
    for (const XServerLogEntry& e : fixture->server.Log()) synced |= e.requestId == kRequestSyncChallenges;
    EXPECT_TRUE(synced);
    // The server's list replaced the store's: the offer is still there, numbered, settled, and
    // still Anna's own pending one, so the draw button stays off.
    const std::vector<XChallengeRecord> settled = Challenges();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NE(settled[0].id, 0);
    EXPECT_EQ(settled[0].status, kChangeNothingPending);
    EXPECT_EQ(GetDrawOfferState(1), kDrawOwnPending);
    active->Tick();
    EXPECT_FALSE(active->Button(kButtonDraw)->IsEnabled());
}

TEST_F(GameActionsTest, AnsweringTheOpponentsOffer) {
    // Bert (side 2) offers a draw in game 2, where it is his move.
    XChallengeRecord offer = MakeDrawOffer(Stored(2));
    offer.agreement = kAgreedSide2;
    ASSERT_TRUE(GetNetDataStore()->SetChallenges({offer}));
    EXPECT_EQ(GetDrawOfferState(2), kDrawOffered);
    XWaitingGames* waiting = Make<XWaitingGames>();
    Choose(waiting, 2);
    EXPECT_TRUE(waiting->Button(kButtonDraw)->IsChecked()) << "an offer holds the draw button pressed";

    const struct {
        int32_t answer;
        int32_t agreement;
        bool postponed;
        std::vector<std::string> queued;
    } cases[] = {
        {2, kAgreedSide2, true, {}},
        {1, kAgreedSide2 | kAgreedNotOpen, true, {"open Anna", "challenges", "get games", "players", "profile"}},
    };
    for (const auto& c : cases) {
        boxes.answer = c.answer;
        waiting->OnAcceptDrawClicked();
        const std::vector<XChallengeRecord> list = Challenges();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].agreement, c.agreement) << c.answer;
        EXPECT_EQ(waiting->IsDrawPostponed(), c.postponed) << c.answer;
        EXPECT_EQ(Queued(GetActionQueue()), c.queued) << c.answer;
    }
    EXPECT_EQ(GetDrawOfferState(2), kDrawNone) << "refused";
    ASSERT_TRUE(RunQueue());
}

TEST_F(GameActionsTest, FinishingGivesTheSideToMoveOrTheBuiltInOpponentTheLoss) {
    XNetDataStore* store = GetNetDataStore();
    store->UpdateGameRecord(5, Game(5, "Anna", "Oren_AI", 0, 0));
    XActiveGames* active = Make<XActiveGames>();
    Choose(active, 5);
    active->OnFinishClicked();
    EXPECT_EQ(Stored(5).state1, kGameStateWon) << "against AI the human side wins whoever is to move";
    EXPECT_EQ(Stored(5).state2, kGameStateTimedOut);
    std::vector<int32_t> finished;
    ReadFinishedList(finished);
    EXPECT_EQ(finished, (std::vector<int32_t>{5}));
    EXPECT_EQ(Queued(GetActionQueue()),
              (std::vector<std::string>{"open Anna", "time-outs", "get games", "players", "profile"}));

    // While that runs, game 2 (Bert to move) is finished: its steps only follow the running ones.
    XWaitingGames* waiting = Make<XWaitingGames>();
    Choose(waiting, 2);
    waiting->OnFinishClicked();
    EXPECT_EQ(Stored(2).state1, kGameStateWon);
    EXPECT_EQ(Stored(2).state2, kGameStateTimedOut);
    EXPECT_EQ(Queued(GetActionQueue()),
              (std::vector<std::string>{"open Anna", "time-outs", "get games", "players", "profile", "time-outs",
                                        "get games", "players", "profile"}));
    ASSERT_TRUE(RunQueue());
}

TEST_F(GameActionsTest, RepairDeletesTheGamesFilesAndReportsItBroken) {
    ASSERT_TRUE(MakeGameFolder(1));
    const uint8_t block[] = {1, 2, 3};
    ASSERT_TRUE(SaveGameCountryList(1, block));
    XActiveGames* active = Make<XActiveGames>();
    Choose(active, 1);
    EXPECT_TRUE(active->Button(kButtonRepair)->IsEnabled());
    active->OnRepairClicked();
    EXPECT_FALSE(plat::FileExists(NetGameFile(1, "cl.bin")));
    std::vector<int32_t> broken;
    ReadBrokenList(broken);
    EXPECT_EQ(broken, (std::vector<int32_t>{1}));
    EXPECT_EQ(Queued(GetActionQueue()), (std::vector<std::string>{"open Anna", "broken games", "get games"}));
    ASSERT_TRUE(RunQueue());
}

}  // namespace
