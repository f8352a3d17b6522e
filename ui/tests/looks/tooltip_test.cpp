#include "ui/looks/tooltip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::UiFixture;

// Tooltips in the fixed fonts (systemfont10: 6 pixels and a spacing of 1, so 7 a character; the
// lines are measured for wrapping in systemfont13, 7 a character) on a clock that only moves when
// told.
class TooltipTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        plat::SetClock(&clock);
    }
    void TearDown() override {
        UiFixture::TearDown();
        plat::SetClock(nullptr);
    }

    // A plain window (its tick is the base one) with a help text under the root window.
    XWin* Tipped(const wchar_t* help, XRect r = XRect{100, 100, 200, 150}) {
        auto* win = new XWin(r);
        win->SetHelpText(help);
        root->AddChild(win, false);
        return win;
    }
    // The mouse enters the window at the clock's now.
    void Enter(int32_t x, int32_t y) { Mouse(x, y); }
    // The mouse moves over the window: the device reports motion.
    void MoveInside(int32_t x, int32_t y) {
        engine->inputSystem().mouseMotion(3, 2);
        Mouse(x, y);
    }
    void TickAt(XWin* win, uint32_t msAfterStart) {
        clock.Set(start + msAfterStart);
        win->Tick();
    }

    plat::ManualClock clock{10000};
    uint32_t start = 10000;
    uitest::FixedUIFonts fonts;
};

TEST_F(TooltipTest, ShowsAfterHalfASecondGoesAfterFifteenAndReturnsOnlyAfterLeaveAndEnter) {
    XWin* win = Tipped(L"Help");
    Enter(120, 120);
    ASSERT_EQ(win->hovering, 1);
    TickAt(win, 0);
    TickAt(win, 499);
    EXPECT_EQ(win->toolTipWin, nullptr) << "not at 499 ms";
    TickAt(win, 500);
    ASSERT_NE(win->toolTipWin, nullptr) << "at 500 ms";
    EXPECT_EQ(gOverlays.front(), win->toolTipWin);
    XWin* shown = win->toolTipWin;
    TickAt(win, 14999);
    EXPECT_EQ(win->toolTipWin, shown) << "still the same tooltip";
    TickAt(win, 15000);
    EXPECT_EQ(win->toolTipWin, nullptr) << "gone after 15 s";
    EXPECT_TRUE(gOverlays.empty());
    EXPECT_EQ(win->hovering, 0);
    for (uint32_t t : {15500u, 20000u, 60000u}) {
        TickAt(win, t);
        EXPECT_EQ(win->toolTipWin, nullptr) << "stays away at " << t;
    }

    Mouse(300, 300);  // leave
    clock.Set(start + 70000);
    Enter(121, 121);  // and enter again
    TickAt(win, 70499);
    EXPECT_EQ(win->toolTipWin, nullptr);
    TickAt(win, 70500);
    EXPECT_NE(win->toolTipWin, nullptr) << "re-armed by leave and enter";
}

TEST_F(TooltipTest, MovingTheMouseTakesAShownTooltipAwayUntilLeaveAndEnter) {
    XWin* win = Tipped(L"Help");
    Enter(120, 120);
    TickAt(win, 600);
    ASSERT_NE(win->toolTipWin, nullptr);
    MoveInside(125, 122);  // the rest starts again
    TickAt(win, 700);
    EXPECT_EQ(win->toolTipWin, nullptr);
    TickAt(win, 5000);
    EXPECT_EQ(win->toolTipWin, nullptr) << "no hover any more";
}

TEST_F(TooltipTest, MovingBeforeTheDelayOnlyPostponesIt) {
    XWin* win = Tipped(L"Help");
    Enter(120, 120);
    TickAt(win, 300);
    clock.Set(start + 400);
    MoveInside(125, 122);
    TickAt(win, 899);
    EXPECT_EQ(win->toolTipWin, nullptr);
    TickAt(win, 900);
    EXPECT_NE(win->toolTipWin, nullptr);
}

