// The screen's life: one at a time, leaving the game (once, with the menu or the lobby that
// follows), and the end of the persona worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "ingame/computer_player/computer_player_room.h"
#include "ingame/network/network_room.h"
#include "ingame/network/persona_worker.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"

namespace {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

// Covers how a screen gives way to the next one, what Exit does with and without a game, and how
// the persona worker is stopped. The fixture's front and net doubles log their calls as text, so a
// case compares whole call lists, order included. Waits run on the fixture's clock, which the
// script callback moves on. Tests that look at a screen after it has left hold an XWinRef to it,
// because leaving the tree otherwise destroys it.
class GameMainTest : public ScreenFixture {};

TEST_F(GameMainTest, ASecondScreenMakesTheFirstLeaveAndTakesItsPlace) {
    RecordingScreen* first = NewScreen();
    first->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    XWinRef watch(first);  // kept to see it leave the tree
    RecordingScreen* second = NewScreen();
    EXPECT_EQ(gGameMain, second);
    EXPECT_TRUE(first->IsExiting());
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_FALSE(first->alive) << "taken off the tree and destroyed";
    EXPECT_EQ(second->parent, root);
}

TEST_F(GameMainTest, ExitTwiceChangesNothingTheSecondTime) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    // Holds the screen past its first exit, so that the second Exit is called on an object that
    // still exists.
    XWinRef keep(screen);
    EXPECT_EQ(screen->Exit(false, 0, true, 0), 1);
    const auto frontCalls = front.calls;
    const auto netCalls = net.calls;
    const int resets = view.countryResets;
    // A server session is opened only after the first exit, so the second one would have something
    // to close if it ran the steps again.
    net.session = true;
    net.server = true;
    EXPECT_EQ(screen->Exit(false, 0, true, 0), 0);
    EXPECT_EQ(front.calls, frontCalls);
    EXPECT_EQ(net.calls, netCalls);
    EXPECT_EQ(view.countryResets, resets);
    EXPECT_TRUE(net.session) << "the second exit leaves the server session alone";
}

// With no game the return value is 0, as for a repeated exit, yet the screen is still taken down.
// No menu is opened, so a caller can't read 0 as "nothing happened".
TEST_F(GameMainTest, ExitWithoutAGameDestroysTheScreen) {
    RecordingScreen* screen = NewScreen();
    XWinRef keep(screen);
    EXPECT_EQ(screen->Exit(false, 0, true, 0), 0);
    EXPECT_FALSE(screen->alive);
    EXPECT_EQ(screen->parent, nullptr);
    EXPECT_TRUE(front.calls.empty());
}

TEST_F(GameMainTest, WhatFollowsTheGame) {
    const struct {
        const char* name;
        int32_t flags;
        int32_t menu2;
        bool noMenu;
        bool watch;
        std::vector<std::string> frontCalls;
    } cases[] = {
        {"training game, menu2 0", kModeTraining, 0, false, false, {"training menu"}},
        {"hot seat, menu2 1", kModeHotSeat, 1, false, false, {"first menu"}},
        {"replay", kModeReplay, 0, false, false, {"first menu"}},
        {"no-menu argument", kModeHotSeat, 0, true, false, {}},
        {"watch mode", kModeHotSeat, 0, false, true, {}},
        {"LAN game", kModeHotSeatNoCopy, 0, false, false, {"training menu"}},
        {"network game", kModeNetwork, 0, false, false, {"lobby"}},
    };
    for (const auto& c : cases) {
        // The log is shared by all cases and would otherwise still hold the menu of the case
        // before.
        front.calls.clear();
        SetSettingInt("misc", "menu2", c.menu2);
        RecordingScreen* screen = NewScreen();
        screen->SetGame(BareGame(c.flags, kPhaseCombat));
        screen->SetWatchMode(c.watch);
        script = [](int) {};  // LAN games wait 1.5 s in a modal delay
        // Each call moves the clock on by 500 ms, so the delay of 1.5 s is over after about three
        // calls. With a callback that leaves the clock alone, the delay would have nothing to end
        // it.
        if (c.flags & kModeHotSeatNoCopy) script = [this](int) { clock.Advance(500); };
        EXPECT_EQ(screen->Exit(c.noMenu, 0, true, 0), 1) << c.name;
        EXPECT_EQ(front.calls, c.frontCalls) << c.name;
        EXPECT_EQ(gGameMain, nullptr) << c.name << ": off the tree, the screen is gone";
    }
}

