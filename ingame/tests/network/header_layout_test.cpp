// The header's middle column: the band between the version text and the minimap, the versus line
// and turn banner of deathmatch and LAN games, the chess clock under the banner and the turn
// pictures under both.
#include "ingame/hud/room/header_layout.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/network_room.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"

#include <gtest/gtest.h>

#include <string>

#include "ingame/network/turn_indicators.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"

namespace {

using XIndicator = XNetworkRoom::XIndicator;

TEST(HeaderLayoutTest, TheBandIsTwiceTheNarrowerFreeHalf) {
    const struct {
        int32_t screen, minimap, version, quickMenu;
        int32_t centre, width, top;
    } cases[] = {
        {1024, 280, 60, 22, 512, 444, 22},    // the minimap is the nearer edge: 2 x (512 - 290)
        {1024, 0, 60, 22, 512, 884, 22},      // no minimap: 10 pixels from the edge; the version text nearer
        {1024, 0, 0, 0, 512, 1004, 0},        // neither, nor a quick menu
        {1280, 280, 600, 30, 640, 60, 30},    // a wide version text
        {800, 500, 0, 10, 400, 0, 10},        // nothing left: no banner width, never negative
        {1025, 100, 100, 5, 512, 804, 5},     // odd widths round the half down
    };
    for (const auto& c : cases) {
        const XHeaderBand band = HeaderBand(c.screen, c.minimap, c.version, c.quickMenu);
        EXPECT_EQ(band.centreX, c.centre) << c.screen << " " << c.minimap << " " << c.version;
        EXPECT_EQ(band.bannerWidth, c.width) << c.screen << " " << c.minimap << " " << c.version;
        EXPECT_EQ(band.top, c.top);
    }
}

TEST(HeaderLayoutTest, ThePictureStandsUnderTheBannerAndNeverOverTheClock) {
    const struct {
        int32_t above;
        bool clock;
        int32_t clockBottom, top;
    } cases[] = {
        {50, false, 0, 55},
        {50, false, 300, 55},  // a clock not shown is not in the way
        {50, true, 70, 85},    // 35 under the banner, the clock in between
        {50, true, 90, 95},    // a clock lower than that (a banner of two lines): 5 under the clock
        {0, true, 30, 35},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorTop(c.above, c.clock, c.clockBottom), c.top) << c.above << " " << c.clock << " " << c.clockBottom;
}

class HeaderScreenTest : public flowtest::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        for (const auto& [key, text] : kHeaderTexts) gTextTable[key] = text;
        Game().SetModeFlags(kModeNetwork);
        Game().SetScenarioType(2);
        Game().SetGameId(5);
        Game().GetPlayerBySide(1).SetName(L"Ann");
        Game().GetPlayerBySide(2).SetName(L"Bob");
        Game().SetPhase(kPhaseCombat);
        front.quickMenuBottom = 40;
        front.versionTextWidth = 60;
    }
    void TearDown() override {
        for (const auto& [key, text] : kHeaderTexts) gTextTable.erase(key);
        FlowFixture::TearDown();
    }
    XTextCtrl* AddClock() {
        auto* clock = new XTextCtrl(L"14:59", 0xFFFF0000, nullptr, -1);
        screen->Network().AdoptChessClockLabel(clock);
        screen->AddChild(clock, true);
        return clock;
    }
    XTextCtrl* Versus() { return screen->HudRoom().HeaderText(kHeaderVersus); }
    XWin* Turn() { return screen->Network().Indicator(XIndicator::kYourTurn).get(); }

    const std::vector<std::pair<std::string, std::wstring>> kHeaderTexts = {
        {"ni_057", L"#%d %s-%s"},
        {"ni_058", L"%s-%s"},
        {"game_turn", L"turn %d"},
        {"balance", L"B %d"},
        {"game_player_turn", L"player_turn %s %d %s %s"},
        {"game_show_movement", L"show_movement %d %s %s %s"},
        {"game_show_movement_ai", L"show_movement_ai %d %s"},
        {"game_mentor_show_movement", L"mentor_show_movement %d %s %s"},
        {"his_txt_upper", L"His"},
        {"Combat", L"Combat"},
        {"key_thinking", L"Thinking"}};
};

TEST_F(HeaderScreenTest, ADeathmatchShowsTheVersusLineTheBannerTheClockAndThePicturesInAColumn) {
    screen->Network().ApplyTurnIndicators(NetworkTurnIndicators(true, false, false));
    XTextCtrl* clock = AddClock();
    screen->HudRoom().LayoutHeader();

    // 800 pixels wide (the fixture's screen), no minimap, a version text of 60: 2 x (400 - 70).
    XTextCtrl* versus = Versus();
    EXPECT_EQ(versus->GetText(), L"#5 Ann-Bob");
    EXPECT_EQ(versus->rect.top, 40);
    EXPECT_EQ(versus->rect.left + versus->GetWidth() / 2, 400);

    const XTextCtrlEx* banner = screen->HudRoom().TurnBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(screen->HudRoom().TurnBannerText(), L"turn 0");
    EXPECT_EQ(banner->GetWidth(), 660);
    EXPECT_EQ(banner->GetHeight(), 13);
    EXPECT_EQ(banner->rect.left, 70);
    EXPECT_EQ(banner->rect.top, 40 + versus->GetHeight());

    EXPECT_EQ(clock->rect.top, 40 + banner->GetTextHeight(false) + 18);
    EXPECT_EQ(clock->rect.left + clock->GetWidth() / 2, 400);

    ASSERT_NE(Turn(), nullptr);
    EXPECT_EQ(Turn()->rect.top, IndicatorTop(banner->rect.bottom, true, clock->rect.bottom));
    EXPECT_GT(Turn()->rect.top, clock->rect.bottom) << "the picture stands clear of the clock";
    EXPECT_EQ(Turn()->rect.left + Turn()->GetWidth() / 2, 400);
}

