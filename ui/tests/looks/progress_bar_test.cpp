/*
 * Drives the loading screen through its free functions and checks what they leave behind: the
 * progress globals, the window registry, the wait cursor and the frames presented by a window that
 * shows nothing. A test shows a bar, sets a value, which renders a frame within the call, and
 * hides the bar again. Layout is checked as text, one line for each recorded draw, so positions
 * depend on the screen size and sprite sizes set before the show. The total, value and text table
 * are globals that outlive a test and have to be put back.
 */
#include "ui/looks/progress_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/wait_cursor.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::TestWin;
using uitest::UiFixture;

class ProgressBarTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        gProgressTotal = 100;
        gProgressValue = 0;
        // These sizes feed the expected positions below: the tile's height of 12 gives the bar's,
        // and 800 x 500 centres the background.
        sprites.sizes["Loadbar_middle_tile.dds"] = {4, 12};
        sprites.sizes["8101.dds"] = {800, 500};
    }
    void TearDown() override {
        // Runs even when a test has already hidden its bar, so hiding with none showing has to be
        // harmless. It comes before the base teardown because the bar is a window of that fixture.
        HideProgressBar();
        gProgressTotal = 100;
        UiFixture::TearDown();
    }
    size_t Presents() const { return nullWindow->presents.size(); }

    uitest::FixedUIFonts fonts;
    uitest::FakeSprites sprites;
};

TEST_F(ProgressBarTest, PercentOfTheTotalRenderedAtOnce) {
    XProgressBar* bar = ShowProgressBar(kProgressComputer, nullptr);
    ASSERT_EQ(CurrentProgressBar(), bar);
    // The percentage is capped at 100 but has no lower limit: 150 of 100 gives 100, while -20 of
    // 100 stays -20. A total of zero or less gives 0 instead of dividing.
    const struct {
        int32_t total, value, percent;
    } cases[] = {
        {100, 0, 0}, {100, 37, 37}, {100, 100, 100}, {100, 150, 100},      {200, 50, 25},
        {0, 50, 0},  {-5, 50, 0},   {100, -20, -20}, {3, 2000000000, 100},  // a value whose percentage would
                                                                            // not fit in 32 bits
    };
    for (const auto& c : cases) {
        gProgressTotal = c.total;
        const size_t before = Presents();
        SetProgress(c.value);
        EXPECT_EQ(bar->GetPercent(), c.percent) << c.value << " of " << c.total;
        EXPECT_EQ(gProgressValue, c.value);
        EXPECT_EQ(Presents(), before + 1) << "one frame rendered at once";
    }
    // The last case left the total at 3.
    gProgressTotal = 100;
    SetProgress(40);
    // Adds to the stored value: 40 + 15 = 55.
    AdvanceProgress(15);
    EXPECT_EQ(bar->GetPercent(), 55);
}

TEST_F(ProgressBarTest, WithoutALoadingScreenTheValueIsOnlyStored) {
    const size_t before = Presents();
    SetProgress(42);
    EXPECT_EQ(gProgressValue, 42);
    EXPECT_EQ(Presents(), before);
}

TEST_F(ProgressBarTest, ASecondShowReplacesTheFirst) {
    ShowProgressBar(kProgressGameLoading, nullptr);
    // The id is kept because the second show destroys the first window, after which its pointer
    // can't be used.
    const int32_t firstId = gProgressBar->id;
    XProgressBar* second = ShowProgressBar(kProgressLeague, nullptr);
    EXPECT_EQ(gProgressBar, second);
    EXPECT_EQ(FindWindowById(firstId), nullptr) << "the first one is gone";
    int bars = 0;
    for (const auto& entry : gWindowRegistry) bars += dynamic_cast<XProgressBar*>(entry.second) ? 1 : 0;
    EXPECT_EQ(bars, 1);
    HideProgressBar();
    EXPECT_EQ(gProgressBar, nullptr);
    EXPECT_EQ(CurrentProgressBar(), nullptr);
}

TEST_F(ProgressBarTest, TypedCharactersAreHeldBackWhileItShows) {
    auto* menu = new TestWin(journal, "menu");
    menu->charResult = 0;
    gInstantMenu = menu;
    ShowProgressBar(kProgressGameLoading, nullptr);
    nullWindow->queue(plat::WindowMessageType::kChar, 'a');
    // Pumped while the bar still shows, so that 'a' (97) meets the block; 'b' (98) is queued only
    // after the hide.
    engine->pumpMessages();
    EXPECT_EQ(journal.Count("menu char 97"), 0);
    HideProgressBar();
    nullWindow->queue(plat::WindowMessageType::kChar, 'b');
    engine->pumpMessages();
    EXPECT_EQ(journal.Count("menu char 98"), 1) << "restored after";
    // Cleared first so that the global never points to a destroyed window.
    gInstantMenu = nullptr;
    menu->Destroy();
}

TEST_F(ProgressBarTest, ItsOwnBusyCursorEndsWithIt) {
    auto* hovered = new TestWin(journal, "hovered", XRect{0, 0, 50, 50});
    root->AddChild(hovered, false);
    hovered->SetCursorKind(3);
    ShowProgressBar(kProgressGameLoading, nullptr);
    ASSERT_NE(gWaitCursor, nullptr);
    EXPECT_EQ(hovered->cursorKind, kCursorBusy);
    HideProgressBar();
    EXPECT_EQ(gWaitCursor, nullptr);
    EXPECT_EQ(hovered->cursorKind, 3) << "cursors restored";
}

