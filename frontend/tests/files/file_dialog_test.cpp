// The file browser: titles by mode or the caller's, the listing and its layout, the empty folder,
// accepting with the extension and the overwrite question, hostile names, deleting, the script
// button, tooltips, and the OK button following the replay or saved game selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "frontend/files/file_dialog.h"
#include "frontend/files/file_item.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "model/history/replay.h"
#include "platform/sys/files.h"
#include "platform/tests/hostile_files.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// The height of a list row. The middle tile's size and the item record in SetUp use the same 32,
// and the layout sums below hold only while they agree.
constexpr int32_t kRow = 32;

// Runs the browser without real pictures, on a screen of 800 x 600. The files come from one of two
// sources: the folder on disk that Write fills, or a FakeFolderLister that a test creates for
// itself and that then answers for the listing. Questions to the player go to the host, which
// notes them in asked and replies from answers, so a test sets answers before the call that asks.
class FileDialogTest : public uitest::ModalScriptFixture {
protected:
    // The base comes first, because the texts, the sprite sizes and the temporary folder used
    // below are its members.
    void SetUp() override {
        ModalScriptFixture::SetUp();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::wstring>>{
                 {"stddb_ok", L"OK"}, {"stddb_cancel", L"Cancel"}, {"stddb_delete", L"Delete"},
                 {"menu_load", L"Load game"}, {"menu_savegame", L"Save game"}, {"menu_replay", L"Replays"},
                 {"menu_creatreplay", L"Save replay"}, {"menu_career_load", L"Load career"},
                 {"menu_career_save", L"Save career"}, {"filedialog_nofiles", L"No files"},
                 {"file_modified", L"Modified"}})
            Text(key, text);
        // No picture is loaded here, so the tile's size is stated by hand.
        sprites.sizes[XFileDialog::kMiddleTileName] = {249, kRow};
        records = std::make_unique<uitest::ButtonRecords>(
            std::vector<std::wstring>{L"tolv_std_item 0 0 235 32 row.dds row_h.dds row_p.dds row_d.dds row_s.dds"});
        folder = dir.str() + "/savegame";
        std::filesystem::create_directories(folder);
    }
    // Closing a dialog only takes it off its parent, which is why tests can still read its result
    // and its path. The objects are destroyed here, open or closed, before the base takes down the
    // window tree they may still hang in.
    void TearDown() override {
        for (XFileDialog* d : dialogs) d->Destroy();
        ModalScriptFixture::TearDown();
    }

    // Puts the dialog under the root window, which gives it the parent that IsOpen looks for, and
    // remembers it for TearDown. A dialog made here must not be destroyed by the test as well.
    XFileDialog* Open(const std::string& where, uint32_t flags, const std::string& extension = ".svg") {
        auto* dialog = new XFileDialog("*.*", where, flags, extension);
        root->AddChild(dialog, true);
        dialogs.push_back(dialog);
        return dialog;
    }
    // The listing is sorted by time, so hoursAgo fixes the place of a file: a larger number puts
    // it further down. The stream is a temporary that is closed at the end of its statement; the
    // time has to be set after that, or the late write would replace it with the present.
    void Write(const std::string& name, const std::string& bytes, int hoursAgo = 0) {
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        std::ofstream(file, std::ios::binary) << bytes;
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(hoursAgo));
    }
    // A file that cannot be opened reads as an empty string, so a comparison with the expected
    // text also fails when the file is gone.
    std::string Read(const std::string& name) {
        std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the order of the rows, with folders and the ".." row among them. The cast takes
    // it for granted that the list holds XFileItem rows and nothing else.
    static std::vector<std::string> Rows(XFileDialog* d) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < d->List()->GetItemCount(); ++i)
            names.push_back(static_cast<XFileItem*>(d->List()->GetItem(i))->GetFileName());
        return names;
    }
    // Compared as a whole list, so that the number of buttons and their order from first to last
    // are checked along with the texts.
    static std::vector<std::wstring> Captions(XFileDialog* d) {
        std::vector<std::wstring> captions;
        for (int32_t i = 0; i < d->Buttons()->GetButtonCount(); ++i)
        {
            std::wstring caption;
            d->Buttons()->GetButton(i)->button->GetText(caption);
            captions.push_back(caption);
        }
        return captions;
    }
    // Meaningful for dialogs made by Open only: one run by DoModal was never added to the root by
    // the test.
    static bool IsOpen(XFileDialog* d) { return d->parent != nullptr; }

    fetest::RecordingFileBrowserHost host;
    std::unique_ptr<uitest::ButtonRecords> records;
    std::vector<XFileDialog*> dialogs;
    std::string folder;
};

