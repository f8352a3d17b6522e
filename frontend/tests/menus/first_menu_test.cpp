// The main menu: its entries by registered screens, profiles and replays; the profile menu with
// its "more" entry; the place and slide; the pulse of the create entry on a fake frame step;
// leaving, handing over and the profile entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/base/texts/text_table.h"
#include "core/engine/frame_pacer.h"
#include "frontend/menus/first_menu.h"
#include "frontend/profiles/name_input.h"
#include "frontend/profiles/account_store.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"
#include "frontend/menus/copyright.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/root_window.h"
#include "frontend/tests/root/root_test_support.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/ui_clock.h"

namespace {

namespace fs = std::filesystem;

class FirstMenuTest : public fetest::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        gFirstMenuLeaveLoop = [this](XFirstMenu* menu) {
            ++leaves;
            // A screen opened meanwhile (a game and its dialogs) may run inside this loop: the
            // menu's notice is no longer drawn over it, and a change of display mode then must
            // not lay the leaving entries out in view again.
            for (XWin* child : menu->children)
                EXPECT_EQ(dynamic_cast<XCopyright*>(child), nullptr) << "the notice stays on the screen";
            clock.step = 0.05f;
            menu->Draw();
            menu->Tick();
            const int32_t leavingAt = menu->MainMenu()->rect.top;
            menu->OnScreenResize();
            EXPECT_EQ(menu->MainMenu()->rect.top, leavingAt);
            // The slide ends as frames are drawn: eleven frames of 0.05 s pass its 0.4 s.
            clock.step = 0.05f;
            for (int i = 0; i < 11 && menu->IsLeaving(); ++i) {
                menu->Draw();
                menu->Tick();
            }
            EXPECT_FALSE(menu->IsLeaving()) << "the tick ended the leave after the slide";
        };
        gFrontScreens.createMainMenu = [this] {
            opened.push_back("main");
            return new XWin();
        };
        game = new XGame(0, "");
        gDesktop->AddChild(game, false);
        opened.clear();
    }
    void TearDown() override {
        game->RemoveFromParent();
        gFrontScreens = XFrontScreens{};
        gFirstMenuLeaveLoop = nullptr;
        RootFixture::TearDown();
    }
    void RegisterAll() {
        auto screen = [this](const char* name) {
            return [this, name]() -> XWin* {
                opened.push_back(name);
                return new XWin();
            };
        };
        gFrontScreens.createSinglePlayerScreen = screen("single");
        gFrontScreens.createProfileCreation = screen("create");
        gFrontScreens.createProfileRestore = screen("restore");
        gFrontScreens.runOptionsMenu = [this](bool) { opened.push_back("options"); };
        gFrontScreens.runCredits = [this] { opened.push_back("credits"); };
        gFrontScreens.runReplayBrowser = [](std::string*) { return 1; };
    }
    XFirstMenu* Open() {
        auto* menu = new XFirstMenu();
        game->AddChild(menu, false);
        return menu;
    }
    static std::vector<std::wstring> Captions(XUniversalMenu* menu) {
        std::vector<std::wstring> out;
        for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
            std::wstring caption;
            static_cast<XTiledLocalCtrlItem*>(menu->GetItem(i))->GetText(caption);
            out.push_back(caption);
        }
        return out;
    }
    void Text(const std::string& key, const std::wstring& text) { gTextTable[key] = text; }
    void StoreProfile(const std::string& alias) {
        fs::create_directories(GetProfileSaveFolder(alias));
        XAccountRecord record;
        SetAccountFieldText(record.alias, alias);
        SetAccountPassword(record, "pw");
        ASSERT_TRUE(WriteAccountRecordFile(AccountRecordPath(alias), record));
    }

    XGame* game = nullptr;
    std::vector<std::string> opened;
    int leaves = 0;
};

