// The quick tools strip: its layouts, the remembered default, suspension, the tabs, the slide on
// a fake frame step, the buttons' states, the hot keys, the screenshot flow, help and menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "frontend/root/instant_menu.h"
#include "frontend/tests/root/root_test_support.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/pictures/icon.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/wait_cursor.h"
#include "ui/looks/wait_cursor.h"

namespace {

// Runs the quick tools strip against a fake host, game screen and online side, and reads the
// result from the strip's layout and from what the fakes recorded. Tests call the strip's methods
// directly or feed keys to the engine's keyboard, and they stand in for the main loop by calling
// Tick once a frame. The slide, the release of the threat view's key and the end of a screenshot
// are handled in Tick, so they show after a tick and not before. The strip, the keyboard, the
// settings and the busy cursor are reached through globals, so tests put back what the next case
// would trip over.
class InstantMenuTest : public fetest::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        menu = new XInstantMenu();
        gInstantMenu = menu;
    }
    void TearDown() override {
        // Cleared before the strip is destroyed, so that nothing reaches a dead window through the
        // global.
        gInstantMenu = nullptr;
        menu->Destroy();
        // A screenshot leaves the busy cursor up until its picture is reported, which a test may
        // not wait for.
        if (gWaitCursor) gWaitCursor->Destroy();
        RootFixture::TearDown();
    }
    // Tells whether a part is a direct child of the strip. Parts outside the current layout still
    // exist and can be asked for; they just have no place in it.
    bool Attached(XWin* win) const { return win->parent == menu; }

    XInstantMenu* menu = nullptr;
};

TEST_F(InstantMenuTest, LayoutsAttachTheirPartsAndSizeTheMenu) {
    EXPECT_EQ(menu->GetLayout(), XInstantMenu::kHidden);
    EXPECT_EQ(menu->Panel()->GetWidth(), 307);
    EXPECT_EQ(menu->Panel()->GetHeight(), 57);
    struct Case {
        int32_t layout;
        int32_t width, height;
        bool shortButton, upTab, downTab, panel;
    };
    const Case cases[] = {
        {XInstantMenu::kShortButton, 64, 25, true, false, false, false},
        {XInstantMenu::kRetracted, 331, 25, false, false, true, true},
        {XInstantMenu::kShown, 331, 25, false, true, false, true},
        {XInstantMenu::kHidden, 0, 0, false, false, false, false},
    };
    // The cases run on one strip, so each also proves that the parts of the layout before were
    // taken off; the hidden layout comes last and must leave none.
    for (const Case& c : cases) {
        menu->SetLayout(c.layout);
        EXPECT_EQ(menu->GetWidth(), c.width) << c.layout;
        EXPECT_EQ(menu->GetHeight(), c.height) << c.layout;
        EXPECT_EQ(Attached(menu->ShortButton()), c.shortButton) << c.layout;
        EXPECT_EQ(Attached(menu->UpTab()), c.upTab) << c.layout;
        EXPECT_EQ(Attached(menu->DownTab()), c.downTab) << c.layout;
        EXPECT_EQ(Attached(menu->Panel()), c.panel) << c.layout;
        if (c.width > 0) {
            // Integer division: 234 for the width of 331 and 368 for 64. The hidden layout has no
            // width and is left out.
            EXPECT_EQ(menu->rect.left, (800 - c.width) / 2) << "centred, layout " << c.layout;
        }
    }
    // The tools sit in the panel from x 9, 2 pixels apart, at y 5.
    EXPECT_EQ(menu->GridSkinButton()->rect.left - menu->Panel()->rect.left, 9);
    EXPECT_EQ(menu->DistanceButton()->rect.left - menu->GridSkinButton()->rect.right, 2);
    EXPECT_EQ(menu->MenuButton()->rect.top - menu->Panel()->rect.top, 5);
}

