// The record button: its looks from one record, the click rules driven by scripted mouse frames
// on a fake clock, locking, disabling, blinking, a missing record and a callback that ends its
// own button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/pictures/animate_sprite.h"
#include "ui/focus.h"
#include "ui/modal_stack.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ButtonRecords;
using uitest::ControlsFixture;

// The record places the button at 10,20 with size 40 by 30, so this is its centre.
constexpr XPoint kOnButton{30, 35};
// Outside the button and also outside the modal window that a script can open.
constexpr XPoint kOffButton{300, 300};

// Most tests drive the button through Step, which sets the fake clock, feeds the input system and
// runs one frame with its tick, so a click takes the same path as real input. Tests about lifetime
// call the handlers directly, so that no outside reference hides a button freed too early.
class LocalButtonTest : public ControlsFixture {
protected:
    XCallback<> Counting() {
        return XCallback<>(std::function<int()>([this] {
            ++calls;
            return 0;
        }));
    }
    // The name picks the first record below, which supplies the place, the size and all five
    // looks. Each call adds another button to the root.
    XLocalButton* MakeButton() { return CreateLocalButton(Counting(), "btn", root, false); }

    // Runs one scripted step at its time: p press (on the button), r release, o move off,
    // n move on, m open a modal window elsewhere, t a frame with nothing new.
    void Step(char what, float time) {
        // The clock is set before the event and the tick, so both see the time of this step.
        clock.now = time;
        switch (what) {
            case 'p':
                // The pointer is moved first, so a press lands on the button even when the step
                // before had moved it away.
                engine->inputSystem().cursorMoved(kOnButton.x, kOnButton.y);
                Button(kMouseLeft, true);
                break;
            // The pointer stays where it is, so whether this is a release on or off the button
            // depends on the moves before it.
            case 'r': Button(kMouseLeft, false); break;
            case 'o': engine->inputSystem().cursorMoved(kOffButton.x, kOffButton.y); break;
            case 'n': engine->inputSystem().cursorMoved(kOnButton.x, kOnButton.y); break;
            case 'm':
                // The window covers neither scripted point, so its effect on a click comes from
                // being modal and not from lying over the button.
                modal = new XWin(XRect{600, 500, 700, 550});
                PushModal(modal, false);
                break;
            default: break;
        }
        // Runs for every step, which is what makes 't' a frame where only time has passed.
        FrameAndTick();
    }

    // After the name come left, top, width and height, then the looks in the order normal, hover,
    // pressed, disabled, focused. The second record stops after three looks, so it has none for
    // disabled and focused.
    ButtonRecords records{{L"btn 10 20 40 30 n.dds h.dds p.dds d.dds f.dds", L"bare 0 0 8 8 a.dds b.dds c.dds"}};
    int calls = 0;
    // Set only by the 'm' step. The test that opened the window has to remove it.
    XWin* modal = nullptr;
};

TEST_F(LocalButtonTest, SizePlaceAndFiveLooksComeFromTheRecord) {
    XLocalButton* button = MakeButton();
    EXPECT_TRUE(button->HasRecord());
    EXPECT_EQ(button->rect.left, 10);
    EXPECT_EQ(button->rect.top, 20);
    EXPECT_EQ(button->GetWidth(), 40);
    EXPECT_EQ(button->GetHeight(), 30);
    EXPECT_EQ(button->state, XLocalButton::kNormal);
    EXPECT_EQ(button->flags, 0u) << "not a tab stop";

    const struct {
        int32_t state;
        // A locked button in the normal state shows the pressed look.
        bool locked;
        bool focused;
        // Null means that nothing at all is drawn, as in the animating state.
        const char* look;
    } rows[] = {
        {XLocalButton::kNormal, false, false, "n.dds"},  {XLocalButton::kHover, false, false, "h.dds"},
        {XLocalButton::kPressed, false, false, "p.dds"}, {XLocalButton::kDisabled, false, false, "d.dds"},
        {XLocalButton::kNormal, true, false, "p.dds"},   {XLocalButton::kHover, false, true, "f.dds"},
        {XLocalButton::kAnimating, false, false, nullptr},
    };
    for (const auto& row : rows) {
        button->state = row.state;
        button->SetLocked(row.locked);
        // Set again because SetLocked(false) puts the button back to normal and would wipe out the
        // state of the row.
        button->state = row.state;
        SetFocus(row.focused ? button : nullptr);
        target.draws.clear();
        button->Draw();
        const std::vector<std::string> expected =
            row.look ? std::vector<std::string>{std::string("sprite ") + row.look + " at 10,20"}
                     : std::vector<std::string>{};
        EXPECT_EQ(target.draws, expected) << "state " << row.state << " locked " << row.locked;
    }
    SetFocus(nullptr);
}