TEST_F(FirstMenuTest, EntriesFollowTheRegisteredScreensProfilesAndReplays) {
    for (const char* key : {"menu_single", "menu_createprof", "menu_hotseat", "menu_restoreprof", "menu_replay",
                            "menu_options", "menu_credits", "menu_community", "menu_exit"})
        Text(key, std::wstring(key, key + std::strlen(key)));
    XFirstMenu* bare = Open();
    EXPECT_EQ(Captions(bare->MainMenu()), (std::vector<std::wstring>{L"menu_community", L"menu_exit"}));
    EXPECT_FALSE(bare->CreateEntryShown());
    EXPECT_EQ(bare->GetName(), "main_menu_name");
    bare->RemoveFromParent();

    RegisterAll();
    std::ofstream(FillUserPath(gUserPaths.replaysDir) + "/one.rep") << "x";
    XFirstMenu* full = Open();
    EXPECT_EQ(Captions(full->MainMenu()),
              (std::vector<std::wstring>{L"menu_single", L"menu_createprof", L"menu_hotseat", L"menu_restoreprof",
                                         L"menu_replay", L"menu_options", L"menu_credits", L"menu_community",
                                         L"menu_exit"}));
    EXPECT_TRUE(full->CreateEntryShown());
    full->RemoveFromParent();

    // With a profile there is nothing to create and no replay without a ".rep" file.
    fs::remove(FillUserPath(gUserPaths.replaysDir) + "/one.rep");
    StoreProfile("ann");
    gLastProfileAlias = "ann";
    XFirstMenu* later = Open();
    EXPECT_EQ(Captions(later->MainMenu()).size(), 7u);
    EXPECT_FALSE(later->CreateEntryShown());
    for (const char* key : {"menu_single", "menu_createprof", "menu_hotseat", "menu_restoreprof", "menu_replay",
                            "menu_options", "menu_credits", "menu_community", "menu_exit"})
        gTextTable.erase(key);
}