TEST_F(InstantMenuTest, GodModeHidesTheRetractedStripOutOfSight) {
    gGodMode = 1;
    menu->SetLayout(XInstantMenu::kRetracted);
    // In this mode the retracted strip is moved far off the screen and its panel is not attached,
    // while its layout is still set.
    EXPECT_EQ(menu->rect.left, -2000);
    EXPECT_EQ(menu->rect.top, -2000);
    EXPECT_FALSE(Attached(menu->Panel()));
}

TEST_F(InstantMenuTest, DefaultLayoutComesFromTheSettings) {
    // Pairs of the stored value and the layout it gives. Just 1 and 2 are taken as they are; 7, 0
    // and -1 all end as 2, the shown strip.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 2}, {7, 2}, {0, 2}, {-1, 2}};
    for (const auto& [stored, layout] : cases) {
        SetSettingInt("misc", "InstantMenuDefaultIngame", stored);
        menu->ApplyDefaultLayout();
        EXPECT_EQ(menu->GetLayout(), layout) << stored;
    }
}

TEST_F(InstantMenuTest, TabsStoreTheirChoice) {
    // A tab changes the layout and writes it to the settings at once, so the next
    // ApplyDefaultLayout would give the player's last choice.
    menu->OnLongDown();
    EXPECT_EQ(menu->GetLayout(), 2);
    EXPECT_EQ(GetSettingInt("misc", "InstantMenuDefaultIngame", 0), 2);
    menu->OnLongUp();
    EXPECT_EQ(menu->GetLayout(), 1);
    EXPECT_EQ(GetSettingInt("misc", "InstantMenuDefaultIngame", 0), 1);
}

TEST_F(InstantMenuTest, SuspensionHidesAndRestores) {
    menu->SetLayout(XInstantMenu::kShown);
    // Mind the sense of the argument: true suspends the strip, false lets it work again, and
    // IsEnabled is true after SetEnabled(false).
    menu->SetEnabled(true);
    EXPECT_EQ(menu->GetLayout(), XInstantMenu::kHidden);
    EXPECT_EQ(menu->GetWidth(), 0);
    menu->SetEnabled(true);  // a second suspension keeps the first one's layout
    menu->SetLayout(XInstantMenu::kShortButton);
    menu->OnLongUp();
    EXPECT_EQ(menu->GetLayout(), XInstantMenu::kHidden) << "nothing changes the layout while suspended";
    // The grid is a tool's state and not a layout, but a suspended strip refuses to change it as
    // well.
    menu->ToggleGrid();
    EXPECT_FALSE(menu->IsGridShown());
    menu->SetEnabled(false);
    EXPECT_TRUE(menu->IsEnabled());
    // Back to the layout from before the first suspension, not to kShortButton or kRetracted,
    // which were asked for in between.
    EXPECT_EQ(menu->GetLayout(), XInstantMenu::kShown);
    EXPECT_TRUE(Attached(menu->UpTab()));
}

TEST_F(InstantMenuTest, PanelSlidesDownAndUpOnTheFrameStep) {
    // Starts the panel at its retracted place, so the distances below are known.
    menu->Panel()->MoveTo(menu->Panel()->rect.left, -42);
    menu->SetLayout(XInstantMenu::kShown);
    host.delta = 0.5f;
    // The slide time grows by the step every frame: 0.5, 1.0, 1.5 ... times 50 pixels.
    const int32_t down[] = {-17, 19, 19};
    for (int32_t y : down) {
        menu->Tick();
        EXPECT_EQ(menu->Panel()->rect.top, y);
    }
    // The strip's height follows the panel's lower edge, 76 here.
    EXPECT_EQ(menu->GetHeight(), 57 + 19);
    // The time has to return to zero, or the next slide would start at the speed this one ended
    // with.
    EXPECT_FLOAT_EQ(gInstantMenuSlideTime, 0.0f) << "the slide ended";
    menu->SetLayout(XInstantMenu::kRetracted);
    // The same steps upwards: 19 - 25 = -6, then -6 - 50 = -56, stopped at -42.
    const int32_t up[] = {-6, -42, -42};
    for (int32_t y : up) {
        menu->Tick();
        EXPECT_EQ(menu->Panel()->rect.top, y);
    }
    // This comes to 25, the height of the retracted layout.
    EXPECT_EQ(menu->GetHeight(), 57 - 42 + 10);
    EXPECT_EQ(menu->Panel()->rect.left, (800 - 307) / 2);
}

