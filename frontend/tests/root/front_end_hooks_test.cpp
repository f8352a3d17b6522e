// What the front end gives the in-game screen besides its menus: the file browser in the game's
// modes, the victory screen, the start of a scenario by name, the answers about the running game
// for the victory screen and the quick menu, and the start of a local game on a new screen. Also
// the sample sounds behind the victory and defeat groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "effects/effects_factory.h"
#include "frontend/files/file_dialog.h"
#include "frontend/files/replay_browser.h"
#include "frontend/root/front_screens.h"
#include "ingame/saves/saves_room.h"
#include "model/history/replay.h"
#include "core/base/streams/memory_stream.h"
#include "frontend/game_end/victory_dialog.h"
#include "frontend/root/ingame_links.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "frontend/tests/front_end_test_support.h"
#include "frontend/tests/game_end/game_end_test_support.h"
#include "ingame/game_main.h"
#include "model/commands/command_types.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/games/local_game.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/focus.h"
#include "ui/modal_stack.h"
#include "ui/looks/progress_bar.h"
#include "ui/tests/controls/modal_script.h"

namespace {

namespace fs = std::filesystem;

// The dialogs under test run their own loop and return only when closed. A test therefore queues
// its checks and key presses with Then and Type first, and makes the blocking call afterwards; the
// queued steps run inside that loop.
class FrontEndHooksTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::wstring>>{
                 {"stddb_ok", L"OK"}, {"stddb_cancel", L"Cancel"}, {"stddb_delete", L"Delete"},
                 {"menu_load", L"Load game"}, {"menu_savegame", L"Save game"},
                 {"menu_creatreplay", L"Save replay"}, {"menu_career_load", L"Load career"},
                 {"menu_career_save", L"Save career"}, {"filedialog_nofiles", L"No files"},
                 {"menu_statistics", L"Statistics"}, {"v_exit", L"Exit"}, {"v_playagain", L"Again"},
                 {"file_modified", L"Modified"}})
            Text(key, text);
        records = std::make_unique<uitest::ButtonRecords>(
            std::vector<std::wstring>{L"tolv_std_item 0 0 235 32 row.dds row_h.dds row_p.dds row_d.dds row_s.dds"});
        folder = dir.str() + "/savegame";
        fs::create_directories(folder);
    }
    void TearDown() override {
        // A test may leave its game screen open; it is closed while the base fixture's windows
        // still exist, before the base takes them down.
        XGameMain::CloseCurrent();
        ModalScriptFixture::TearDown();
    }
    // Checks the browser in front once the loop runs, then leaves it with the character.
    void ExpectBrowser(uint32_t mode, uint32_t leaveWith) {
        Then([this, mode] {
            auto* browser = dynamic_cast<XFileDialog*>(FrontModal());
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->GetFlags(), mode);
            seenTitles.push_back(XFileDialog::TitleKey(browser->GetFlags()));
            seenNames.push_back(browser->NameField()->GetText());
        });
        Type(leaveWith);
    }

    std::unique_ptr<uitest::ButtonRecords> records;
    std::string folder;
    std::vector<std::string> seenTitles;
    std::vector<std::wstring> seenNames;
    XFrontEndSide side;
    fetest::RecordingFileBrowserHost browserHost;
};

TEST_F(FrontEndHooksTest, FileBrowserInTheGamesModes) {
    struct Case {
        uint32_t mode;
        const char* extension;
        const char* title;
    } cases[] = {
        {22, ".rep", "menu_creatreplay"},
        {37, ".svg", "menu_load"},
        {38, ".svg", "menu_savegame"},
        {69, ".svg", "menu_career_load"},
        {70, ".svg", "menu_career_save"},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a path cleared by the browser can be told from one it never
        // wrote. The return value is 1 for a cancelled browser and 0 for an accepted one.
        std::string path = "untouched";
        ExpectBrowser(c.mode, 27);
        EXPECT_EQ(side.RunFileDialog(c.mode, folder, c.extension, "", &path), 1) << c.mode;
        EXPECT_EQ(path, "") << "a cancelled browser gives no path";
        EXPECT_EQ(FrontModal(), nullptr) << "the browser is gone";
    }
    std::vector<std::string> titles;
    for (const Case& c : cases) titles.push_back(c.title);
    EXPECT_EQ(seenTitles, titles);
}

TEST_F(FrontEndHooksTest, FileBrowserSavesUnderTheProposedName) {
    std::string path;
    ExpectBrowser(38, 13);
    // The proposed name has no extension; accepting it unchanged gives "e2e.svg" inside the folder
    // passed in.
    EXPECT_EQ(side.RunFileDialog(38, folder, ".svg", "e2e", &path), 0);
    EXPECT_EQ(seenNames, (std::vector<std::wstring>{L"e2e"}));
    EXPECT_EQ(fs::path(path).filename(), "e2e.svg");
    EXPECT_EQ(fs::path(path).parent_path().filename(), "savegame");
    EXPECT_FALSE(fs::exists(path)) << "the browser writes nothing itself";

    // Loading it back offers the file written meanwhile; an empty folder offers nothing.
    std::ofstream(path) << "x";
    ExpectBrowser(37, 27);
    // This folder was never created, yet the browser still opens and can be cancelled. The path
    // still holds the save name from above, so the empty result shows that it was cleared.
    EXPECT_EQ(side.RunFileDialog(37, dir.str() + "/empty_nowhere", ".svg", "", &path), 1);
    EXPECT_EQ(path, "");
}

