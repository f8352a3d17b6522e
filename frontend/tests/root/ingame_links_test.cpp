// The front end as the in-game screen asks for it: menus after a game, the quick tools' state,
// their suspension and the version label; and the game screen as the front end sees it while no
// in-game screen exists.
#include <gtest/gtest.h>

#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/ingame_links.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/root_window.h"
#include "frontend/tests/root/root_test_support.h"
#include "core/base/user_data/settings.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl.h"

namespace {

// Drives the calls the in-game screen makes on XFrontEndSide and checks what comes of them in the
// front end. The fixture swaps the main menu's maker for one that writes "main" to a list and
// returns an empty window, so a test reads the screens opened, in order, from that list. Calls
// meant for the quick tools are checked on the strip that GetInstantMenu returns and in the
// recorded calls of the fake host and online side. The last two links, XGameEndSide and
// XInGameScreenLink, are tried with no in-game screen, where their calls must do nothing.
class InGameLinksTest : public fetest::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        // The maker captures this fixture, so TearDown puts an empty XFrontScreens back; otherwise
        // the global table would keep a lambda pointing at a fixture that is gone.
        gFrontScreens.createMainMenu = [this] {
            opened.push_back("main");
            return new XWin();
        };
        game = new XGame(0, "");
        gDesktop->AddChild(game, false);
        // Drops whatever was opened during the set-up, so the list holds just the test's own
        // calls.
        opened.clear();
    }
    void TearDown() override {
        game->RemoveFromParent();
        gFrontScreens = XFrontScreens{};
        RootFixture::TearDown();
    }
    XGame* game = nullptr;
    XFrontEndSide side;
    std::vector<std::string> opened;
};

TEST_F(InGameLinksTest, MenusAfterAGame) {
    side.OpenMenuAfterGame(nullptr, true);
    side.OpenMenuAfterGame(game, false);  // no single-player screen yet: the main menu
    // Installed halfway through the test: the same call with the same arguments gave "main" before
    // this and gives "single" after it.
    gFrontScreens.createSinglePlayerScreen = [this] {
        opened.push_back("single");
        return new XWin();
    };
    side.OpenMenuAfterGame(game, false);
    side.OpenLobbyAfterGame(nullptr);  // no lobby: the main menu
    EXPECT_EQ(opened, (std::vector<std::string>{"main", "main", "single", "main"}));
    side.RequestLobbyRefresh();
    EXPECT_EQ(online.calls, (std::vector<std::string>{"refresh"}));
}

TEST_F(InGameLinksTest, QuickToolsAnswerFromTheStrip) {
    XInstantMenu* menu = GetInstantMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(side.HasQuickMenu());
    menu->SetLayout(XInstantMenu::kShortButton);
    // 25 is the height of the short button's layout, which starts at the top of the screen.
    EXPECT_EQ(side.QuickMenuBottom(), 25);
    side.SetDistanceTool(true);
    EXPECT_TRUE(side.IsDistanceToolOn());
    EXPECT_FALSE(side.IsGridShown());
    // Hiding has to remember the layout: the short button is gone while hidden and comes back
    // afterwards, not the default layout.
    side.SetQuickToolsHidden(true);
    EXPECT_EQ(menu->GetLayout(), XInstantMenu::kHidden);
    side.SetQuickToolsHidden(false);
    EXPECT_EQ(menu->GetLayout(), XInstantMenu::kShortButton);
    EXPECT_EQ(side.VersionTextWidth(), gVersionLabel->GetWidth());
    EXPECT_GT(side.VersionTextWidth(), 0);
    EXPECT_FALSE(side.IsGodMode());
    side.ShowHelp();
    side.OpenQuickMenu();
    // With no game on the screen and no lobby, help is asked for with 1 and 0, and the quick
    // menu's request ends in the options instead.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"help 1 0", "settle", "options"}));
}

// F12 in the game's view asks the strip for a screenshot (asking first in a window), F9 the
// lobby's connection panel, and the problem report reads the profile's address.
TEST_F(InGameLinksTest, TheScreenshotThePanelAndTheAddressTheGameAsksFor) {
    ASSERT_NE(GetInstantMenu(), nullptr);
    host.fullScreen = false;
    // The fake host answers its message box with this value: 1 is Cancel, 0 is OK.
    host.answer = 1;
    side.TakeScreenshot();
    EXPECT_EQ(host.capture, 0) << "cancelled";
    host.answer = 0;
    side.TakeScreenshot();
    EXPECT_EQ(host.capture, 1);
    // The list is not cleared between the two tries, so it shows both boxes but one switch to full
    // screen, which follows the OK.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box 6 screenshot warning dialogbox",
                                                    "box 6 screenshot warning dialogbox", "full screen"}));
    side.ShowConnectionPanel();
    EXPECT_EQ(online.calls, (std::vector<std::string>{"connection panel"}));
    gOwnEmail = "anna@example.org";
    EXPECT_EQ(side.OwnAccountAddress(), "anna@example.org");
    gOwnEmail.clear();
}

TEST_F(InGameLinksTest, AGameStartGivesTheStripTheLayoutThePlayerChose) {
    XInstantMenu* menu = GetInstantMenu();
    ASSERT_NE(menu, nullptr);
    const struct {
        int32_t stored;
        int32_t layout;
    } cases[] = {{1, XInstantMenu::kRetracted}, {2, XInstantMenu::kShown}, {7, XInstantMenu::kShown}};
    for (const auto& c : cases) {
        // Each case starts from the hidden layout, so a call that changed nothing cannot pass on
        // the layout of the case before. The stored 7 is no layout and falls back to kShown.
        menu->SetLayout(XInstantMenu::kHidden);
        SetSettingInt("misc", "InstantMenuDefaultIngame", c.stored);
        side.ApplyQuickMenuLayout();
        EXPECT_EQ(menu->GetLayout(), c.layout) << c.stored;
    }
}

TEST_F(InGameLinksTest, TheQuickMenusContinueResumesTheRunningScreensReplayBar) {
    XGameEndSide gameEnd;
    gameEnd.ResumeReplayBar();  // no screen: nothing to resume
    auto* screen = new XGameMain();
    XWinRef keep(screen);
    gameEnd.ResumeReplayBar();
    // The count is 1 because the first call came before the screen existed. The cast to a
    // reference throws if the screen has other panels.
    EXPECT_EQ(dynamic_cast<XPlainHudPanels&>(screen->Hud()).combatSpeedResumes, 1);
    XGameMain::CloseCurrent();
}

TEST_F(InGameLinksTest, AClanWarLaunchIsTold) {
    EXPECT_FALSE(side.IsClanWarMode());
    // The mode is written straight into the game with no notice to the side, so the answer has to
    // be read from the game at every call.
    game->launchMode = XGame::kLaunchClanWar;
    EXPECT_TRUE(side.IsClanWarMode());
    game->launchMode = XGame::kLaunchNetwork;
    EXPECT_FALSE(side.IsClanWarMode());
}

TEST(InGameScreenLinkTest, NoScreenNoGame) {
    XInGameScreenLink link;
    EXPECT_FALSE(link.IsGameOnScreen());
    EXPECT_EQ(link.CurrentPhase(), 0);
    EXPECT_FALSE(link.IsThreatViewOn());
    // With no screen there is no view to switch, so the toggle must not be remembered: the last
    // check still finds the view off.
    link.ToggleThreatView();
    link.ExitToMenu();
    link.UpdateHover();
    EXPECT_FALSE(link.IsThreatViewOn());
}

}  // namespace