TEST_F(ProgressBarTest, ABusyCursorStartedByOthersStaysTheirs) {
    // Made before the show, so the bar finds a wait cursor in place and must not take it over.
    auto* theirs = new XWaitCursor();
    ShowProgressBar(kProgressGameLoading, nullptr);
    EXPECT_EQ(gWaitCursor, theirs);
    HideProgressBar();
    ASSERT_EQ(gWaitCursor, theirs) << "not ended by the loading screen";
    EXPECT_TRUE(theirs->alive);
    theirs->Destroy();  // its creator ends it, and nothing is freed twice
    EXPECT_EQ(gWaitCursor, nullptr);
}

TEST_F(ProgressBarTest, DestroyingAnEndedWindowAgainDoesNothing) {
    auto* cursor = new XWaitCursor();
    // The extra reference keeps the object readable after the first Destroy, which gives up one
    // reference. The second must leave the count at 1, the one released at the end.
    cursor->AddRef();
    cursor->Destroy();
    EXPECT_FALSE(cursor->alive);
    cursor->Destroy();  // a window no longer alive: nothing more is released
    EXPECT_EQ(cursor->refCount, 1u);
    cursor->Release();
}

TEST_F(ProgressBarTest, LayoutAndDrawingOfTheGameLoadingScreen) {
    SetScreenSize(1024, 768);
    gTextTable["progressbar_loading"] = L"Loading";
    uitest::RecordingDrawTarget target(sprites);
    XProgressBar* bar = ShowProgressBar(kProgressGameLoading, "8101.dds");
    EXPECT_EQ(bar->BackgroundName(), "8101.dds");
    // Centred and flush with the bottom: (1024 - 296) / 2 = 364 and 768 - 128 = 640.
    EXPECT_EQ(bar->rect.left, 364);
    EXPECT_EQ(bar->rect.top, 640);
    EXPECT_EQ(bar->GetWidth(), 296);
    EXPECT_EQ(bar->GetHeight(), 128);
    ASSERT_NE(bar->Frame(), nullptr);
    EXPECT_EQ(bar->Frame()->rect.left, -22);
    EXPECT_EQ(bar->Frame()->rect.top, -22);
    SetProgress(50);
    // SetProgress has already drawn a frame; without the clear its draws would shift the indices
    // below.
    target.draws.clear();
    bar->Draw();
    const std::vector<std::string>& d = target.draws;
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(d[0], "stretch 8004.dds 0,0-1024,768");
    // (1024 - 800) / 2 = 112, and (768 - 500) / 2 + 128 = 262.
    EXPECT_EQ(d[1], "sprite 8101.dds at 112,262") << "128 pixels below the centre";
    EXPECT_EQ(target.Starting("text ").size(), 1u);
    EXPECT_EQ(target.Starting("text ").front().rfind("text \"Loading\" at ", 0), 0u);
    const std::vector<std::string> tail(d.end() - 5, d.end());
    // The order matters, as later sprites cover earlier ones. Half of 174 is 87, so the bar runs
    // from 480 to 567.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "sprite 8003.dds at 364,640",
                        "sprite Loadgame_badge.dds at 375,654",
                        "stretch Loadbar_middle_tile.dds 480,701-567,713",  // 50 % of 174
                        "sprite qrv2_ingame_logo.dds at 893,630",
                        "sprite 8031.dds at 0,668",
                    }));
    EXPECT_TRUE(engine->timer == nullptr || engine->timer->resetRequest);
    gTextTable.erase("progressbar_loading");
}

TEST_F(ProgressBarTest, ComputerScreensHaveNoBackdropAndTheirOwnBadge) {
    SetScreenSize(1280, 1024);
    uitest::RecordingDrawTarget target(sprites);
    XProgressBar* bar = ShowProgressBar(kProgressLeague, nullptr);
    EXPECT_EQ(bar->Frame(), nullptr);
    EXPECT_TRUE(bar->BackgroundName().empty());
    bar->Draw();
    // The same layout on a larger screen: (1280 - 296) / 2 = 492 and 1024 - 128 = 896, with the
    // badge again 11 right and 14 down.
    EXPECT_EQ(target.Starting("sprite "),
              (std::vector<std::string>{"sprite 8003.dds at 492,896", "sprite League_badge.dds at 503,910"}));
    EXPECT_TRUE(target.Starting("stretch ").empty()) << "no backdrop, and no bar at 0 %";
    // This replaces the league bar, so the earlier pointer is no longer usable.
    ShowProgressBar(kProgressComputer, nullptr);
    EXPECT_EQ(sprites.LoadCount("FNU_badge.dds"), 1);
    ShowProgressBar(kProgressGameLoading, nullptr);
    const std::string stock = CurrentProgressBar()->BackgroundName();
    // Without a given name, game loading picks a stock background. The comparison is by character,
    // and digits sort before letters, so 8109.dds passes and 810b.dds fails.
    EXPECT_TRUE(stock >= "8100.dds" && stock <= "810a.dds" && stock.size() == 8) << stock;
}

}  // namespace
