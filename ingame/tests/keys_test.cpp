// The screen's key and character tables: watch mode ignores everything, a flight is only stopped,
// F8 and F9 with and without god mode, keys that also reach the 3D view; and the keys that act on
// the game, pressed on the real screen holding the sample hot-seat game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/event_playback.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/message_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/dialogs/input_box.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/input_routing.h"
#include "ui/modal_stack.h"
#include "ui/scripted_scene/ballon_box.h"

namespace {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;
using Strings = std::vector<std::string>;

// Runs the key handlers against a bare game with no units, so what a test sees is where the input
// went: the screen's log, the view's input list, the front end's calls or the scene dialogs'
// calls, each kept by its own fake.
class KeysTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = NewScreen();
        screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
        // Nothing answers a dialog by default. A key that opens a modal loop by mistake runs on
        // until the fixture's frame count passes 2000, which ends the loop and fails the test in
        // TearDown.
        script = [](int) {};
    }
    // OnKeyDown takes no key argument, so the keys are put into the engine's keyboard state. The
    // list replaces the whole state: keys of an earlier call are released, and an empty list
    // releases everything.
    void Hold(std::initializer_list<uint8_t> codes) {
        engine->input->keyboard.state.fill(0);
        for (uint8_t code : codes) engine->input->keyboard.state[code] |= plat::kKeyDownBit;
    }
    // Puts the recorders and the screen back between table rows. God mode, the held keys, the
    // panels' flags and the dialogs' calls are left as they are, so a table that depends on them
    // sets or clears them itself.
    void Reset() {
        screen->log.clear();
        view.input.clear();
        front.calls.clear();
        screen->SetWatchMode(false);
        screen->Pipeline().SetCameraState(XGameMain::kCameraIdle);
        view.flightStops = 0;
    }
    RecordingScreen* screen = nullptr;
};

// Each row is one key press from a fresh state, with exact lists of what the view and the front
// end get. An empty list is a check too: the key must not leak there. In the flight row F1 is held
// with camera state 2, so no help opens, the flight is stopped once and the state becomes
// kCameraFlyBack.
TEST_F(KeysTest, KeyTable) {
    const struct {
        const char* name;
        std::initializer_list<uint8_t> keys;
        bool god;
        bool watch;
        // The pipeline's camera state before the press. Rows above 0 are treated as flights by the
        // extra checks at the end of the loop; -1 stands for no flight.
        int32_t camera;
        // FakeView notes "key" for a key press without saying which, so this list tells only
        // whether and how often the view was reached.
        Strings viewInput;
        Strings frontCalls;
    } cases[] = {
        {"watch mode ignores F1", {plat::kScanF1}, false, true, -1, {}, {}},
        {"a flight is only stopped", {plat::kScanF1}, false, false, 2, {}, {}},
        {"F1 opens the help", {plat::kScanF1}, false, false, -1, {}, {"help"}},
        {"F9 without god mode: the connection panel", {plat::kScanF9}, false, false, -1, {}, {"connection panel"}},
        {"F9 with god mode: not the connection panel", {plat::kScanF9}, true, false, -1, {}, {}},
        {"F8 without god mode also reaches the view", {plat::kScanF8}, false, false, -1, {"key"}, {}},
        {"F8 with god mode stays", {plat::kScanF8}, true, false, -1, {}, {}},
        {"Alt+Backspace stays with the screen", {plat::kScanLeftAlt, plat::kScanBackspace}, false, false, -1, {}, {}},
        {"F6 without god mode goes to the view", {plat::kScanF6}, false, false, -1, {"key"}, {}},
        {"another key goes to the view", {plat::kScanSpace}, false, false, -1, {"key"}, {}},
    };
    for (const auto& c : cases) {
        Reset();
        front.god = c.god;
        screen->SetWatchMode(c.watch);
        screen->Pipeline().SetCameraState(c.camera);
        // Rewind is enabled for every row so that Alt+Backspace is not turned away because of a
        // disabled button; its row then checks that the key still does not reach the view.
        ingametest::PlainHud(*screen).rewindEnabled = true;
        Hold(c.keys);
        screen->OnKeyDown();
        EXPECT_EQ(view.input, c.viewInput) << c.name;
        EXPECT_EQ(front.calls, c.frontCalls) << c.name;
        if (c.camera > 0) {
            EXPECT_EQ(screen->Pipeline().CameraState(), XGameMain::kCameraFlyBack) << c.name;
            EXPECT_EQ(view.flightStops, 1) << c.name;
        }
    }
}

