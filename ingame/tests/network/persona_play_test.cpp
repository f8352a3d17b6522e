// The persona of a network game against a built-in AI opponent: its worker runs passes and stops
// when asked, even in the middle of a wait; its turn is played and ended on the worker, while the
// main thread asks once a second whether it may go, then queues its upload and shows the turn.
// A persona that moves first plays as the game opens, and the person's turn follows its display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ingame/computer_player/computer_player_room.h"
#include "ingame/network/network_room.h"
#include "ingame/network/persona_worker.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/tests/playback_test_support.h"
#include "ingame/view/room/view_room.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_phases.h"
#include "model/history/persona.h"
#include "model/history/shared_command_streams.h"
#include "model/links/computer_player.h"
#include "model/player.h"
#include "model/tests/game_test_support.h"
#include "model/units/unit.h"

namespace {

using namespace std::chrono_literals;

TEST(PersonaWorkerTest, PassesRunUntilAStopEndsEvenAWaitingPass) {
    std::atomic<int> passes{0};
    std::atomic<bool> waitEnded{false};
    {
        XPersonaWorker worker(
            [&](XPersonaWorker& w) {
                if (++passes == 3) waitEnded = !w.Wait(std::chrono::hours(1));
            },
            std::chrono::hours(1));
        // A pass an hour, woken at once.
        ASSERT_TRUE(worker.WaitForPasses(1, 10s));
        worker.Wake();
        ASSERT_TRUE(worker.WaitForPasses(2, 10s));
        worker.Wake();
        for (int i = 0; i < 1000 && passes < 3; ++i) worker.WaitForPasses(3, 10ms);
        ASSERT_EQ(passes, 3);
        worker.Stop();  // the third pass waits for an hour: the stop ends it
        EXPECT_TRUE(worker.StopRequested());
        EXPECT_FALSE(worker.Wait(1ms));
    }
    EXPECT_TRUE(waitEnded);
    EXPECT_EQ(passes, 3);
}

class ThreadNotingComputer : public XAITemplate {
public:
    explicit ThreadNotingComputer(XGameData& g) : game(g) {}
    // Plays one command on its copy, as the computer player does: the model frames it for the
    // display while the game is a persona game.
    void PlayTurn() override {
        playedOn = std::this_thread::get_id();
        personaGameSeen = gNetworkAIGame;
        Add(std::make_unique<XEndPhaseCmd>(kPhaseShowMovement, kPhaseGuerilla, game.GetLocalSide()));
    }
    // Ends the turn left open, as the computer player does once it may go.
    void FinishTurn() override {
        finishedOn = std::this_thread::get_id();
        Add(std::make_unique<XEndPhaseCmd>(kPhaseGuerilla, kPhaseEndTurn, game.GetLocalSide()));
        Add(std::make_unique<XEndTurnCmd>(game.GetLocalSide()));
    }
    void Add(XBasicCmdPtr command) { AddToHistory(game, command, false); }
    bool Load(XStream&) override { return true; }
    bool Save(XStream&) override { return true; }
    XGameData& game;
    std::thread::id playedOn, finishedOn;
    uint8_t personaGameSeen = 0;
};

class NotingFactory : public XComputerPlayerFactory {
public:
    std::unique_ptr<XAITemplate> Create(XGameData& game) override {
        auto ai = std::make_unique<ThreadNotingComputer>(game);
        made = ai.get();
        return ai;
    }
    ThreadNotingComputer* made = nullptr;
};

class PersonaNet : public ingametest::FakeNet {
public:
    bool GetOppTurnUrgently(int32_t gameId, int32_t side) override {
        calls.push_back("may " + std::to_string(gameId) + " side " + std::to_string(side) + " send");
        return arrived;
    }
    // The stored record gives the player ten minutes, so that no turn of the tests times out.
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        *out = XNetGameTurns{};
        out->chessClock = 600;
        return true;
    }
    bool arrived = false;
};

