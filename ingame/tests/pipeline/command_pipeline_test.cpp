// The command pipeline on a game of members only: one pending command outside the movement
// display, the commands applied at once, what an applied command sends, and what each event kind
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ingame/clicks/clicks_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/undo/undo_room.h"
#include "ui/modal_stack.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/message_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/game_data.h"

namespace {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

// Each test builds its own screen and drives it through AddCommand, ApplyPendingCommand or
// ShowEvent. Results are read from the fixture's recorders: the view, the network, the dialogs and
// the log.
class CommandPipelineTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Tips answer at the next frame.
        script = [](int) {
            // Runs on each frame, with or without a dialog open, hence the check. Without an
            // answer a modal tip would keep its test waiting.
            if (XWin* front = FrontModal()) front->Close(1);
        };
    }
    // The names matter beyond display: the sending test lists who is present by exactly these
    // names. The returned screen is not the caller's to delete; tests that need several close each
    // with CloseCurrent.
    RecordingScreen* Screen(int32_t flags, int32_t phase) {
        RecordingScreen* screen = NewScreen();
        screen->SetGame(BareGame(flags, phase));
        screen->GetGame()->GetLocalPlayer().SetName(L"Ann");
        screen->GetGame()->GetOpponent().SetName(L"Bob");
        return screen;
    }
    // The 64 bytes are sixteen floats forming a 4 by 4 matrix: no rotation, and the position (10,
    // 20, 30) in the last row. Copying the bytes keeps the layout that a message command carries.
    static XBasicCmdPtr Message(const std::string& text) {
        std::array<uint8_t, 64> camera{};
        const float state[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
        std::memcpy(camera.data(), state, sizeof(state));
        return std::make_unique<XMessageCmd2>(camera, text);
    }
};

// The first move stays pending because nothing applies it. The second is then turned away whole:
// the history keeps one command, and the log names the refused unit 6 before the waiting unit 5.
TEST_F(CommandPipelineTest, OutsideTheMovementDisplayASecondPendingCommandIsRefused) {
    RecordingScreen* screen = Screen(kModeHotSeat, kPhaseCombat);
    XHistory& history = screen->GetGame()->GetMainHistory();
    screen->AddCommand(std::make_unique<XMoveCmd>(5, XPOS(1, 1), XPOS(2, 1)));
    screen->AddCommand(std::make_unique<XMoveCmd>(6, XPOS(3, 1), XPOS(4, 1)));
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(log.Count("AddToHistory FAILED! command = 1, active unit = 6, passive unit = 0, existing command = "
                        "1,active unit = 5, passive unit = 0"),
              1);
}

// The counterpart of the refusal above: in this phase commands may arrive faster than they are
// shown, so a second pending one is accepted.
TEST_F(CommandPipelineTest, InTheMovementDisplayCommandsQueue) {
    RecordingScreen* screen = Screen(kModeNetwork, kPhaseShowMovement);
    screen->AddCommand(Message("a"));
    screen->AddCommand(Message("b"));
    EXPECT_EQ(screen->GetGame()->GetMainHistory().Count(), 2);
    EXPECT_EQ(log.Count("AddToHistory FAILED!"), 0);
}

TEST_F(CommandPipelineTest, SetUpsDisclosuresAndEndsOfTurnAreAppliedAtOnce) {
    const struct {
        const char* name;
        // A factory instead of a command, because the table is const and a unique pointer could
        // not be moved out of it.
        std::function<XBasicCmdPtr()> make;
        bool appliedAtOnce;
    } cases[] = {
        {"set-up", [] { return std::make_unique<XSetupCmd>(1, 1, 2, 2, kPhaseDeployment); }, true},
        {"disclosure", [] { return std::make_unique<XDiscloseCountryCmd>(1, 1); }, true},
        {"end of turn", [] { return std::make_unique<XEndTurnCmd>(1); }, true},
        {"move", [] { return std::make_unique<XMoveCmd>(5, XPOS(1, 1), XPOS(2, 1)); }, false},
        {"message", [] { return Message("hi"); }, false},
    };
    for (const auto& c : cases) {
        // A new screen for each case, so that the history and the phase flag start fresh.
        RecordingScreen* screen = Screen(kModeHotSeat, kPhaseDeployment);
        screen->AddCommand(c.make());
        XHistory& history = screen->GetGame()->GetMainHistory();
        EXPECT_EQ(history.Count(), 1) << c.name;
        // No current command means that nothing is pending. The count is 1 in both outcomes, since
        // an applied command stays in the history, so only this line tells them apart.
        EXPECT_EQ(history.GetCurrent() == nullptr, c.appliedAtOnce) << c.name;
        // Applying at once also raises the phase-begun flag; a command that waits leaves it down.
        EXPECT_EQ(screen->Phases().Flow().phaseBegun, c.appliedAtOnce ? 1 : 0) << c.name;
        XGameMain::CloseCurrent();
    }
}