// The presses build on each other without a Reset: god mode stays on throughout, and view.input is
// never cleared, so the last check covers all four keys at once.
TEST_F(KeysTest, DeveloperKeysWithGodMode) {
    front.god = true;
    Hold({plat::kScanF6});
    screen->OnKeyDown();
    EXPECT_EQ(screen->Mode().bothSidesMode, 1);
    Hold({plat::kScanF7});
    // Gives F7 a known start. One press is expected to switch off both the fire arrows and the hit
    // points, which FakeView receives together in SetDrawSwitches.
    view.fireArrows = true;
    screen->OnKeyDown();
    EXPECT_FALSE(view.fireArrows);
    EXPECT_FALSE(view.hitPoints);
    // The flag is raised first, so the false read after F9 can come only from the key; the same is
    // done with combatSpeedShown before F8.
    ingametest::PlainHud(*screen).panelsAttached = true;
    Hold({plat::kScanF9});
    screen->OnKeyDown();
    EXPECT_FALSE(ingametest::PlainHud(*screen).panelsAttached);
    ingametest::PlainHud(*screen).combatSpeedShown = true;
    Hold({plat::kScanF8});
    screen->OnKeyDown();
    EXPECT_FALSE(ingametest::PlainHud(*screen).combatSpeedShown);
    EXPECT_TRUE(view.input.empty());
}

// The same held key is handled twice, and the only change in between is the start hex, so it alone
// decides whether the tool goes off.
TEST_F(KeysTest, TheDistanceToolGoesOffWithAnyKeyOnceItHasAStart) {
    front.distanceTool = true;
    Hold({plat::kScanSpace});
    screen->OnKeyDown();
    EXPECT_TRUE(front.distanceTool) << "no start hex yet";
    screen->Clicks().SetDistanceStart(XPOS(4, 5));
    screen->OnKeyDown();
    EXPECT_FALSE(front.distanceTool);
}

// Ctrl with a letter arrives as the letter's place in the alphabet: Ctrl+S is 19, Ctrl+L is 12,
// Ctrl+Z is 26. The view notes characters by decimal code, so 'v' is expected as "char 118".
TEST_F(KeysTest, CharacterTable) {
    const struct {
        const char* name;
        uint32_t character;
        int32_t flags;
        bool watch;
        int32_t camera;
        // False in every row: V and G then fall through to the view. V with the switch on waits
        // for a balloon and has a test of its own below.
        bool showAI;
        Strings screenLog;
        Strings viewInput;
        Strings frontCalls;
    } cases[] = {
        {"watch mode ignores Esc", 27, kModeHotSeat, true, -1, false, {}, {}, {}},
        {"a flight takes any character", 'n', kModeHotSeat, false, 1, false, {}, {}, {}},
        {"Esc opens the quick menu", 27, kModeHotSeat, false, -1, false, {}, {}, {"quick menu"}},
        {"Tab shows the objectives", 9, kModeHotSeat, false, -1, false, {}, {}, {}},
        {"Tab in a game of flags exactly 1 goes to the view", 9, kModeTraining, false, -1, false, {}, {"char 9"}, {}},
        {"Ctrl+S saves", 19, kModeHotSeat, false, -1, false, {"save dialog"}, {}, {}},
        {"Ctrl+L loads", 12, kModeHotSeat, false, -1, false, {"load dialog"}, {}, {}},
        {"Backspace also reaches the view", 8, kModeHotSeat, false, -1, false, {}, {"char 8"}, {}},
        {"Ctrl+Z the same", 26, kModeHotSeat, false, -1, false, {}, {"char 26"}, {}},
        {"V without show AI goes to the view", 'v', kModeHotSeat, false, -1, false, {}, {"char 118"}, {}},
        {"G without show AI goes to the view", 'g', kModeHotSeat, false, -1, false, {}, {"char 103"}, {}},
        {"another character goes to the view", 'x', kModeHotSeat, false, -1, false, {}, {"char 120"}, {}},
    };
    for (const auto& c : cases) {
        Reset();
        // Set again for each row, because the training row would otherwise leave its flags to the
        // rows after it.
        screen->GetGame()->SetModeFlags(c.flags);
        screen->SetWatchMode(c.watch);
        screen->Pipeline().SetCameraState(c.camera);
        screen->SetShowAI(c.showAI);
        // With the panels attached and both buttons enabled, the rows for Backspace and Ctrl+Z
        // show that these characters reach the view even when rewinding is allowed.
        ingametest::PlainHud(*screen).panelsAttached = true;
        ingametest::PlainHud(*screen).rewindEnabled = true;
        ingametest::PlainHud(*screen).undoEnabled = true;
        // Reset does not clear the dialogs' calls, and the Tab check compares the full list.
        dialogs.calls.clear();
        screen->OnChar(c.character);
        EXPECT_EQ(screen->log, c.screenLog) << c.name;
        EXPECT_EQ(view.input, c.viewInput) << c.name;
        EXPECT_EQ(front.calls, c.frontCalls) << c.name;
        // The three lists of the Tab row are empty, so its effect shows only here: the objectives
        // are collected first, then the briefing is shown.
        if (c.character == 9 && c.flags != kModeTraining) {
            EXPECT_EQ(dialogs.calls, (Strings{"objectives", "briefing shown"})) << c.name;
        }
    }
}

