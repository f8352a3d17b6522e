// The options menu: its entries under each condition, its title and column style, each entry's
// dialog run modally, the exit entries (a cancelled question keeps the menu), Esc, and the way the
// main menu, the quick menu and the quick tools reach it.
#include "frontend/options/settings_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/user_data/user_folders.h"
#include "frontend/game_end/game_end_engine.h"
#include "frontend/options/audio_settings_dialog.h"
#include "frontend/options/dialog_settings_dialog.h"
#include "frontend/options/graphics_settings_dialog.h"
#include "frontend/options/net_settings_dialog.h"
#include "frontend/options/preferences_dialog.h"
#include "frontend/options/preferences_link.h"
#include "frontend/root/front_screens.h"
#include "frontend/tests/front_end_test_support.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/modal_stack.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Builds the options menu under different conditions and drives it through scripted steps in its
// own modal loop. Steps queued with Then, Type and Click run in order once DoModal starts, and a
// dialog opened by one step takes the next steps in its nested loop until it closes. What happened
// is read from the entry keys, from the window in front, and from the calls noted by the online
// links and the menu host. The tests share global state, namely the player's alias, the
// preferences link and the registered front screens, so it is reset around them.
class MenuPreferencesLink : public XPreferencesLink {
public:
    bool InGameScreenExists() override { return screen; }
    bool GameInPlay() override { return false; }
    void SetTextTips(bool) override {}
    bool LobbyExists() override { return false; }
    void ShowMenuBackground() override {}
    bool IsClanWarLaunch() override { return false; }
    bool screen = false;
};

class LeavingOnlineLinks : public fetest::RecordingOnlineLinks {
public:
    // Notes the call in the same list as the base class, so a test can compare the whole sequence
    // at once.
    void LeaveLobby() override { calls.push_back("leave"); }
};

class SettingsMenuTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        SetPreferencesLink(&link);
        // The alias is a global that decides whether the network entry is listed. It is cleared
        // before and after each test so that one test's "pilot" does not add an entry in another.
        gOwnAlias.clear();
    }
    void TearDown() override {
        gOwnAlias.clear();
        SetPreferencesLink(nullptr);
        ModalScriptFixture::TearDown();
    }
    MenuPreferencesLink link;
    LeavingOnlineLinks online;
    fetest::RecordingMenuHost host;
};

using Keys = std::vector<std::string>;

TEST_F(SettingsMenuTest, EntriesAndTitle) {
    Text("menu_options", L"Options");
    Text("menu_text", L"Menu");
    auto* menu = new XSettingsDialog(false);
    // With no alias there is no "menu_network", and false as the argument leaves out the exit
    // entries.
    EXPECT_EQ(menu->EntryKeys(),
              (Keys{"menu_graphix", "menu_audio", "menu_gameplay", "menu_dialog", "menu_dialog2", "menu_back"}));
    EXPECT_STREQ(menu->TitleKey(), "menu_options");
    EXPECT_EQ(menu->Column()->skinKind, 2) << "outside the in-game screen";
    EXPECT_EQ(menu->GetWidth(), 246);
    EXPECT_EQ(menu->GetHeight(), 250);
    EXPECT_EQ(menu->rect.left, (800 - 246) / 2);
    EXPECT_EQ(menu->Title()->rect.left - menu->Column()->rect.left, 9);
    EXPECT_EQ(menu->Title()->rect.top - menu->Column()->rect.top, 33);
    menu->Destroy();

    // Alias, lobby and in-game screen are all set together, and the menu is asked for with its
    // exit entries, which gives the longest list tried here.
    gOwnAlias = "pilot";
    online.lobby = true;
    link.screen = true;
    menu = new XSettingsDialog(true);
    EXPECT_EQ(menu->EntryKeys(), (Keys{"menu_graphix", "menu_audio", "menu_gameplay", "menu_dialog", "menu_dialog2",
                                       "menu_network", "menu_exitto_main_menu", "menu_exitwindows", "menu_back"}))
        << "no help without the quick tools";
    EXPECT_STREQ(menu->TitleKey(), "menu_text");
    EXPECT_EQ(menu->Column()->skinKind, 1) << "the in-game screen's column";
    menu->Destroy();

    // Asked for from under another modal window: no exit entries.
    auto* outer = new XSettingsDialog(false);
    Keys inner;
    // The nested menu is built while the outer one is running its loop, and is destroyed without
    // being run. Alias, lobby and screen are as before, so the two lost exit entries come from the
    // window underneath; the network entry stays.
    Then([&] {
        auto* nested = new XSettingsDialog(true);
        inner = nested->EntryKeys();
        nested->Destroy();
    });
    Type(27);
    outer->DoModal(true);
    EXPECT_EQ(inner, (Keys{"menu_graphix", "menu_audio", "menu_gameplay", "menu_dialog", "menu_dialog2",
                           "menu_network", "menu_back"}));
    EXPECT_EQ(unanswered, 0);
}