// The cases show how the flags pick a title: a last digit of 5 opens and 6 saves, while the digit
// before it names the kind of file. 0x65 carries both the 0x20 of saved games and the 0x40 of
// careers, and the saved game's title wins. 0x85 has no title although 0x86 has one.
TEST_F(FileDialogTest, TitlesByMode) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0x15, "menu_replay"},      {0x16, "menu_creatreplay"}, {0x25, "menu_load"},
        {0x26, "menu_savegame"},    {0x45, "menu_career_load"}, {0x46, "menu_career_save"},
        {0x85, nullptr},            {0x86, "menu_creatreplay"}, {0x65, "menu_load"},
    };
    for (const auto& [flags, key] : cases) {
        // A mode without a title gives a null pointer, which is compared as an empty string here.
        const char* title = XFileDialog::TitleKey(flags);
        EXPECT_STREQ(title ? title : "", key ? key : "") << std::hex << flags;
    }
    XFileDialog* d = Open(folder, 0x26);
    ASSERT_NE(d->Title(), nullptr);
    EXPECT_EQ(d->Title()->rect.left - d->rect.left, 9);
    EXPECT_EQ(d->Title()->rect.top - d->rect.top, 30);
    EXPECT_EQ(Open(folder, 0x85)->Title(), nullptr);
}

// A caller's title takes the place of the mode's one, or of none: one title, where the mode's stands.
TEST_F(FileDialogTest, ACallersTitleTakesThePlaceOfTheModesOne) {
    // 0x26 starts with a title of its own and 0x85 with none, so both replacing and adding are
    // tried.
    for (const uint32_t flags : {0x26u, 0x85u}) {
        XFileDialog* d = Open(folder, flags);
        d->SetTitle(L"Open Image File...");
        // The second call must replace the first title. A title left behind would stand at the
        // same place, and the count below would find two.
        d->SetTitle(L"Open Image File...");
        ASSERT_NE(d->Title(), nullptr) << std::hex << flags;
        EXPECT_EQ(d->Title()->parent, d) << std::hex << flags;
        EXPECT_EQ(d->Title()->rect.left - d->rect.left, 9) << std::hex << flags;
        EXPECT_EQ(d->Title()->rect.top - d->rect.top, 30) << std::hex << flags;
        // Counts the text controls standing at the title's place, 9 to the right and 30 down.
        // Children of other types give a null pointer in the cast and are passed over.
        const auto titles = std::count_if(d->children.begin(), d->children.end(), [&](XWin* child) {
            return dynamic_cast<XTextCtrlEx*>(child) && child->rect.left - d->rect.left == 9 &&
                   child->rect.top - d->rect.top == 30;
        });
        EXPECT_EQ(titles, 1) << std::hex << flags;
    }
}

// x.svg.svg and X.SVG have the newest times, 900 and 800, so either of them would head the list if
// the doubled or the upper-case extension were let through. Of the others a.svg leads with 300,
// and b.svg and c.svg, both at 100, follow in the order of their names.
TEST_F(FileDialogTest, NewestFirstPreselectedAndTheLayoutOfThreeRows) {
    fetest::FakeFolderLister lister;
    lister.File("/saves", "b.svg", 100);
    lister.File("/saves", "x.svg.svg", 900);
    lister.File("/saves", "a.svg", 300);
    lister.File("/saves", "X.SVG", 800);
    lister.File("/saves", "c.svg", 100);
    XFileDialog* d = Open("/saves", 0x25);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"a.svg", "b.svg", "c.svg"}));
    EXPECT_EQ(d->NameField()->GetText(), L"a.svg") << "the newest file is preselected";
    EXPECT_EQ(d->GetSelectedPath(), "/saves/a.svg");
    ASSERT_EQ(d->GetVisibleRows(), 3);
    EXPECT_EQ(d->GetWidth(), 249);
    EXPECT_EQ(d->GetHeight(), XButtonsBlock::kHeight + 3 * kRow + 146);
    // (800 - 249) / 2 is 275, rounded down.
    EXPECT_EQ(d->rect.left, (800 - 249) / 2);
    EXPECT_EQ(d->rect.top, (600 - d->GetHeight()) / 2);
    EXPECT_EQ(d->List()->GetHeight(), 3 * kRow);
    XButtonsBlock* b = d->Buttons();
    // The buttons are centred in a width of 258, not in the dialog's 249, so their middle lies a
    // few pixels to the right of the dialog's.
    EXPECT_EQ(b->rect.left - d->rect.left, (258 - b->GetWidth()) / 2);
    // The strip starts at 3 * 32 + 145 = 241. The dialog is kHeight + 242 high, so a strip of
    // kHeight ends one pixel above its lower edge.
    EXPECT_EQ(b->rect.top - d->rect.top, 3 * kRow + 145);
    EXPECT_EQ(d->NameField()->rect.left - d->rect.left, 22);
    EXPECT_EQ(d->NameField()->rect.top - d->rect.top, 3 * kRow + 60);
    EXPECT_EQ(Captions(d), (std::vector<std::wstring>{L"OK", L"Delete", L"Cancel"}));
    EXPECT_FALSE(d->List()->IsOverflowing());
}