TEST_F(LocalButtonTest, ARecordWithoutDisabledOrFocusedLooksDrawsNothingForThem) {
    auto* button = new XLocalButton(Counting(), "bare");
    root->AddChildAt(0, 0, button, false);
    button->AddChildAt(1, 1, new XWin(XRect{0, 0, 2, 2}), false);
    EXPECT_EQ(sprites.LoadCount(""), 0) << "unnamed looks are not loaded";
    button->state = XLocalButton::kDisabled;
    target.draws.clear();
    button->Draw();
    EXPECT_TRUE(target.draws.empty());
    EXPECT_EQ(button->DisabledLook(), nullptr);
    EXPECT_EQ(button->FocusedLook(), nullptr);
    // A missing focused look falls back to the look of the current state, while a missing disabled
    // look, checked above, draws nothing.
    button->state = XLocalButton::kHover;
    SetFocus(button);
    target.draws.clear();
    button->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"sprite b.dds at 0,0"})) << "focused: the state's look";
    SetFocus(nullptr);
}

TEST_F(LocalButtonTest, ClickRules) {
    const struct {
        const char* name;
        // For a release off the button the time counts from the press: 1.4 - 1.0 is under half a
        // second and clicks, 1.5 - 1.0 is exactly half and does not. Coming back onto the button
        // cancels the click, even if the release then happens on it.
        std::vector<std::pair<char, float>> steps;
        int calls;
        // The final state follows the pointer and not the click: hover if it ends on the button,
        // normal if it ends off.
        int32_t state;
    } rows[] = {
        {"press and release on the button", {{'p', 1.0f}, {'r', 1.1f}}, 1, XLocalButton::kHover},
        {"released off within half a second", {{'p', 1.0f}, {'o', 1.1f}, {'r', 1.4f}}, 1, XLocalButton::kNormal},
        {"released off at half a second", {{'p', 1.0f}, {'o', 1.1f}, {'r', 1.5f}}, 0, XLocalButton::kNormal},
        {"released off later still", {{'p', 1.0f}, {'o', 1.1f}, {'t', 1.2f}, {'r', 2.0f}}, 0, XLocalButton::kNormal},
        {"off and back on, released on", {{'p', 1.0f}, {'o', 1.1f}, {'n', 1.2f}, {'r', 1.3f}}, 0, XLocalButton::kHover},
        {"off and back on, never released", {{'p', 1.0f}, {'o', 1.1f}, {'n', 1.2f}, {'t', 1.3f}}, 0, XLocalButton::kHover},
        {"a modal window opened before the release", {{'p', 1.0f}, {'o', 1.1f}, {'m', 1.2f}, {'r', 1.3f}}, 0,
         XLocalButton::kNormal},
        {"held off the button", {{'p', 1.0f}, {'o', 1.1f}, {'t', 1.3f}}, 0, XLocalButton::kNormal},
    };
    for (const auto& row : rows) {
        calls = 0;
        modal = nullptr;
        XLocalButton* button = MakeButton();
        // Moves the pointer off first, so no row starts with a hover left over from elsewhere.
        Step('o', 0.5f);
        for (const auto& [what, time] : row.steps) Step(what, time);
        EXPECT_EQ(calls, row.calls) << row.name;
        EXPECT_EQ(button->state, row.state) << row.name;
        // A window left open would go on blocking the clicks of the rows that follow.
        if (modal) modal->RemoveFromParent();
        // Some rows end with the mouse button still down. It is let go here, and the step after it
        // runs the frame that delivers the release.
        Button(kMouseLeft, false);
        Step('o', 10.0f);
        button->RemoveFromParent();
    }
}