TEST_F(InstantMenuTest, ButtonStatesFollowTheGameAndTheOpenDialogs) {
    auto disabled = [](XLocalButton* b) { return b->state == XLocalButton::kDisabled; };
    // Without a game the three tools that work on its view are disabled, while help stays open to
    // the player.
    menu->UpdateButtons();
    EXPECT_TRUE(disabled(menu->ThreatSkinButton()));
    EXPECT_TRUE(disabled(menu->DistanceButton()));
    EXPECT_TRUE(disabled(menu->GridSkinButton()));
    EXPECT_FALSE(disabled(menu->HelpButton()));

    screen.gameOnScreen = true;
    menu->UpdateButtons();
    EXPECT_FALSE(disabled(menu->ThreatSkinButton()));
    EXPECT_FALSE(disabled(menu->GridSkinButton()));
    menu->ToggleGrid();
    // The grid's state shows on ThreatSkinButton, whatever its name says: it blinks while the grid
    // is on, and it is the one checked below when the grid is forced off.
    EXPECT_TRUE(menu->ThreatSkinButton()->IsBlinking());

    // The other side's moves: the grid goes off and its button is disabled.
    screen.phase = 7;
    menu->UpdateButtons();
    EXPECT_TRUE(disabled(menu->ThreatSkinButton()));
    EXPECT_FALSE(menu->IsGridShown());
    // Back in a phase where the grid is allowed, the button works again without a new game or
    // layout.
    screen.phase = 2;
    menu->UpdateButtons();
    EXPECT_FALSE(disabled(menu->ThreatSkinButton()));

    // A screenshot still waiting to be taken disables its own button, so a second cannot be asked
    // for on top of it.
    host.capture = 1;
    // The two windows are plain and have no parent, so their names alone mark the help and the
    // quick menu as open. Renaming either dialog in the program would leave its button enabled.
    auto* help = new XWin();
    help->SetName("HelpCtrl");
    auto* quick = new XWin();
    quick->SetName("Quick Menu");
    menu->UpdateButtons();
    EXPECT_TRUE(disabled(menu->ScreenshotButton()));
    EXPECT_TRUE(disabled(menu->HelpButton()));
    EXPECT_TRUE(disabled(menu->MenuButton()));
    EXPECT_TRUE(disabled(menu->ShortButton()));
    help->Destroy();
    quick->Destroy();
    host.capture = 0;
    menu->UpdateButtons();
    EXPECT_FALSE(disabled(menu->ScreenshotButton()));
    EXPECT_FALSE(disabled(menu->HelpButton()));
    EXPECT_FALSE(disabled(menu->MenuButton()));
}