TEST_F(FrontEndHooksTest, ReplayBrowserOfTheMainMenu) {
    InstallReplayBrowser();
    EXPECT_TRUE(static_cast<bool>(gFrontScreens.runReplayBrowser)) << "the main menu offers its replay entry";
    // gFrontScreens is global, so the installed entry is taken out again to keep it from reaching
    // other tests. The calls below use RunReplayBrowser directly and don't need it.
    gFrontScreens = XFrontScreens{};
    const std::string replays = dir.str() + "/replays";
    fs::create_directories(replays);
    // Both streams stay empty: the browser has to list and return the replay, not play it.
    XMemoryStream countries, commands;
    ASSERT_TRUE(WriteReplay(replays + "/duel.rep", "Title", 0, "planet.map", 2, 1, 0, 1, countries, commands, L"A",
                            L"B", 4, 0));
    browserHost.status["planet.map"] = 32;
    std::string path = "untouched";
    // 0x15 is the mode that RunReplayBrowser is expected to choose itself, as the call takes only
    // a folder and a path. The first run accepts the replay, the second cancels while the path
    // still holds duel.rep.
    ExpectBrowser(0x15, 13);
    EXPECT_EQ(RunReplayBrowser(replays, &path), 0);
    EXPECT_EQ(fs::path(path).filename(), "duel.rep");
    EXPECT_EQ(fs::path(path).parent_path().filename(), "replays");
    ExpectBrowser(0x15, 27);
    EXPECT_EQ(RunReplayBrowser(replays, &path), 1);
    EXPECT_EQ(path, "") << "a cancelled browser gives no path";
    EXPECT_EQ(FrontModal(), nullptr) << "the browser is gone";
    EXPECT_EQ(seenTitles, (std::vector<std::string>{"menu_replay", "menu_replay"}));
}

TEST_F(FrontEndHooksTest, VictoryScreenReportsTheClosingButton) {
    // Has to exist before the first dialog opens, since it records the sound played on opening. It
    // serves both dialogs, so the second sound is counted and not looked for at the front.
    fetest::RecordingGameEndLink link;
    Then([] {
        auto* victory = dynamic_cast<XVictoryDialog*>(FrontModal());
        ASSERT_NE(victory, nullptr);
        EXPECT_EQ(victory->Buttons()->GetButtonCount(), 3);
        victory->Buttons()->GetButton(2)->callback();  // "v_exit"
    });
    std::string loadPath = "untouched";
    // The result is one of the bits passed in. 0x025 is 0x020 + 0x004 + 0x001 and gives three
    // buttons, of which the exit button answers 0x004. The defeat call passes only 0x002 and gets
    // it back from its first button.
    EXPECT_EQ(side.RunVictoryDialog(0x025, L"Tester", true, &loadPath, nullptr), 0x004u);
    EXPECT_EQ(loadPath, "");
    EXPECT_EQ(link.calls.front(), "sound 620");

    Then([] {
        auto* defeat = dynamic_cast<XVictoryDialog*>(FrontModal());
        ASSERT_NE(defeat, nullptr);
        defeat->Buttons()->GetButton(0)->callback();  // "v_playagain"
    });
    EXPECT_EQ(side.RunVictoryDialog(0x002, L"Tester", false, &loadPath, nullptr), 0x002u);
    EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "sound 608"), 1);
    EXPECT_EQ(FrontModal(), nullptr);
}

TEST_F(FrontEndHooksTest, StartScenarioGoesThroughTheLocalGameStart) {
    fetest::RecordingGameScreen screen;
    fetest::RecordingMenuHost menuHost;
    EXPECT_TRUE(side.StartScenario("next.scl", 1, 1));
    // The order matters: the screen is created, the game is built on it, and only then is it
    // shown. The bare scenario name gets the training folder put in front.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"new screen", "start ./scenarios/train/next.scl", "show"}));
    // With the game failing to build, the start answers false and one message reaches the menu
    // host. As that host has been there since before the successful start, the count also shows
    // that success reported nothing.
    screen.gameBuilds = false;
    EXPECT_FALSE(side.StartScenario("next.scl", 2, 1));
    EXPECT_EQ(menuHost.texts.size(), 1u);
}

