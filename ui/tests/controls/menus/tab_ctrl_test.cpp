/*
 * Checks a tab control that shows one page at a time below a row of buttons. Tabs are added with a
 * page, a caption and a width in percent; adding or SelectTab switches at once, while clicks and
 * keys first ask a change handler that may refuse. The fixture's handler records each index asked
 * for and answers with a value the test sets. Pages belong to the test, as the control only
 * attaches and detaches them. The layout tests work out button and page positions with
 * whole-number division.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/menus/tab_ctrl.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/list_controls_support.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace tab_ctrl_test {

// Tab buttons of skin 9 are 30 high with caps of 14 and a middle of 8.
class TabCtrlTest : public uitest::UiFixture {
protected:
    uitest::FixedUIFonts fonts;
    uitest::FakeSprites sprites;
    listtest::ListButtonRecords records;
    // The indexes the control asked about, in order. It stays empty for changes that are made
    // without asking.
    std::vector<int32_t> asked;
    // The handler's answer: 1 lets the change happen, 0 keeps the old tab.
    int allow = 1;

    // Without the handler the control keeps its own default, which one test needs. The control is
    // moved to (0, 0), so button positions in the tests are also distances from its left edge.
    XTabCtrl* Tabs(int32_t width, int32_t height, int32_t plain, bool stretch, bool handler = true) {
        auto* tabs = new XTabCtrl(width, height, plain, stretch);
        root->AddChild(tabs, false);
        tabs->MoveTo(0, 0);
        if (handler)
            tabs->SetChangeHandler(XCallback<int32_t>([this](int32_t index) {
                asked.push_back(index);
                return allow;
            }));
        return tabs;
    }
    // Makes a page and keeps it in the list for the teardown, since a page that isn't on show has
    // no parent to free it.
    XWin* Page() {
        auto* page = new XWin(XRect{0, 0, 50, 50});
        pages.push_back(page);
        return page;
    }
    // The keyboard reads one buffered event a poll.
    void KeyEvent(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
    // Presses a key, lets the control handle it, then releases it. A held key such as Shift goes
    // down first and up last, so it is down while OnKeyDown runs and doesn't leak into the next
    // key.
    void Key(uint8_t code, XTabCtrl* tabs, uint8_t held = 0) {
        if (held) KeyEvent(held, true);
        KeyEvent(code, true);
        tabs->OnKeyDown();
        KeyEvent(code, false);
        if (held) KeyEvent(held, false);
    }
    // The pages are destroyed before the window tree is taken down. A page still attached to a
    // control is then gone before its parent.
    void TearDown() override {
        for (XWin* page : pages) page->Destroy();
        UiFixture::TearDown();
    }
    std::vector<XWin*> pages;
};

TEST_F(TabCtrlTest, NewControlAndAddTab) {
    XTabCtrl* tabs = Tabs(600, 400, 1, false);
    EXPECT_EQ(tabs->GetSelected(), -1);
    EXPECT_EQ(tabs->GetPrevious(), -1);
    EXPECT_EQ(tabs->TabCount(), 0);
    XWin* first = Page();
    XWin* second = Page();
    // The return value is the new tab's index. The first tab is selected at once, and its page is
    // placed 10 from the left and 41 from the top.
    EXPECT_EQ(tabs->AddTab(first, L"One", 20, L"first tab", 9), 0);
    EXPECT_EQ(tabs->GetSelected(), 0);
    EXPECT_EQ(first->parent, tabs);
    EXPECT_EQ(first->rect.left, 10);
    EXPECT_EQ(first->rect.top, 41);
    // Adding a second tab selects that one, so the first becomes the previous tab and its page is
    // detached.
    EXPECT_EQ(tabs->AddTab(second, L"Two", 20, nullptr, 9), 1);
    EXPECT_EQ(tabs->GetSelected(), 1);
    EXPECT_EQ(tabs->GetPrevious(), 0);
    EXPECT_EQ(first->parent, nullptr) << "the other page is taken out, not destroyed";
    EXPECT_EQ(second->parent, tabs);
    EXPECT_TRUE(tabs->Button(1)->IsSelected());
    EXPECT_FALSE(tabs->Button(0)->IsSelected());
    // 20 percent of the width of 600.
    EXPECT_EQ(tabs->Button(0)->GetWidth(), 120);
    EXPECT_EQ(tabs->Button(1)->rect.left, 125) << "plain tabs 5 apart";
    EXPECT_STREQ(tabs->Button(0)->GetHelpText(), L"first tab");
    EXPECT_TRUE(asked.empty()) << "adding selects without asking";
}

// Plain, stretched: two gaps of 5 leave 590 of 600, shared in the ratio 18 : 16 : 20. The first
// tab gets 590 * 18 / 54 = 196, and the second starts at 196 + 5 = 201. Not stretched, the
// percents are taken of the full 600, so 18 gives 108. Framed tabs share 795 from x 114 without
// gaps: 30 percent is 238, rounded down.
TEST_F(TabCtrlTest, LayoutTable) {
    const struct {
        const char* name;
        int32_t width;
        int32_t plain;
        bool stretch;
        std::vector<int32_t> percents;
        std::vector<int32_t> widths, lefts;
    } cases[] = {
        {"framed 1024 stretched: 795 shared, 397 and 397 at 114", 1024, 0, true, {50, 50}, {397, 397}, {114, 511}},
        {"framed, not stretched", 1024, 0, false, {20, 30}, {159, 238}, {114, 273}},
        {"plain stretched 600 with gap 5", 600, 1, true, {18, 16, 20}, {196, 174, 218}, {0, 201, 380}},
        {"plain not stretched", 600, 1, false, {18, 16, 20}, {108, 96, 120}, {0, 113, 214}},
    };
    for (const auto& c : cases) {
        XTabCtrl* tabs = Tabs(c.width, 738, c.plain, c.stretch);
        // A tab may have no page; the layout depends only on the percents and the control's width.
        for (int32_t p : c.percents) tabs->AddTab(nullptr, L"Tab", p, nullptr, 9);
        for (size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(tabs->Button(static_cast<int32_t>(i))->GetWidth(), c.widths[i]) << c.name << " tab " << i;
            EXPECT_EQ(tabs->Button(static_cast<int32_t>(i))->rect.left, c.lefts[i]) << c.name << " tab " << i;
        }
        tabs->RemoveFromParent();
    }
}

// The frame starts at y 31 and takes the rest of the height: 738 - 31 = 707. The page keeps 30
// from the left, right and bottom edges and starts at y 62; its background reaches 10 further out
// at the left, top and right.
TEST_F(TabCtrlTest, FramedGeometryAndResize) {
    XTabCtrl* tabs = Tabs(1024, 738, 0, true);
    XWin* page = Page();
    tabs->AddTab(page, L"A", 50, nullptr, 12);
    tabs->AddTab(nullptr, L"B", 50, nullptr, 12);
    ASSERT_NE(tabs->Frame(), nullptr);
    EXPECT_EQ(tabs->Frame()->rect.top, 31);
    EXPECT_EQ(tabs->Frame()->GetHeight(), 707);
    const XRect r = tabs->GetPageRect();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 62);
    EXPECT_EQ(r.right, 994);
    EXPECT_EQ(r.bottom, 708);
    const XRect back = tabs->GetPageBackRect();
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.top, 52);
    EXPECT_EQ(back.right, 1004);
    // Resizing lays out the frame, the page on show and the buttons again, so the page needs no
    // call of its own.
    tabs->SetSize(800, 600);
    EXPECT_EQ(tabs->Frame()->GetHeight(), 569);
    EXPECT_EQ(page->GetWidth(), 800 - 30 - 30);
    EXPECT_EQ(page->GetHeight(), 600 - 62 - 30);
    // At 1024 the tabs share 795, which leaves 229 for the rest. At 800 that makes 571 to share;
    // each half rounds down to 285, together 570.
    EXPECT_EQ(tabs->Button(0)->GetWidth() + tabs->Button(1)->GetWidth(), 570);
}

// With no handler set, the control's own default refuses each change by the user. SelectTab
// doesn't ask and so still works.
TEST_F(TabCtrlTest, DefaultHandlerBlocksClicksAndKeys) {
    XTabCtrl* tabs = Tabs(600, 400, 1, false, false);
    tabs->AddTab(nullptr, L"A", 20, nullptr, 9);
    tabs->AddTab(nullptr, L"B", 20, nullptr, 9);
    tabs->SelectTab(0);
    // The second button starts at x 125, so this point is on it.
    Mouse(130, 10);
    Button(kMouseLeft, true);
    Frame();
    Button(kMouseLeft, false);
    Frame();
    EXPECT_EQ(tabs->GetSelected(), 0);
    // Key 205 is the Right arrow; it meets the same refusal as the click.
    Key(205, tabs);
    EXPECT_EQ(tabs->GetSelected(), 0);
}

TEST_F(TabCtrlTest, ClicksAskTheHandler) {
    XTabCtrl* tabs = Tabs(600, 400, 1, false);
    tabs->AddTab(nullptr, L"A", 20, nullptr, 9);
    tabs->AddTab(nullptr, L"B", 20, nullptr, 9);
    // Goes back to the first tab without asking, so the list of questions holds only the click
    // that follows.
    tabs->SelectTab(0);
    allow = 0;
    Mouse(130, 10);
    Button(kMouseLeft, true);
    Frame();
    Button(kMouseLeft, false);
    Frame();
    EXPECT_EQ(asked, (std::vector<int32_t>{1}));
    EXPECT_EQ(tabs->GetSelected(), 0) << "refused";
    allow = 1;
    // The mouse is still over the second button, so the same click is repeated with a handler that
    // agrees.
    Button(kMouseLeft, true);
    Frame();
    Button(kMouseLeft, false);
    Frame();
    EXPECT_EQ(tabs->GetSelected(), 1);
}

TEST_F(TabCtrlTest, KeysWrapAndSkipDisabledTabs) {
    XTabCtrl* tabs = Tabs(600, 400, 1, false);
    // Each added tab is selected, so the test starts on the last one, index 2.
    for (int i = 0; i < 3; ++i) tabs->AddTab(nullptr, L"T", 20, nullptr, 9);
    EXPECT_EQ(tabs->GetSelected(), 2);
    Key(205, tabs);
    EXPECT_EQ(tabs->GetSelected(), 0) << "Right on the last tab wraps to the first";
    // Keys 15 and 42 are Tab and the left Shift. Tab alone moves like Right, and with Shift held
    // like Left.
    Key(15, tabs, 42);
    EXPECT_EQ(tabs->GetSelected(), 2) << "Shift+Tab on the first wraps to the last";
    Key(203, tabs);
    EXPECT_EQ(tabs->GetSelected(), 1);
    Key(15, tabs);
    EXPECT_EQ(tabs->GetSelected(), 2);
    // Right from tab 2 leads to the disabled tab 0. The selection stays where it is, without going
    // on to tab 1, and the handler isn't asked.
    tabs->DisableTab(0);
    EXPECT_FALSE(tabs->IsTabEnabled(0));
    // An index past the last tab counts as not enabled, so callers may ask about it without a
    // range check.
    EXPECT_FALSE(tabs->IsTabEnabled(7));
    asked.clear();
    Key(205, tabs);
    EXPECT_EQ(tabs->GetSelected(), 2);
    EXPECT_TRUE(asked.empty()) << "a disabled tab is not offered";
    tabs->EnableTab(0);
    Key(205, tabs);
    EXPECT_EQ(tabs->GetSelected(), 0);
}

// A page can serve two tabs. Switching between them detaches the page and attaches it again, which
// leaves it attached and last among the control's children.
TEST_F(TabCtrlTest, SharedAndForeignPages) {
    XTabCtrl* tabs = Tabs(600, 400, 1, false);
    XWin* shared = Page();
    tabs->AddTab(shared, L"A", 20, nullptr, 9);
    tabs->AddTab(shared, L"B", 20, nullptr, 9);
    EXPECT_EQ(shared->parent, tabs) << "a shared page is removed and added again";
    tabs->SelectTab(0);
    EXPECT_EQ(shared->parent, tabs);
    EXPECT_EQ(tabs->children.back(), shared);
    EXPECT_EQ(tabs->GetPrevious(), 1);

    XTabCtrl* other = Tabs(600, 400, 1, false);
    XWin* elsewhere = Page();
    // The page already has a parent before it is given to a tab. The tab is still added and
    // selected, but the control leaves the page where it is and doesn't change its position.
    root->AddChild(elsewhere, true);
    elsewhere->MoveTo(300, 300);
    other->AddTab(elsewhere, L"A", 20, nullptr, 9);
    EXPECT_EQ(other->GetSelected(), 0);
    EXPECT_EQ(elsewhere->parent, root) << "a page shown elsewhere is not moved";
    EXPECT_EQ(elsewhere->rect.left, 300);
}

TEST_F(TabCtrlTest, TakesTheFocusWhenNobodyHasIt) {
    XTabCtrl* tabs = Tabs(600, 400, 1, false);
    // With no focus window at all, the control's next tick claims the focus, so the keys reach it
    // without a click first.
    SetFocus(nullptr);
    tabs->Tick();
    EXPECT_EQ(gFocusWin, tabs);
}

}  // namespace tab_ctrl_test