TEST_F(InstantMenuTest, HotKeys) {
    struct Case {
        const char* what;
        uint8_t key;
        bool alt, typing, game, suspended;
        // What OnKeyDown returns: 0 when the strip took the key, 1 when it goes on to others. A
        // suspended strip gives 0 without doing anything, so keys do not leak past it.
        int result;
        const char* effect;  // grid, threat, distance, help, menu, screenshot, none
    };
    const Case cases[] = {
        {"F12 takes a screenshot", plat::kScanF12, false, false, false, false, 0, "screenshot"},
        {"Left Shift toggles the grid", plat::kScanLeftShift, false, false, true, false, 0, "grid"},
        {"not while typing", plat::kScanLeftShift, false, true, true, false, 1, "none"},
        {"Left Ctrl is taken, the threat view waits for its release", plat::kScanLeftCtrl, false, false, true, false,
         0, "none"},
        {"not without a game", plat::kScanLeftCtrl, false, false, false, false, 1, "none"},
        {"F1 opens help", plat::kScanF1, false, false, false, false, 0, "help"},
        {"Alt+X measures", plat::kScanX, true, false, true, false, 0, "distance"},
        {"Alt+X only in a game", plat::kScanX, true, false, false, false, 1, "none"},
        {"X without Alt", plat::kScanX, false, false, true, false, 1, "none"},
        {"Alt+M opens the menu", plat::kScanM, true, false, false, false, 0, "menu"},
        {"suspended: swallowed", plat::kScanF1, false, false, true, true, 0, "none"},
        {"suspended: even other keys", plat::kScanA, false, false, true, true, 0, "none"},
        {"other keys go on", plat::kScanA, false, false, true, false, 1, "none"},
    };
    // A plain window with the name of a text field; with the focus on it, Left Shift has to be
    // left to the typing and return 1.
    auto* input = new XWin();
    input->SetName("TextInputCtrl #1");
    root->AddChild(input, false);
    for (const Case& c : cases) {
        // One strip and one set of fakes serve all rows, so the state a key can change is put back
        // before each of them.
        screen.gameOnScreen = c.game;
        screen.threatOn = false;
        host.alt = c.alt;
        host.calls.clear();
        host.capture = 0;
        menu->SetGrid(false);
        menu->SetDistanceTool(false);
        // Comes after the tools are switched off, because a suspended strip does not let its grid
        // be toggled.
        menu->SetEnabled(c.suspended);
        menu->UpdateButtons();
        if (c.game) menu->ThreatSkinButton()->SetWindowStateEnabled();
        SetFocus(c.typing ? input : root);
        // Just the row's key is down when the strip looks. Alt is not pressed on the keyboard but
        // answered by the fake host.
        ReleaseKeys();
        Hold(c.key);
        EXPECT_EQ(menu->OnKeyDown(), c.result) << c.what;
        const std::string effect = c.effect;
        EXPECT_EQ(menu->IsGridShown(), effect == "grid") << c.what;
        EXPECT_EQ(screen.threatOn, effect == "threat") << c.what;
        EXPECT_EQ(menu->IsDistanceToolOn(), effect == "distance") << c.what;
        EXPECT_EQ(host.capture == 1, effect == "screenshot") << c.what;
        // Compares the beginning alone, since the call is recorded with its arguments, as in "help
        // 1 0". The menu's row runs without a game, so its call is "options" and not "quick menu".
        const bool helped = !host.calls.empty() && host.calls.front().rfind("help", 0) == 0;
        EXPECT_EQ(helped, effect == "help") << c.what;
        const bool opened = !host.calls.empty() && host.calls.front() == "options";
        EXPECT_EQ(opened, effect == "menu") << c.what;
        // Lifts the suspension, so that the next row can reset the tools.
        menu->SetEnabled(false);
        if (gWaitCursor) gWaitCursor->Destroy();
    }
    ReleaseKeys();
}

