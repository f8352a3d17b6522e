// The saves room needs nothing of the screen but XSavesScreen: given a screen of its own that only
// records what it is asked, the file browser's choice goes to the screen's own save and load (so
// that a screen's override sees it), a game kept on the game server or a cancelled browser asks
// nothing, and a save or replay that is refused, or a screen without a game, leaves the screen's
// game alone: nothing is dropped, started or cleared.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_screen.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/saves/saves_test_support.h"
#include "model/game_data.h"
#include "model/game_phases.h"

namespace {

// Answers with its own game and window, and records every request that acts.
class RecordingSavesScreen : public XSavesScreen {
public:
    // The pointer is dereferenced unchecked, so the fixture has to set the window before the room
    // asks for it.
    XWin& Window() override { return *window; }
    XGameData* Game() override { return game; }
    XAITemplate* ComputerPlayer() override { return nullptr; }
    void DropGames() override { Note("drop games"); }
    void HoldGames(std::unique_ptr<XGameData>, std::unique_ptr<XGameData>) override { Note("hold games"); }
    void StartHeldGames() override { Note("start held games"); }
    void StartGame(std::unique_ptr<XGameData>, std::unique_ptr<XGameData>) override { Note("start game"); }
    void SetWatchMode(bool watching) override { Note(watching ? "watch" : "play"); }
    void ResumePlayback() override { Note("resume playback"); }

    void RemoveHistoryModels() override { Note("remove history models"); }
    void ClearAllUnitModels() override { Note("clear unit models"); }
    void ClearCountryMarkers() override { Note("clear country markers"); }
    void ClearHoverMarks() override { Note("clear hover"); }
    void HideNewUnitChooser() override { Note("hide chooser"); }
    void ForgetVictoryResult() override { Note("forget victory"); }
    void ClearPendingScriptEvents() override { Note("clear events"); }

    void TakePhaseSnapshot() override { Note("snapshot"); }
    void ShowFireArrowsOfUnit(int32_t) override { Note("fire arrows"); }
    void MarkSpentCountries(const std::vector<int32_t>&) override { Note("spent countries"); }
    void RefreshCountryPanel() override { Note("country panel"); }
    void CloseChooser() override { Note("close chooser"); }
    void ClearSelection() override { Note("clear selection"); }
    void SetPhase(int32_t phase) override { Note("phase " + std::to_string(phase)); }
    void ShowHotSeatTurn() override { Note("hot seat turn"); }
    void SetChooserPhase(int32_t phase) override { Note("chooser " + std::to_string(phase)); }

    // Reports success without touching the disk, so the room goes on as after a good save while
    // the call list alone tells what was asked.
    bool WriteSaveGameFile(const std::string& path) override {
        Note("write " + path);
        return true;
    }
    bool LoadSavedGame(const std::string& path) override {
        Note("load " + path);
        return true;
    }

    void Note(const std::string& call) { calls.push_back(call); }

    // Neither pointer owns anything: the fixture keeps the game alive and has to update this one
    // whenever its own changes.
    XGameData* game = nullptr;
    XWin* window = nullptr;
    std::vector<std::string> calls;
};

class SavesRoomAloneTest : public ingametest::ScreenFixture {
protected:
    // The base fixture is set up first, and its front end is then replaced by the browser whose
    // answers the tests choose.
    void SetUp() override {
        ScreenFixture::SetUp();
        SetFrontEndLink(&browser);
        // Any window of the tree stands for the screen's.
        screen.window = menu;
    }
    void TearDown() override {
        // The link goes back to the base fixture's front end before that fixture is torn down, so
        // it does not keep pointing at a member of this object.
        SetFrontEndLink(&front);
        ScreenFixture::TearDown();
    }
    // Assigning the new game destroys the one before, so the screen's plain pointer has to be
    // renewed right after it.
    void Play(int32_t modeFlags) {
        game = BareGame(modeFlags, kPhaseCombat);
        screen.game = game.get();
    }
    // Writes a file that exists and can be opened but has no valid content, so a refusal has to
    // come from reading it and not from a missing file.
    std::string Garbage(const std::string& name) const {
        const std::string path = dir.str() + "/" + name;
        std::ofstream(path, std::ios::binary) << "not a file of the game";
        return path;
    }