// The list keeps all 11 files and only the part on show stops at 8 rows, or 256 pixels. The times
// run from 10 to 20, so r10.rep is the newest and comes first, where sorting by name would have
// begun with r0.rep.
TEST_F(FileDialogTest, AtMostEightRowsWithAScrollBar) {
    fetest::FakeFolderLister lister;
    for (int i = 0; i < 11; ++i) lister.File("/reps", "r" + std::to_string(i) + ".rep", 10 + i);
    XFileDialog* d = Open("/reps", 0x16, ".rep");
    EXPECT_EQ(d->List()->GetItemCount(), 11);
    EXPECT_EQ(d->GetVisibleRows(), 8);
    EXPECT_EQ(d->GetHeight(), XButtonsBlock::kHeight + 8 * kRow + 146);
    EXPECT_TRUE(d->List()->IsOverflowing());
    EXPECT_EQ(Rows(d).front(), "r10.rep");
}

// The name field shows a message here, not a name. Accept must therefore end as cancelled, without
// a question, or the caller would be handed a file called "No files".
TEST_F(FileDialogTest, EmptyFolderInOpenModeOffersOnlyOk) {
    fetest::FakeFolderLister lister;
    XFileDialog* d = Open("/empty", 0x15, ".rep");
    EXPECT_EQ(d->NameField()->GetText(), L"No files");
    EXPECT_EQ(Captions(d), (std::vector<std::wstring>{L"OK"}));
    EXPECT_EQ(d->GetVisibleRows(), 0);
    d->Accept();
    EXPECT_EQ(d->result, kFileCancelled);
    EXPECT_FALSE(IsOpen(d));
    EXPECT_TRUE(host.asked.empty());
}

// The folder is real and empty, so there is nothing to ask about. The browser only hands back a
// path, made of the folder, the typed name and the extension; creating the file is left to the
// caller.
TEST_F(FileDialogTest, SavingAddsTheExtension) {
    XFileDialog* d = Open(folder, 0x26);
    EXPECT_EQ(d->GetFolder(), folder);
    d->SetFileName("game");
    d->Accept();
    EXPECT_EQ(d->result, kFileAccepted);
    EXPECT_EQ(d->GetSelectedPath(), folder + "/game.svg");
    EXPECT_TRUE(host.asked.empty()) << "nothing to overwrite";
    EXPECT_FALSE(plat::FileExists(folder + "/game.svg")) << "the browser writes nothing";
}