TEST_F(TooltipTest, NoHelpTextNoTooltipAndTheMouseOutsideTakesItAway) {
    XWin* silent = Tipped(nullptr, XRect{300, 100, 400, 150});
    XWin* empty = Tipped(L"", XRect{400, 100, 500, 150});
    Enter(320, 120);
    TickAt(silent, 1000);
    EXPECT_EQ(silent->toolTipWin, nullptr);
    Enter(420, 120);
    TickAt(empty, 2000);
    EXPECT_EQ(empty->toolTipWin, nullptr);

    XWin* win = Tipped(L"Help");
    Enter(120, 120);
    TickAt(win, 2600);
    ASSERT_NE(win->toolTipWin, nullptr);
    win->MoveBy(300, 0);  // the window went away from under the mouse
    TickAt(win, 2700);
    EXPECT_EQ(win->toolTipWin, nullptr);
}

TEST_F(TooltipTest, PlacedBelowTheMouseAndKeptInsideTheScreen) {
    SetScreenSize(1024, 768);
    root->SetSize(1024, 768);
    const struct {
        int32_t mx, my;
        int32_t x, y;
    } cases[] = {
        {120, 120, 121, 136},                  // below and one to the right of the mouse
        {1000, 120, 1024 - 44 - 15 + 1, 136},  // right edge: ends 14 pixels before the screen's
        {120, 740, 121, 768 - 27 - 14},        // bottom edge
    };
    for (const auto& c : cases) {
        XWin* win = Tipped(L"Help", XRect{c.mx - 10, c.my - 10, c.mx + 10, c.my + 10});
        Mouse(0, 0);
        clock.Set(start);
        Enter(c.mx, c.my);
        TickAt(win, 500);
        ASSERT_NE(win->toolTipWin, nullptr);
        EXPECT_EQ(win->toolTipWin->GetWidth(), 44) << "\"Help\": 4 x 7 + 16";
        EXPECT_EQ(win->toolTipWin->rect.left, c.x) << c.mx << "," << c.my;
        EXPECT_EQ(win->toolTipWin->rect.top, c.y) << c.mx << "," << c.my;
        win->RemoveFromParent();
    }
    EXPECT_EQ(1024 - (1024 - 44 - 15 + 1 + 44), 14);
}

TEST_F(TooltipTest, BreaksAddLines) {
    const struct {
        const wchar_t* text;
        size_t lines;
        int32_t width, height;
    } cases[] = {
        {L"one", 1, 37, 27},                        // 11 + 16
        {L"one[br]three", 2, 51, 27 + 11 + 6},      // a second line: its height + 6
        {L"one[br][br]three", 3, 51, 27 + 2 * 17},  // an empty line counts
        {L"one[br]", 1, 37, 27},                    // nothing after the last break: no line
        {L"[br]x", 2, 23, 44},
    };
    for (const auto& c : cases) {
        auto* tip = new XToolTipEx(c.text);
        EXPECT_EQ(tip->Lines().size(), c.lines) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(tip->GetWidth(), c.width) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(tip->GetHeight(), c.height) << std::string(c.text, c.text + wcslen(c.text));
        tip->Destroy();
    }
}

TEST_F(TooltipTest, HelpTextsOfAnyLengthAreShownWhole) {
    const std::wstring help(10000, L'w');
    auto* tip = new XToolTipEx(help);
    size_t shown = 0;
    for (XTextCtrlEx* line : tip->Lines())
        for (const XTextCtrlEx::XLine& part : line->Lines()) shown += part.label->GetText().size();
    EXPECT_EQ(shown, help.size());
    tip->Destroy();
}

TEST_F(TooltipTest, DrawsStripBodyAndLines) {
    uitest::FakeSprites sprites;
    uitest::RecordingDrawTarget target(sprites);
    auto* tip = new XToolTipEx(L"ab[br]cd");
    tip->MoveTo(50, 60);
    tip->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{
                                "stretch 850e.dds 50,90-80,104",  // the bottom 14 pixels
                                "stretch 8510.dds 50,60-80,94",   // down to 10 above the bottom
                                "text \"ab\" at 58,63 #FF000000",
                                "text \"cd\" at 58,80 #FF000000",  // 11 + 6 below
                            }));
    tip->Destroy();
}

}  // namespace