TEST_F(CommandPipelineTest, ACommandOfTheLastActorClearsItAndTheHoverIsRefreshed) {
    RecordingScreen* screen = Screen(kModeHotSeat, kPhaseCombat);
    // Unit 5 with carrier 9; both must go together when unit 5 acts again.
    screen->Clicks().SetLastActor(5, 9);
    const int hovers = view.hovers;
    // Another unit's command leaves the last actor alone, but the hover is refreshed all the same.
    screen->AddCommand(std::make_unique<XMoveCmd>(4, XPOS(1, 1), XPOS(2, 1)));
    EXPECT_EQ(screen->Clicks().LastActor(), 5);
    EXPECT_EQ(view.hovers, hovers + 1);
    // Needed before the next command: outside the movement display a second one would be refused
    // while this one is pending.
    screen->ApplyPendingCommand();
    screen->AddCommand(std::make_unique<XMoveCmd>(5, XPOS(1, 1), XPOS(2, 1)));
    EXPECT_EQ(screen->Clicks().LastActor(), 0);
    EXPECT_EQ(screen->Clicks().LastCarrier(), 0);
}

// The rows amount to one rule. A command goes out in a network game outside the movement display,
// provided there is an observer, or the opponent is present and it is no persona game. In the
// movement display the command came from the other side and is not sent back, even with an
// observer.
TEST_F(CommandPipelineTest, WhatAnAppliedCommandSends) {
    const struct {
        const char* name;
        int32_t flags;
        int32_t phase;
        std::vector<std::string> present;
        bool persona;
        bool observer;
        bool sent;
    } cases[] = {
        {"network game, both present", kModeNetwork, kPhaseCombat, {"Ann", "Bob"}, false, false, true},
        {"network game, opponent absent", kModeNetwork, kPhaseCombat, {"Ann"}, false, false, false},
        {"network game, nobody present, observer", kModeNetwork, kPhaseCombat, {}, false, true, true},
        {"persona game", kModeNetwork, kPhaseCombat, {"Ann", "Bob"}, true, false, false},
        {"persona game with an observer", kModeNetwork, kPhaseCombat, {"Ann"}, true, true, true},
        {"received command", kModeNetwork, kPhaseShowMovement, {"Ann", "Bob"}, false, true, false},
        {"hot seat", kModeHotSeat, kPhaseCombat, {"Ann", "Bob"}, false, true, false},
    };
    for (const auto& c : cases) {
        // The network recorder outlives the screens, so the chunks of the previous case must go
        // first.
        net.chunks.clear();
        net.present = c.present;
        net.SetPersonaGame(c.persona);
        net.observer = c.observer;
        RecordingScreen* screen = Screen(c.flags, c.phase);
        screen->GetGame()->SetGameId(77);
        screen->SetWatchMode(true);  // no tip for the received message
        // Adding only queues the message; it is the applying below that may send it.
        screen->AddCommand(Message("x"));
        screen->ApplyPendingCommand();
        // Must hold before the first chunk is read below, so it ends the test when it fails.
        ASSERT_EQ(net.chunks.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_EQ(net.chunks[0].id, "77") << c.name;
            EXPECT_EQ(net.chunks[0].user, "") << c.name;
            // One command frame: type 162, version 6, body size, body.
            ASSERT_GE(net.chunks[0].frames.size(), 12u) << c.name;
            EXPECT_EQ(net.chunks[0].frames[0], 162) << c.name;
        }
        XGameMain::CloseCurrent();
    }
}

// The observer is there on purpose: with a command pending this game would send, so the empty list
// comes from the empty history alone.
TEST_F(CommandPipelineTest, NothingPendingAppliesAndSendsNothing) {
    RecordingScreen* screen = Screen(kModeNetwork, kPhaseCombat);
    net.observer = true;
    screen->ApplyPendingCommand();
    EXPECT_TRUE(net.chunks.empty());
    EXPECT_EQ(screen->GetGame()->GetMainHistory().CountApplied(), 0);
}

// Follows two commands through an observed game. The snapshot appears only once the end of turn
// itself is applied, and at that moment the main history empties into the previous one, which then
// holds both commands.
TEST_F(CommandPipelineTest, AnObserverGameKeepsAReceivedEndOfTurnAsThePreviousTurn) {
    RecordingScreen* screen = Screen(kModeObserving, kPhaseShowMovement);
    screen->SetWatchMode(true);
    screen->AddCommand(Message("x"));
    // An end of turn is applied at once: in phase 7 that applies the message queued before it.
    screen->AddCommand(std::make_unique<XEndTurnCmd>(2));
    EXPECT_FALSE(screen->Undo().HasSnapshot()) << "a message is no end of turn";
    screen->ApplyPendingCommand();
    EXPECT_TRUE(screen->Undo().HasSnapshot());
    EXPECT_EQ(screen->GetGame()->GetMainHistory().Count(), 0);
    EXPECT_EQ(screen->GetGame()->GetPreviousHistory().Count(), 2);
}