TEST_F(LocalButtonTest, DisabledAndLockedButtonsIgnoreClicks) {
    for (const bool lock : {false, true}) {
        calls = 0;
        XLocalButton* button = MakeButton();
        if (lock)
            button->SetLocked(true);
        else
            button->SetWindowStateDisabled();
        Step('o', 0.0f);
        Step('p', 1.0f);
        // Released off the button 0.2 after the press, which would click on a working button. The
        // press and release at 2.0 then try the ordinary way, so both kinds of click are covered.
        Step('o', 1.1f);
        Step('r', 1.2f);
        Step('p', 2.0f);
        Step('r', 2.1f);
        EXPECT_EQ(calls, 0) << (lock ? "locked" : "disabled");
        EXPECT_EQ(button->state, lock ? XLocalButton::kNormal : XLocalButton::kDisabled);
        // Also run on the button that was only disabled: unlocking sets the normal state whether
        // or not the button was locked.
        button->SetLocked(false);
        EXPECT_EQ(button->state, XLocalButton::kNormal) << "unlocking makes the button normal";
        button->RemoveFromParent();
        Step('o', 5.0f);
    }
    XLocalButton* button = MakeButton();
    button->SetWindowStateDisabled();
    button->SetWindowStateEnabled();
    EXPECT_EQ(button->state, XLocalButton::kNormal);
    button->state = XLocalButton::kHover;
    button->SetWindowStateEnabled();
    EXPECT_EQ(button->state, XLocalButton::kHover) << "enabling touches only a disabled button";
}

TEST_F(LocalButtonTest, ACallbackThatDisablesItsButtonLeavesItDisabled) {
    XLocalButton* button = nullptr;
    // The callback reads the variable only when clicked, and by then the creating call has
    // returned and filled it in.
    button = CreateLocalButton(XCallback<>(std::function<int()>([&] {
                                   button->SetWindowStateDisabled();
                                   return 0;
                               })),
                               "btn", root, false);
    Step('o', 0.0f);
    Step('p', 1.0f);
    Step('r', 1.1f);
    // A release on the button normally ends in hover, so this shows that the handler does not
    // overwrite a state set by its callback.
    EXPECT_EQ(button->state, XLocalButton::kDisabled);
}

TEST_F(LocalButtonTest, ACallbackThatEndsItsOwnButtonIsSafe) {
    // Called directly, without the dispatcher's reference: the button's own keeps it alive.
    bool freed = false;
    struct Watched : XLocalButton {
        Watched(XCallback<> c, bool* f) : XLocalButton(std::move(c), "btn"), flag(f) {}
        ~Watched() override { *flag = true; }
        // Written by the destructor, so it points to a local that outlives both buttons.
        bool* flag;
    };
    Watched* button = nullptr;
    button = new Watched(XCallback<>(std::function<int()>([&] {
                             button->RemoveFromParent();
                             ++calls;
                             return 0;
                         })),
                         &freed);
    root->AddChild(button, false);
    button->OnLButtonDown(kOnButton);
    button->OnLButtonUp(kOnButton);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(freed) << "gone once its own handling ended";

    // The same through the tick: released elsewhere within the time.
    freed = false;
    // The callback captures the variable and not its value, so it removes this new button and not
    // the one already freed.
    button = new Watched(XCallback<>(std::function<int()>([&] {
                             button->RemoveFromParent();
                             ++calls;
                             return 0;
                         })),
                         &freed);
    root->AddChild(button, false);
    // The clock then stands still, so the release comes 0 seconds after the press and is within
    // the half second.
    clock.now = 3.0f;
    button->OnLButtonDown(kOnButton);
    // The real mouse button goes down as well and gets a frame of its own, so that the release
    // below is a change the tick can see.
    Button(kMouseLeft, true);
    Frame();
    Button(kMouseLeft, false);
    engine->inputSystem().cursorMoved(kOffButton.x, kOffButton.y);
    Frame();
    button->Tick();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(freed);
}

