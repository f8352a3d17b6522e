// The help browser over the sample help file: its 14 chapters, the two tables of contents, the
// unit card with its buttons, the network help opened on a chapter, closing keys in the modal
// loop, and what a missing or unsafe file name gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/help_ctrl.h"
#include "ui/controls/dialogs/help_unit_card.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/simple_container.h"
#include "ui/controls/lists/simple_line_ctrl.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/simple_text_ctrl_item.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/modal_stack.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace help_ctrl_test {

// A unit card that notes what the browser asks of it.
class RecordingCard : public XHelpUnitCard {
public:
    // The card keeps a reference, not a copy, so the vector has to outlive it. The fixture passes
    // its own cardCalls, where the test reads the calls back in the order they came.
    explicit RecordingCard(std::vector<std::string>& calls) : calls_(calls) {}
    void SetUnitType(int32_t unitType) override { calls_.push_back("type " + std::to_string(unitType)); }
    int ShowPrevUnitType() override {
        calls_.push_back("prev");
        return 0;
    }
    int ShowNextUnitType() override {
        calls_.push_back("next");
        return 0;
    }

private:
    std::vector<std::string>& calls_;
};

// The sample help file copied into a scratch help folder; the sample texts loaded.
class HelpCtrlTest : public uitest::ControlsFixture {
protected:
    // The old folder is saved before it is overwritten, because TearDown puts it back for the
    // tests that follow. The help file is copied into the scratch folder, so "help.txt" is found
    // there under a plain name.
    void SetUp() override {
        ControlsFixture::SetUp();
        savedFolder = gHelpFolder;
        gHelpFolder = dir.str() + "/";
        std::filesystem::copy_file(qrvtest::SourcePath("content/local/help.txt"), dir / "help.txt");
        savedTexts = std::move(gTextTable);
        // A table that was moved from may still hold entries, so it is cleared before the sample
        // texts are parsed into it.
        gTextTable.clear();
        std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ParseTextFile(gTextTable, bytes, "misc.txt");
        // The lambda captures the fixture, so the factory must not outlive the test. Each card it
        // makes writes into the same cardCalls.
        gHelpUnitCardFactory = [this] { return new RecordingCard(cardCalls); };
        gInstantMenu = nullptr;
    }
    // The factory goes first because it points into this fixture. The base class is torn down
    // last, the reverse of SetUp.
    void TearDown() override {
        gHelpUnitCardFactory = nullptr;
        gTextTable = std::move(savedTexts);
        gHelpFolder = savedFolder;
        ControlsFixture::TearDown();
    }
    // The browser is hung under root as a child, and the tests that use Make do not destroy it
    // themselves.
    XHelpCtrl* Make(int32_t mode, int32_t chapter = 0, const std::string& file = "help.txt") {
        auto* help = new XHelpCtrl(file, mode, chapter);
        root->AddChild(help, false);
        return help;
    }
    // Joins the captions with "|" and puts none before the first. Each wide character is narrowed
    // by itself, so only plain ASCII captions come out unchanged. The cast is unchecked: the
    // menu's items have to be XTiledLocalCtrlItem.
    static std::string Captions(XUniversalMenu* menu) {
        std::string out;
        for (XCtrlItem* item : menu->items) {
            std::wstring text;
            static_cast<XTiledLocalCtrlItem*>(item)->GetText(text);
            out += (out.empty() ? "" : "|") + std::string(text.begin(), text.end());
        }
        return out;
    }
    static std::string Selected(XUniversalMenu* menu) {
        std::string out;
        for (XCtrlItem* item : menu->items) out += item->selected ? "x" : ".";
        return out;
    }
    // The words the text list shows, with a blank between lines.
    static int WordCount(XMultiLineCtrl* text) {
        // Adds up the item counts of the lines' word containers, whatever kind the items are.
        // FirstWord differs: it passes over items that are not text.
        int words = 0;
        for (XCtrlItem* line : text->items)
            words += static_cast<XSimpleLineCtrl*>(line)->GetWords()->GetItemCount();
        return words;
    }
    // Returns null when no line holds a text item, which callers have to check before they use the
    // result.
    static XSimpleTextCtrlItem* FirstWord(XMultiLineCtrl* text) {
        for (XCtrlItem* line : text->items)
            for (XCtrlItem* word : static_cast<XSimpleLineCtrl*>(line)->GetWords()->items)
                if (auto* item = dynamic_cast<XSimpleTextCtrlItem*>(word)) return item;
        return nullptr;
    }
    qrvtest::TempDir dir;
    std::string savedFolder;
    XTextTable savedTexts;
    std::vector<std::string> cardCalls;
    listtest::ListButtonRecords records;
};

