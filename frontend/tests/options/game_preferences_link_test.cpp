// The gameplay preferences' link to the running program: the menu background it rebuilds after
// the intro choice changed is asked for its intro replay, which then follows the stored choice.
#include "frontend/options/game_preferences_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/tests/front_end_test_support.h"

namespace {

class GamePreferencesLinkTest : public ::testing::Test {
protected:
    fetest::ScratchUserFolder user;
    fetest::RecordingGameScreen screen;
    XGamePreferencesLink link;
};

TEST_F(GamePreferencesLinkTest, TheRebuiltMenuBackgroundIsAskedForItsIntroReplay) {
    // The background reads "ShowIntro" itself: whether it was just switched on or off, the link
    // never tells it to go without its replay.
    for (const int32_t showIntro : {1, 0}) {
        SCOPED_TRACE(showIntro);
        SetSettingInt("Misc", "ShowIntro", showIntro);
        screen.calls.clear();
        link.ShowMenuBackground();
        EXPECT_EQ(screen.calls, std::vector<std::string>{"background"});
    }
}

}  // namespace
