// What the scripts' presentation functions reach on the screen: the prompt balloon at its lower
// left, which goes with the screen, and view events played at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "ingame/tests/ingame_test_support.h"
#include "script/presentation/presentation_screen.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/scripted_scene/prompt_host.h"

namespace {

using ingametest::ScreenFixture;

class PresentationScreenTest : public ScreenFixture {};

TEST_F(PresentationScreenTest, ThePromptStandsOnTheScreenAndGoesWithIt) {
    XPresentationScreen* presentation = GetPresentationScreen();
    ASSERT_NE(presentation, nullptr);
    presentation->ShowPrompt(L"Move the tank");
    EXPECT_FALSE(presentation->HasPrompt()) << "no screen: nothing";
    auto* screen = NewScreen();
    screen->SetGame(BareGame(kModeTraining, kPhaseCombat));
    presentation->ShowPrompt(L"Move the tank");
    ASSERT_TRUE(presentation->HasPrompt());
    EXPECT_EQ(gPrompt->parent, screen);
    presentation->ShowPrompt(L"Now fire");
    // After a second ShowPrompt while one is up, the current prompt must stand among the screen's
    // children once; a window listed twice would give 2.
    EXPECT_EQ(std::count_if(screen->children.begin(), screen->children.end(),
                            [](XWin* w) { return w == gPrompt; }),
              1);
    presentation->HidePrompt();
    EXPECT_FALSE(presentation->HasPrompt());
    presentation->ShowPrompt(L"Still here");
    // The screen is closed while a prompt is still up. gPrompt is a global pointer, so it has to
    // be null afterwards, or later code would follow it to a window that is gone.
    XGameMain::CloseCurrent();
    EXPECT_EQ(gPrompt, nullptr) << "the prompt went with the screen";
}

TEST_F(PresentationScreenTest, ViewEventsArePlayedAtOnce) {
    // No Tick runs between the call and the check, so an event that was only queued would leave
    // view.events empty.
    GetPresentationScreen()->PlayViewEvent(XViewEvent(128, 5, 1));
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, 128);
}

}  // namespace