// Answer 0 is OK and 1 is Cancel. Cancelling the overwrite question closes the whole browser as
// cancelled, it does not lead back to the list. Only an agreed overwrite of a target that cannot
// be written keeps the dialog open, after a second message.
TEST_F(FileDialogTest, OverwriteQuestionKeepsTheOldFile) {
    struct Case {
        bool exists;
        bool asFolder;  // a target that exists but cannot be written
        int32_t answer;
        std::vector<std::string> asked;
        int32_t result;  // -1: the dialog stays open
    } cases[] = {
        {false, false, 0, {}, kFileAccepted},
        {true, false, 0, {"warning_019 ok/cancel"}, kFileAccepted},
        {true, false, 1, {"warning_019 ok/cancel"}, kFileCancelled},
        {true, true, 0, {"warning_019 ok/cancel", "warning_018 ok"}, -1},
        {true, true, 1, {"warning_019 ok/cancel"}, kFileCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.exists) + std::to_string(c.asFolder) + std::to_string(c.answer));
        // Each case starts from an empty folder, since a game.svg left by the case before would
        // bring up the question again.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // A folder under the target's name cannot be opened for writing by any user, root
        // included, so this case does not depend on who runs the tests.
        if (c.exists && c.asFolder) std::filesystem::create_directory(folder + "/game.svg");
        else if (c.exists) Write("game.svg", "old save");
        host.asked.clear();
        host.answers = {c.answer};
        XFileDialog* d = Open(folder, 0x26);
        d->SetFileName("game");
        d->Accept();
        EXPECT_EQ(host.asked, c.asked);
        if (c.result < 0) {
            EXPECT_TRUE(IsOpen(d));
        } else {
            EXPECT_FALSE(IsOpen(d));
            EXPECT_EQ(d->result, c.result);
        }
        // Holds after OK as well as after Cancel: the check for writing must not truncate the
        // file, because the caller may still fail to save.
        if (c.exists && !c.asFolder) {
            EXPECT_EQ(Read("game.svg"), "old save") << "the old save is never emptied";
        }
    }
}

TEST_F(FileDialogTest, HostileNamesAreRefusedAndTheDialogStays) {
    // The name is judged as typed, before the extension can disguise it: ".." with ".svg" added
    // would be "...svg", a plain name. In "a\x01z" the z ends the escape, as it is no hexadecimal
    // digit.
    for (const std::string name : {"../outside", "sub/inner", "/tmp/evil", "..", ".", "a\x01z", "a\\b"}) {
        SCOPED_TRACE(name);
        host.asked.clear();
        XFileDialog* d = Open(folder, 0x26);
        d->SetFileName(name);
        d->Accept();
        EXPECT_EQ(host.asked, (std::vector<std::string>{"warning_018 ok"}));
        EXPECT_TRUE(IsOpen(d));
    }
    XFileDialog* d = Open(folder, 0x26);
    // One byte per letter, so 251 + 4 for ".svg" fills the limit of 255 exactly, and the next
    // dialog goes over it by one. The limit counts the full name, not the part typed.
    d->SetFileName(std::string(251, 'n'));
    d->Accept();
    EXPECT_EQ(d->result, kFileAccepted) << "251 characters and the extension make 255";
    XFileDialog* tooLong = Open(folder, 0x26);
    tooLong->SetFileName(std::string(252, 'n'));
    tooLong->Accept();
    EXPECT_TRUE(IsOpen(tooLong)) << "256 characters with the extension";
}

// A FIFO, a link to a device or a sparse file of gigabytes under a saved game's or a replay's
// name: listed and selected at once, never opened to wait for a writer or read without end; OK
// tells the player that it cannot be loaded, and the browser stays open.
TEST_F(FileDialogTest, AGameFileThatIsNoFileIsRefusedOnScreen) {
    const qrvtest::HostileKind kinds[] = {qrvtest::HostileKind::kFifo, qrvtest::HostileKind::kDeviceLink,
                                          qrvtest::HostileKind::kSparse};
    for (const uint32_t mode : {0x25u, 0x15u}) {  // load a saved game, watch a replay
        for (const qrvtest::HostileKind kind : kinds) {
            SCOPED_TRACE(std::string(qrvtest::HostileKindName(kind)) + (mode == 0x25u ? " save" : " replay"));
            // The replay mode uses this name as well, because Open passes ".svg" unless told
            // otherwise.
            const std::string name = "hostile.svg";
            // The kind before left its file under this same name, and it has to go before the next
            // one is made.
            std::filesystem::remove(std::filesystem::path(folder) / name);
            ASSERT_TRUE(qrvtest::MakeHostileFile(std::filesystem::path(folder) / name, kind));
            host.asked.clear();
            XFileDialog* d = Open(folder, mode);
            d->SetFileName(name);
            d->Accept();
            EXPECT_EQ(host.asked, (std::vector<std::string>{"warning_file_not_loadable ok"}));
            EXPECT_TRUE(IsOpen(d));
        }
    }
    // The counterpart to the refusals: an ordinary file passes although its text is no saved game.
    // Calling Accept directly goes past the state of the OK button, which is where the contents
    // count.
    Write("fine.svg", "a small file");
    host.asked.clear();
    XFileDialog* d = Open(folder, 0x25);
    d->SetFileName("fine.svg");
    d->Accept();
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(d->result, kFileAccepted) << "what the file holds is the loader's to judge";
}

