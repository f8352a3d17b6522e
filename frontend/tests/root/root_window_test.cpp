// The root window: what it builds, the first screen by load mode and command line, the global
// keys, the restart a scripted dialog asks for, and the pump on every tick.
#include <gtest/gtest.h>

#include "core/engine/engine.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/root_window.h"
#include "frontend/tests/root/root_test_support.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/text/text_ctrl.h"

namespace {

// Each test builds an XGame through Build, which hangs it under gDesktop, and then reads the
// globals, the child windows and the call lists the recording fakes gather. SetUp points the
// main-menu factory at a lambda that counts in menus, so a test can tell whether the menu was the
// first screen. The load mode, the settings and the fakes act as inputs and must be set before
// Build. TearDown takes the window away first and then resets the globals the tests touch.
class RootWindowTest : public fetest::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        gFrontScreens.createMainMenu = [this] {
            ++menus;
            auto* menu = new XWin();
            menu->SetName("main_menu_name");
            return menu;
        };
    }
    void TearDown() override {
        // The window leaves while the fixture's fakes still exist. A test that has already removed
        // it sets game to null, which skips this step.
        if (game) game->RemoveFromParent();
        gFrontScreens = XFrontScreens{};
        gStartFilePath.clear();
        gCommandLineReplay = 0;
        gRestartRequested = 0;
        RootFixture::TearDown();
    }
    // Keeps the pointer in game so that TearDown can detach the window. A second call in one test
    // would overwrite it and leave the first window attached.
    XGame* Build(int32_t godMode, const std::string& path = "") {
        game = new XGame(godMode, path);
        gDesktop->AddChild(game, false);
        return game;
    }
    bool HasChildNamed(const std::string& name) const {
        for (XWin* child : game->children)
            if (child->GetName() == name) return true;
        return false;
    }

    XGame* game = nullptr;
    int menus = 0;
};

TEST_F(RootWindowTest, BuildsTheStripTheViewAndTheVersionLabel) {
    auto* view = new XWin();
    view->SetName("viewport");
    // Set before Build, because the view is expected to be the first child as soon as Build
    // returns.
    screen.viewport = view;
    Build(0);
    EXPECT_EQ(gGame, game);
    EXPECT_NE(GetInstantMenu(), nullptr);
    EXPECT_EQ(GetInstantMenu()->GetLayout(), XInstantMenu::kHidden);
    ASSERT_FALSE(game->children.empty());
    EXPECT_EQ(game->children.front(), view) << "the 3D view is the first child";
    ASSERT_NE(gVersionLabel, nullptr);
    EXPECT_EQ(gVersionLabel->parent, game);
    EXPECT_EQ(gVersionLabel->GetText(), L"v.2.0.271");
    EXPECT_EQ(gVersionLabel->GetColor(), 0xFFFFFF00u);
    EXPECT_EQ(gVersionLabel->rect.left, 5);
    EXPECT_EQ(gVersionLabel->rect.top, 0);
    EXPECT_EQ(menus, 1) << "load mode 0 opens the main menu";
    EXPECT_EQ(game->launchMode, 0);
    game->RemoveFromParent();
    game = nullptr;
    EXPECT_EQ(gGame, nullptr);
    EXPECT_EQ(gInstantMenu, nullptr);
    EXPECT_EQ(gVersionLabel, nullptr);
    // The view outlives the root that showed it, so the test that created it destroys it here.
    view->Destroy();
}

TEST_F(RootWindowTest, GodModeShowsNoLabel) {
    Build(1);
    EXPECT_EQ(gGodMode, 1);
    // The label object still exists in god mode; it is only left without a parent and so is not
    // part of the window tree.
    EXPECT_EQ(gVersionLabel->parent, nullptr);
}

TEST_F(RootWindowTest, ReplayFromTheCommandLinePlaysWithoutMenuOrGodMode) {
    Build(1, "a.rep");
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"replay a.rep"}));
    // Build asked for god mode 1, so the 0 here shows that a command-line replay switches it off.
    EXPECT_EQ(gGodMode, 0);
    EXPECT_EQ(gCommandLineReplay, 1);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(RootWindowTest, ReplayThatCannotBePlayedSaysSoAndOpensTheMenu) {
    screen.replayPlays = false;
    Build(0, "bad.rep");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box 4 "}));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(gCommandLineReplay, 0) << "the end of a replay that never played does not end the program";
}

TEST_F(RootWindowTest, NetworkLoadModeWithoutProfileOpensTheMenu) {
    SetLoadMode(1);
    SetSettingString("misc", "last_network_alias", "default");
    Build(0);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(game->launchMode, 0);
    // TearDown of this class does not touch the load mode, so the test puts it back to 0 for the
    // ones that follow.
    SetLoadMode(0);
}

TEST_F(RootWindowTest, NetworkLoadModeWithoutLobbyFallsBackToTheMenu) {
    SetLoadMode(1);
    SetSettingString("misc", "last_network_alias", "nobody");
    Build(0);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(game->launchMode, 0);
    ResetSettingsPath();
    SetLoadMode(0);
}