TEST_F(FrontEndHooksTest, GameEndAnswersWithoutAScreen) {
    XGameEndSide end;
    EXPECT_FALSE(end.HasGame());
    EXPECT_EQ(end.ModeFlags(), 0);
    EXPECT_EQ(end.Phase(), 0);
    EXPECT_EQ(end.GameType(), 0);
    // Without a screen the numeric answers are zero, except the local side, which falls back to 1.
    EXPECT_EQ(end.LocalSide(), 1);
    EXPECT_EQ(end.CountLocalEndTurns(), 0);
    EXPECT_EQ(end.CountSideOneEndTurnsBefore(), 0);
    EXPECT_FALSE(end.SavedSinceLastAction());
    // These have no result to check; with no game to act on they only have to return.
    end.Surrender(1);
    end.ShowStatistics();
    end.ShowObjectives();
    end.SaveGameDialog();
    end.LoadGameDialog();
}

TEST_F(FrontEndHooksTest, GameEndAnswersOverTheScreen) {
    XGameEndSide end;
    auto* screen = new XGameMain();
    root->AddChild(screen, false);
    auto game = std::make_unique<XGameData>();
    game->SetModeFlags(0x21);
    game->SetPhase(2);
    // Taken before the move, because SetGame hands the game to the screen and leaves the
    // unique_ptr empty. The pointer stays usable as long as the screen keeps this game.
    XGameData* data = game.get();
    screen->SetGame(std::move(game));
    EXPECT_TRUE(end.HasGame());
    EXPECT_EQ(end.ModeFlags(), 0x21);
    EXPECT_EQ(end.Phase(), 2);
    EXPECT_EQ(end.LocalSide(), data->GetLocalSide());
    EXPECT_FALSE(end.SavedSinceLastAction());
    screen->Saves().MarkSaved();
    EXPECT_TRUE(end.SavedSinceLastAction());

    // Surrender is an ordinary command of the screen's pipeline: it lands in the main history.
    end.Surrender(data->GetLocalSide());
    // The command is looked up in the game's own history and not in the answer object, which shows
    // that the surrender was really carried out.
    const XBasicCmd* surrender = data->GetMainHistory().GetCurrent();
    ASSERT_NE(surrender, nullptr);
    EXPECT_EQ(surrender->GetTypeId(), cmdtype::kSurrender);
}

TEST_F(FrontEndHooksTest, LocalGameStartOnANewScreen) {
    XInGameScreenLink link;
    EXPECT_FALSE(link.StartLocalGame("./scenarios/train/x.scl", XLocalGameOptions{})) << "no screen yet";
    link.NewGameScreen();
    ASSERT_NE(gGameMain, nullptr);
    XGameMain* screen = gGameMain;
    EXPECT_EQ(screen->parent, nullptr) << "not shown before its game starts";
    // A scenario that does not exist builds no game: the screen keeps none.
    EXPECT_FALSE(link.StartLocalGame(dir.str() + "/absent.scl", XLocalGameOptions{}));
    // A failed start leaves the screen itself in place, current but without a game, so the caller
    // has to close it.
    EXPECT_EQ(screen->GetGame(), nullptr);
    link.CloseCurrentGame();
    EXPECT_EQ(gGameMain, nullptr);

    link.NewGameScreen();
    // The earlier pointer belonged to the screen just closed and must not be used again, so it is
    // fetched anew.
    screen = gGameMain;
    screen->SetGame(std::make_unique<XGameData>());
    link.ShowStartedGame(root);
    // Showing the game both hangs the screen under the given window and gives it the focus.
    EXPECT_EQ(screen->parent, root);
    EXPECT_EQ(gFocusWin, screen);
}

// The victory screen plays group 620 and the defeat screen 608: each of their variants is a
// sound template whose file the sample sounds make.
TEST(VictorySoundGroups, EveryVariantHasASampleSound) {
    std::ifstream list(qrvtest::SourcePath("content/sound/interface_sounds.txt"));
    ASSERT_TRUE(list.good());
    std::set<std::string> made;
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string format, seconds, rate, channels, recipe, name;
        // Only lines with at least six words count; blank and shorter ones are skipped. The format
        // comes first and the name sixth, and they are joined as name.format to match the file
        // names in the sound templates.
        if (words >> format >> seconds >> rate >> channels >> recipe >> name) made.insert(name + "." + format);
    }
    enEffectsFactory bank;
    for (int32_t group : {XVictoryDialog::kVictorySoundGroup, XVictoryDialog::kDefeatSoundGroup}) {
        // Each group spans twelve consecutive kinds: 608 to 619 for defeat and 620 to 631 for
        // victory, so the two ranges adjoin without overlapping.
        for (int32_t kind = group; kind < group + 12; ++kind) {
            const enEffectsCreationParameters* entry = bank.templateEntry(kind);
            // An ASSERT, because the entry is dereferenced on the next lines.
            ASSERT_NE(entry, nullptr) << kind;
            EXPECT_EQ(entry->EffectClassType, 8) << kind << " is a sound";
            EXPECT_EQ(made.count(entry->FileName), 1u) << kind << ": " << entry->FileName;
        }
    }
}

}  // namespace
