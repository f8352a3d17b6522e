// The game's click panels and the default notice host reach the current screen through the
// interfaces its links hand them: they answer from that screen's HUD and clicks room, and once the
// screen has gone they ask it nothing more.
#include <gtest/gtest.h>

#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/pipeline/event_notice_host.h"
#include "ingame/tests/ingame_test_support.h"
#include "ui/controls/dialogs/help_message_ctrl.h"
#include "ui/drop_child.h"

namespace {

using ingametest::PlainHud;
using ingametest::ScreenFixture;

class ClickPanelsScreenTest : public ScreenFixture {};

TEST_F(ClickPanelsScreenTest, ThePanelsAnswerFromTheCurrentScreen) {
    auto* screen = NewScreen();
    screen->SetGame(BareGame(0x20, 4));
    XPlainHudPanels& hud = PlainHud(*screen);
    hud.SetChooserCountry(4, 3);
    XClickPanels& panels = GetClickPanels();
    EXPECT_EQ(panels.ChooserCountry(), 3);
    hud.AttachPanels(screen, true);
    EXPECT_TRUE(panels.IsRightPanelShown());
    // The hint panel is made on first use as the screen's child, and kept by its clicks room.
    EXPECT_EQ(screen->Clicks().HintPanel(), nullptr);
    panels.AddHint(L"hint");
    ASSERT_NE(screen->Clicks().HintPanel(), nullptr);
    EXPECT_EQ(screen->Clicks().HintPanel()->parent, screen);
}

TEST_F(ClickPanelsScreenTest, AScreenThatGoesIsAskedNoMore) {
    // A screen that stopped being the current one and is then destroyed: neither the panels nor
    // the notice host may reach it afterwards (the sanitizer sees any use of it).
    auto* screen = NewScreen();
    screen->SetGame(BareGame(0x20, 4));
    PlainHud(*screen).SetChooserCountry(4, 3);
    gGameMain = nullptr;
    RemoveAndDestroy(screen);
    XClickPanels& panels = GetClickPanels();
    EXPECT_EQ(panels.ChooserCountry(), 0);
    EXPECT_FALSE(panels.IsRightPanelShown());
    EXPECT_FALSE(panels.IsPassengersPanelShown());
    panels.AddHint(L"hint");
    panels.ClearHints();
    XEventNoticeHost& notices = GetEventNoticeHost();
    notices.RefreshCountryOwner(3, true);
    notices.FocusCountry(3);
}

}  // namespace