TEST_F(SettingsMenuTest, EachEntryRunsItsDialog) {
    gOwnAlias = "pilot";
    // The lambdas capture nothing, so they convert to plain function pointers. A dynamic_cast of
    // null gives null, so no window in front counts as not opened. Two entries lead to the same
    // dialog class.
    const struct {
        const char* key;
        bool (*is)(XWin*);
    } table[] = {
        {"menu_graphix", [](XWin* w) { return dynamic_cast<XGraphicsSettingsDialog*>(w) != nullptr; }},
        {"menu_audio", [](XWin* w) { return dynamic_cast<XAudioSettingsDialog*>(w) != nullptr; }},
        {"menu_gameplay", [](XWin* w) { return dynamic_cast<XPreferencesDialog*>(w) != nullptr; }},
        {"menu_dialog", [](XWin* w) { return dynamic_cast<XDialogSettingsDialog*>(w) != nullptr; }},
        {"menu_dialog2", [](XWin* w) { return dynamic_cast<XDialogSettingsDialog*>(w) != nullptr; }},
        {"menu_network", [](XWin* w) { return dynamic_cast<XNetSettingsDialog*>(w) != nullptr; }},
    };
    for (const auto& c : table) {
        auto* menu = new XSettingsDialog(false);
        bool opened = false;
        bool menuStays = false;
        // The key is copied into the step, as is the menu pointer; the two results are captured by
        // reference and outlive the loop.
        const std::string key = c.key;
        // RunEntry does not return while the entry's dialog is open, so the next step already runs
        // inside that dialog. The first Esc closes the dialog, the step after it looks for the
        // menu in front, and the second Esc closes the menu.
        Then([&, menu, key] { menu->RunEntry(key); });
        Then([&] { opened = c.is(FrontModal()); });
        Type(27);
        Then([&, menu] { menuStays = FrontModal() == menu; });
        Type(27);
        menu->DoModal(true);
        EXPECT_TRUE(opened) << c.key;
        EXPECT_TRUE(menuStays) << c.key;
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(SettingsMenuTest, ExitEntries) {
    online.lobby = true;
    // A cancelled question keeps the menu open and working.
    host.answer = 1;
    auto* menu = new XSettingsDialog(true);
    bool stays = false;
    Then([&, menu] { menu->RunEntry("menu_exitwindows"); });
    Then([&, menu] { stays = FrontModal() == menu; });
    // Leaving by an ordinary entry afterwards shows that the menu still takes commands after the
    // refused question.
    Then([menu] { menu->RunEntry("menu_back"); });
    menu->DoModal(true);
    EXPECT_TRUE(stays);
    EXPECT_EQ(host.calls, (Keys{"box 6 "}));

    host.calls.clear();
    host.answer = 0;
    menu = new XSettingsDialog(true);
    Then([menu] { menu->RunEntry("menu_exitwindows"); });
    // The host merely notes "close", so an Esc is queued to end the loop. The lobby run below has
    // no such Esc: that entry has to end the menu itself.
    Type(27);
    menu->DoModal(true);
    EXPECT_EQ(host.calls, (Keys{"box 6 ", "close"}));

    menu = new XSettingsDialog(true);
    Then([menu] { menu->RunEntry("menu_exitto_main_menu"); });
    menu->DoModal(true);
    EXPECT_EQ(online.calls, (Keys{"leave"})) << "outside a game the lobby is left";
    EXPECT_EQ(unanswered, 0);
}

// The menu itself keeps nothing: leaving it by "menu_back" or Esc leaves the settings file as it
// was.
TEST_F(SettingsMenuTest, LeavingWritesNothing) {
    // Values of three different dialogs, so a write by any of them while the menu opens or closes
    // would change the bytes.
    const std::string before = "[Graphix]\nGamma=1.25\n[Sound]\nMusicVolume=0.7\n[dialogs]\nSureInvade=0\n";
    for (int way = 0; way < 2; ++way) {
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc) << before;
        // Without this the menu could work from values cached before the file was replaced.
        ClearSettingsCache();
        auto* menu = new XSettingsDialog(false);
        if (way == 0)
            Then([menu] { menu->RunEntry("menu_back"); });
        else
            Type(27);
        menu->DoModal(true);
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << way;
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(SettingsMenuTest, ReachedFromTheMenus) {
    // Kept before InstallOptions replaces it, and put back below, since the table of front screens
    // is global.
    const auto saved = gFrontScreens.runOptionsMenu;
    InstallOptions();
    ASSERT_TRUE(gFrontScreens.runOptionsMenu);
    Keys seen;
    Then([&] {
        // RunOptionsMenu builds the menu itself, so the test reaches it through the front window.
        // If another window is there, the list stays empty and the count below fails.
        if (auto* menu = dynamic_cast<XSettingsDialog*>(FrontModal())) seen = menu->EntryKeys();
    });
    Type(27);
    XEngineGameEnd engine;
    engine.RunOptionsMenu();  // the quick menu's way: no exit entries
    // The five settings entries and "menu_back": the alias is empty, so there is no network entry.
    EXPECT_EQ(seen.size(), 6u);
    gFrontScreens.runOptionsMenu = saved;
    // Registered again after InstallOptions, so the fixture's link is surely the one in place
    // until TearDown.
    SetPreferencesLink(&link);
    EXPECT_EQ(unanswered, 0);
}

}  // namespace