TEST_F(InstantMenuTest, TheThreatViewKeyIsATapOfLeftCtrlAlone) {
    // Each step is one frame: the keys held in it, then the strip's key handling (on a new press)
    // and its tick.
    using Keys = std::vector<uint8_t>;
    // The view is toggled at the release, not at the press, because at the press nobody can tell a
    // tap from the start of Ctrl+S. Once another key has been down together with Left Ctrl, the
    // release does nothing, even if that key went up first.
    const struct {
        const char* what;
        std::vector<Keys> frames;
        bool toggled;
    } cases[] = {
        {"pressed and released", {{plat::kScanLeftCtrl}, {}}, true},
        {"held a while, then released", {{plat::kScanLeftCtrl}, {plat::kScanLeftCtrl}, {}}, true},
        {"Ctrl+S", {{plat::kScanLeftCtrl}, {plat::kScanLeftCtrl, plat::kScanS}, {}}, false},
        {"Ctrl+L with S let go first", {{plat::kScanLeftCtrl}, {plat::kScanLeftCtrl, plat::kScanL}, {plat::kScanLeftCtrl}, {}},
         false},
        {"pressed with another key held", {{plat::kScanS}, {plat::kScanS, plat::kScanLeftCtrl}, {}}, false},
        {"right Ctrl", {{plat::kScanRightCtrl}, {}}, false},
        {"right Ctrl with S", {{plat::kScanRightCtrl}, {plat::kScanRightCtrl, plat::kScanS}, {}}, false},
    };
    screen.gameOnScreen = true;
    SetFocus(root);
    enKeyboard& keyboard = engine->input->keyboard;
    for (const auto& c : cases) {
        screen.threatOn = false;
        keyboard.state.fill(0);
        keyboard.prevState.fill(0);
        for (const Keys& held : c.frames) {
            // The old state is kept before the new one is filled in, because a press is new when
            // the key is down now and was not down before. In the second frame of Ctrl+S, Left
            // Ctrl is in both, so S is the new one.
            keyboard.prevState = keyboard.state;
            keyboard.state.fill(0);
            for (uint8_t key : held) keyboard.state[key] = 0x80;
            // A frame that only releases keys has no new press and skips this call, so the release
            // of Left Ctrl must be noticed by Tick.
            if (keyboard.firstPressed() >= 0) HandleKeyPress(false);
            menu->Tick();
        }
        EXPECT_EQ(screen.threatOn, c.toggled) << c.what;
    }
    keyboard.state.fill(0);
    keyboard.prevState.fill(0);
}

// Keys go down and up in the window between two frames, as they arrive while a slow frame is
// drawn; each frame polls the keyboard and hands a new press on as the main loop does. A tool acts
// once on its key's press, however short, and a key held from before does not act again when
// another is pressed.
TEST_F(InstantMenuTest, ATapBetweenTwoFramesActsOnce) {
    struct Event {
        uint8_t key;
        bool down;
    };
    // The empty frames matter: a key that went down and up before one poll still has to be seen as
    // pressed, and a second tap of the same key needs later polls to be seen as another press.
    const struct {
        const char* what;
        std::vector<std::vector<Event>> frames;  // the events that arrive before each frame
        int screenshots, helps;
        bool grid;
    } cases[] = {
        {"F12 tapped between two frames", {{{plat::kScanF12, true}, {plat::kScanF12, false}}, {}, {}}, 1, 0, false},
        {"F12 held over three frames", {{{plat::kScanF12, true}}, {}, {{plat::kScanF12, false}}}, 1, 0, false},
        {"F12 tapped twice in one slow frame", {{{plat::kScanF12, true}, {plat::kScanF12, false},
                                                 {plat::kScanF12, true}, {plat::kScanF12, false}}, {}, {}, {}, {}},
         2, 0, false},
        {"Left Shift tapped", {{{plat::kScanLeftShift, true}, {plat::kScanLeftShift, false}}, {}}, 0, 0, true},
        {"F1 pressed while Left Shift is held",
         {{{plat::kScanLeftShift, true}}, {{plat::kScanF1, true}}, {{plat::kScanF1, false}},
          {{plat::kScanLeftShift, false}}, {}},
         0, 1, true},
    };
    screen.gameOnScreen = true;
    SetFocus(root);
    enKeyboard& keyboard = engine->input->keyboard;
    for (const auto& c : cases) {
        keyboard.state.fill(0);
        keyboard.prevState.fill(0);
        menu->SetGrid(false);
        menu->UpdateButtons();
        menu->ThreatSkinButton()->SetWindowStateEnabled();
        host.calls.clear();
        int screenshots = 0;
        for (const auto& events : c.frames) {
            // The events are buffered first, then polled into the keyboard's state, then handled,
            // then the strip ticks. Handling before the poll would look at the keys of the frame
            // before.
            for (const Event& e : events) engine->inputSystem().keyEvent(e.key, e.down);
            // Cleared every frame and added up after it, so a screenshot is counted once, in the
            // frame that took it.
            host.capture = 0;
            keyboard.poll();
            engine->handleKeys();
            menu->Tick();
            screenshots += host.capture;
            // The fake host reports no picture here, so Tick would leave the busy cursor up.
            if (gWaitCursor) gWaitCursor->Destroy();
        }
        // What is still buffered arrives in the frames after.
        for (int frame = 0; frame < 4; ++frame) {
            host.capture = 0;
            keyboard.poll();
            engine->handleKeys();
            screenshots += host.capture;
            if (gWaitCursor) gWaitCursor->Destroy();
        }
        int helps = 0;
        // The comparison adds 1 for each call that begins with "help"; the "settle" recorded after
        // it adds nothing.
        for (const std::string& call : host.calls) helps += call.rfind("help", 0) == 0;
        EXPECT_EQ(screenshots, c.screenshots) << c.what;
        EXPECT_EQ(helps, c.helps) << c.what;
        EXPECT_EQ(menu->IsGridShown(), c.grid) << c.what;
    }
    keyboard.state.fill(0);
    keyboard.prevState.fill(0);
}

