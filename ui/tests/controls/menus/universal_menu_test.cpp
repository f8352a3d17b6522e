// The universal menu: entry places and background tiles, keys with their repeat on the fake
// clock, the special-keys setting, Enter and Space with the enter handler, the three kinds of
// entry callbacks and their positions, focus, the slide and the character suppression it holds,
// which a menu destroyed or removed mid-slide gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scan_codes.h"
#include "platform/window/null_main_window.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/focus.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"
#include "ui/window_tree.h"

namespace universal_menu_test {

// Kind 1 menus at (100, 50); entries are 32 high (the tolv_ttb records).
class UniversalMenuTest : public uitest::ControlsFixture {
protected:
    // The tile sizes are the base of the height checks: upper 93 and lower 99 give an empty menu
    // 192, and each middle tile adds 16. They are registered before any menu exists, so a menu can
    // size itself from them.
    void SetUp() override {
        ControlsFixture::SetUp();
        sprites.sizes["Menu_background_upper_tile.dds"] = {227, 93};
        sprites.sizes["Menu_background_lower_tile.dds"] = {227, 99};
        sprites.sizes["Menu_background_middle_tile.dds"] = {227, 16};
        sprites.sizes["menu_logo.dds"] = {200, 120};
        // The repeat timer is a global shared by menus, so each test starts it from zero and no
        // earlier key press shifts the repeat thresholds.
        gMenuKeyRepeat = 0.0f;
        engine->specialKeys = 0;
    }
    // The menu is added with false, which lets the tree destroy it when it is removed. A test must
    // not touch the pointer after RemoveFromParent.
    XUniversalMenu* Make(int entries, int32_t gap = 0, bool keysOff = false) {
        auto* menu = new XUniversalMenu(1, false, keysOff);
        root->AddChild(menu, false);
        menu->MoveTo(100, 50);
        for (int i = 0; i < entries; ++i) {
            const std::string label = "e" + std::to_string(i);
            // The label is captured by value because it dies with each turn of the loop, while the
            // callback runs later. Each run appends to ran, so a test can check both which entries
            // ran and in what order.
            menu->AddItem(XCallback<>([this, label] {
                              ran.push_back(label);
                              return 0;
                          }),
                          "no_such_key", 10, 5, gap);
        }
        return menu;
    }
    // Feeds the event and polls, so that the keyboard state holds the key. It does not call the
    // menu's handler: tests call OnKeyDown themselves, once for each press they mean.
    void Key(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
    // One character for each entry in list order, x for selected, so "x..." is four entries with
    // the first one selected.
    static std::string Selected(XUniversalMenu* menu) {
        std::string out;
        for (XCtrlItem* item : menu->items) out += item->selected ? "x" : ".";
        return out;
    }
    std::vector<std::string> ran;
    listtest::ListButtonRecords records;
};

TEST_F(UniversalMenuTest, EntriesStackAndTheBackgroundGrowsByWholeTiles) {
    XUniversalMenu* menu = Make(1);
    XCtrlItem* first = menu->items[0];
    EXPECT_EQ(first->rect.left, 127);
    EXPECT_EQ(first->rect.top, 50 + 79);
    EXPECT_EQ(first->GetWidth(), 184);
    ASSERT_EQ(first->GetHeight(), 32);
    EXPECT_TRUE(first->selected) << "the first entry shows selected at once";
    EXPECT_EQ(menu->GetWidth(), 227);
    EXPECT_EQ(menu->GetHeight(), 93 + 99);
    menu->AddItem(XCallback<>(), "k", 0, 0, 4);
    EXPECT_EQ(menu->items[1]->rect.top, first->rect.bottom + 4);
    EXPECT_FALSE(menu->items[1]->selected);
    // Tiles come in whole steps: the entries span 32 + 4 + 32 = 68, the excess over 49 is 19, and
    // one tile of 16 does not cover it.
    EXPECT_EQ(menu->GetTileCount(), 2) << "a span of 68 is 19 more than the room of 49";
    EXPECT_EQ(menu->GetHeight(), 93 + 99 + 32);
    menu->AddItem(XCallback<>(), "k", 0, 0, 0);
    EXPECT_EQ(menu->GetTileCount(), 4) << "a span of 100 is 19 more than the room of 81: two more";
    menu->Clear();
    EXPECT_EQ(menu->GetTileCount(), 0);
    EXPECT_EQ(menu->GetHeight(), 93 + 99 + 64) << "the size stays until the next entry";

    // One entry of 32 after a gap: the span is 32 + gap.
    const struct {
        // The rows sit on both sides of each step. A span of 49 just fits, 50 and 64 need one
        // tile, and 65, a full 16 over the room, already takes a second.
        int32_t gap;
        int32_t tiles;
    } rows[] = {{17, 0}, {18, 1}, {32, 1}, {33, 2}};
    for (const auto& row : rows) {
        XUniversalMenu* spanned = Make(1, row.gap);
        EXPECT_EQ(spanned->GetTileCount(), row.tiles) << "span " << 32 + row.gap;
        EXPECT_EQ(spanned->GetHeight(), 93 + 99 + 16 * row.tiles);
        // Removal destroys the menu, so each row is measured with only its own menu in the tree.
        spanned->RemoveFromParent();
    }

    auto* plain = new XUniversalMenu(0, false, false);
    root->AddChild(plain, false);
    plain->AddItem(XCallback<>(), "k", 0, 0, 100);
    EXPECT_EQ(plain->GetTileCount(), 0) << "kind 0 has no tiles";
    EXPECT_EQ(plain->GetWidth(), 192);
}

TEST_F(UniversalMenuTest, DrawsTheBackgroundEntriesAndLogo) {
    XUniversalMenu* menu = Make(3);
    menu->SetLogo("menu_logo.dds");
    // Only what this Draw records should be checked below, since back() and the order of the list
    // depend on it.
    target.draws.clear();
    menu->Draw();
    // This local list hides the fixture's fake sprites of the same name. The prefix has a capital
    // M, so menu_logo.dds is left out and five remain: one upper, three middle, one lower.
    const std::vector<std::string> sprites = target.Starting("sprite Menu");
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites[0], "sprite Menu_background_upper_tile.dds at 100,50");
    // Each piece starts where the one above ends: 50 + 93 = 143, then steps of 16, with the lower
    // tile at 143 + 48 = 191.
    EXPECT_EQ(sprites[1], "sprite Menu_background_middle_tile.dds at 100,143");
    EXPECT_EQ(sprites[2], "sprite Menu_background_middle_tile.dds at 100,159");
    EXPECT_EQ(sprites[3], "sprite Menu_background_middle_tile.dds at 100,175");
    EXPECT_EQ(sprites[4], "sprite Menu_background_lower_tile.dds at 100,191");
    // The logo comes last, so it lies over the entries and tiles. Its top of -15 is 65 above the
    // menu's own.
    EXPECT_EQ(target.draws.back(), "sprite menu_logo.dds at 95,-15");
    menu->ReleaseLogo();
    EXPECT_EQ(menu->logo, nullptr);
}

TEST_F(UniversalMenuTest, ArrowsStopAtTheEndsAndAtDisabledEntries) {
    XUniversalMenu* menu = Make(4);
    SetFocus(menu);
    EXPECT_EQ(Selected(menu), "x...");
    Key(plat::kScanUp, true);
    menu->OnKeyDown();
    Key(plat::kScanUp, false);
    EXPECT_EQ(Selected(menu), "x...") << "Up on the first entry";
    // Down stays pressed through the calls below. Without a Tick in between there is no repeat, so
    // each OnKeyDown moves at most one entry.
    Key(plat::kScanDown, true);
    menu->OnKeyDown();
    EXPECT_EQ(Selected(menu), ".x..");
    menu->items[2]->Disable();
    menu->OnKeyDown();
    EXPECT_EQ(Selected(menu), ".x..") << "a disabled entry stops the move";
    menu->items[2]->Enable();
    // From entry 1 the three calls lead to 2, to 3 and then nowhere, since the list does not wrap.
    menu->OnKeyDown();
    menu->OnKeyDown();
    menu->OnKeyDown();
    Key(plat::kScanDown, false);
    EXPECT_EQ(Selected(menu), "...x") << "Down on the last entry";
    EXPECT_EQ(menu->GetCurrentIndex(), 3);
    EXPECT_TRUE(ran.empty()) << "moving runs nothing";
}

TEST_F(UniversalMenuTest, HeldDownRepeatsAfterPointFourThenEveryTenth) {
    // Eight entries leave room for every repeat, so the end of the list cannot cut the sequence
    // short.
    XUniversalMenu* menu = Make(8);
    SetFocus(menu);
    clock.step = 1.0f / 32;  // exact in binary: no rounding near the thresholds
    Key(plat::kScanDown, true);
    // The press itself moves to entry 1 at once. The index is read after it, so the list of moves
    // holds repeats only.
    menu->OnKeyDown();
    std::vector<int> moves;
    int32_t index = menu->GetCurrentIndex();
    for (int frame = 1; frame <= 21; ++frame) {
        menu->Tick();
        if (menu->GetCurrentIndex() != index) moves.push_back(frame);
        index = menu->GetCurrentIndex();
    }
    Key(plat::kScanDown, false);
    // 13 frames are 0.406 s, the first past 0.4; then every fourth (0.125 s, the first past 0.1).
    EXPECT_EQ(moves, (std::vector<int>{13, 17, 21}));
    // One move from the press and three from the repeats.
    EXPECT_EQ(menu->GetCurrentIndex(), 4);

    SetFocus(nullptr);
    Key(plat::kScanUp, true);
    for (int frame = 0; frame < 10; ++frame) menu->Tick();
    Key(plat::kScanUp, false);
    EXPECT_EQ(menu->GetCurrentIndex(), 4) << "a menu without the focus does not repeat";
}

TEST_F(UniversalMenuTest, SpecialKeysDecideWhetherOtherKeysReachTheParent) {
    XUniversalMenu* menu = Make(2);
    Key(plat::kScanA, true);
    menu->OnKeyDown();
    EXPECT_EQ(journal.Count("root key"), 0) << "swallowed with SpecialKeys 0";
    // The same key is still down; only the setting changes between the two calls.
    engine->specialKeys = 1;
    menu->OnKeyDown();
    EXPECT_EQ(journal.Count("root key"), 1);
    Key(plat::kScanA, false);

    // The setting is still 1 here and the journal keeps its earlier entry, so the one new key
    // brings the count to 2.
    XUniversalMenu* off = Make(2, 0, true);
    Key(plat::kScanDown, true);
    off->OnKeyDown();
    Key(plat::kScanDown, false);
    EXPECT_EQ(journal.Count("root key"), 2) << "keys off: even Down goes to the parent";
    EXPECT_EQ(off->GetCurrentIndex(), 0);
}

TEST_F(UniversalMenuTest, EnterAndSpaceRunTheEnterHandlerFirst) {
    XUniversalMenu* menu = Make(3);
    // The first entry shows selected from the start, yet that does not make it the current item.
    // Until something is selected, Enter has nothing to run and goes to the parent.
    menu->OnChar(13);
    EXPECT_TRUE(ran.empty()) << "no current item yet: the key goes on";
    EXPECT_EQ(journal.Count("root char 13"), 1);
    // The handler is added to the entry's own callback and does not replace it: every Enter or
    // Space below logs "enter" and then the entry's label.
    menu->SetEnterHandler(XCallback<>([this] {
        ran.push_back("enter");
        return 0;
    }));
    menu->SelectIndex(1);
    menu->OnChar(13);
    menu->OnChar(32);
    EXPECT_EQ(ran, (std::vector<std::string>{"enter", "e1", "enter", "e1"}));
    menu->OnChar('x');
    EXPECT_EQ(journal.Count("root char 120"), 1);
}

TEST_F(UniversalMenuTest, ClicksReachEachKindOfCallback) {
    auto* menu = new XUniversalMenu(2, false, false);
    root->AddChild(menu, false);
    std::vector<std::string> got;
    // Builds a callback that logs its tag with the text of the entry it is given, which shows that
    // the right item arrives. The tag is copied, as the parameter refers to a temporary string.
    // Narrowing character by character works only for plain ASCII texts like these.
    auto note = [&got](const std::string& what) {
        return XCallback<XCtrlItem*>([&got, what](XCtrlItem* item) {
            std::wstring text;
            static_cast<XTiledLocalCtrlItem*>(item)->GetText(text);
            got.push_back(what + ":" + std::string(text.begin(), text.end()));
            return 0;
        });
    };
    menu->AddItem(XCallback<>([&got] {
                      got.push_back("plain");
                      return 0;
                  }),
                  "k", 0, 0, 0);
    menu->AddTextItem(L"text", note("menu"), 0, 0, 0);
    // The handlers are called directly on the items, so no pointer position or hit test takes
    // part.
    menu->items[0]->OnLButtonDown({0, 0});
    menu->items[1]->OnLButtonDown({0, 0});
    EXPECT_EQ(got, (std::vector<std::string>{"plain", "menu:text"}));
    EXPECT_EQ(Selected(menu), "x.") << "a text entry has no record: the menu callback alone decides";
    got.clear();
    menu->AddItemWithArg(note("arg"), L"witharg", 0, 0, 0);
    // The loop runs over a copy of the list, so a callback that changed the menu's items could not
    // invalidate it.
    for (XCtrlItem* item : std::vector<XCtrlItem*>(menu->items)) item->OnLButtonDown({0, 0});
    EXPECT_EQ(got, (std::vector<std::string>{"plain", "arg:witharg"}))
        << "the argument entry's dispatcher replaced the menu callback of the text entry";
    // Argument entries count their records separately. The entry is third in the list, but its
    // record is the first of its kind, so the index is 0 and must not be used to look into items.
    EXPECT_EQ(menu->GetCurrentIndex(), 0) << "the argument record's position";
    EXPECT_EQ(Selected(menu), "..x");

    menu->Clear();
    menu->AddItem(XCallback<>(), "k", 0, 0, 0);
    menu->items[0]->OnLButtonDown({0, 0});
    // The record of the removed "plain" entry still holds position 0, so the only entry now in the
    // menu gets 1.
    EXPECT_EQ(menu->GetCurrentIndex(), 1) << "positions count the records of removed entries";
}

TEST_F(UniversalMenuTest, OnlyAFocusedMenuShowsItsSelection) {
    XUniversalMenu* menu = Make(3);
    menu->SelectIndex(2);
    auto* other = Child(root, "other", XRect{0, 0, 10, 10}, kWinFocusable);
    SetFocus(menu);
    EXPECT_EQ(Selected(menu), "..x");
    SetFocus(other);
    // Losing the focus hides the mark but keeps the index, which is why the same entry shows again
    // when the focus returns.
    EXPECT_EQ(Selected(menu), "...");
    SetFocus(menu);
    EXPECT_EQ(Selected(menu), "..x");
}

// Adds a window in the role of the instant menu, where typed characters arrive, so that tests can
// see whether a slide is holding them back.
class SlideTest : public UniversalMenuTest {
protected:
    void SetUp() override {
        UniversalMenuTest::SetUp();
        instant = new uitest::TestWin(journal, "instant", XRect{0, 0, 10, 10});
        gInstantMenu = instant;
    }
    void TearDown() override {
        // The window has no parent to destroy it and writes to the fixture's journal, so it goes
        // before the base teardown.
        instant->Destroy();
        UniversalMenuTest::TearDown();
    }
    // Whether a typed character reaches the window tree now.
    bool CharsDelivered() {
        // Earlier calls in the same test leave their entries in the journal, so only a rise in the
        // count proves delivery. 97 is the code of 'a'.
        const int before = journal.Count("instant char 97");
        // The character takes the whole way through the window's queue and the engine's pump,
        // because calling OnChar directly would bypass the suppression.
        nullWindow->queue(plat::WindowMessageType::kChar, 'a');
        engine->pumpMessages();
        return journal.Count("instant char 97") > before;
    }
    uitest::TestWin* instant = nullptr;
};

TEST_F(SlideTest, MenuSlidesInOverPointFourSeconds) {
    XUniversalMenu* menu = Make(1);
    menu->MoveTo(600, 200);
    menu->StartSlide(900, 100, 600, 300);
    EXPECT_TRUE(menu->IsSliding());
    EXPECT_FALSE(CharsDelivered());
    // With the clock standing still, the first Draw shows the exact start point, which replaces
    // the position set by MoveTo.
    clock.step = 0.0f;
    menu->Draw();
    EXPECT_EQ(menu->rect.left, 900);
    EXPECT_EQ(menu->rect.top, 100);
    EXPECT_EQ(menu->items[0]->rect.left, 927) << "the entries move along";
    clock.step = 0.25f;
    menu->Draw();
    // After 0.25 of 0.4 seconds, 0.375 of the way is left: 300 * 0.375 = 112.5, cut to 112, across
    // and 200 * 0.375 = 75 down.
    EXPECT_EQ(menu->rect.left, 600 + 112);
    EXPECT_EQ(menu->rect.top, 300 - 75);
    // The second step reaches 0.5 seconds, past the end. The menu lands exactly on the target
    // instead of overshooting, and characters flow again.
    menu->Draw();
    EXPECT_FALSE(menu->IsSliding());
    EXPECT_EQ(menu->rect.left, 600);
    EXPECT_EQ(menu->rect.top, 300);
    EXPECT_TRUE(CharsDelivered());
}

TEST_F(SlideTest, DestroyedOrRemovedMidSlideGivesTheCharactersBack) {
    XUniversalMenu* menu = Make(1);
    menu->StartSlide(900, 100, 600, 300);
    EXPECT_FALSE(CharsDelivered());
    menu->RemoveFromParent();
    EXPECT_TRUE(CharsDelivered()) << "destroyed with its removal";

    auto* kept = new XUniversalMenu(1, false, false);
    // Added with true, the menu survives its removal, so the slide is still open afterwards and
    // the test has to destroy the menu itself.
    root->AddChild(kept, true);
    kept->StartSlide(900, 100, 600, 300);
    kept->RemoveFromParent();
    EXPECT_FALSE(CharsDelivered());
    kept->Tick();
    EXPECT_TRUE(CharsDelivered()) << "a menu out of the tree ends its slide at its next tick";
    kept->Destroy();
}

}  // namespace universal_menu_test