class PersonaPlayTest : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        SetComputerPlayerFactory(&factory);
        personaNet.server = true;
        personaNet.SetPersonaGame(true);
        SetNetPlay(&personaNet);
        screen = NewScreen<playbacktest::PlaybackScreen>();
        // Leaving the game takes the screen off the tree; the test still reads it.
        keep = std::make_unique<XWinRef>(screen);
        screen->SetGame(BareGame(kModeNetwork, kPhaseEndTurn));
        screen->GetGame()->SetGameId(31);
        auto persona = BareGame(kModeNetwork, kPhaseShowMovement);
        persona->SetGameId(31);
        persona->GetLocalPlayer().SetName(L"Oren_AI");
        screen->SetAIGame(std::move(persona));
    }
    void TearDown() override {
        screen->Network().StopPersonaWorker();
        SetNetPlay(&net);
        SetComputerPlayerFactory(nullptr);
        // The screen goes before the fixture sweeps the window tree, as the program's screens do:
        // a window the sweep meets only loses the tree's references, not its creator's.
        keep.reset();
        PlaybackFixture::TearDown();
    }
    // Waits (with a generous limit) for the worker to reach the stage.
    bool ReachesStage(uint8_t stage) {
        XPersonaWorker& worker = *screen->Network().PersonaWorker();
        for (int i = 0; i < 400 && screen->Network().PersonaStage() != stage; ++i)
            worker.WaitForPasses(worker.Passes() + 1, 25ms);
        return screen->Network().PersonaStage() == stage;
    }
    // Opens a game in which Anna plays side 2 and the persona, side 1, has the first turn. Anna
    // has a unit that can still move, so that her combat waits for her.
    bool StartWithPersonaFirst() {
        auto game = BareGame(kModeNetwork, kPhaseShowMovement);
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(*game, 10, 10, 3);
        gametest::AddUnit(*game, 13, kSide2FirstUnitId, XPOS{4, 4});
        game->SetGameId(31);
        game->GetLocalPlayer().SetFaction(0);
        game->GetLocalPlayer().SetName(L"Anna");
        game->GetOpponent().SetFaction(1);
        game->GetOpponent().SetName(L"Tavi_AI");
        auto persona = BareGame(kModeNetwork, kPhaseShowMovement);
        persona->SetGameId(31);
        persona->GetLocalPlayer().SetName(L"Tavi_AI");
        persona->GetOpponent().SetName(L"Anna");
        if (game->IsLocalTurn() || !persona->IsLocalTurn()) return false;
        personaNet.present = {"Anna"};
        personaNet.arrived = true;  // nothing of Anna's to wait for before the first turn
        gEngineTime = 100.0f;
        return screen->StartGame(std::move(game), std::move(persona)) == 1;
    }
    // Anna's turn has begun: her guerilla phase, with nothing to do, gave way to her combat.
    bool AnnasTurnBegan() const { return screen->GetGame() && screen->GetGame()->GetPhase() == kPhaseCombat; }
    int Count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }

    NotingFactory factory;
    PersonaNet personaNet;
    playbacktest::PlaybackScreen* screen = nullptr;
    std::unique_ptr<XWinRef> keep;
};

TEST_F(PersonaPlayTest, TheTurnIsPlayedOnTheWorkerAndShownByTheMainThreadOnceItMayGo) {
    ASSERT_TRUE(screen->Network().StartPersonaWorker());
    ASSERT_NE(factory.made, nullptr);
    screen->Network().RequestPersonaTurn();
    ASSERT_TRUE(ReachesStage(kPersonaPlayed));
    EXPECT_NE(factory.made->playedOn, std::this_thread::get_id());
    EXPECT_NE(factory.made->playedOn, std::thread::id());
    EXPECT_EQ(factory.made->personaGameSeen, 1) << "the model knew the game for a persona game";
    // The persona's command reaches the displayed game through the main thread's pull.
    const int32_t shown = screen->GetGame()->GetMainHistory().Count();
    screen->Pipeline().PullReceivedCommands();
    EXPECT_EQ(screen->GetGame()->GetMainHistory().Count(), shown + 1);

    // The human's turn has not arrived: asked once, then not again within the second.
    screen->Network().ServicePersona();
    clock.Advance(500);
    screen->Network().ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "may 31 side 1 send"), 1);
    EXPECT_EQ(screen->Network().PersonaStage(), kPersonaPlayed);
    clock.Advance(600);
    personaNet.arrived = true;
    screen->Network().ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "may 31 side 1 send"), 2);
    ASSERT_TRUE(ReachesStage(kPersonaSent));
    EXPECT_NE(factory.made->finishedOn, std::this_thread::get_id());
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseEndTurn);  // nothing of the screen from the worker

    screen->Network().ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "update 0 31 Oren_AI"), 1);
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement);
    EXPECT_TRUE(screen->ViewRoom().CameraReturnPending());
    EXPECT_EQ(screen->Network().PersonaStage(), kPersonaIdle);
    EXPECT_EQ(log.Count("Show Movement"), 1);
}