TEST_F(KeysTest, EnterSendsAMessageInNetworkGamesAndEndsThePhaseElsewhere) {
    // Counts the calls of OnEndPhase in place of the plain panels' own handling, so the phase of
    // the bare game plays no part in the test.
    struct EndPhaseHud : XPlainHudPanels {
        void OnEndPhase() override { ++ends; }
        int ends = 0;
    };
    auto hud = std::make_unique<EndPhaseHud>();
    // Taken before the move, which hands the panels over to the screen and leaves hud empty; the
    // count is read through this pointer afterwards.
    EndPhaseHud* panels = hud.get();
    screen->SetHud(std::move(hud));
    panels->panelsAttached = true;
    panels->endPhaseEnabled = true;
    screen->OnChar(13);
    EXPECT_EQ(panels->ends, 1);
    panels->endPhaseEnabled = false;
    screen->OnChar(13);
    EXPECT_EQ(panels->ends, 1);
    // A network game asks for a message instead: cancelled, nothing; accepted, a message command
    // with the camera and the text.
    screen->GetGame()->SetModeFlags(kModeNetwork);
    // The message box runs its modal loop inside OnChar, so the answer has to be scripted before
    // the character is sent. Both scripts call Close(1); what tells them apart is the box's
    // result, 1 for cancelled and 0 for accepted.
    script = [](int) {
        if (auto* box = dynamic_cast<XInputBox*>(FrontModal())) {
            box->result = 1;
            box->Close(1);
        }
    };
    screen->OnChar(13);
    EXPECT_EQ(panels->ends, 1);
    EXPECT_EQ(screen->GetGame()->GetMainHistory().Count(), 0);
    // A marker value the fake view returns from GetCameraState; finding 42 at the same index in
    // the command proves that the camera was taken from the view.
    view.camera[12] = 42.0f;
    script = [](int) {
        if (auto* box = dynamic_cast<XInputBox*>(FrontModal())) {
            box->Input()->InsertText(L"hello");
            box->result = 0;
            box->Close(1);
        }
    };
    screen->OnChar(13);
    ASSERT_EQ(screen->GetGame()->GetMainHistory().Count(), 1);
    const auto* message = dynamic_cast<const XMessageCmd2*>(screen->GetGame()->GetMainHistory().GetCurrent());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text(), "hello");
    float camera[16];
    // The command's camera is copied out as raw bytes, 16 floats or 64 bytes, instead of being
    // read through a cast pointer.
    std::memcpy(camera, message->Camera().data(), sizeof(camera));
    EXPECT_EQ(camera[12], 42.0f);
    // Local games never ask.
    screen->GetGame()->SetModeFlags(kModeHotSeat);
    // The accepting script is still in place, so a box opened here by mistake would be answered
    // rather than hang, and the return value and the history count would have to show it.
    EXPECT_EQ(screen->AskMessageText(), 0);
    EXPECT_EQ(screen->GetGame()->GetMainHistory().Count(), 1);
}