// Works on real files, because the removal is checked on disk.
TEST_F(FileDialogTest, DeletingAsksThenRemovesAndRefreshes) {
    Write("old.svg", "1", 5);
    Write("new.svg", "2", 1);
    XFileDialog* d = Open(folder, 0x25);
    ASSERT_EQ(Rows(d), (std::vector<std::string>{"new.svg", "old.svg"}));
    // A single answer, Cancel, used up by the first question. The second DeleteSelected finds none
    // left and the file goes, so a question without a set answer counts as OK.
    host.answers = {1};
    d->DeleteSelected();
    EXPECT_EQ(host.asked, (std::vector<std::string>{"warning_delete_file ok/cancel"}));
    EXPECT_TRUE(plat::FileExists(folder + "/new.svg")) << "Cancel keeps it";
    host.asked.clear();
    d->DeleteSelected();
    EXPECT_FALSE(plat::FileExists(folder + "/new.svg"));
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"old.svg"}));
    EXPECT_EQ(d->NameField()->GetText(), L"old.svg");

    // A typed name that is not in the folder gets a plain message and no question.
    XFileDialog* save = Open(folder, 0x26);
    save->SetFileName("never.svg");
    host.asked.clear();
    save->DeleteSelected();
    EXPECT_EQ(host.asked, (std::vector<std::string>{"delete_replay_info ok"}));
    // old.svg does exist in the folder, so a browser that merely cut the path off the name would
    // find it and ask whether to delete it.
    save->SetFileName("../old.svg");
    host.asked.clear();
    save->DeleteSelected();
    EXPECT_EQ(host.asked, (std::vector<std::string>{"delete_replay_info ok"})) << "no path is deleted";
}

// The row comes from the lister, but accepting looks at the disk, so a.rep is needed in both
// places.
TEST_F(FileDialogTest, GenerateScriptWithShowAI) {
    fetest::FakeFolderLister lister;
    lister.File(folder, "a.rep", 1);
    Write("a.rep", "replay");  // a file on disk: the browser checks that it can be loaded
    XFileDialog* plain = Open(folder, 0x15, ".rep");
    EXPECT_EQ(Captions(plain).size(), 3u);
    // Set between the two dialogs: the first shows three buttons and the second, opened
    // afterwards, has the fourth.
    host.showAI = true;
    XFileDialog* d = Open(folder, 0x15, ".rep");
    EXPECT_EQ(Captions(d), (std::vector<std::wstring>{L"OK", L"Delete", L"Cancel", L"Generate Script"}));
    d->AcceptScript();
    EXPECT_EQ(d->result, kFileScript);
    // Save mode keeps Delete and Cancel even in a folder without files, where open mode would be
    // down to OK.
    EXPECT_EQ(Captions(Open("/reps", 0x16, ".rep")).size(), 3u) << "save mode offers no script";
}

TEST_F(FileDialogTest, TooltipsTellWhenTheFileWasWritten) {
    fetest::FakeFolderLister lister;
    // 2 March 2021, 10:20 UTC; the text is in local time.
    const int64_t when = 1614680400LL * 1000000000LL;
    lister.File("/saves", "short.svg", when);
    lister.File("/saves", std::string(60, 'w') + ".svg", when);
    XFileDialog* d = Open("/saves", 0x25);
    const std::wstring tip = d->List()->GetItem(0)->GetHelpText();
    EXPECT_EQ(tip, FileModifiedText(when));
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(tip.rfind(L"Modified ", 0), 0u) << std::string(tip.begin(), tip.end());
    EXPECT_EQ(tip.size(), std::wstring(L"Modified ").size() + 8 + 1 + 5) << "date, blank, hh:mm";
    // The name is 64 characters with its extension, too long for its row, so the tip has to give
    // it in full before the time.
    const std::wstring longTip = d->List()->GetItem(1)->GetHelpText();
    EXPECT_EQ(longTip.rfind(std::wstring(60, L'w') + L".svg Modified", 0), 0u) << "a cut name comes first";
}