TEST_F(FirstMenuTest, ProfileMenuListsThreeNamesAtMost) {
    Text("menu_btn_more", L"more");
    struct Case {
        std::vector<std::string> profiles;
        std::string current;
        std::vector<std::wstring> entries;
        std::vector<std::string> more;
    };
    const Case cases[] = {
        {{"alpha", "bravo", "charlie", "delta"}, "alpha", {L"alpha", L"bravo", L"more"}, {"charlie", "delta"}},
        {{"alpha", "bravo", "charlie"}, "alpha", {L"alpha", L"bravo", L"charlie"}, {}},
        {{"bravo", "charlie", "delta", "echo"}, "", {L"bravo", L"charlie", L"more"}, {"delta", "echo"}},
        {{"solo"}, "solo", {L"solo"}, {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(FillUserPath(gUserPaths.saveDir));
        fs::create_directories(FillUserPath(gUserPaths.saveDir));
        for (const std::string& alias : c.profiles) StoreProfile(alias);
        gOwnAlias = c.current;
        XFirstMenu* menu = Open();
        EXPECT_EQ(Captions(menu->ProfileMenu()), c.entries) << c.profiles.size() << " " << c.current;
        EXPECT_EQ(menu->MoreNames(), c.more);
        EXPECT_EQ(menu->ProfileMenu()->parent, menu);
        menu->RemoveFromParent();
    }
    gTextTable.erase("menu_btn_more");
    gOwnAlias.clear();
}

TEST_F(FirstMenuTest, SitsInTheBottomRightCornerAndHidesTheStrip) {
    GetInstantMenu()->SetLayout(XInstantMenu::kShown);
    XFirstMenu* menu = Open();
    EXPECT_EQ(GetInstantMenu()->GetLayout(), XInstantMenu::kHidden);
    EXPECT_EQ(menu->GetWidth(), 235);
    EXPECT_EQ(menu->rect.right, 800);
    EXPECT_EQ(menu->rect.bottom, 600);
    EXPECT_EQ(menu->ProfileMenu()->parent, nullptr) << "no profiles, no profile menu";
    EXPECT_EQ(menu->GetHeight(), menu->ProfileMenu()->GetHeight() + menu->MainMenu()->GetHeight());
    EXPECT_TRUE(menu->MainMenu()->IsSliding());
    EXPECT_EQ(menu->Notice()->Label()->rect.left, 4);
    EXPECT_EQ(menu->Notice()->Label()->rect.top, 600 - 13);
    EXPECT_EQ(gFocusWin, menu->MainMenu());
    EXPECT_EQ(game->launchMode, 0);
}

TEST_F(FirstMenuTest, CreateEntryPulsesOverOnePointTwoSeconds) {
    RegisterAll();
    XFirstMenu* menu = Open();
    ASSERT_TRUE(menu->CreateEntryShown());
    gFirstMenuPulse = 0.0f;
    gFirstMenuPulseRising = 1;
    host.delta = 0.1f;
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.1f};
    float lowest = 2.0f, highest = 0.0f;
    for (float pulse : expected) {
        menu->Tick();
        EXPECT_NEAR(gFirstMenuPulse, pulse, 1e-4f);
        const auto* entry = static_cast<XTiledLocalCtrlItem*>(menu->MainMenu()->GetItem(1));
        const float red = entry->GetMaterial().emissive.r;
        lowest = std::min(lowest, red);
        highest = std::max(highest, red);
    }
    EXPECT_NEAR(lowest, 0.8f, 1e-4f);
    EXPECT_NEAR(highest, 1.0f, 1e-4f);
}

// The pulse is slow motion: over a menu at rest with nothing behind it, the frames may come ten a
// second; not while the entries slide in, nor over a 3D view, whose own motion sets the rate.
TEST_F(FirstMenuTest, APulseOverAStillMenuAsksForGentleFrames) {
    RegisterAll();
    clock.step = 0.05f;
    XFirstMenu* menu = Open();
    ASSERT_TRUE(menu->CreateEntryShown());
    // Each frame's request is taken by that frame's pacing.
    auto asked = [&] {
        const double ms = GentleFramesAskedMs();
        RequestGentleFrames(0.0);
        return ms;
    };
    EXPECT_FALSE(menu->InPlace());
    menu->Tick();
    EXPECT_EQ(asked(), 0.0) << "the entries still slide";
    for (int i = 0; i < 20 && !menu->InPlace(); ++i) {
        menu->Draw();
        FrameAndTick();
    }
    ASSERT_TRUE(menu->InPlace());
    asked();
    menu->Tick();
    EXPECT_EQ(asked(), 100.0);
    // The game screen behind the menu is there in any case; only one with a replay moves.
    screen.screenHasGame = true;
    menu->Tick();
    EXPECT_EQ(asked(), 0.0) << "a replay behind the menu";
    screen.screenHasGame = false;
}

TEST_F(FirstMenuTest, CreateEntryPulsesWhereverItStands) {
    gFrontScreens.createProfileCreation = [] { return new XWin(); };
    XFirstMenu* menu = Open();
    ASSERT_TRUE(menu->CreateEntryShown());
    gFirstMenuPulse = 0.3f;
    host.delta = 0.0f;
    menu->Tick();
    const auto* create = static_cast<XTiledLocalCtrlItem*>(menu->MainMenu()->GetItem(0));
    const auto* community = static_cast<XTiledLocalCtrlItem*>(menu->MainMenu()->GetItem(1));
    EXPECT_NEAR(create->GetMaterial().emissive.r, 0.9f, 1e-4f);
    EXPECT_FALSE(create->GetMaterial() == community->GetMaterial()) << "only the create entry pulses";
}

TEST_F(FirstMenuTest, EntriesHandOverAndLeave) {
    RegisterAll();
    XFirstMenu* menu = Open();
    SetSettingString("misc", "local_alias", "me");
    menu->OnHotSeat();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(GetSettingInt("misc", "menu", 0), 32);
    EXPECT_EQ(opened, (std::vector<std::string>{"single"}));
    for (XWin* child : game->children) EXPECT_NE(child->GetName(), "main_menu_name") << "the menu has gone";

    menu = Open();
    menu->OnOptions();
    EXPECT_EQ(opened.back(), "options");
    EXPECT_EQ(gFocusWin, menu->MainMenu());
    menu->OnExit();
    EXPECT_EQ(host.calls.back(), "close");
    EXPECT_EQ(leaves, 2);
}

TEST_F(FirstMenuTest, AHotSeatAsksEachPlayersNameOnce) {
    RegisterAll();
    std::vector<int32_t> asked;
    gFrontScreens.runNameInput = [&asked](int32_t player) {
        asked.push_back(player);
        SetSettingString("misc", player == XNameInput::kSecondPlayer ? "second_alias" : "local_alias", "typed");
    };
    const struct {
        const char* first;
        const char* second;
        bool hotSeat;
        std::vector<int32_t> asked;
    } cases[] = {
        {"", "", true, {XNameInput::kFirstPlayer, XNameInput::kSecondPlayer}},
        {"me", "", true, {XNameInput::kSecondPlayer}},
        {"me", "you", true, {}},
        {"", "", false, {XNameInput::kFirstPlayer}},
        {"me", "", false, {}},
    };
    for (const auto& c : cases) {
        SetSettingString("misc", "local_alias", c.first);
        SetSettingString("misc", "second_alias", c.second);
        asked.clear();
        XFirstMenu* menu = Open();
        if (c.hotSeat)
            menu->OnHotSeat();
        else
            menu->OnSinglePlayer();
        EXPECT_EQ(asked, c.asked) << c.first << "/" << c.second << (c.hotSeat ? " hot seat" : " single");
    }
}

TEST_F(FirstMenuTest, ADialogOfTheNewScreenOutlastsTheSlideAndTheMenuGoesAfterIt) {
    // The real leave: the menu's own loop, frames drawn as the engine draws them. The screen
    // handed over opens a dialog in its first frame (a game started at once opens its first
    // message) and the menu's slide ends inside that dialog's loop.
    gFirstMenuLeaveLoop = nullptr;
    clock.step = 0.05f;
    XFirstMenu* menu = nullptr;
    auto* dialog = new uitest::TestWin(journal, "dialog");
    constexpr int kDialogFrames = 30;
    int dialogFrames = 0;
    bool menuShownAtDialogEnd = true;
    int screenFramesAfterDialog = 0;
    uitest::TestWin* screen = nullptr;
    gFrontScreens.createSinglePlayerScreen = [&]() -> XWin* {
        screen = new uitest::TestWin(journal, "screen");
        screen->onTick = [&] {
            if (engine->loopDepth() != 1) return;
            if (dialog->alive && dialogFrames == 0) {
                PushModal(dialog, true);
                RunModalLoop(dialog);
                dialog->RemoveFromParent();
            } else if (++screenFramesAfterDialog > 20) {
                engine->exitLoop(1);  // the menu's loop never ended: the test fails below
            }
        };
        return screen;
    };
    dialog->onTick = [&] {
        if (engine->loopDepth() != 2 || ++dialogFrames != kDialogFrames) return;
        menuShownAtDialogEnd = false;
        for (XWin* child : game->children) menuShownAtDialogEnd |= child->GetName() == "main_menu_name";
        dialog->Close(1);
    };
    menu = Open();
    SetSettingString("misc", "local_alias", "me");
    menu->OnHotSeat();
    EXPECT_FALSE(menuShownAtDialogEnd) << "the slide ended while the dialog ran, and the menu went with it";
    EXPECT_EQ(dialogFrames, kDialogFrames) << "the dialog's loop ran until the dialog closed";
    EXPECT_LE(screenFramesAfterDialog, 1) << "the menu's loop ended as the dialog returned";
    EXPECT_EQ(engine->loopDepth(), 0);
    for (XWin* child : game->children) EXPECT_NE(child->GetName(), "main_menu_name") << "the menu has gone";
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parent, game);
    dialog->Destroy();
}