// Two kinds of message carry their camera differently: kind 20 as six numbers, which move the
// view, and kind 162 as a whole matrix, which sets it. Each is shown both inside and outside the
// movement display.
TEST_F(CommandPipelineTest, MessagesShowOnlyInTheMovementDisplayWithTheirCamera) {
    RecordingScreen* screen = Screen(kModeNetwork, kPhaseCombat);
    XViewEvent text(20, "hello");
    text.cameraVectors = {1, 2, 3, 4, 5, 6};
    screen->ShowEvent(text);
    EXPECT_TRUE(view.movedTo.empty()) << "not in phase 7: nothing";
    screen->GetGame()->SetPhase(kPhaseShowMovement);
    screen->SetWatchMode(true);  // no tip in watch mode, the camera still moves
    screen->ShowEvent(text);
    EXPECT_EQ(view.movedTo, (std::vector<float>{1, 2, 3, 4, 5, 6}));

    XViewEvent withCamera(162, "hi");
    const float state[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    std::memcpy(withCamera.block.data(), state, sizeof(state));
    screen->ShowEvent(withCamera);
    EXPECT_EQ(view.cameraSets, 1);
    // Index 13 is the second number of the matrix's last row, the 20 of the position (10, 20, 30),
    // so the block arrived in the right order.
    EXPECT_EQ(view.camera[13], 20.0f);
    screen->GetGame()->SetPhase(kPhaseCombat);
    screen->ShowEvent(withCamera);
    EXPECT_EQ(view.cameraSets, 1) << "outside phase 7 and not a replay: nothing";
    // Messages are handled by the screen itself and do not also reach the view as ordinary events.
    EXPECT_TRUE(view.events.empty());
}

TEST_F(CommandPipelineTest, AReplayedMessageShowsItsSenderInABalloonForFourAndAHalfSeconds) {
    RecordingScreen* screen = Screen(kModeReplay | kModeHotSeat, kPhaseShowMovement);
    screen->GetGame()->GetLocalPlayer().side = 1;
    int framesWaited = 0;
    // Replaces the fixture's script for this test: each waited frame moves the fake clock on by
    // half a second, so the wait ends without real time passing.
    script = [&](int) {
        ++framesWaited;
        clock.Advance(500);
    };
    // The call returns only after the wait, so the balloon has already been removed when the
    // checks below look.
    screen->ShowEvent(XViewEvent(162, "go"));
    ASSERT_EQ(dialogs.balloons.size(), 1u);
    EXPECT_EQ(dialogs.balloons[0], L"Ann: go");
    EXPECT_EQ(dialogs.calls.back(), "balloon removed");
    // 4500 / 500 gives 9 frames; one more is allowed for the frame on which the end is noticed.
    EXPECT_GE(framesWaited, 9);
    EXPECT_LE(framesWaited, 10);
    EXPECT_EQ(view.cameraSets, 1);
}

// Three events are shown but two arrive: the unit message passes in a plain network game and is
// dropped once the game is a persona game, while the order of the others is kept.
TEST_F(CommandPipelineTest, OtherEventsGoToTheViewExceptLabelsInPersonaGames) {
    RecordingScreen* screen = Screen(kModeNetwork, kPhaseCombat);
    screen->ShowEvent(XViewEvent(1, 5, 0));
    screen->ShowEvent(XViewEvent(kViewEventUnitMessage, 5, 0));
    net.SetPersonaGame(true);
    screen->ShowEvent(XViewEvent(kViewEventUnitMessage, 5, 0));
    ASSERT_EQ(view.events.size(), 2u);
    EXPECT_EQ(view.events[0].kind, 1);
    EXPECT_EQ(view.events[1].kind, kViewEventUnitMessage);
}

TEST_F(CommandPipelineTest, AppliedCommandsHandTheirEventsToTheScreenThroughTheModel) {
    RecordingScreen* screen = Screen(kModeNetwork, kPhaseShowMovement);
    screen->SetWatchMode(true);
    screen->AddCommand(Message("over the model"));
    // Queuing alone shows nothing, so the camera set counted below must come from applying the
    // command.
    EXPECT_EQ(view.cameraSets, 0);
    screen->ApplyPendingCommand();
    EXPECT_EQ(view.cameraSets, 1) << "the message command's event reached ShowEvent";
}

}  // namespace