// The turns are asked for with "update 1 0 " while the game goes on. Two things drop that call: an
// idle game whose list is refreshed on return anyway, and the states {5, 4}, where a lobby refresh
// takes its place. The states {5, 2} still ask.
TEST_F(GameMainTest, LeavingANetworkGameTellsTheChatAndAsksForTheTurns) {
    using Calls = std::vector<std::string>;
    const struct {
        const char* name;
        XNetGameStates states;
        bool idle;
        bool refreshOnReturn;
        Calls netCalls;
        Calls frontCalls;
    } cases[] = {
        {"playing", {1, 1}, false, true, {"clear persona stream", "leave 0", "update 1 0 "}, {"lobby"}},
        {"idle game, refresh on return", {1, 1}, true, true, {"clear persona stream", "leave 0"}, {"lobby"}},
        {"idle game, no refresh on return", {1, 1}, true, false,
         {"clear persona stream", "leave 0", "update 1 0 "}, {"lobby"}},
        {"one side surrendered", {5, 4}, false, true, {"clear persona stream", "leave 0"},
         {"lobby", "lobby refresh"}},
        {"surrendered against a winner", {5, 2}, false, true, {"clear persona stream", "leave 0", "update 1 0 "},
         {"lobby"}},
    };
    for (const auto& c : cases) {
        net.calls.clear();
        front.calls.clear();
        net.states = c.states;
        net.idle = c.idle;
        RecordingScreen* screen = NewScreen();
        screen->SetGame(BareGame(kModeNetwork, kPhaseCombat));
        // Exit gets refreshOnReturn as its third argument; it matters only in the idle rows, which
        // differ in nothing else.
        ASSERT_EQ(screen->Exit(false, 0, c.refreshOnReturn, 1), 1) << c.name;
        EXPECT_EQ(net.calls, c.netCalls) << c.name;
        EXPECT_EQ(front.calls, c.frontCalls) << c.name;
    }
}

TEST_F(GameMainTest, LeavingAnObservedGameStopsObservingAndWaitsASecondAndAHalf) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeObserving, kPhaseShowMovement));
    int waited = 0;
    // At 100 ms a call, a second and a half takes 15 calls. The bounds of 14 and 16 leave room for
    // one call more or less at the ends of the wait.
    script = [&](int) {
        ++waited;
        clock.Advance(100);
    };
    ASSERT_EQ(screen->Exit(false, 0, true, 1), 1);
    EXPECT_EQ(net.calls.front(), "stop observing 0");
    EXPECT_GE(waited, 14);
    EXPECT_LE(waited, 16);
}

TEST_F(GameMainTest, TheWorkerIsAskedToStopAndJoinedNeverKilled) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeNetwork, kPhaseCombat));
    // A pass that would wait a minute for the opponent's turn: the stop request ends its wait.
    std::atomic<bool> waitEnded{false};
    std::promise<void> entered;
    std::future<void> inPass = entered.get_future();
    screen->Network().AdoptPersonaWorker(std::make_unique<XPersonaWorker>(
        [&](XPersonaWorker& w) {
            // A promise can be fulfilled only once and a second set_value would throw, so only the
            // first pass reports that it has begun.
            if (w.Passes() == 0) entered.set_value();
            // Wait returns false when a stop request cuts it short, which is the only case that
            // sets the flag.
            if (!w.Wait(std::chrono::minutes(1))) waitEnded = true;
        },
        std::chrono::milliseconds(10)));
    // The stop must arrive while the pass is waiting. Asked for earlier, the worker might end
    // before its first pass and waitEnded would stay false. The limit of 20 s turns a worker that
    // never starts into a failure instead of a hang.
    ASSERT_EQ(inPass.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    net.SetPersonaGame(true);
    XWinRef keep(screen);
    screen->StopAIThread();
    EXPECT_TRUE(screen->Network().PersonaStopRequested());
    EXPECT_EQ(screen->Network().PersonaWorker(), nullptr) << "joined";
    // Can be read at once: the worker was joined inside StopAIThread, so no pass is still running.
    EXPECT_TRUE(waitEnded);
    EXPECT_EQ(net.calls, (std::vector<std::string>{"clear persona stream"}));
    EXPECT_FALSE(net.IsPersonaGame());
    EXPECT_EQ(screen->parent, nullptr);
}

TEST_F(GameMainTest, ThePhaseTitles) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeAssault, kPhaseCombat));
    EXPECT_EQ(GetPhaseTitle(3), L"");
    EXPECT_EQ(GetPhaseTitle(9), L"");
    EXPECT_EQ(GetPhaseTitle(-1), L"");
    // The keys' texts belong to the text table; a missing key logs its name.
    GetPhaseTitle(kPhaseDeployment);
    EXPECT_GE(log.Count("Drop"), 1);
    // The phase stays the same and only the mode flags change, so the different key in the log
    // comes from the flags alone.
    screen->GetGame()->SetModeFlags(kModeAssault | kModeHotSeat);
    GetPhaseTitle(kPhaseDeployment);
    EXPECT_GE(log.Count("Recruitment"), 1);
}

}  // namespace