// The menu says when it is in place, and that is when a click at an entry's resting place takes
// it: on the slide's first frames the entries still stand further right, and a click there meets
// the menu's background and is gone (the click of the walks that looked at the screen between two
// slow frames and took it for standing).
TEST_F(FirstMenuTest, AClickAtAnEntrysRestingPlaceActsOnceTheMenuIsInPlace) {
    // The entries' pieces, 32 pixels high as the game's: without them an entry has no height to
    // be hit.
    uitest::ButtonRecords entryRecords{{
        L"tolv_ttb_left 0 0 8 32 n.dds n.dds p.dds n.dds n.dds",
        L"tolv_ttb_mid 0 0 8 32 n.dds n.dds p.dds n.dds n.dds",
        L"tolv_ttb_right 0 0 8 32 n.dds n.dds p.dds n.dds n.dds",
    }};
    RegisterAll();
    clock.step = 0.05f;
    constexpr int32_t kCredits = 5;
    auto frame = [&](XFirstMenu* menu) {
        menu->Draw();
        FrameAndTick();
    };
    auto settle = [&](XFirstMenu* menu) {
        for (int i = 0; i < 20 && !menu->InPlace(); ++i) frame(menu);
        ASSERT_TRUE(menu->InPlace());
    };
    auto click = [&](XPoint at) {
        Button(0, true);
        Mouse(at.x, at.y);
        Button(0, false);
        Mouse(at.x, at.y);
    };
    // Where the credits entry rests, from a menu that has ended its slide.
    XFirstMenu* first = Open();
    ASSERT_EQ(Captions(first->MainMenu()).size(), 8u);
    EXPECT_FALSE(first->InPlace());
    settle(first);
    const XRect resting = first->MainMenu()->GetItem(kCredits)->rect;
    const XPoint at{(resting.left + resting.right) / 2, (resting.top + resting.bottom) / 2};
    first->RemoveFromParent();

    XFirstMenu* menu = Open();
    frame(menu);
    EXPECT_TRUE(menu->MainMenu()->IsSliding());
    EXPECT_FALSE(menu->InPlace());
    click(at);
    EXPECT_TRUE(opened.empty()) << "the entry was not yet where the click was";

    settle(menu);
    EXPECT_FALSE(menu->MainMenu()->IsSliding());
    EXPECT_EQ(menu->MainMenu()->GetItem(kCredits)->rect.left, resting.left);
    click(at);
    EXPECT_EQ(opened, (std::vector<std::string>{"credits"}));
}

TEST_F(FirstMenuTest, ProfileEntryWithoutLobbySwitchesAndOpensTheMenuAgain) {
    StoreProfile("ann");
    StoreProfile("bob");
    XFirstMenu* menu = Open();
    ASSERT_EQ(menu->ShownNames().size(), 2u);
    menu->OnProfileItem(menu->ProfileMenu()->GetItem(1));
    EXPECT_EQ(gOwnAlias, "bob");
    EXPECT_EQ(opened, (std::vector<std::string>{"main"}));
    ResetSettingsPath();
    gOwnAlias.clear();
}

}  // namespace