TEST_F(KeysTest, ClicksDuringAFlightOnlyStopIt) {
    screen->Pipeline().SetCameraState(4);
    screen->OnLButtonDown(XPoint{10, 10});
    EXPECT_EQ(screen->Pipeline().CameraState(), XGameMain::kCameraFlyBack);
    EXPECT_TRUE(view.input.empty());
    // No frames are run in this test, so the fly-back state is ended by hand before the clicks
    // that should reach the view.
    screen->Pipeline().SetCameraState(XGameMain::kCameraIdle);
    screen->OnLButtonDown(XPoint{10, 10});
    screen->OnRButtonDown(XPoint{10, 10});
    EXPECT_EQ(view.input, (Strings{"lclick", "rclick"}));
}

TEST_F(KeysTest, InWatchModeTheScreenItselfIsNeverHit) {
    // Establishes that the point does hit the screen normally, so the null result below is due to
    // watch mode alone.
    EXPECT_EQ(screen->HitTest(XPoint{10, 10}), screen);
    screen->SetWatchMode(true);
    EXPECT_EQ(screen->HitTest(XPoint{10, 10}), nullptr);
}

// The real screen holding the sample hot-seat game in the local side's combat phase.
class SampleGameKeysTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        script = [](int) {};
        PrepareSampleGame();
        // A failed ASSERT inside a helper leaves only that helper, so SetUp has to check and stop
        // itself before it uses what the helper should have made.
        if (HasFatalFailure()) return;
        std::unique_ptr<XGameData> game;
        // Only the first game goes to the screen. The second is held by the fixture until
        // TearDown.
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        screen = NewScreen<XGameMain>();
        screen->SetGame(std::move(game));
        // The turn begins as the phase flow begins it: its snapshot (what an undo goes back to),
        // then the entry into combat.
        screen->TakePhaseSnapshot();
        // These two commands enter the history directly, not through the screen's pipeline, and
        // stay in its count. Tests therefore compare with a count they take themselves, not with
        // zero.
        XHistory& history = screen->GetGame()->GetMainHistory();
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, 1), false), 1);
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1), false), 1);
        screen->GetGame()->SetPhase(kPhaseCombat);
    }
    // The screen goes first because it holds the running game, then the other side's game, and the
    // sample is released once both are gone.
    void TearDown() override {
        XGameMain::CloseCurrent();
        otherSide.reset();
        ReleaseSampleGame();
        SampleHotSeatFixture::TearDown();
    }
    bool ViewGot(int32_t kind, int32_t executor) const {
        return std::any_of(view.events.begin(), view.events.end(),
                           [&](const XViewEvent& e) { return e.kind == kind && e.executor == executor; });
    }
    // The unit moves through the command pipeline to a free hex it reaches, which is returned;
    // where it stands when it reaches none.
    XPOS MoveToAFreeHex(int32_t id) {
        XGameData& game = *screen->GetGame();
        XHistory& history = game.GetMainHistory();
        XUnit& unit = *game.GetUnit(id);
        // A copy, since unit refers to the live unit and its pos changes when the move is applied.
        const XPOS from = unit.pos;
        XPosList reach;
        game.FindReachableHexes(reach, unit, nullptr, 1, false);
        const auto free = std::find_if(reach.begin(), reach.end(), [&](const XPOS& p) {
            return !(p == from) && !game.GetUnitAt(p) && game.IsMoveValid(p, unit);
        });
        if (free == reach.end()) return from;
        const XPOS to = *free;
        screen->AddCommand(std::make_unique<XMoveCmd>(id, from, to));
        // AddCommand leaves work for later frames, so windows are ticked until the history has no
        // current command. It gives up silently after ten frames; callers check the position or
        // the count themselves.
        for (int frame = 0; frame < 10 && history.GetCurrent(); ++frame) TickWindows();
        return to;
    }
    void Hold(std::initializer_list<uint8_t> codes) {
        engine->input->keyboard.state.fill(0);
        for (uint8_t code : codes) engine->input->keyboard.state[code] |= plat::kKeyDownBit;
    }

    std::unique_ptr<XGameData> otherSide;
    XGameMain* screen = nullptr;
};