TEST_F(LocalButtonTest, BlinkingAlternatesHoverAndNormalEveryFourTenths) {
    XLocalButton* button = MakeButton();
    clock.step = 0.2f;
    button->StartBlink();
    EXPECT_TRUE(button->IsBlinking());
    std::vector<int32_t> states;
    for (int i = 0; i < 6; ++i) {
        button->Draw();
        states.push_back(button->state);
    }
    // 0 is normal and 1 is hover. With a step of 0.2 the state flips at draws 2, 4 and 6, two
    // steps or 0.4 apart.
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 1, 0, 0, 1}));

    // A restart keeps the phase: the next toggle goes to the opposite of the last one.
    button->StopBlink();
    EXPECT_EQ(button->state, XLocalButton::kNormal) << "stopping shows the normal look";
    button->StartBlink();
    button->Draw();
    // The first draw comes too early and the second reaches the flip. Had the restart reset the
    // phase, this flip would show hover instead.
    button->Draw();
    EXPECT_EQ(button->state, XLocalButton::kNormal) << "phase 1 flips to 0";

    // A disabled or locked blinking button keeps its state.
    button->SetWindowStateDisabled();
    // Four draws are enough for two flips, so a blink that ignored the disabled state would show.
    for (int i = 0; i < 4; ++i) button->Draw();
    EXPECT_EQ(button->state, XLocalButton::kDisabled);
    button->SetLocked(true);
    // The button was still disabled, so it is set to normal by hand to leave the lock as the only
    // thing holding the state.
    button->state = XLocalButton::kNormal;
    for (int i = 0; i < 4; ++i) button->Draw();
    EXPECT_EQ(button->state, XLocalButton::kNormal);
    // A hidden button (not drawn) does not blink.
    button->SetLocked(false);
    button->StartBlink();
    // Blinking advances only in Draw. Five ticks would be enough for a flip if Tick advanced it
    // too.
    for (int i = 0; i < 5; ++i) button->Tick();
    EXPECT_EQ(button->state, XLocalButton::kNormal);
}

TEST_F(LocalButtonTest, AMissingRecordLogsOnceAndDrawsNothing) {
    qrvtest::TempDir dir;
    // Has to exist before the button does, because the failed lookup logs while the button is
    // being made.
    qrvtest::LogCapture log(dir.str());
    XLocalButton* button = CreateLocalButton(Counting(), "no_such_button", root, false);
    button->AddChildAt(0, 0, new XWin(XRect{0, 0, 1, 1}), false);
    EXPECT_FALSE(button->HasRecord());
    EXPECT_EQ(button->GetWidth(), 0);
    EXPECT_EQ(button->GetHeight(), 0);
    // Each state is drawn and ticked without a record, and the single log line checked at the end
    // shows that none of this reports the missing record again.
    for (int32_t state : {0, 1, 2, 3}) {
        button->state = state;
        button->Draw();
        button->Tick();
    }
    button->SetLocked(true);
    button->Draw();
    EXPECT_TRUE(target.draws.empty());
    EXPECT_EQ(sprites.loaded.size(), 0u);
    EXPECT_EQ(log.Count("ERROR: Record for 'no_such_button' key not found!"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LocalButtonTest, AnAnimatedButtonShowsItsOverlayOnlyWhileAnimating) {
    // The overlay takes its size from the first frame, numbered 1, so that sprite needs a size
    // before the button is created.
    sprites.sizes["spin1.dds"] = {40, 30};
    auto* button = new XLocalAnimatedButton(Counting(), "btn", "spin%d.dds", 3);
    root->AddChildAt(50, 60, button, false);
    ASSERT_NE(button->Overlay(), nullptr);
    EXPECT_EQ(button->Overlay()->GetWidth(), 40);
    EXPECT_EQ(button->Overlay()->FrameCount(), 3);
    button->SetAnimating(true);
    button->SetHelpText(L"refresh");
    EXPECT_EQ(std::wstring(button->Overlay()->GetHelpText()), L"refresh");
    // The overlay is attached and started by the tick and not by SetAnimating, so the checks on
    // its parent, place and playing come after this.
    button->Tick();
    EXPECT_EQ(button->Overlay()->parent, button);
    EXPECT_EQ(button->Overlay()->rect.left, 50);
    EXPECT_TRUE(button->Overlay()->IsPlaying());
    target.draws.clear();
    button->Draw();
    ASSERT_EQ(target.draws.size(), 1u) << "the overlay alone";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the entry is left open.
    EXPECT_EQ(target.draws[0].rfind("part spin1.dds", 0), 0u) << target.draws[0];

    button->OnMouseEnter();  // hovering ends the animation on the next tick
    button->Tick();
    EXPECT_EQ(button->Overlay()->parent, nullptr);
    EXPECT_FALSE(button->Overlay()->IsPlaying());

    button->SetWindowStateDisabled();
    // Turning the animation off sets the normal state even on a disabled button, so a caller that
    // wants it disabled has to disable it again afterwards.
    button->SetAnimating(false);
    EXPECT_EQ(button->state, XLocalButton::kNormal) << "animating off also enables";
}

}  // namespace