TEST_F(PersonaPlayTest, APersonaThatMovesFirstPlaysAsTheGameOpensAndThePersonsTurnFollows) {
    ASSERT_TRUE(StartWithPersonaFirst());
    ASSERT_NE(screen->Network().PersonaWorker(), nullptr);
    ASSERT_NE(factory.made, nullptr);
    ASSERT_TRUE(ReachesStage(kPersonaPlayed)) << "the persona is asked for its turn as the game opens";
    EXPECT_NE(factory.made->playedOn, std::this_thread::get_id());
    EXPECT_NE(factory.made->playedOn, std::thread::id());

    // The frames run: the persona may send at once, ends its turn on the worker, the screen sends
    // it and shows it; once its end of turn is shown, Anna's turn begins.
    for (int frame = 0; frame < 400 && !AnnasTurnBegan(); ++frame) {
        clock.Advance(250);
        gEngineTime += 0.25f;
        screen->Tick();
        if (screen->Network().PersonaStage() == kPersonaMaySend) {
            ASSERT_TRUE(ReachesStage(kPersonaSent));
        }
    }
    EXPECT_NE(factory.made->finishedOn, std::this_thread::get_id());
    EXPECT_NE(factory.made->finishedOn, std::thread::id());
    EXPECT_EQ(Count(personaNet.calls, "may 31 side 1 send"), 1);
    EXPECT_EQ(Count(personaNet.calls, "update 0 31 Tavi_AI"), 1);
    EXPECT_EQ(log.Count("The persona plays its turn in game 31"), 1);
    ASSERT_TRUE(AnnasTurnBegan()) << "Anna's turn follows the persona's";
    XGameData& shown = *screen->GetGame();
    EXPECT_EQ(shown.CountEndTurns(1, true, false), 1) << "the persona's whole turn reached the displayed game";
    EXPECT_TRUE(shown.IsLocalTurn());
    EXPECT_EQ(screen->Network().PersonaStage(), kPersonaIdle);
    EXPECT_FALSE(screen->Network().PersonaTurnRequested()) << "nothing more is asked of the persona";
}

TEST_F(PersonaPlayTest, APersonsPhaseBegunBeforeTheSentTurnIsSeenStays) {
    // The persona's whole turn reaches the display before the main thread sees that it was sent:
    // the display shows its end of turn and begins Anna's turn first.
    ASSERT_TRUE(StartWithPersonaFirst());
    ASSERT_TRUE(ReachesStage(kPersonaPlayed));
    screen->Network().ServicePersona();
    // The worker may take the leave to send and send before this thread looks again.
    const auto stage = screen->Network().PersonaStage();
    ASSERT_TRUE(stage == kPersonaMaySend || stage == kPersonaSent) << "stage " << static_cast<int>(stage);
    ASSERT_TRUE(ReachesStage(kPersonaSent));
    for (int frame = 0; frame < 400 && !AnnasTurnBegan(); ++frame) {
        clock.Advance(2500);
        gEngineTime += 2.5f;
        screen->Pipeline().PlayReceivedTurn();
    }
    ASSERT_TRUE(AnnasTurnBegan());

    screen->Network().ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "update 0 31 Tavi_AI"), 1) << "the turn is still uploaded";
    EXPECT_EQ(screen->Network().PersonaStage(), kPersonaIdle);
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseCombat)
        << "Anna's phase is not reset to the movement display";
    EXPECT_EQ(log.Count("Show Movement"), 0);
}

TEST_F(PersonaPlayTest, LeavingTheGameStopsAndJoinsTheWorker) {
    ASSERT_TRUE(screen->Network().StartPersonaWorker());
    EXPECT_EQ(gNetworkAIGame, 1) << "the model hands turns over through the persona's streams";
    screen->StopAIThread();
    EXPECT_EQ(screen->Network().PersonaWorker(), nullptr);
    EXPECT_EQ(gNetworkAIGame, 0);
    EXPECT_FALSE(personaNet.IsPersonaGame());
    // Without the persona's copy there is no worker.
    screen->SetAIGame(nullptr);
    EXPECT_FALSE(screen->Network().StartPersonaWorker());
}

}  // namespace