    savestest::BrowsingFrontEnd browser;
    std::unique_ptr<XGameData> game;
    RecordingSavesScreen screen;
    // The room is built from a reference to the screen and so is declared after it: members are
    // built in this order and destroyed in reverse.
    XSavesRoom room{screen};
};

TEST_F(SavesRoomAloneTest, TheBrowsersChoiceGoesToTheScreensOwnSaveAndLoad) {
    Play(kModeHotSeat);
    browser.chosen = dir.str() + "/chosen.svg";
    room.SaveGameDialog();
    room.LoadGameDialog();
    // One list holds both calls, so it also checks that saving asks for a write alone and loading
    // for a load alone.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"write " + browser.chosen, "load " + browser.chosen}));
    EXPECT_EQ(browser.dialogs.size(), 2u);
}

TEST_F(SavesRoomAloneTest, AServerGameACancelledBrowserOrNoGameAsksTheScreenNothing) {
    struct Case {
        const char* what;
        int32_t modeFlags;  // -1: no game
        int32_t answer;
        // A save and a load together: 0 and 0 for the server game, 1 and 1 when cancelled, 0 and 1
        // without a game, as there is nothing to save but still something to load.
        size_t dialogs;     // browsers opened by a save and a load
    };
    const Case cases[] = {
        {"a game kept on the game server", kModeNetwork, 0, 0},
        {"a cancelled browser", kModeHotSeat, 1, 2},
        {"no game (the load browser still opens)", -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.calls.clear();
        browser.dialogs.clear();
        browser.answer = c.answer;
        browser.chosen = dir.str() + "/chosen.svg";
        if (c.modeFlags < 0) {
            // Both pointers are cleared, since the screen's own would otherwise still lead to the
            // game of the case before.
            game.reset();
            screen.game = nullptr;
        } else {
            Play(c.modeFlags);
        }
        room.SaveGameDialog();
        room.LoadGameDialog();
        // The message is evaluated just when the check fails, and then the list has a first entry,
        // so front is not called on an empty list.
        EXPECT_TRUE(screen.calls.empty()) << screen.calls.front();
        EXPECT_EQ(browser.dialogs.size(), c.dialogs);
    }
}

TEST_F(SavesRoomAloneTest, ARefusedSaveOrReplayLeavesTheScreensGameAlone) {
    Play(kModeHotSeat);
    // The flag is set beforehand, so finding it still set at the end shows that no refusal cleared
    // it.
    room.MarkSaved();
    EXPECT_FALSE(room.LoadSavedGame(dir.str() + "/missing.svg"));
    EXPECT_FALSE(room.LoadSavedGame(Garbage("garbage.svg")));
    EXPECT_FALSE(room.LoadReplay(dir.str() + "/missing.rep", true, 0, 0));
    const std::string replay = Garbage("garbage.rep");
    EXPECT_FALSE(room.LoadReplay(replay, false, 0, 1));
    EXPECT_TRUE(screen.calls.empty()) << screen.calls.front();
    EXPECT_TRUE(room.IsSaved());
    EXPECT_TRUE(room.ReplayPath().empty());
    EXPECT_GT(std::filesystem::file_size(replay), 0u) << "a refused replay is not consumed";
}

// Play is not called, so the screen has no game from the start, and the room has to notice that
// before it opens a file or a browser.
TEST_F(SavesRoomAloneTest, WithoutAGameNothingIsWrittenOrReplayed) {
    const std::string path = dir.str() + "/none.svg";
    EXPECT_FALSE(room.WriteSaveGameFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(room.IsSaved());
    // With a path set, a replay cannot be turned down merely for want of one, and the last check
    // shows that the path outlives the refused calls.
    room.SetReplayPath("shown.rep");
    room.ReplayWholeGame();
    room.SaveReplayDialog();
    EXPECT_TRUE(screen.calls.empty()) << screen.calls.front();
    EXPECT_TRUE(browser.dialogs.empty());
    EXPECT_EQ(room.ReplayPath(), "shown.rep");
}

}  // namespace
