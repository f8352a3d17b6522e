// The running screen's scene waits: the script hosts and the scene dialogs reach the screen that
// runs now through them, a replayed message's balloon hangs on that screen, and once the screen
// has gone there are none (a scripted scene is then idle and no balloon shows).
#include <gtest/gtest.h>

#include "ingame/game_main.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/waits/scene_waits.h"
#include "ingame/waits/toolkit_scene_dialogs.h"
#include "ui/drop_child.h"

namespace {

using ingametest::ScreenFixture;

class SceneWaitsTest : public ScreenFixture {};

bool HangsOn(const XWin& parent, size_t childrenBefore) {
    return parent.children.size() == childrenBefore + 1;
}

TEST_F(SceneWaitsTest, TheRunningWaitsAreTheRunningScreensAndNoneOnceItLeaves) {
    EXPECT_EQ(XSceneWaits::Running(), nullptr);
    XToolkitSceneDialogs toolkit;
    toolkit.ShowBalloon(L"nobody hears this");
    toolkit.RemoveBalloon();

    auto* screen = NewScreen();
    ASSERT_EQ(XSceneWaits::Running(), &screen->SceneWaits());
    const size_t before = screen->children.size();
    toolkit.ShowBalloon(L"Ann: hello");
    EXPECT_TRUE(HangsOn(*screen, before)) << "the balloon hangs on the running screen";
    toolkit.RemoveBalloon();
    EXPECT_EQ(screen->children.size(), before);

    XGameMain::CloseCurrent();
    EXPECT_EQ(XSceneWaits::Running(), nullptr);
}

TEST_F(SceneWaitsTest, AScreenThatGoesLeavesTheNewerScreensWaitsInPlace) {
    auto* older = NewScreen();
    gGameMain = nullptr;  // it stopped being the current one (the next scenario starts)
    auto* newer = NewScreen();
    ASSERT_EQ(XSceneWaits::Running(), &newer->SceneWaits());
    RemoveAndDestroy(older);
    EXPECT_EQ(XSceneWaits::Running(), &newer->SceneWaits());
    XGameMain::CloseCurrent();
}

}  // namespace
