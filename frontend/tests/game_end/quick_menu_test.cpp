// The in-game quick menu: the three tables of entries by the game's flags, phase and turns; the
// questions before leaving, quitting, surrendering and restarting; the actions run once the
// column has slid away; Esc and the right button; the result of a confirmed leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/game_end/quick_menu.h"
#include "frontend/game_end/quick_menu_entries.h"
#include "frontend/root/front_screens.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "frontend/tests/game_end/game_end_test_support.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/focus.h"
#include "ui/tests/controls/modal_script.h"

namespace {

using Keys = std::vector<std::string>;

// Copies the keys into strings so that the comparisons go by content and not by pointer.
Keys Entries(const XQuickMenuGame& g) {
    Keys keys;
    for (const char* key : QuickMenuEntries(g)) keys.push_back(key);
    return keys;
}

// Fields not passed here keep the defaults of XQuickMenuGame. The defaults of this helper describe
// a game with saved games and no ended turn.
XQuickMenuGame Game(int32_t modes, int32_t phase, int32_t localTurns = 0, bool saves = true) {
    XQuickMenuGame g;
    g.modeFlags = modes;
    g.phase = phase;
    g.localEndTurns = localTurns;
    g.hasSavedGames = saves;
    return g;
}

// 0x810 is 0x10 with 0x800 added. The list is still that of a watched replay, but its last entry
// becomes menu_continwatch.
TEST(QuickMenuEntries, ReplayWatching) {
    EXPECT_EQ(Entries(Game(0x10, 2)), (Keys{"menu_statistics", "menu_options", "menu_exitwindows",
                                            "menu_exittomenu", "menu_continreplay"}));
    EXPECT_EQ(Entries(Game(0x810, 7)).back(), "menu_continwatch");
}

// Rows are meant to be read in pairs. Mode 0x20 offers surrender after two ended turns but not
// after one, and phase 7 hides it even after five. Mode 0x41 is 0x01 with 0x40 added, and that
// extra bit takes away the restart that 0x01 alone offers. Order is part of the check, since whole
// lists are compared.
TEST(QuickMenuEntries, LocalGames) {
    const struct {
        XQuickMenuGame game;
        Keys keys;
        const char* why;
    } cases[] = {
        {Game(0x01, 2), {"menu_help", "menu_options", "menu_savegame", "menu_loadgame", "menu_creatreplay",
                         "menu_restartscen", "menu_exitwindows", "menu_exittomenu", "menu_return"}, "training"},
        {Game(0x02, 2), {"menu_gameobj", "menu_help", "menu_options", "menu_savegame", "menu_loadgame",
                         "menu_creatreplay", "menu_restartscen", "menu_exitwindows", "menu_exittomenu",
                         "menu_return"}, "single scenario"},
        {Game(0x0A, 7), {"menu_help", "menu_options", "menu_creatreplay", "menu_exitwindows", "menu_exittomenu",
                         "menu_return"}, "phase 7: no save, load, surrender, restart or objectives"},
        {Game(0x20, 2, 2), {"menu_help", "menu_options", "menu_savegame", "menu_loadgame", "menu_surrender",
                            "menu_creatreplay", "menu_exitwindows", "menu_exittomenu", "menu_return"},
         "hot seat after two turns: surrender, no restart"},
        {Game(0x20, 7, 5), {"menu_help", "menu_options", "menu_creatreplay", "menu_exitwindows", "menu_exittomenu",
                            "menu_return"}, "hot seat in phase 7"},
        {Game(0x20, 2, 1), {"menu_help", "menu_options", "menu_savegame", "menu_loadgame", "menu_creatreplay",
                            "menu_exitwindows", "menu_exittomenu", "menu_return"}, "one ended turn: no surrender"},
        {Game(0x41, 2), {"menu_help", "menu_options", "menu_savegame", "menu_loadgame", "menu_creatreplay",
                         "menu_exitwindows", "menu_exittomenu", "menu_return"}, "0x40: no restart"},
        {Game(0x01, 2, 0, false), {"menu_help", "menu_options", "menu_savegame", "menu_creatreplay",
                                   "menu_restartscen", "menu_exitwindows", "menu_exittomenu", "menu_return"},
         "no saved game: no load"},
        {Game(0x08, 8), {"menu_gameobj", "menu_help", "menu_options", "menu_creatreplay", "menu_restartscen",
                         "menu_exitwindows", "menu_exittomenu", "menu_return"}, "phase 8 is the own phase"},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(c.game), c.keys) << c.why;
}

// In these rows menu_creatreplay appears where sideOne is 1 and is missing where it is 0. The last
// two rows differ in the clock alone: with type 0x80, surrender is offered while time is left and
// hidden once it has run out. Loading is offered in none of them.
TEST(QuickMenuEntries, NetworkGames) {
    auto net = [](int32_t modes, int32_t phase, int32_t turns, int32_t sideOne, int32_t type, bool clock) {
        XQuickMenuGame g = Game(modes, phase, turns);
        g.sideOneEndTurnsBefore = sideOne;
        g.gameType = type;
        g.clockTimeLeft = clock;
        return g;
    };
    const struct {
        XQuickMenuGame game;
        Keys keys;
        const char* why;
    } cases[] = {
        {net(0x100, 2, 0, 0, 0, true), {"menu_help", "menu_options", "menu_sendmessage", "menu_exitwindows",
                                       "menu_exittomenu", "menu_return"}, "first turn"},
        {net(0x100, 7, 3, 1, 0, true), {"menu_help", "menu_statistics", "menu_options", "menu_creatreplay",
                                       "menu_exitwindows", "menu_exittomenu", "menu_return"}, "watching moves"},
        {net(0x200, 2, 2, 1, 0, true), {"menu_help", "menu_options", "menu_savegame", "menu_sendmessage",
                                       "menu_creatreplay", "menu_surrender", "menu_exitwindows",
                                       "menu_exittomenu", "menu_return"}, "LAN game, own phase"},
        {net(0x400, 2, 0, 0, 0, true), {"menu_help", "menu_options", "menu_sendmessage", "menu_exitwindows",
                                       "menu_exittomenu", "menu_return"}, "LAN game before an ended turn"},
        {net(0x100, 2, 2, 0, 0x80, false), {"menu_help", "menu_options", "menu_sendmessage", "menu_exitwindows",
                                           "menu_exittomenu", "menu_return"}, "chess clock ran out"},
        {net(0x100, 2, 2, 0, 0x80, true), {"menu_help", "menu_options", "menu_sendmessage", "menu_surrender",
                                          "menu_exitwindows", "menu_exittomenu", "menu_return"},
         "chess clock with time"},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(c.game), c.keys) << c.why;
}

class QuickMenuTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        Text("menu_text", L"Game menu");
        // One saved game in ./savegame makes the load entry available by default; a test that
        // wants it hidden empties the lister before building its menu.
        lister.File("./savegame", "a.svg", 1);
    }
    void TearDown() override {
        // A closed menu has left its parent but still exists, which is why tests can read its
        // result afterwards. The fixture therefore keeps each shown menu and destroys it here,
        // while the base fixture is still up.
        for (XQuickMenu* m : menus) m->Destroy();
        ModalScriptFixture::TearDown();
    }
    // The menu reads the link and the lister when it is built, so a test sets both before calling
    // this. Several menus may be shown in one test.
    XQuickMenu* Shown() {
        auto* menu = new XQuickMenu();
        root->AddChild(menu, true);
        menus.push_back(menu);
        return menu;
    }
    // The slide runs to its end, then the menu's tick acts.
    void FinishSlide(XQuickMenu* menu) {
        // The step stays at 1.0 after this call, so a later Draw in the same test also finishes
        // its slide at once.
        clock.step = 1.0f;
        menu->Column()->Draw();
        menu->Tick();
    }

    fetest::RecordingGameEndLink link;
    fetest::FakeFolderLister lister;
    std::vector<XQuickMenu*> menus;
};

