// The persona of a network game against a built-in AI opponent: its worker runs passes and stops
// when asked, even in the middle of a wait; its turn is played and ended on the worker, while the
// main thread asks once a second whether it may go, then queues its upload and shows the turn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ingame/network/persona_worker.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/computer_player.h"
#include "model/commands/end_phase_cmd.h"
#include "model/game_phases.h"
#include "model/history/persona.h"
#include "model/history/shared_command_streams.h"
#include "model/player.h"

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
        XBasicCmdPtr command = std::make_unique<XEndPhaseCmd>(kPhaseShowMovement, kPhaseGuerilla, 1);
        AddToHistory(game, command, false);
    }
    void FinishTurn() override { finishedOn = std::this_thread::get_id(); }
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
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        *out = XNetGameTurns{};
        return true;
    }
    bool arrived = false;
};

class PersonaPlayTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SetComputerPlayerFactory(&factory);
        personaNet.server = true;
        personaNet.SetPersonaGame(true);
        SetNetPlay(&personaNet);
        screen = NewScreen();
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
        screen->StopPersonaWorker();
        SetNetPlay(&net);
        SetComputerPlayerFactory(nullptr);
        ScreenFixture::TearDown();
        keep.reset();
    }
    // Waits (with a generous limit) for the worker to reach the stage.
    bool ReachesStage(uint8_t stage) {
        XPersonaWorker& worker = *screen->computerPlayer.worker;
        for (int i = 0; i < 400 && screen->computerPlayer.personaStage != stage; ++i)
            worker.WaitForPasses(worker.Passes() + 1, 25ms);
        return screen->computerPlayer.personaStage == stage;
    }
    int Count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }

    NotingFactory factory;
    PersonaNet personaNet;
    ingametest::RecordingScreen* screen = nullptr;
    std::unique_ptr<XWinRef> keep;
};

TEST_F(PersonaPlayTest, TheTurnIsPlayedOnTheWorkerAndShownByTheMainThreadOnceItMayGo) {
    ASSERT_TRUE(screen->StartPersonaWorker());
    ASSERT_NE(factory.made, nullptr);
    screen->RequestPersonaTurn();
    ASSERT_TRUE(ReachesStage(kPersonaPlayed));
    EXPECT_NE(factory.made->playedOn, std::this_thread::get_id());
    EXPECT_NE(factory.made->playedOn, std::thread::id());
    EXPECT_EQ(factory.made->personaGameSeen, 1) << "the model knew the game for a persona game";
    // The persona's command reaches the displayed game through the main thread's pull.
    const int32_t shown = screen->GetGame()->GetMainHistory().Count();
    screen->PullReceivedCommands();
    EXPECT_EQ(screen->GetGame()->GetMainHistory().Count(), shown + 1);

    // The human's turn has not arrived: asked once, then not again within the second.
    screen->ServicePersona();
    clock.Advance(500);
    screen->ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "may 31 side 1 send"), 1);
    EXPECT_EQ(screen->computerPlayer.personaStage, kPersonaPlayed);
    clock.Advance(600);
    personaNet.arrived = true;
    screen->ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "may 31 side 1 send"), 2);
    ASSERT_TRUE(ReachesStage(kPersonaSent));
    EXPECT_NE(factory.made->finishedOn, std::this_thread::get_id());
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseEndTurn);  // nothing of the screen from the worker

    screen->ServicePersona();
    EXPECT_EQ(Count(personaNet.calls, "update 0 31 Oren_AI"), 1);
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(screen->playback.cameraReturnPending, 1);
    EXPECT_EQ(screen->computerPlayer.personaStage, kPersonaIdle);
    EXPECT_EQ(log.Count("Show Movement"), 1);
}

TEST_F(PersonaPlayTest, LeavingTheGameStopsAndJoinsTheWorker) {
    ASSERT_TRUE(screen->StartPersonaWorker());
    EXPECT_EQ(gNetworkAIGame, 1) << "the model hands turns over through the persona's streams";
    screen->StopAIThread();
    EXPECT_EQ(screen->computerPlayer.worker, nullptr);
    EXPECT_EQ(gNetworkAIGame, 0);
    EXPECT_FALSE(personaNet.IsPersonaGame());
    // Without the persona's copy there is no worker.
    screen->SetAIGame(nullptr);
    EXPECT_FALSE(screen->StartPersonaWorker());
}

}  // namespace