TEST_F(HelpCtrlTest, EveryChapterOfTheSampleHelpHasText) {
    std::ifstream in(qrvtest::SourcePath("content/local/help.txt"), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The loop variable is unsigned on purpose: where char is signed, a byte such as 0xE9 would be
    // negative and pass the test for less than 128.
    for (unsigned char c : bytes) ASSERT_TRUE(c < 128) << "8-bit text, plain ASCII";
    // One in-game browser is led through the whole chapter table, so ShowChapter goes by the name
    // alone and is not held to the chapters of its own menu.
    XHelpCtrl* help = Make(XHelpCtrl::kIngameHelp);
    for (int32_t i = 0; i < kHelpChapterCount; ++i) {
        help->ShowChapter(kHelpChapters[i]);
        EXPECT_GT(WordCount(help->TextCtrl()), 20) << std::string(kHelpChapters[i], kHelpChapters[i] + 20);
        XSimpleTextCtrlItem* title = FirstWord(help->TextCtrl());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetColour(), 0xFFFF6901u) << "every chapter opens with its title in orange";
        EXPECT_EQ(help->TextCtrl()->GetFirstVisible(), 0);
    }
    help->ShowChapter(L"NoSuchChapter");
    EXPECT_EQ(WordCount(help->TextCtrl()), 0) << "a missing chapter shows an empty text";
    // An empty text is still one line, only without words: the line count is 1 while the word
    // count is 0.
    EXPECT_EQ(help->TextCtrl()->GetLineCount(), 1);
}

TEST_F(HelpCtrlTest, InGameHelpOpensOnItsControls) {
    XHelpCtrl* help = Make(XHelpCtrl::kIngameHelp);
    EXPECT_EQ(help->GetName(), "HelpCtrl");
    EXPECT_EQ(help->GetWidth(), 768);
    // On the 800 x 600 screen this is 16 - 20 = -4, so the browser starts four pixels beyond the
    // left edge. Its top is 88 / 2 = 44, which puts the text at 278, 124 and the button strip at
    // 516.
    EXPECT_EQ(help->rect.left, (800 - 768) / 2 - 20);
    EXPECT_EQ(help->rect.top, (600 - 512) / 2);
    EXPECT_EQ(help->TextCtrl()->rect.left, help->rect.left + 282);
    EXPECT_EQ(help->TextCtrl()->rect.top, help->rect.top + 80);
    EXPECT_EQ(help->Frame()->rect.left, help->rect.left + 237);
    EXPECT_EQ(help->Buttons()->GetButtonCount(), 1);
    EXPECT_EQ(help->Buttons()->rect.top, help->rect.top + 472);
    EXPECT_EQ(Captions(help->Menu()),
              "Controls|Turn phases|Secret allies|Getting control|Victory|Combat|Tips|Unit card");
    EXPECT_EQ(help->ShownChapter(), L"IngameControls");
    EXPECT_GT(WordCount(help->TextCtrl()), 20);
    // The handler is called directly, so the point 0, 0 need not lie on the entry. Index 4 is the
    // fifth caption, "Victory".
    help->Menu()->items[4]->OnLButtonDown({0, 0});
    EXPECT_EQ(help->ShownChapter(), L"Victory_Conditions");
}

TEST_F(HelpCtrlTest, NetworkHelpOnGamesMarksTheThirdEntry) {
    // The chapter index runs over both tables of contents. The seven in-game chapters take 0 to 6,
    // so 9 is entry 9 - 7 = 2 of the network menu. The in-game "Unit card" entry is no chapter and
    // takes no index.
    XHelpCtrl* help = Make(XHelpCtrl::kNetworkHelp, 9);
    EXPECT_EQ(Captions(help->Menu()),
              "Controls|Play now|Games|Challenge|Chat|My profile|Sent, finished");
    EXPECT_EQ(help->ShownChapter(), L"Games");
    EXPECT_EQ(help->Menu()->GetCurrentIndex(), 2);
    // The menu's current index and the entry's own selected flag are separate state, and both have
    // to follow the chapter the browser opens with.
    EXPECT_TRUE(help->Menu()->items[2]->selected);
    help->Menu()->items[0]->OnLButtonDown({0, 0});
    EXPECT_EQ(help->ShownChapter(), L"MPControls");

    // The capture starts after the first browser was made, so the count below belongs to the wrong
    // indexes only.
    qrvtest::LogCapture log(dir.str());
    XHelpCtrl* wrong = Make(XHelpCtrl::kNetworkHelp, 3);
    EXPECT_EQ(wrong->ShownChapter(), L"MPControls") << "an in-game chapter index opens the first network one";
    EXPECT_EQ(log.Count("help chapter 3"), 1);
    // An index behind the last chapter falls back to the first network chapter in the same way as
    // an in-game one.
    XHelpCtrl* far = Make(XHelpCtrl::kNetworkHelp, 99);
    EXPECT_EQ(far->ShownChapter(), L"MPControls");
}