TEST_F(QuickMenuTest, BuiltFromTheRunningGame) {
    link.modeFlags = 0x02;
    XQuickMenu* menu = Shown();
    EXPECT_EQ(menu->EntryKeys().front(), "menu_gameobj");
    EXPECT_EQ(menu->GetName(), "Quick Menu");
    EXPECT_EQ(menu->GetWidth(), XQuickMenu::kWidth);
    EXPECT_EQ(menu->GetHeight(), menu->Column()->GetHeight());
    // The title is measured against the column and not the screen, because the column is still
    // sliding and its own position is not settled.
    EXPECT_EQ(menu->Title()->rect.left - menu->Column()->rect.left, 9);
    EXPECT_EQ(menu->Title()->rect.top - menu->Column()->rect.top, 33);
    EXPECT_TRUE(menu->Column()->IsSliding()) << "it slides in from the right edge";
    // The first menu is already built, so just the second one sees the empty folder.
    lister.folders.clear();
    const Keys keys = Shown()->EntryKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "menu_loadgame"), 0) << "an empty ./savegame hides the load entry";
}

// Each row pairs a key with mode flags whose menu holds that entry. The two continue entries
// differ: menu_continreplay resumes the replay bar, while menu_continwatch just closes the menu
// and calls nothing.
TEST_F(QuickMenuTest, ActionsRunAfterTheSlideOut) {
    const struct {
        const char* key;
        int32_t modes;
        Keys calls;
    } cases[] = {
        {"menu_savegame", 1, {"save game"}},        {"menu_loadgame", 1, {"load game"}},
        {"menu_creatreplay", 1, {"save replay"}},   {"menu_help", 1, {"help"}},
        {"menu_gameobj", 2, {"objectives"}},        {"menu_statistics", 0x10, {"statistics"}},
        {"menu_sendmessage", 0x100, {"message"}},   {"menu_return", 1, {"resume"}},
        {"menu_continreplay", 0x10, {"resume"}},    {"menu_continwatch", 0x810, {}},
    };
    for (const auto& c : cases) {
        link.modeFlags = c.modes;
        // The link is shared by all rows, so calls left from the previous one would spoil both
        // checks below.
        link.calls.clear();
        XQuickMenu* menu = Shown();
        menu->RunEntry(c.key);
        EXPECT_TRUE(link.calls.empty()) << c.key << ": nothing before the slide-out";
        EXPECT_TRUE(menu->IsClosing());
        FinishSlide(menu);
        EXPECT_EQ(link.calls, c.calls) << c.key;
        EXPECT_EQ(menu->parent, nullptr) << c.key;
        // Result 0 means the game goes on, as opposed to the result 1 of a confirmed leave.
        EXPECT_EQ(menu->result, 0) << c.key;
    }
}

