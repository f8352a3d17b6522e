// What the chat hands the game screen of a running network game: live commands into the
// synchronisation stream, the opponent's clock, the opponent entering (the main history and the
// clock go to it) and a watcher brought up to date; and the persona test of the game start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "ingame/phases/phases_room.h"
#include "ingame/tests/ingame_test_support.h"
#include "lobby/games/network_game_side.h"
#include "lobby/games/network_game_start.h"
#include "lobby/window/lobby_links.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/history/shared_command_streams.h"
#include "model/player.h"
#include "net/files/game_files.h"
#include "net/files/net_folders.h"
#include "net/links/chat_link.h"
#include "net/records/record_bytes.h"
#include "net/tests/net_test_support.h"

namespace {

// Writes each send into sent as one line of text, in call order, so a test compares whole strings.
// A chunk line ends with the number of bytes, not the bytes themselves; a sync line drops both
// spans and keeps the two counters as a/b. Each send returns true, so the caller sees no failure.
class SendingChat : public XNoChatLink {
public:
    bool HasChat() override { return true; }
    bool SendHistoryChunk(const std::string& id, std::span<const uint8_t> commands,
                          const std::string& recipient) override {
        sent.push_back("chunk " + id + " " + recipient + " " + std::to_string(commands.size()));
        return true;
    }
    bool SendGameValue(const std::string& recipient, const std::string& id, int32_t seconds) override {
        sent.push_back("clock " + id + " " + recipient + " " + std::to_string(seconds));
        return true;
    }
    bool SendSyncCounters(const std::string& recipient, const std::string& id, int32_t a, int32_t b,
                          std::span<const uint8_t>, std::span<const uint8_t>) override {
        sent.push_back("sync " + id + " " + recipient + " " + std::to_string(a) + "/" + std::to_string(b));
        return true;
    }
    std::vector<std::string> sent;
};

class NetworkGameSideTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SetChatLink(&chat);
        screen = NewScreen();
        auto game = BareGame(kModeNetwork, kPhaseCombat);
        game->SetGameId(31);
        game->GetLocalPlayer().SetName(L"Ann");
        game->GetOpponent().SetName(L"Bob");
        // The fraction shows the cut to whole seconds in the clock line sent to the opponent:
        // 125.7 goes out as 125, where rounding would give 126.
        game->chessClockLimit = 125.7f;
        screen->SetGame(std::move(game));
        gGameMain = screen;
        // The stream is global and may hold bytes of an earlier test, so it is made sure of first
        // and then emptied; otherwise the sizes checked below would be off.
        EnsureSharedCommandStreams();
        gLiveCommandStream->Reset();
    }
    void TearDown() override {
        gLiveCommandStream->Reset();
        // The link points at the chat member, which dies with the fixture, so it is taken back
        // before that.
        SetChatLink(nullptr);
        ScreenFixture::TearDown();
    }

    SendingChat chat;
    ingametest::RecordingScreen* screen = nullptr;
    XChatGameSide& side = ScreenChatGameSide();
};

TEST_F(NetworkGameSideTest, TheRunningGameTakesLiveCommandsAndTheOpponentsClock) {
    EXPECT_TRUE(side.HasGameScreen());
    EXPECT_EQ(side.RunningGameId(), 31);
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    side.AppendToSyncStream(bytes);
    side.AppendToSyncStream(std::span<const uint8_t>(bytes, 2));
    // The second call appends behind the first, 5 + 2 = 7 bytes; replacing the content would leave
    // 2.
    EXPECT_EQ(gLiveCommandStream->SizeLocked(), 7);
    side.SetChessClock(300);
    EXPECT_FLOAT_EQ(screen->GetGame()->chessClockLimit, 300.0f);

    // A local game is no network game: nothing reaches it.
    screen->GetGame()->SetModeFlags(kModeHotSeat);
    EXPECT_EQ(side.RunningGameId(), 0);
    side.AppendToSyncStream(bytes);
    side.SetChessClock(5);
    // Still the 7 bytes from before: the mode counts at the time of each call, so switching the
    // same game to hot seat shuts the stream and the clock off at once.
    EXPECT_EQ(gLiveCommandStream->SizeLocked(), 7);
    EXPECT_FLOAT_EQ(screen->GetGame()->chessClockLimit, 300.0f);
}

TEST_F(NetworkGameSideTest, TheServerClientLearnsTheShownGameAndWhetherBothSitAtItsTable) {
    XLobbyWithoutChatSessionHooks hooks;
    EXPECT_EQ(hooks.ShownGameId(), 31);
    net.present = {"Ann"};
    // One of the two players present gives 1 and both give 2; the 0 at the end means no network
    // game is shown, although both names are still present.
    EXPECT_EQ(hooks.PlayersOnlineState(), 1);
    net.present = {"Ann", "Bob"};
    EXPECT_EQ(hooks.PlayersOnlineState(), 2);
    screen->GetGame()->SetModeFlags(kModeHotSeat);
    EXPECT_EQ(hooks.ShownGameId(), 0);
    EXPECT_EQ(hooks.PlayersOnlineState(), 0);
}

