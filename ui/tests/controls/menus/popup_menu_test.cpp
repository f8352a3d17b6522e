// The context menu: drawn only with entries, moved to the mouse point with its frame, closed by a
// click elsewhere as the window tree's context menu; and the folder scan of the menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/tests/support/log_capture.h"
#include "ui/controls/menus/context_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/directory_has_files.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/wait_cursor.h"
#include "ui/tests/controls/controls_test_support.h"

namespace popup_menu_test {

// The context menu and its factory are globals that outlast a test, so the teardown here resets
// both.
class PopupMenuTest : public uitest::ControlsFixture {
protected:
    // The menu is destroyed while the fixture's window tree still exists. The factory is cleared
    // as well, so the next test starts without a popup context menu chosen.
    void TearDown() override {
        DestroyContextMenu();
        gContextMenuFactory = nullptr;
        ControlsFixture::TearDown();
    }
};

TEST_F(PopupMenuTest, DrawsNothingWithoutEntries) {
    auto* menu = new XPopupMenu();
    root->AddChild(menu, true);
    // Opening places the menu and its frame even when there is nothing to show; only the drawing
    // depends on the entries.
    menu->OpenAt({300, 200});
    EXPECT_EQ(menu->rect.left, 300);
    EXPECT_EQ(menu->rect.top, 200);
    EXPECT_EQ(menu->Frame()->rect.left, 300);
    EXPECT_EQ(menu->Frame()->rect.right, 300 + menu->Frame()->GetWidth());
    // Cleared so that the check sees the draws of this one call and nothing from before.
    target.draws.clear();
    menu->Draw();
    EXPECT_TRUE(target.draws.empty());

    auto* entry = new uitest::TestWin(journal, "entry", XRect{0, 0, 50, 20});
    menu->AddEntry(entry);
    // This puts the entry 5 right of and 10 below the menu's corner at (300, 200). Opening at (10,
    // 20) keeps that distance, which gives (15, 30).
    entry->MoveTo(305, 210);
    menu->OpenAt({10, 20});
    EXPECT_EQ(entry->rect.left, 15) << "entries move with the menu";
    EXPECT_EQ(entry->rect.top, 30);
    target.draws.clear();
    menu->Draw();
    ASSERT_FALSE(target.draws.empty());
    EXPECT_EQ(target.draws.front(), "stretch 8513.dds 0,0-800,600") << "the screen is dimmed first";
    EXPECT_EQ(journal.Count("entry draw"), 1);

    // Closing takes the menu out of the tree and destroys its entries, so the entry pointer is
    // dead from here on. The menu itself lives on without a parent, and the test has to destroy
    // it.
    menu->Close();
    EXPECT_EQ(menu->parent, nullptr);
    EXPECT_EQ(menu->GetEntryCount(), 0);
    EXPECT_EQ(journal.Count("entry freed"), 1) << "entries are destroyed with their removal";
    menu->Destroy();
}

TEST_F(PopupMenuTest, ClickElsewhereClosesTheContextMenu) {
    // The kind of menu is chosen first, then the global menu is created from that choice.
    UsePopupContextMenu();
    CreateContextMenu();
    ASSERT_NE(gContextMenu, nullptr);
    auto* owner = Child(root, "owner", XRect{100, 100, 200, 200});
    int fills = 0;
    // The second callback is the one that fills the menu when it opens. It counts its calls and
    // returns 0 when it is given a window, 1 when not; the counter is captured by reference and so
    // has to outlive the owner's use of it.
    owner->SetContextMenu(XCallback<XWin*>(), XCallback<XWin*>([&fills](XWin* menu) {
                              ++fills;
                              return menu ? 0 : 1;
                          }));
    // The point lies inside the owner, which spans 100 to 200 both ways. Press and release each
    // get a frame of their own, so the tree sees them as two separate changes.
    Mouse(150, 150);
    Button(kMouseRight, true);
    Frame();
    Button(kMouseRight, false);
    Frame();
    ASSERT_TRUE(IsContextMenuOpen());
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(gContextMenu->Owner(), owner);
    EXPECT_EQ(gContextMenu->Window()->rect.left, 150);
    // A point outside the owner and away from where the menu was opened. Closing clears the owner
    // but leaves the global menu object in place, ready to be opened again.
    Mouse(400, 400);
    Button(kMouseLeft, true);
    Frame();
    Button(kMouseLeft, false);
    Frame();
    EXPECT_FALSE(IsContextMenuOpen());
    EXPECT_EQ(gContextMenu->Owner(), nullptr);
}

// Runs the folder scan on a temporary folder that the tests fill with files and folders.
class DirectoryHasFilesTest : public uitest::ControlsFixture {
protected:
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a scan starts.
    void Touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    qrvtest::TempDir dir;
};

TEST_F(DirectoryHasFilesTest, SuffixMustEndTheName) {
    // The suffix is looked up by its first occurrence. In "a.svg.svg" that is at index 1 and ends
    // at 5, short of the name's 9 characters, so the name doesn't count although it ends in
    // ".svg".
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        uint32_t flags;
        bool expected;
    } rows[] = {
        {"a save", {"game.svg"}, {}, kDirectoryFilesOnly, true},
        {"a backup", {"game.svg.bak"}, {}, kDirectoryFilesOnly, false},
        {"the first occurrence is not at the end", {"a.svg.svg"}, {}, kDirectoryFilesOnly, false},
        {"a folder with flag 4", {}, {"x.svg"}, kDirectoryFilesOnly, false},
        {"a folder without it", {}, {"x.svg"}, 0, true},
        {"case matters", {"GAME.SVG"}, {}, kDirectoryFilesOnly, false},
        {"nothing", {}, {}, 0, false},
    };
    for (const auto& row : rows) {
        // The folder is emptied and made again for each row, since a file left from an earlier row
        // would change the result.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        for (const std::string& f : row.files) Touch(f);
        for (const std::string& d : row.folders) std::filesystem::create_directories(dir.path() / d);
        EXPECT_EQ(DirectoryHasFiles(dir.str(), row.flags, ".svg"), row.expected) << row.what;
        // The scan leaves no busy cursor behind, whether it found something or not.
        EXPECT_EQ(gWaitCursor, nullptr) << row.what;
    }
}

TEST_F(DirectoryHasFilesTest, MissingFolderAndEarlierBusyCursor) {
    // The pointer isn't kept: the new cursor registers itself in gWaitCursor, and the scan is what
    // ends it. That happens even though the folder doesn't exist.
    new XWaitCursor();
    ASSERT_NE(gWaitCursor, nullptr);
    EXPECT_FALSE(DirectoryHasFiles(dir / "missing", kDirectoryFilesOnly, ".rep"));
    EXPECT_EQ(gWaitCursor, nullptr) << "the scan ends a busy cursor it did not start as well";
}

TEST_F(DirectoryHasFilesTest, OverLongPathIsRefusedWithALogLine) {
    // The capture has to exist before the call, or the log line would be missed.
    qrvtest::LogCapture log(dir.str());
    // A single name of 5000 characters makes the path too long. The scan gives up with false and
    // one log line, and no busy cursor stays on.
    const std::string longPath = dir.str() + "/" + std::string(5000, 'a');
    EXPECT_FALSE(DirectoryHasFiles(longPath, 0, ".rep"));
    EXPECT_EQ(log.Count("DirectoryHasFiles"), 1);
    EXPECT_EQ(gWaitCursor, nullptr);
}

}  // namespace popup_menu_test