TEST_F(FileDialogTest, GoUpRowAndFolders) {
    fetest::FakeFolderLister lister;
    lister.Folder("/data/saves", "old", 5);
    lister.File("/data/saves", "a.svg", 3);
    lister.File("/data/saves/old", "b.svg", 3);
    lister.File("/data", "c.svg", 3);
    // The empty extension lets files of any ending through.
    XFileDialog* d = Open("/data/saves", 0x29 | kFileGoUpRow, "");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"..", "old", "a.svg"}));
    // Selecting a folder row enters it at once and fills the list anew, so each step below fetches
    // its item again and never keeps a pointer from before.
    d->OnSelect(d->List()->GetItem(1));
    EXPECT_EQ(d->GetFolder(), "/data/saves/old");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"..", "b.svg"}));
    // Row 0 is "..", and two steps lead from /data/saves/old by way of /data/saves to /data. The
    // name field then shows the first file, not the ".." row above it.
    d->OnSelect(d->List()->GetItem(0));
    d->OnSelect(d->List()->GetItem(0));
    EXPECT_EQ(d->GetFolder(), "/data");
    EXPECT_EQ(d->NameField()->GetText(), L"c.svg");
}

// The OK button is worked out when a row is selected, from the file's own bytes and from what the
// host says of the map or scenario they name.
TEST_F(FileDialogTest, OkFollowsTheReplayAndTheSavedGame) {
    XMemoryStream countries, commands;
    ASSERT_TRUE(WriteReplay(folder + "/good.rep", "T", 0, "planet.map", 2, 1, 0, 1, countries, commands, L"A", L"B",
                            4, 0));
    // Two hours older than the replay just written, so good.rep stands in row 0 and is
    // preselected.
    Write("bad.rep", "not a replay", 2);
    host.status["planet.map"] = 32;
    XFileDialog* d = Open(folder, 0x15, ".rep");
    ASSERT_EQ(Rows(d), (std::vector<std::string>{"good.rep", "bad.rep"}));
    EXPECT_TRUE(d->IsOkEnabled());
    d->List()->SelectIndex(1);
    EXPECT_FALSE(d->IsOkEnabled()) << "a replay that cannot be read cannot be watched";
    d->List()->SelectIndex(0);
    EXPECT_TRUE(d->IsOkEnabled());

    // The start of a saved game built by hand: 64 bytes of camera, the map, the scenario. The map
    // is already known to the host, so the missing scenario alone can keep OK disabled.
    XPacket packet;
    std::vector<uint8_t> camera(64, 0);
    packet.PushBuffer(camera.data(), 64, false);
    packet.PushText("planet.map");
    packet.PushText("gone.scl");
    XMemoryStream stream;
    packet.Send(stream);
    std::vector<char> bytes(static_cast<size_t>(stream.Size()));
    // Sending leaves the stream at its end, so it is wound back before reading.
    stream.Seek(0, 0);
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    Write("gone.svg", std::string(bytes.begin(), bytes.end()), 1);
    Write("short.svg", "xy", 3);
    XFileDialog* s = Open(folder, 0x25);
    ASSERT_EQ(Rows(s), (std::vector<std::string>{"gone.svg", "short.svg"}));
    EXPECT_FALSE(s->IsOkEnabled()) << "its scenario is missing";
    // A change in the host does not reach an open dialog by itself; selecting row 0 again makes it
    // ask anew.
    host.status["gone.scl"] = 32;
    s->List()->SelectIndex(0);
    EXPECT_TRUE(s->IsOkEnabled());
    s->List()->SelectIndex(1);
    EXPECT_FALSE(s->IsOkEnabled()) << "a short file never counts as loadable";
}

// The keys are queued first, because DoModal returns only once the dialog is closed. Enter (13)
// accepts the typed name with the extension added, Escape (27) cancels. These dialogs are not made
// by Open, so the test destroys them itself.
TEST_F(FileDialogTest, ModalRunTypedNameAndEnter) {
    auto* d = new XFileDialog("*.*", folder, 0x26, ".svg");
    for (char c : std::string("e2e")) Type(static_cast<uint32_t>(c));
    Type(13);
    EXPECT_EQ(d->DoModal(false), kFileAccepted);
    EXPECT_EQ(d->GetSelectedPath(), folder + "/e2e.svg");
    EXPECT_EQ(unanswered, 0);
    d->Destroy();

    auto* esc = new XFileDialog("*.*", folder, 0x26, ".svg");
    Type(27);
    EXPECT_EQ(esc->DoModal(false), kFileCancelled);
    esc->Destroy();
}

}  // namespace