TEST_F(QuickMenuTest, OptionsKeepTheMenuOpen) {
    XQuickMenu* menu = Shown();
    // No slide is finished here: options run inside RunEntry itself, unlike the actions that wait
    // for the column to leave.
    menu->RunEntry("menu_options");
    EXPECT_EQ(link.calls, (Keys{"options"}));
    EXPECT_FALSE(menu->IsClosing());
}

// Answer 0 confirms and 1 cancels. A replay is left without a question. Mode 0x01 asks warning_021
// while unsaved and warning_022 once saved; mode 0x20 asks warning_020 in phase 2 and warning_022
// in phase 7. The question and the result come at once, before the slide-out, so the row is
// checked without finishing it.
TEST_F(QuickMenuTest, LeavingAsksTheRightQuestion) {
    const struct {
        int32_t modes;
        int32_t phase;
        bool saved;
        int32_t answer;
        Keys calls;
        int32_t result;
    } cases[] = {
        {0x10, 2, false, 0, {}, 1},
        {0x01, 2, false, 0, {"ask warning_021 ok/cancel"}, 1},
        {0x01, 2, false, 1, {"ask warning_021 ok/cancel"}, 0},
        {0x20, 2, false, 0, {"ask warning_020 ok/cancel"}, 1},
        {0x20, 7, false, 0, {"ask warning_022 ok/cancel"}, 1},
        {0x100, 2, false, 0, {"ask warning_020 ok/cancel"}, 1},
        {0x01, 2, true, 0, {"ask warning_022 ok/cancel"}, 1},
    };
    for (const auto& c : cases) {
        link.modeFlags = c.modes;
        link.phase = c.phase;
        link.saved = c.saved;
        // The list is replaced and not appended to, because the replay row asks nothing and leaves
        // its answer unused.
        link.answers = {c.answer};
        link.calls.clear();
        XQuickMenu* menu = Shown();
        menu->RunEntry("menu_exittomenu");
        EXPECT_EQ(link.calls, c.calls);
        EXPECT_EQ(menu->result, c.result);
        EXPECT_EQ(menu->IsClosing(), c.result == 1);
        if (c.result == 0) {
            EXPECT_EQ(gFocusWin, menu->Column()) << "Cancel gives the focus back to the column";
        }
    }
}

