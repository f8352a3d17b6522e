// The playback bar: its three forms, the stored speed and when it is written, the time scale it
// applies (and gives back), pause and resume through the button and Space, the end of a replay,
// and its place on the bottom edge.
#include "ingame/hud/combat/combat_speed_ctrl.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "ingame/tests/hud/combat/combat_controls_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"

namespace {

using combattest::CombatFixture;

// Tests drive the bar through its two button blocks and the fake host, then read the result from
// four places: the captions, the enabled states, the settings file and the engine's global time
// scale. The base fixture saves and restores that scale, so a test may leave it changed.
class CombatSpeedCtrlTest : public CombatFixture {
protected:
    XCombatSpeedCtrl* NewBar() {
        auto* bar = new XCombatSpeedCtrl(&host);
        root->AddChild(bar, true);
        return bar;
    }
    void Drop(XCombatSpeedCtrl* bar) {
        bar->RemoveFromParent();
        bar->Destroy();
    }
    static std::vector<std::string> Captions(XButtonsBlock* block) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < block->GetButtonCount(); ++i) {
            std::wstring text;
            block->GetButton(i)->button->GetText(text);
            // Copying character by character narrows the text correctly only for plain ASCII,
            // which the fixture ensures by using each text key as its own caption.
            out.emplace_back(text.begin(), text.end());
        }
        return out;
    }
    static std::vector<bool> Enabled(XButtonsBlock* block) {
        std::vector<bool> out;
        for (int32_t i = 0; i < block->GetButtonCount(); ++i) out.push_back(block->GetButton(i)->button->IsEnabled());
        return out;
    }
    // The speed as the settings file holds it ("none" before one is written).
    std::string StoredSpeed() const {
        // The file is opened anew on each call, so this sees what was really written and not a
        // cached setting. A missing file gives no lines and so "none".
        std::ifstream in(dir.str() + "/settings.ini");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("combat_speed=", 0) == 0) {
                // 13 is the length of "combat_speed=". The section is not checked.
                std::string value = line.substr(13);
                while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
                return value;
            }
        }
        return "none";
    }
    // A press on a button of a block (the bar lies below the test window's cursor range).
    static void PressButton(XButtonsBlock* block, int32_t index) {
        // The handlers are called directly and no frame runs, so the checks that follow see the
        // effect of the click alone, without a Tick.
        block->GetButton(index)->button->OnLButtonDown(XPoint{});
        block->GetButton(index)->button->OnLButtonUp(XPoint{});
    }
};

TEST_F(CombatSpeedCtrlTest, FullFormMarksTheStoredSpeedAndSitsOnTheBottomEdge) {
    // Stored before the bar is built, because the bar already holds the speed when NewBar returns.
    SetSettingFloat("misc", "combat_speed", 2.0f);
    XCombatSpeedCtrl* bar = NewBar();
    EXPECT_EQ(bar->GetSpeed(), 2.0f);
    EXPECT_EQ(Captions(bar->SpeedBlock()), (std::vector<std::string>{"x 1", "x 2", "x 3"}));
    // The current speed is marked by disabling its button, so here "x 2" cannot be pressed.
    EXPECT_EQ(Enabled(bar->SpeedBlock()), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Captions(bar->ControlBlock()), (std::vector<std::string>{"mob_skip", "mob_pause", "menu_text"}));
    EXPECT_FALSE(bar->IsPauseOnly());
    EXPECT_EQ(bar->PauseIndex(), 1);

    bar->OnScreenResize();
    XButtonsBlock* speed = bar->SpeedBlock();
    XButtonsBlock* control = bar->ControlBlock();
    EXPECT_EQ(bar->rect.left, 8);
    EXPECT_EQ(bar->rect.bottom, 768);
    EXPECT_EQ(bar->GetHeight(), speed->GetHeight());
    // The blocks stand side by side with a gap of 16. Their rects are in screen coordinates, so
    // the bar's left margin of 8 is part of both positions checked below.
    EXPECT_EQ(bar->GetWidth(), speed->GetWidth() + 16 + control->GetWidth());
    EXPECT_EQ(speed->rect.left, 8);
    EXPECT_EQ(control->rect.left, 8 + speed->GetWidth() + 16);

    // Switching the form lays the bar out again by itself, without another OnScreenResize. The
    // speed block is only detached, not destroyed, and returns under the same pointer when the
    // full form comes back.
    bar->SetPauseOnly(true);
    EXPECT_TRUE(bar->IsPauseOnly());
    EXPECT_EQ(speed->parent, nullptr);
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_pause"}));
    // Without the skip button the pause button moves from index 1 to 0, so code that needs it must
    // ask PauseIndex instead of using a fixed number.
    EXPECT_EQ(bar->PauseIndex(), 0);
    EXPECT_EQ(bar->rect.left, 0);
    EXPECT_EQ(bar->rect.bottom, 768);
    EXPECT_EQ(bar->GetWidth(), control->GetWidth());
    EXPECT_EQ(control->rect.left, 0);

    bar->SetPauseOnly(true);  // already so: nothing changes
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_pause"}));
    bar->SetPauseOnly(false);
    EXPECT_EQ(speed->parent, bar);
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_skip", "mob_pause", "menu_text"}));
    EXPECT_EQ(bar->rect.left, 8);
    Drop(bar);
}