TEST_F(HeaderScreenTest, TheVersusLineOfAGameWithoutIdAndTheHeaderOfOtherGames) {
    const struct {
        int32_t modeFlags, scenarioType, gameId;
        const wchar_t* versus;
        const wchar_t* banner;
    } cases[] = {
        {kModeNetwork, 2, 5, L"#5 Ann-Bob", L"turn 0"},
        {kModeNetwork, 2, 0, L"Ann-Bob", L"turn 0"},
        {kModeNetwork, 1, 5, L"", L""},                   // neither versus line nor banner
        {kModeHotSeatNoCopy, 1, 0, L"", L"turn 0"},       // a LAN game: the banner alone
        {kModeHotSeat, 2, 0, L"Ann-Bob", L"turn 0"},
    };
    for (const auto& c : cases) {
        Game().SetModeFlags(c.modeFlags);
        Game().SetScenarioType(c.scenarioType);
        Game().SetGameId(c.gameId);
        screen->HudRoom().LayoutHeader();
        EXPECT_EQ(Versus()->GetText(), c.versus) << c.modeFlags << " " << c.scenarioType << " " << c.gameId;
        EXPECT_EQ(screen->HudRoom().TurnBannerText(), c.banner) << c.modeFlags << " " << c.scenarioType;
    }
    // The LAN banner stands right under the quick menu.
    Game().SetModeFlags(kModeHotSeatNoCopy);
    Game().SetScenarioType(1);
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(screen->HudRoom().TurnBanner()->rect.top, 40);
}

TEST_F(HeaderScreenTest, WithoutABannerThePicturesStandUnderTheQuickMenuAndTheClock) {
    Game().SetScenarioType(1);
    screen->Network().ApplyTurnIndicators(NetworkTurnIndicators(true, false, false));
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(Turn()->rect.top, 45);
    XTextCtrl* clock = AddClock();
    clock->SetSize(40, 16);
    clock->MoveToInParent(100, 60);  // where the clock step puts it
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(Turn()->rect.top, 81) << "5 under the clock, not 35 under the quick menu";
}

TEST_F(HeaderScreenTest, WatchModeEmptiesEveryHeaderText) {
    screen->HudRoom().LayoutHeader();
    ASSERT_FALSE(Versus()->GetText().empty());
    screen->SetWatchMode(true);
    screen->HudRoom().LayoutHeader();
    for (XHeaderText which : {kHeaderTitle, kHeaderAuxiliary, kHeaderVersus})
        EXPECT_TRUE(screen->HudRoom().HeaderText(which)->GetText().empty());
    EXPECT_TRUE(screen->HudRoom().TurnBannerText().empty());
    for (const XTextCtrlEx::XLine& line : screen->HudRoom().TurnBanner()->Lines())
        EXPECT_TRUE(line.label->GetText().empty());
}

// The banner reads the screen's game: the opponent in the movement display, the side of the
// position in a replay, the phase of the main history before its last action.
TEST_F(HeaderScreenTest, TheBannerSpeaksOfTheOpponentOrOfThePositionsSide) {
    const int32_t opponent = Game().GetOpponentSide();
    XHistory& main = Game().GetMainHistory();
    main.Append(std::make_unique<XEndPhaseCmd>(kPhaseGuerilla, kPhaseCombat, opponent));
    main.Append(std::make_unique<XMoneyCmd>(1, 0, 1));
    main.MoveToEnd();
    Game().SetPhase(kPhaseShowMovement);
    const std::wstring name = Game().GetPlayerBySide(opponent).GetName();
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(screen->HudRoom().TurnBannerText(), L"player_turn " + name + L" 0 His Combat");

    main.Append(std::make_unique<XEndTurnCmd>(opponent));
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(screen->HudRoom().TurnBannerText(), L"show_movement 1 " + name + L" His Combat")
        << "an end of turn received, applied or not, finishes the opponent's turn";

    Game().GetPlayerBySide(opponent).computer = 1;
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(screen->HudRoom().TurnBannerText(), L"show_movement_ai 1 Combat");
    Game().GetPlayerBySide(opponent).computer = 0;

    // A replay at its position: the side to move after the last applied end of turn; a built-in
    // persona's name gives the mentor's text. Right after an end of turn no phase was entered.
    main.MoveToEnd();
    Game().SetModeFlags(kModeNetwork | kModeReplay);
    const int32_t next = main.GetSideToMove();
    Game().GetPlayerBySide(next).SetName(L"Oren_AI");
    screen->HudRoom().LayoutHeader();
    EXPECT_EQ(screen->HudRoom().TurnBannerText(), L"mentor_show_movement 0 Oren_AI Thinking");
}

}  // namespace