TEST_F(QuickMenuTest, QuittingSurrenderingAndRestarting) {
    link.modeFlags = 0x20;
    // A side other than the link's default of 1 shows that the surrender passes on the local side.
    link.localSide = 2;
    XQuickMenu* quit = Shown();
    // The single answer cancels the first question. The second finds the list empty and gets OK,
    // so running the same entry twice covers both outcomes; the surrender and restart parts below
    // rely on this too.
    link.answers = {1};
    quit->RunEntry("menu_exitwindows");
    EXPECT_FALSE(quit->IsClosing()) << "Cancel keeps the menu open";
    EXPECT_EQ(gFocusWin, quit->Column());
    quit->RunEntry("menu_exitwindows");
    // The result is set as soon as the question is confirmed, but the window is closed after the
    // slide-out, which is why "close window" is expected last.
    EXPECT_EQ(quit->result, 1);
    FinishSlide(quit);
    EXPECT_EQ(link.calls, (Keys{"ask warning_030 ok/cancel", "ask warning_030 ok/cancel", "close window"}));

    link.calls.clear();
    XQuickMenu* surrender = Shown();
    link.answers = {1};
    surrender->RunEntry("menu_surrender");
    EXPECT_FALSE(surrender->IsClosing());
    surrender->RunEntry("menu_surrender");
    FinishSlide(surrender);
    EXPECT_EQ(link.calls, (Keys{"ask warning_071 ok/cancel", "ask warning_071 ok/cancel", "surrender 2"}));
    EXPECT_EQ(surrender->result, 0);

    link.calls.clear();
    XQuickMenu* restart = Shown();
    link.answers = {1};
    // Mode 0x20 does not list the restart entry, yet RunEntry acts on the key it is given, so the
    // flags need not change for this part.
    restart->RunEntry("menu_restartscen");
    restart->RunEntry("menu_restartscen");
    EXPECT_EQ(link.calls.size(), 2u) << "the restart waits for the slide-out";
    FinishSlide(restart);
    // The scenario is restarted first and the replay bar resumed after it; swapping the two would
    // fail this comparison.
    EXPECT_EQ(link.calls, (Keys{"ask warning_070 ok/cancel", "ask warning_070 ok/cancel", "restart", "resume"}));
}

TEST_F(QuickMenuTest, EscapeAndTheRightButtonClose) {
    XQuickMenu* byKey = Shown();
    byKey->OnChar(27);
    EXPECT_TRUE(byKey->IsClosing());
    FinishSlide(byKey);
    EXPECT_EQ(byKey->parent, nullptr);
    XQuickMenu* byMouse = Shown();
    byMouse->OnRButtonUp(XPoint{0, 0});
    FinishSlide(byMouse);
    EXPECT_EQ(byMouse->parent, nullptr);
    // Closing by Esc or the right button runs no action at all, not even the resume that
    // menu_return makes.
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(byMouse->result, 0);
}

TEST_F(QuickMenuTest, RunModallyFromTheQuickTools) {
    // A small step spreads the slide over more than one frame, so the menu's own loop has to carry
    // it instead of a single Draw.
    clock.step = 0.25f;
    link.modeFlags = 0x01;
    InstallQuickMenu();
    ASSERT_TRUE(static_cast<bool>(gFrontScreens.runQuickMenu));
    // The frames draw the column, which moves it along its slide.
    auto drawFront = [this] {
        Then([] {
            // The cast gives null when the front dialog is not a quick menu, and the frame then
            // draws nothing.
            if (auto* menu = dynamic_cast<XQuickMenu*>(FrontModal())) menu->Column()->Draw();
        });
    };
    // The steps are queued before the menu is run, because the call returns only after the menu
    // has closed. Two frames let it slide in, Esc starts the way out and two more frames let it
    // finish.
    drawFront();
    drawFront();
    Type(27);
    drawFront();
    drawFront();
    EXPECT_EQ(gFrontScreens.runQuickMenu(), 0);
    EXPECT_EQ(unanswered, 0) << "Esc slid the menu out and ended its loop";

    drawFront();
    drawFront();
    Then([] { dynamic_cast<XQuickMenu*>(FrontModal())->RunEntry("menu_exittomenu"); });
    drawFront();
    drawFront();
    // The link answers the leave question itself, with OK since its list is empty, so no second
    // dialog needs a scripted step. This run calls RunQuickMenu directly, where the first went
    // through the installed hook.
    EXPECT_EQ(RunQuickMenu(), XQuickMenu::kLeaveGame);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(link.calls, (Keys{"ask warning_021 ok/cancel"}));
    // gFrontScreens is global, so the hook is removed to keep it from reaching later tests.
    gFrontScreens.runQuickMenu = nullptr;
}

}  // namespace