TEST_F(CombatSpeedCtrlTest, ChoosingASpeedWritesItOnceAndAppliesItAsTimeScale) {
    XCombatSpeedCtrl* bar = NewBar();
    bar->OnScreenResize();
    EXPECT_EQ(StoredSpeed(), "none") << "nothing written by building the bar";
    // With no stored speed the bar starts at 1.
    EXPECT_EQ(Enabled(bar->SpeedBlock()), (std::vector<bool>{false, true, true}));

    PressButton(bar->SpeedBlock(), 2);
    EXPECT_EQ(bar->GetSpeed(), 3.0f);
    EXPECT_EQ(StoredSpeed(), "3.000000");
    EXPECT_EQ(Enabled(bar->SpeedBlock()), (std::vector<bool>{true, true, false}));
    // Scale and target are both 3 with a transition of 0: the change is immediate, not a glide.
    EXPECT_EQ(gTimeScale, 3.0f);
    EXPECT_EQ(gTimeScaleTarget, 3.0f);
    EXPECT_EQ(gTimeScaleTransition, 0.0f);

    // The same speed again writes nothing (the marker shows the file untouched).
    SetSettingString("misc", "combat_speed", "marker");
    // The bar compares with the speed it holds, here 3, not with the file. The marker is no number
    // and would read as 1, so a comparison with the file would overwrite it.
    bar->OnSpeedThree();
    EXPECT_EQ(StoredSpeed(), "marker");
    bar->SetSpeed(1.0f);
    EXPECT_EQ(StoredSpeed(), "1.000000");
    EXPECT_EQ(gTimeScale, 1.0f);

    // A speed of no button marks none and is applied as it is.
    bar->SetSpeed(1.5f);
    EXPECT_EQ(Enabled(bar->SpeedBlock()), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(gTimeScale, 1.5f);

    // Reset: scale 1 with "x 1" marked, the stored speed kept.
    bar->ResetSpeed();
    EXPECT_EQ(gTimeScale, 1.0f);
    EXPECT_EQ(gTimeScaleTarget, 1.0f);
    EXPECT_EQ(Enabled(bar->SpeedBlock()), (std::vector<bool>{false, true, true}));
    // Reset changes what is applied and marked but not the choice: "x 1" is marked while GetSpeed
    // still returns 1.5.
    EXPECT_EQ(bar->GetSpeed(), 1.5f);
    Drop(bar);
    EXPECT_EQ(gTimeScale, 1.0f) << "destruction gives the time scale back";
}

TEST_F(CombatSpeedCtrlTest, AStoredSpeedThatIsNoPositiveNumberReadsAsOne) {
    struct Case {
        const char* text;
        float expected;
    };
    // The odd values need different checks: nan is not caught by a test for zero or less, and inf
    // passes as positive, so each has its own case.
    const Case cases[] = {{"3", 3.0f}, {"2.5", 2.5f}, {"0", 1.0f},  {"-2", 1.0f},
                          {"nan", 1.0f}, {"inf", 1.0f}, {"", 1.0f}, {"fast", 1.0f}};
    for (const Case& c : cases) {
        SetSettingString("misc", "combat_speed", c.text);
        EXPECT_EQ(XCombatSpeedCtrl::ReadStoredSpeed(), c.expected) << c.text;
    }
    SetSettingString("misc", "combat_speed", "-1");
    XCombatSpeedCtrl* bar = NewBar();
    // Passing the bar its own speed writes nothing but still applies the time scale, which is how
    // a caller refreshes it. A raw -1 would show up here as a negative scale.
    bar->SetSpeed(bar->GetSpeed());
    EXPECT_EQ(gTimeScale, 1.0f) << "the shown moves neither stop nor run backwards";
    Drop(bar);
}

TEST_F(CombatSpeedCtrlTest, PauseAndResumeThroughTheButtonAndSpace) {
    XCombatSpeedCtrl* bar = NewBar();
    bar->OnScreenResize();
    XButtonsBlock* control = bar->ControlBlock();
    // Taken while the caption is "mob_pause". The shorter "mob_play" must not shrink the button,
    // or the ones beside it would shift on each pause.
    const int32_t width = control->GetButton(1)->button->GetWidth();
    PressButton(control, 1);
    EXPECT_TRUE(host.paused);
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_skip", "mob_play", "menu_text"}));
    // The button's data tells its looks apart: 1 while it offers play, 0 while it offers pause.
    EXPECT_EQ(control->GetButton(1)->data, 1);
    EXPECT_EQ(control->GetButton(1)->button->GetWidth(), width);

    EXPECT_EQ(bar->OnChar(' '), 1);  // Space while paused resumes
    EXPECT_FALSE(host.paused);
    EXPECT_EQ(Captions(control)[1], "mob_pause");
    EXPECT_EQ(control->GetButton(1)->data, 0);
    bar->OnChar(' ');
    EXPECT_TRUE(host.paused);
    EXPECT_EQ(bar->OnChar('a'), 1) << "every character is taken";
    EXPECT_TRUE(host.paused);

    // The pause-only form keeps the look; its button is single.
    bar->SetPauseOnly(true);
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_play"}));
    EXPECT_EQ(control->GetButton(0)->data, 1);
    bar->OnChar(' ');
    EXPECT_FALSE(host.paused);
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_pause"}));

    // A disabled pause button ignores both.
    bar->SetPauseEnabled(false);
    // Disabling holds for a direct Pause call as well as for Space, so the playback cannot be
    // paused by another route.
    bar->Pause();
    bar->OnChar(' ');
    EXPECT_FALSE(host.paused);
    EXPECT_EQ(Captions(control), (std::vector<std::string>{"mob_pause"}));
    bar->SetPauseEnabled(true);
    bar->Pause();
    EXPECT_TRUE(host.paused);
    Drop(bar);
}

TEST_F(CombatSpeedCtrlTest, SkipResumesFirstAndMenuOpensTheQuickMenu) {
    XCombatSpeedCtrl* bar = NewBar();
    bar->OnScreenResize();
    bar->Pause();
    PressButton(bar->ControlBlock(), 0);
    EXPECT_FALSE(host.paused);
    PressButton(bar->ControlBlock(), 2);
    // The fake host only flips a flag when paused or resumed, so the list holds just the two
    // commands.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"skip", "menu"}));
    Drop(bar);
}

TEST_F(CombatSpeedCtrlTest, TheEndOfAReplayOffersRestartAndExitAndIgnoresSpace) {
    XCombatSpeedCtrl* bar = NewBar();
    bar->OnScreenResize();
    bar->ShowReplayEnd();
    EXPECT_TRUE(bar->IsReplayEnd());
    EXPECT_TRUE(host.paused);
    EXPECT_EQ(Captions(bar->ControlBlock()), (std::vector<std::string>{"repl_restart", "v_exit"}));
    // Any of these four calls would change the normal bar: resume it, disable the pause button or
    // rebuild the block. At the end of a replay they must leave both buttons and the pause alone.
    bar->OnChar(' ');
    bar->Resume();
    bar->SetPauseEnabled(false);
    bar->SetPauseOnly(false);  // the screen's refresh during a replay
    EXPECT_EQ(Captions(bar->ControlBlock()), (std::vector<std::string>{"repl_restart", "v_exit"}));
    EXPECT_EQ(Enabled(bar->ControlBlock()), (std::vector<bool>{true, true}));
    EXPECT_TRUE(host.paused);

    PressButton(bar->ControlBlock(), 0);
    EXPECT_FALSE(bar->IsReplayEnd());
    // Restarting brings back the full form with the running look, "mob_pause", although the bar
    // was paused at the replay's end.
    EXPECT_EQ(Captions(bar->ControlBlock()), (std::vector<std::string>{"mob_skip", "mob_pause", "menu_text"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"restart replay"}));

    bar->ShowReplayEnd();
    host.calls.clear();
    PressButton(bar->ControlBlock(), 1);
    // Leaving also lifts the pause that ShowReplayEnd had set.
    EXPECT_FALSE(host.paused);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"exit replay"}));
    Drop(bar);
}

