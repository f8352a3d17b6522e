// The victory screen: its buttons in the table's order, which of them close it and with what
// action, the campaign text, the sound group, the music swap and its end, the load button with
// the file browser, and the network exit check.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/files/file_dialog.h"
#include "frontend/game_end/victory_dialog.h"
#include "ingame/saves/saved_game_folders.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "frontend/tests/game_end/game_end_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/modal_stack.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Drives the screen without a running game: the link records the sounds, music and requests the
// screen sends out and supplies the game state it asks for. Dialogs opened by a press are answered
// by steps queued with Then.
class VictoryDialogTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::wstring>>{
                 {"menu_creatreplay", L"Save replay"}, {"menu_statistics", L"Statistics"},
                 {"v_playagain", L"Play again"},      {"menu_load", L"Load"},
                 {"v_playnext", L"Next"},             {"v_revange", L"Revenge"},
                 {"v_exit", L"Exit"},                 {"stddb_ok", L"OK"},
                 {"warning_083", L"Campaign won"},     {"stddb_cancel", L"Cancel"},
                 {"stddb_delete", L"Delete"},          {"file_modified", L"Modified"}})
            Text(key, text);
    }

    // Reads the captions in the block's own order, so one comparison checks both which buttons
    // exist and how they are sorted.
    static std::vector<std::wstring> Captions(XVictoryDialog* d) {
        std::vector<std::wstring> captions;
        for (int32_t i = 0; i < d->Buttons()->GetButtonCount(); ++i) {
            std::wstring caption;
            d->Buttons()->GetButton(i)->button->GetText(caption);
            captions.push_back(caption);
        }
        return captions;
    }
    // Runs the callback directly, with no mouse or hit test. The index counts only the buttons
    // present: with flags 0x404 it is 0 for Load, since Load stands before Exit.
    static void Press(XVictoryDialog* d, int32_t index) { d->Buttons()->GetButton(index)->callback(); }
    // Screens made here belong to the fixture, which destroys them in TearDown; a test must not
    // destroy them as well.
    XVictoryDialog* Make(uint32_t flags, bool victory, const std::wstring& player = L"") {
        auto* d = new XVictoryDialog(flags, player, victory);
        root->AddChild(d, true);
        made.push_back(d);
        return d;
    }
    void TearDown() override {
        // Closing takes a screen from its parent but does not destroy it, which is why tests can
        // still read its action afterwards. So closed screens are destroyed here too, before the
        // base fixture goes.
        for (XVictoryDialog* d : made) d->Destroy();
        ModalScriptFixture::TearDown();
    }

    fetest::RecordingGameEndLink link;
    std::vector<XVictoryDialog*> made;
};

TEST_F(VictoryDialogTest, ButtonsInTheTablesOrder) {
    // The order is not that of the bits: Exit, 0x004, comes after Load, 0x400. The flags 0x7FF set
    // eleven bits but give nine buttons, because 0x008 and 0x100 make none; 0x900 gives an empty
    // block.
    const struct {
        uint32_t flags;
        std::vector<std::wstring> captions;
    } cases[] = {
        {0x025, {L"Save replay", L"Statistics", L"Exit"}},
        {0x7FF, {L"Save replay", L"Statistics", L"Play again", L"Load", L"Next", L"Revenge", L"Exit", L"OK", L"Next"}},
        {0x240, {L"OK", L"Next"}},
        {0x092, {L"Play again", L"Next", L"Revenge"}},
        {0x900, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Captions(Make(c.flags, true)), c.captions) << std::hex << c.flags;
}

TEST_F(VictoryDialogTest, OnlyTheClosingButtonsClose) {
    XVictoryDialog* d = Make(0x025, true);
    Press(d, 0);
    Press(d, 1);
    // The sound comes from building the screen, the other two entries from the presses.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"sound 620", "save replay", "statistics"}));
    EXPECT_NE(d->parent, nullptr) << "saving a replay and the statistics keep the screen";
    EXPECT_EQ(d->GetChosenAction(), 0u);
    // Index 2 is Exit. Its flag, 0x004, becomes both the chosen action and the window's result.
    Press(d, 2);
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_EQ(d->GetChosenAction(), 0x004u);
    EXPECT_EQ(d->result, 0x004);

    // Each flag alone makes a single button, so index 0 is the one meant, and the action must
    // equal the flag. Load is left to its own test because it goes through the file browser first.
    for (const uint32_t flag : {0x002u, 0x010u, 0x040u, 0x080u, 0x200u}) {
        XVictoryDialog* one = Make(flag, false);
        Press(one, 0);
        EXPECT_EQ(one->GetChosenAction(), flag);
        EXPECT_EQ(one->parent, nullptr) << std::hex << flag;
    }
}

// The game behind the screen is replayed from its start once the screen is built: the statistics
// are made with the screen, and each press shows that same dialog, the game as it ended.
TEST_F(VictoryDialogTest, StatisticsAreMadeWithTheScreenAndShownOnEachPress) {
    // Must be set before Make, as the link is asked for the statistics while the screen is being
    // built.
    link.statisticsAtBuild = true;
    XVictoryDialog* d = Make(0x025, true);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"sound 620", "statistics made"}));
    // Emptied so that the later check for no calls covers the presses alone.
    link.calls.clear();
    std::vector<XWin*> shown;
    for (int press = 0; press < 2; ++press) {
        // Queued before the press, because the dialog runs modally inside the press and needs this
        // step to close it.
        Then([&] {
            shown.push_back(FrontModal());
            ASSERT_NE(FrontModal(), d);
            FrontModal()->Close(1);
        });
        Press(d, 1);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], nullptr);
    // The same pointer twice also means that closing the dialog after the first press must leave
    // it usable for the second.
    EXPECT_EQ(shown[0], shown[1]) << "the dialog made with the screen, not one of the game behind it";
    EXPECT_TRUE(link.calls.empty()) << "the running game's statistics are not asked";
    EXPECT_NE(d->parent, nullptr) << "the screen stays";
    EXPECT_EQ(unanswered, 0);
}