// The chess-clock games' answer from the server reaches the game on screen only: its clocks are
// read again from the clock file the answer wrote, or the server's end of the game is its result.
TEST_F(NetworkGameSideTest, TheServersChessClockAnswerReachesTheGameOnScreen) {
    nettest::NetScratch scratch{"Ann"};
    qrvtest::LogCapture log{scratch.dir.str()};
    XLobbyWithoutChatSessionHooks hooks;
    XGameData& game = *screen->GetGame();
    XChessClock stored;
    // The two sides get different values, so clocks read back in swapped order would show.
    stored.count1 = 86400;
    stored.time1 = nettest::Date(2026, 11, 15, 10, 0, 0);
    stored.count2 = 3600;
    stored.time2 = nettest::Date(2026, 11, 14, 9, 30, 0);
    ASSERT_TRUE(MakeGameFolder(31));
    ASSERT_TRUE(WriteGameClock(31, stored));
    hooks.ReloadGameClocks(32);  // another game
    // If the id were ignored and the shown game reloaded, 86400 would stand here.
    EXPECT_EQ(game.chessClock.count1, 0);
    hooks.ReloadGameClocks(31);
    EXPECT_EQ(game.chessClock.count1, 86400);
    EXPECT_EQ(game.chessClock.time1, stored.time1);
    EXPECT_EQ(game.chessClock.count2, 3600);
    EXPECT_EQ(game.chessClock.time2, stored.time2);
    // A clock file that cannot be read leaves the clocks as they are, with one line.
    ASSERT_TRUE(std::filesystem::remove(NetGameFile(31, "clock.bin")));
    hooks.ReloadGameClocks(31);
    EXPECT_EQ(game.chessClock.count1, 86400);
    EXPECT_EQ(log.Count("the chess clocks of game 31 cannot be read"), 1);

    const struct {
        const char* what;
        int32_t mode, gameId, state, expected;
    } cases[] = {
        {"another game", kModeNetwork, 32, 2, 0},
        {"a hot-seat game is no game of the server", kModeHotSeat, 31, 1, 0},
        {"the own side won", kModeNetwork, 31, 1, 1},
        {"the own side lost", kModeNetwork, 31, 2, 2},
    };
    for (const auto& c : cases) {
        // The victory state outlives a case, so it goes back to 0 first; an ignored call must then
        // leave 0 and cannot pass or fail on the result of the case before.
        screen->Phases().SetVictoryState(0);
        game.SetModeFlags(c.mode);
        hooks.SetServerEndState(c.gameId, c.state);
        EXPECT_EQ(screen->Phases().Flow().victoryState, c.expected) << c.what;
    }
    screen->Phases().SetVictoryState(0);
}

TEST_F(NetworkGameSideTest, TheOpponentJoiningGetsTheHistoryAndTheClockOutsideTheShownTurn) {
    screen->GetGame()->GetMainHistory().Append(std::make_unique<XEndTurnCmd>(2));
    side.OnOpponentJoined("Bob");
    ASSERT_EQ(chat.sent.size(), 2u);
    // The byte count depends on how the command is encoded, so only the text before it is
    // compared, and the next check rules out a count of 0, an empty history.
    EXPECT_EQ(chat.sent[0].rfind("chunk 31 Bob ", 0), 0u) << chat.sent[0];
    EXPECT_NE(chat.sent[0], "chunk 31 Bob 0");
    EXPECT_EQ(chat.sent[1], "clock 31 Bob 125");

    chat.sent.clear();
    // In both phases the joining sends neither history nor clock; sent was emptied above so that
    // the two earlier lines do not count.
    for (int32_t phase : {kPhaseEndTurn, kPhaseShowMovement}) {
        screen->GetGame()->SetPhase(phase);
        side.OnOpponentJoined("Bob");
    }
    EXPECT_TRUE(chat.sent.empty());
}

TEST_F(NetworkGameSideTest, AWatcherIsBroughtUpToDateOnlyByThePlayerToMove) {
    XGameData& game = *screen->GetGame();
    game.GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
    game.GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(2));
    ASSERT_TRUE(game.IsLocalTurn());  // side 1, each side one turn ended
    side.SendSyncHistory("Cid");
    ASSERT_EQ(chat.sent.size(), 1u);
    // The 2 matches the two end-turn commands in the previous history; the main history is still
    // empty here.
    EXPECT_EQ(chat.sent[0], "sync 31 Cid 2/0");
    // Side 1 ended its turn: the opponent is to move and answers the watcher.
    game.GetMainHistory().Append(std::make_unique<XEndTurnCmd>(1));
    ASSERT_FALSE(game.IsLocalTurn());
    side.SendSyncHistory("Cid");
    EXPECT_EQ(chat.sent.size(), 1u);
    // The third end turn went into the main history, so the count for the previous one stays 2.
    EXPECT_EQ(side.PreviousTurnEndTurns(), 2);
}

TEST(NetworkGameStartTest, APersonaGameHasABuiltInOpponentOnEitherSide) {
    struct Case {
        const char* a1;
        const char* a2;
        bool persona;
    };
    // One built-in name is enough, on either side; a name that merely ends in _ai, such as
    // Oren_ai, is not.
    const Case cases[] = {
        {kAIOpponentNames[0], "ann", true},
        {"ann", kAIOpponentNames[1], true},
        // As the games page offers them: the first opponent second, the second first.
        {"ann", kAIOpponentNames[0], true},
        {kAIOpponentNames[1], "ann", true},
        {"Oren_ai", "ann", false},
        {"ann", "bob", false},
    };
    for (const Case& c : cases) {
        XNetGameRecord record;
        SetFieldText(record.alias1, c.a1);
        SetFieldText(record.alias2, c.a2);
        EXPECT_EQ(IsPersonaRecord(record), c.persona) << c.a1 << " " << c.a2;
    }
}

// A plain TEST without the fixture above, so it sets no chat link and makes no screen; the start
// then returns 0 although the record has an id.
TEST(NetworkGameStartTest, NothingOpensWithoutTheChatOrTheLobby) {
    XNetGameRecord record;
    record.id = 4;
    EXPECT_EQ(StartNetworkGame(record), 0);
}

}  // namespace