TEST_F(CombatSpeedCtrlTest, TickRestoresTheSpeedAndHidingGivesScaleOne) {
    SetSettingFloat("misc", "combat_speed", 3.0f);
    XCombatSpeedCtrl* bar = NewBar();
    bar->OnScreenResize();
    SetTimeScale(1.0f, 0.0f);  // a new turn, a scene
    bar->Tick();
    EXPECT_EQ(gTimeScale, 3.0f) << "shown and running: the chosen speed comes back";

    SetTimeScale(1.0f, 0.0f);
    // Set on the host, not through the bar: Tick asks the host for the pause state, so a pause
    // made elsewhere counts too.
    host.paused = true;
    bar->Tick();
    EXPECT_EQ(gTimeScale, 1.0f) << "not while paused";
    host.paused = false;

    // Leaving the movement display: scale 1 even with speed 3; back again: 3.
    bar->Hide();
    EXPECT_EQ(bar->parent, nullptr);
    EXPECT_EQ(gTimeScale, 1.0f);
    bar->Tick();
    EXPECT_EQ(gTimeScale, 1.0f) << "not while off the screen";
    // 2 is neither the reset value 1 nor the chosen 3, so a second Hide that reset or reapplied
    // the scale would be noticed.
    SetTimeScale(2.0f, 0.0f);
    bar->Hide();
    EXPECT_EQ(gTimeScale, 2.0f) << "hiding a bar that is not shown changes nothing";
    root->AddChild(bar, true);
    bar->SetSpeed(bar->GetSpeed());
    EXPECT_EQ(gTimeScale, 3.0f);
    Drop(bar);
}

TEST_F(CombatSpeedCtrlTest, AgainstAPersonaTheSpeedAppliesOnlyWithTheSpeedsShown) {
    host.persona = true;
    XCombatSpeedCtrl* bar = NewBar();
    // Back to 1 so that a later change can come only from SetSpeed.
    SetTimeScale(1.0f, 0.0f);
    bar->SetPauseOnly(true);
    bar->SetSpeed(2.0f);
    EXPECT_EQ(gTimeScale, 1.0f);
    EXPECT_EQ(StoredSpeed(), "2.000000") << "the choice is kept all the same";
    bar->SetPauseOnly(false);
    // The same speed as before: there is nothing new to store, but with the speed buttons back it
    // is now applied.
    bar->SetSpeed(2.0f);
    EXPECT_EQ(gTimeScale, 2.0f);
    bar->RemoveFromParent();
    // The bar keeps its full form here, so being detached is the only thing that holds back speed
    // 3.
    SetTimeScale(1.0f, 0.0f);
    bar->SetSpeed(3.0f);
    EXPECT_EQ(gTimeScale, 1.0f) << "nor while the bar is off the screen";
    Drop(bar);
}

}  // namespace