TEST_F(HelpCtrlTest, UnitCardBringsThreeButtonsAndAChapterTakesThemAway) {
    XHelpCtrl* help = Make(XHelpCtrl::kIngameHelp);
    help->Menu()->items[7]->OnLButtonDown({0, 0});
    ASSERT_NE(help->UnitCard(), nullptr);
    EXPECT_EQ(help->UnitCard()->parent, help);
    EXPECT_EQ(help->UnitCard()->rect.left, help->rect.left + 260);
    EXPECT_EQ(WordCount(help->TextCtrl()), 0);
    ASSERT_EQ(help->Buttons()->GetButtonCount(), 3);
    XHelpUnitCard* card = help->UnitCard();
    help->ShowUnitCard();
    EXPECT_EQ(help->UnitCard(), card) << "nothing while the card is shown";
    help->ShowUnitType(5);
    // Buttons 0 and 2 reach the card only while it is shown, so both clicks come before the menu
    // click that removes it.
    help->Buttons()->GetButton(0)->button->OnLButtonDown({0, 0});
    help->Buttons()->GetButton(2)->button->OnLButtonDown({0, 0});
    // The whole list is compared, so it also shows that opening the card, and asking for it a
    // second time, called none of the three recorded methods.
    EXPECT_EQ(cardCalls, (std::vector<std::string>{"type 5", "prev", "next"}));
    help->Menu()->items[1]->OnLButtonDown({0, 0});
    EXPECT_EQ(help->UnitCard(), nullptr);
    EXPECT_EQ(help->Buttons()->GetButtonCount(), 1);
    EXPECT_EQ(help->ShownChapter(), L"Turn_Phases");
}

TEST_F(HelpCtrlTest, MissingOrUnsafeFileGivesEmptyChapters) {
    qrvtest::LogCapture log(dir.str());
    XHelpCtrl* missing = Make(XHelpCtrl::kIngameHelp, 0, "nothing.txt");
    EXPECT_EQ(WordCount(missing->TextCtrl()), 0);
    XHelpCtrl* unsafe = Make(XHelpCtrl::kIngameHelp, 0, "../help.txt");
    EXPECT_EQ(WordCount(unsafe->TextCtrl()), 0);
    // Both browsers are empty, so the word count cannot tell a refused name from a file that is
    // not there. The log can: "nothing.txt" is a plain name and adds no such entry, while
    // "../help.txt" adds the one counted.
    EXPECT_EQ(log.Count("not a plain file name"), 1);
}

// The browser's own modal loop on the null window: a pass-through top-layer window lets typed
// characters on to the focused window; each pump scripts the next frame.
class HelpModalTest : public HelpCtrlTest {
protected:
    void SetUp() override {
        // The base SetUp sets gInstantMenu to null, so it has to run before the pass-through
        // window is put there.
        HelpCtrlTest::SetUp();
        top = new uitest::TestWin(journal, "top", XRect{0, 0, 0, 0});
        top->charResult = 1;
        top->keyResult = 1;
        gInstantMenu = top;
        nullWindow->onPump = [this](int) {
            // The count goes up before the script runs, so the first pump is frame 1. A loop still
            // running at pump 51 is ended from here, which turns a hang into a failure reported in
            // TearDown.
            if (++frames > 50) {
                failedToEnd = true;
                engine->exitLoop(1);
                return;
            }
            if (script) script(frames);
        };
    }
    void TearDown() override {
        // The pump callback captures the fixture and is dropped first. The global pointer is then
        // cleared before its window is destroyed, so neither is left pointing at something gone.
        nullWindow->onPump = nullptr;
        gInstantMenu = nullptr;
        top->Destroy();
        EXPECT_FALSE(failedToEnd);
        HelpCtrlTest::TearDown();
    }
    uitest::TestWin* top = nullptr;
    int frames = 0;
    bool failedToEnd = false;
    std::function<void(int)> script;
};

TEST_F(HelpModalTest, EscapeEnterAndBlankClose) {
    for (uint32_t key : {27u, 13u, 32u}) {
        auto* help = new XHelpCtrl("help.txt", XHelpCtrl::kIngameHelp, 0);
        // Counting starts again for each key, so frame 2 comes round for every browser and the
        // limit of 50 applies to each loop by itself.
        frames = 0;
        XWin* focusDuring = nullptr;
        script = [&](int frame) {
            // The key waits for the second pump, when the loop is already running and the focus
            // can be read as the player would have it.
            if (frame == 2) {
                focusDuring = gFocusWin;
                nullWindow->queue(plat::WindowMessageType::kChar, key);
            }
        };
        // The pointer is taken before the loop and afterwards only compared, never followed, since
        // the browser is not used again after DoModal(true).
        XWin* text = help->TextCtrl();
        help->DoModal(true);
        EXPECT_LT(frames, 10) << key;
        EXPECT_EQ(focusDuring, text) << "the text list has the focus while the help is open";
        EXPECT_TRUE(gModalStack.empty());
    }
}

TEST_F(HelpModalTest, OkButtonCloses) {
    // Chapter 11 is entry 11 - 7 = 4 of the network menu. No unit card is shown, so button 0 is
    // the single OK button.
    auto* help = new XHelpCtrl("help.txt", XHelpCtrl::kNetworkHelp, 11);
    script = [&](int frame) {
        if (frame == 2) help->Buttons()->GetButton(0)->button->OnLButtonDown({0, 0});
    };
    help->DoModal(true);
    EXPECT_LT(frames, 10);
}

}  // namespace help_ctrl_test