TEST_F(RootWindowTest, RestartRunsOnceOnTheSecondTick) {
    Build(0);
    // A tick before the request gives a baseline: nothing is armed yet, but its pump counts
    // towards the four checked at the end.
    game->Tick();
    gRestartRequested = 1;
    // The tick that first sees the request only sets restartArmed. The next one performs the
    // restart and clears both flags, so the tick after that adds no second call.
    game->Tick();
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(game->restartArmed, 1);
    game->Tick();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"restart"}));
    EXPECT_EQ(gRestartRequested, 0);
    EXPECT_EQ(game->restartArmed, 0);
    game->Tick();
    EXPECT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(std::count(online.calls.begin(), online.calls.end(), "pump"), 4) << "one pump per tick";
}

TEST_F(RootWindowTest, GlobalKeys) {
    Build(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> keys;
        int qa, special;
        bool lobby;
        int32_t portBefore, portAfter;
        const char* chatBefore;
        const char* chatAfter;
        int32_t capture;
        float cap;
        const char* call;
    };
    // A cap that differs from both 0.04 and 1/15, so a row that must leave the frame step alone
    // can be told from one that sets it.
    const float start = 0.2f;
    // The "special F10" row has QA on as well, yet its port stays 6006 and the capture count
    // becomes 10000: special keys win over the QA port switch.
    const Case cases[] = {
        {"F5 refreshes the lobby", {plat::kScanF5}, 0, 0, true, 6006, 6006, "6544", "6544", 0, start, "refresh"},
        {"Ctrl+R too", {plat::kScanR, plat::kScanRightCtrl}, 0, 0, true, 6006, 6006, "6544", "6544", 0, start,
         "refresh"},
        {"no lobby, no refresh", {plat::kScanF5}, 0, 0, false, 6006, 6006, "6544", "6544", 0, start, ""},
        {"QA F10: 6006 to 6789", {plat::kScanF10}, 1, 0, false, 6006, 6789, "6544", "6544", 0, start, ""},
        {"QA F10: back to 6006", {plat::kScanF10}, 1, 0, false, 6789, 6006, "6544", "6544", 0, start, ""},
        {"QA F10: any other port", {plat::kScanF10}, 1, 0, false, 1234, 6006, "6544", "6544", 0, start, ""},
        {"QA F11: chat port", {plat::kScanF11}, 1, 0, false, 6006, 6006, "6544", "6789", 0, start, "chat"},
        {"QA F11: and back", {plat::kScanF11}, 1, 0, false, 6006, 6006, "6789", "6544", 0, start, "chat"},
        {"without QA nothing", {plat::kScanF10}, 0, 0, false, 6006, 6006, "6544", "6544", 0, start, ""},
        {"special F10: a series", {plat::kScanF10}, 1, 1, false, 6006, 6006, "6544", "6544", 10000, 0.04f, ""},
        {"special F11: stop", {plat::kScanF11}, 0, 1, false, 6006, 6006, "6544", "6544", 0, 1.0f / 15.0f, ""},
    };
    // One root window serves all the rows, so every input is written again for each row; otherwise
    // a port or cap changed by one row would leak into the next.
    for (const Case& c : cases) {
        SetSettingInt("misc", "QA", c.qa);
        SetSettingInt("network", "battlenet_port", c.portBefore);
        SetSettingString("network", "chat_port", c.chatBefore);
        engine->specialKeys = c.special;
        engine->captureCount = 0;
        engine->timer->frameStepCap = start;
        online.lobby = c.lobby;
        online.calls.clear();
        // Keys of the previous row would otherwise still count as held, and an F5 left down could
        // trigger a refresh in a row about F10.
        ReleaseKeys();
        for (uint8_t key : c.keys) Hold(key);
        EXPECT_EQ(game->OnKeyDown(), 0) << c.what;
        EXPECT_EQ(GetSettingInt("network", "battlenet_port", 0), c.portAfter) << c.what;
        EXPECT_EQ(GetSettingString("network", "chat_port", ""), c.chatAfter) << c.what;
        EXPECT_EQ(engine->captureCount, c.capture) << c.what;
        EXPECT_FLOAT_EQ(engine->timer->frameStepCap, c.cap) << c.what;
        // An empty call list becomes "", which is what rows without an online call expect. Only
        // the first call is compared.
        const std::string call = online.calls.empty() ? "" : online.calls.front();
        EXPECT_EQ(call, c.call) << c.what;
    }
    ReleaseKeys();
}

TEST_F(RootWindowTest, AltF7ReadsHandEditedSettingsAgain) {
    Build(0);
    // Puts 1 into the settings cache. The file is then overwritten behind the cache's back, so 1
    // and 2 tell which of the two answered.
    SetSettingInt("misc", "probe", 1);
    {
        std::FILE* f = std::fopen(GetSettingsPath().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("[misc]\nprobe=2\n", f);
        // Closing flushes the text, so the reload below finds the complete file.
        std::fclose(f);
    }
    EXPECT_EQ(GetSettingInt("misc", "probe", 0), 1) << "the cache still answers";
    Hold(plat::kScanLeftAlt);
    Hold(plat::kScanF7);
    game->OnKeyDown();
    ReleaseKeys();
    EXPECT_EQ(GetSettingInt("misc", "probe", 0), 2);
}

}  // namespace