TEST_F(SampleGameKeysTest, NSelectsTheUnitThatCanStillActAndFliesTheCameraToIt) {
    XGameData& game = *screen->GetGame();
    XUnitPtrList own;
    game.CollectLocalUnits(own);
    // Sorted so that "last by id" does not depend on the order in which the units were collected.
    std::sort(own.begin(), own.end(), [](const XUnit* a, const XUnit* b) { return a->id < b->id; });
    ASSERT_GE(own.size(), 3u);
    // The last unit by id that has moves, so that a unit before it that could not act would be taken
    // instead; every other unit has spent its moves.
    XUnit* idle = nullptr;
    // Later matches overwrite earlier ones, so the last one wins: of movable units 1, 2 and 5,
    // unit 5 is taken. The first unit is ruled out so that at least one spent unit comes before
    // the choice.
    for (XUnit* unit : own)
        if (unit != own.front() && unit->movesLeft > 0 && !unit->carried) idle = unit;
    ASSERT_NE(idle, nullptr);
    for (XUnit* unit : own)
        if (unit != idle) unit->movesLeft = 0;
    EXPECT_EQ(screen->OnChar('N'), 1);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), idle->id);
    EXPECT_TRUE(ViewGot(viewevent::kCameraToObject, idle->id)) << "the camera goes to the unit";
    EXPECT_TRUE(ViewGot(viewevent::kSelect, idle->id)) << "the unit wears the selection's ring";
    // With that unit spent too, no unit can act: the selection stays and the camera stays.
    idle->movesLeft = 0;
    // Drops the events of the first press; the empty list afterwards then proves that the second
    // press sent neither a camera nor a selection event.
    view.events.clear();
    EXPECT_EQ(screen->OnChar('n'), 1);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), idle->id);
    EXPECT_TRUE(view.events.empty());
}

TEST_F(SampleGameKeysTest, BackslashTakesTheSelectedUnitsMoveBackWhileTheUndoButtonIsEnabled) {
    XGameData& game = *screen->GetGame();
    XHistory& history = game.GetMainHistory();
    // Waits of the undo see time pass; its notices are answered.
    script = [this](int) {
        clock.Advance(50);
        ingametest::CloseFront();
    };
    // Unit 1, selected, moves to a free hex it reaches.
    ASSERT_NE(game.GetUnit(1), nullptr);
    const XPOS from = game.GetUnit(1)->pos;
    // The key works on the selected unit, so the selection has to be made before the move.
    screen->SelectUnit(1, 0);
    ASSERT_EQ(screen->Clicks().SelectedUnit(), 1);
    const XPOS to = MoveToAFreeHex(1);
    ASSERT_FALSE(to == from);
    ASSERT_TRUE(game.GetUnit(1)->pos == to);
    // Counted with the move included: if it is 3, the disabled press must leave 3 and the enabled
    // one 2. The disabled row comes first because it leaves the move in place for the next.
    const int32_t moved = history.Count();

    ingametest::PlainHud(*screen).panelsAttached = true;
    const struct {
        const char* name;
        bool undoEnabled;
        XPOS standsAt;
        int32_t commands;
    } presses[] = {
        {"the undo button disabled: the move stays", false, to, moved},
        {"enabled: the move is taken back", true, from, moved - 1},
    };
    for (const auto& press : presses) {
        ingametest::PlainHud(*screen).undoEnabled = press.undoEnabled;
        // Checked straight after the call, with no frames ticked in between: the undo's waits run
        // inside OnChar, where the script moves the clock and closes notices.
        screen->OnChar('\\');
        EXPECT_TRUE(game.GetUnit(1)->pos == press.standsAt) << press.name;
        EXPECT_EQ(history.Count(), press.commands) << press.name;
    }
    EXPECT_FALSE(screen->Undo().IsBusy());
}