TEST_F(InstantMenuTest, ScreenshotInAWindowAsksFirst) {
    host.fullScreen = false;
    host.answer = 1;  // Cancel
    // Cancel has to leave everything as it was: still in a window, no picture asked for, no busy
    // cursor.
    menu->TakeScreenshot();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box 6 screenshot warning dialogbox"}));
    EXPECT_EQ(host.capture, 0);
    EXPECT_FALSE(host.fullScreen);
    EXPECT_EQ(gWaitCursor, nullptr);

    host.calls.clear();
    host.answer = 0;  // OK
    menu->TakeScreenshot();
    // The order counts: the question first, then the switch to full screen, and the picture is
    // asked for only after the OK.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box 6 screenshot warning dialogbox", "full screen"}));
    EXPECT_EQ(host.capture, 1);
    EXPECT_NE(gWaitCursor, nullptr);

    // The renderer reports the picture: the busy cursor goes and the file name is shown.
    gTextTable["dlg_txt_screenshot"] = L"Saved as %s.";
    host.calls.clear();
    // Stands for the renderer's report. Tick takes it by setting it back to false, so the box with
    // the file name does not come up again in the next frame.
    host.reported = true;
    menu->Tick();
    // The text table is shared by the whole program, so the entry does not stay for other tests.
    gTextTable.erase("dlg_txt_screenshot");
    EXPECT_EQ(gWaitCursor, nullptr);
    EXPECT_FALSE(host.reported);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box 4 after screenshot dialog"}));
    EXPECT_EQ(host.texts.back(), L"Saved as shot.jpg.");
}

TEST_F(InstantMenuTest, HelpChapterAndMenus) {
    // Three situations, three chapters: neither lobby nor game gives "1 0", the lobby's tab 3
    // gives "1 11", and a game gives "0 0". The lobby is still set in the last one, so a game goes
    // before it.
    menu->ShowHelp();
    online.lobby = true;
    online.tab = 3;
    menu->ShowHelp();
    screen.gameOnScreen = true;
    menu->ShowHelp();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"help 1 0", "settle", "help 1 11", "settle", "help 0 0", "settle"}));

    host.calls.clear();
    // With this result the quick menu leads to leaving the game, seen as one "exit" on the game
    // screen. Without a game OpenMenu goes to the options and asks for no exit.
    host.quickMenuResult = 1;
    menu->OpenMenu();
    screen.gameOnScreen = false;
    menu->OpenMenu();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"quick menu", "options"}));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"exit"}));
}

TEST_F(InstantMenuTest, ClicksInsideTheStripStayThere) {
    menu->SetLayout(XInstantMenu::kShortButton);
    const XPoint inside{menu->rect.left + 1, 1};
    EXPECT_EQ(menu->HitTest(inside), menu->ShortButton());
    // Five pixels right of the strip is outside it, so the click is left to the windows below. A
    // typed character likewise goes on, with the 1 that OnKeyDown gives for keys it does not take.
    EXPECT_EQ(menu->HitTest(XPoint{menu->rect.right + 5, 1}), nullptr);
    EXPECT_EQ(menu->OnChar('a'), 1);
}

}  // namespace