TEST_F(VictoryDialogTest, CampaignTextOnlyOnAVictory) {
    // The label needs three things together: the flag 0x100, a victory and a text that is not
    // empty. Each null check below takes away one of them.
    XVictoryDialog* won = Make(0x104, true);
    ASSERT_NE(won->CampaignText(), nullptr);
    EXPECT_EQ(won->CampaignText()->GetText(), L"Campaign won");
    EXPECT_EQ(won->CampaignText()->rect.top - won->rect.top, 250);
    const int32_t textLeft = won->CampaignText()->rect.left - won->rect.left;
    EXPECT_EQ(textLeft, (440 - won->CampaignText()->GetWidth()) / 2);
    EXPECT_EQ(Make(0x104, false)->CampaignText(), nullptr) << "a defeat shows no campaign text";
    EXPECT_EQ(Make(0x004, true)->CampaignText(), nullptr);
    // The text is looked up when a screen is built, so the change counts for the next Make.
    Text("warning_083", L"");
    EXPECT_EQ(Make(0x104, true)->CampaignText(), nullptr) << "an empty text makes no label";
}

TEST_F(VictoryDialogTest, ThePlayersNameUnderTheHeadline) {
    Text("warning_083", L"Campaign won");
    for (const bool victory : {true, false}) {
        XVictoryDialog* d = Make(0x104, victory, L"Rival");
        ASSERT_NE(d->PlayerName(), nullptr);
        EXPECT_EQ(d->PlayerName()->GetText(), L"Rival");
        // With the campaign text at 250, the name's label may be at most 38 pixels high before the
        // two overlap.
        EXPECT_EQ(d->PlayerName()->rect.top - d->rect.top, 212);
        EXPECT_EQ(d->PlayerName()->rect.left - d->rect.left, (440 - d->PlayerName()->GetWidth()) / 2);
        // A defeat has the name but no campaign text, so the pointer is null in the second round.
        if (d->CampaignText()) {
            EXPECT_GE(d->CampaignText()->rect.top, d->PlayerName()->rect.bottom) << "the two texts do not overlap";
        }
    }
    EXPECT_EQ(Make(0x004, true)->PlayerName(), nullptr) << "no name, no label";
}

TEST_F(VictoryDialogTest, SoundGroupUnlessTheFlagsAreEight) {
    const struct {
        // The value 9 contains the bit 8 and the defeat still sounds; only the plain 8 is silent
        // here.
        int32_t modeFlags;
        bool victory;
        std::vector<std::string> calls;
    } cases[] = {
        {1, true, {"sound 620"}}, {1, false, {"sound 608"}}, {8, true, {}}, {9, false, {"sound 608"}}, {0x200, true, {"sound 620"}},
    };
    for (const auto& c : cases) {
        link.calls.clear();
        link.modeFlags = c.modeFlags;
        Make(0x4, c.victory);
        EXPECT_EQ(link.calls, c.calls) << c.modeFlags;
    }
}

TEST_F(VictoryDialogTest, MusicSwappedAndClearedAtTheEnd) {
    // Built with new instead of Make, since the test destroys the screen itself to see the music
    // cleared; TearDown would otherwise destroy it a second time.
    auto* win = new XVictoryDialog(0x4, L"", true);
    EXPECT_EQ(link.music, (std::vector<std::string>{"play victory.ogg"}));
    win->Destroy();
    EXPECT_EQ(link.music, (std::vector<std::string>{"play victory.ogg", "clear"}));
    link.music.clear();
    auto* lose = new XVictoryDialog(0x4, L"", false);
    lose->Destroy();
    EXPECT_EQ(link.music, (std::vector<std::string>{"play defeat.ogg", "clear"}));
}