TEST_F(SampleGameKeysTest, RewindKeysTakeBackTheLastCommandOrTheWholePhaseWhileRewindIsEnabled) {
    XGameData& game = *screen->GetGame();
    XHistory& history = game.GetMainHistory();
    // Waits of the rewind see time pass; its notices are answered.
    script = [this](int) {
        clock.Advance(50);
        ingametest::CloseFront();
    };
    const int32_t entered = history.Count();
    // Two units of the local side that can move: each one's id and where it stood.
    XUnitPtrList own;
    game.CollectLocalUnits(own);
    std::vector<std::pair<int32_t, XPOS>> movers;
    for (const XUnit* unit : own)
        if (movers.size() < 2 && !unit->carried && unit->GetType() < 43 && unit->movesLeft > 0)
            movers.emplace_back(unit->id, unit->pos);
    ASSERT_EQ(movers.size(), 2u);
    // Expects both units back at their starting hexes and the history back at entered, since it
    // checks for exactly two more commands. Its ASSERTs leave only the lambda, hence the
    // HasFatalFailure check after each call.
    auto moveBoth = [&] {
        for (const auto& [id, from] : movers) ASSERT_FALSE(MoveToAFreeHex(id) == from) << id;
        ASSERT_EQ(history.Count(), entered + 2);
    };
    moveBoth();
    if (HasFatalFailure()) return;

    ingametest::PlainHud(*screen).panelsAttached = true;
    const struct {
        const char* name;
        bool again;           // both units move again first
        bool alt;             // Alt+Backspace instead of the character
        uint32_t character;
        bool rewindEnabled;
        // How many of the two move commands remain in the history, not a unit's movement points.
        // The rows run in sequence: 2, 1, 0, then both move again for 2, then 0 in one press. At 1
        // the first mover is still away and the second is back.
        int32_t movesLeft;
    } presses[] = {
        {"Backspace with the rewind button disabled: nothing", false, false, 8, false, 2},
        {"Backspace: the last move", false, false, 8, true, 1},
        {"Ctrl+Z: the move before it", false, false, 26, true, 0},
        {"Alt+Backspace with the rewind button disabled: nothing", true, true, 0, false, 2},
        {"Alt+Backspace: the whole phase", false, true, 0, true, 0},
    };
    for (const auto& press : presses) {
        if (press.again) moveBoth();
        if (HasFatalFailure()) return;
        ingametest::PlainHud(*screen).rewindEnabled = press.rewindEnabled;
        if (press.alt) {
            Hold({plat::kScanLeftAlt, plat::kScanBackspace});
            screen->OnKeyDown();
            // Releases Alt and Backspace so that they are not still held during the next press.
            Hold({});
        } else {
            screen->OnChar(press.character);
        }
        EXPECT_EQ(history.Count(), entered + press.movesLeft) << press.name;
        // The moves go back last first.
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(game.GetUnit(movers[i].first)->pos == movers[i].second, press.movesLeft <= i) << press.name;
    }
    EXPECT_FALSE(screen->Undo().IsBusy());
}

TEST_F(SampleGameKeysTest, VWithShowAIShowsTheBalloonPreviewOverTheHexUnderTheMouse) {
    screen->SetShowAI(true);
    // What stands on the screen, frame by frame, while the preview waits; time runs meanwhile.
    std::vector<std::wstring> texts;
    std::vector<int32_t> styles;
    // Runs on each pump of the wait inside OnChar, and records the balloon before the clock moves.
    script = [&](int) {
        for (XWin* child : screen->children)
            if (auto* balloon = dynamic_cast<XBallonBox*>(child)) {
                texts.push_back(balloon->GetText());
                styles.push_back(balloon->GetStyle());
            }
        // The manual clock advances only here, so without this line the balloon's time would never
        // run out. Five recorded frames mean it was still up after the clock had moved by 400.
        clock.Advance(100);
    };
    // The second press of V turns the arrow the other way, so the order of the rows matters. The
    // 3, 4 in the script line is the hex FakeView::PickHex returns for any point.
    const struct {
        int32_t style;
        const wchar_t* clipboard;
    } presses[] = {
        {XBallonBox::kArrowLeft, L"ShowBallon(???, -1, MBS_LEFT, 3, 4, \"\")"},
        {XBallonBox::kArrowRight, L"ShowBallon(???, -1, MBS_RIGHT, 3, 4, \"\")"},
    };
    for (const auto& press : presses) {
        // The style check covers every recorded frame, so the left-arrow frames of the first press
        // must not remain for the second.
        texts.clear();
        styles.clear();
        EXPECT_EQ(screen->OnChar('V'), 1);
        ASSERT_GE(texts.size(), 5u) << "the balloon stays for a second";
        EXPECT_EQ(texts.front(), L"Oh! What a wonderful feature is made! Good! Yeah...");
        EXPECT_TRUE(std::all_of(styles.begin(), styles.end(), [&](int32_t s) { return s == press.style; }));
        EXPECT_EQ(nullWindow->clipboardText(), press.clipboard) << "the script line of the hex under the mouse";
        EXPECT_TRUE(std::none_of(screen->children.begin(), screen->children.end(),
                                 [](XWin* w) { return dynamic_cast<XBallonBox*>(w) != nullptr; }))
            << "the balloon goes once its time is up";
    }
}

}  // namespace