TEST_F(VictoryDialogTest, LayoutCentredWithTheButtonsAt325) {
    XVictoryDialog* d = Make(0x025, true);
    EXPECT_EQ(d->GetWidth(), 440);
    EXPECT_EQ(d->GetHeight(), 390);
    // On the 800 x 600 screen the corner comes to 180 and 105.
    EXPECT_EQ(d->rect.left, (800 - 440) / 2);
    EXPECT_EQ(d->rect.top, (600 - 390) / 2);
    EXPECT_EQ(d->Buttons()->rect.top - d->rect.top, 325);
    EXPECT_EQ(d->Buttons()->rect.left - d->rect.left, (440 - d->Buttons()->GetWidth()) / 2);
}

TEST_F(VictoryDialogTest, LoadThroughTheFileBrowser) {
    fetest::FakeFolderLister lister;
    fetest::RecordingFileBrowserHost host;
    // The browser opens on the saves of the user data folder.
    const std::string saves = FullFolderPath(SavedGameFolder(0));
    const std::string career = FullFolderPath(SavedGameFolder(kGameModeCareer));
    EXPECT_NE(saves.find("/savegame"), std::string::npos);
    // Each folder holds one file with its own name, so the path returned at the end shows which
    // folder was used.
    lister.File(saves, "a.svg", 5);
    lister.File(career, "c.svg", 5);
    host.status[""] = 32;

    // Cancelled: the screen stays.
    XVictoryDialog* d = Make(0x404, true);
    uint32_t seenFlags = 0;
    // A failed ASSERT in here leaves only the lambda, not the test, so the values it stores are
    // checked again after the press.
    Then([&] {
        auto* browser = dynamic_cast<XFileDialog*>(FrontModal());
        ASSERT_NE(browser, nullptr);
        seenFlags = browser->GetFlags();
        browser->Cancel();
    });
    Press(d, 0);
    EXPECT_EQ(seenFlags, 0x25u);
    EXPECT_NE(d->parent, nullptr);
    EXPECT_EQ(d->GetChosenAction(), 0u);

    // Accepted in a career game: the career folder, action 0x400 and the path.
    link.modeFlags = 0x41;
    std::string seenFolder;
    // The screen was built before the mode changed and still opens the career folder, so the mode
    // is read at the press. It also shows that a cancelled browser can be opened again.
    Then([&] {
        auto* browser = dynamic_cast<XFileDialog*>(FrontModal());
        ASSERT_NE(browser, nullptr);
        seenFlags = browser->GetFlags();
        seenFolder = browser->GetFolder();
        // Accepts without picking a file first; the folder's only file, c.svg, is the one taken.
        browser->Accept();
    });
    Press(d, 0);
    EXPECT_EQ(seenFlags, 0x45u);
    EXPECT_EQ(seenFolder, career);
    EXPECT_EQ(d->GetChosenAction(), 0x400u);
    EXPECT_EQ(d->GetLoadPath(), career + "/c.svg");
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(VictoryDialogTest, NetworkExitAsksWhileTheOpponentsTurnIsMissing) {
    // The question comes only when 0x800 is set and it is not the local player's move. The state
    // is refreshed before asking; answer 0 keeps the screen and 1 closes it.
    const struct {
        uint32_t flags;
        bool localToMove;
        int32_t answer;
        std::vector<std::string> calls;
        bool closes;
    } cases[] = {
        {0x004, false, 0, {}, true},
        {0x804, true, 0, {}, true},
        {0x804, false, 0, {"refresh", "ask network_lag_whattodo ok/cancel"}, false},
        {0x804, false, 1, {"refresh", "ask network_lag_whattodo ok/cancel"}, true},
    };
    for (const auto& c : cases) {
        link.modeFlags = 8;  // no sound call in the way
        link.localToMove = c.localToMove;
        link.answers = {c.answer};
        // Cleared before Make, so a call made while building would show up in the comparison as
        // well.
        link.calls.clear();
        XVictoryDialog* d = Make(c.flags, true);
        // The flag 0x800 makes no button, so Exit is at index 0 in every case.
        Press(d, 0);
        EXPECT_EQ(link.calls, c.calls);
        EXPECT_EQ(d->parent == nullptr, c.closes);
        // The action is the button's 0x004 without the 0x800, and a refused exit leaves it at 0.
        EXPECT_EQ(d->GetChosenAction(), c.closes ? 0x004u : 0u);
    }
}

}  // namespace
