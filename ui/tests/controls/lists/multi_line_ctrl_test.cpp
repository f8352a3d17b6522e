// The word-line list: one empty line when fresh or cleared, words that fill, wrap and share
// their bottom edge, refused words too wide for a line, keyboard scrolling on the fake clock,
// and markup rendered into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scan_codes.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/simple_container.h"
#include "ui/controls/lists/simple_line_ctrl.h"
#include "ui/controls/text/markup_text.h"
#include "ui/focus.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace multi_line_ctrl_test {

// A word item of a given size.
XCtrlItem* Word(int32_t width, int32_t height) {
    // The caller gives the word up to AddWord, which places it in a line or destroys it when it is
    // too wide.
    auto* word = new XCtrlItem();
    word->SetSize(width, height);
    return word;
}

// Lists of 120 x 60 at (10, 20): lines 100 wide.
class MultiLineCtrlTest : public uitest::ControlsFixture {
protected:
    // The 20 pixels between the list's 120 and its lines' 100 match the thickness of a vertical
    // scroll bar with buttons.
    XMultiLineCtrl* Make(int32_t height = 60) {
        auto* list = new XMultiLineCtrl(120, height, gUIFonts[kSystemFont13], 0);
        root->AddChild(list, false);
        list->MoveTo(10, 20);
        return list;
    }
    // The poll is needed to bring the event into the keyboard's state. OnKeyDown gets no key code,
    // so that state is what tells the list which key is held.
    void Key(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
    // The cast is unchecked, and i must be below GetLineCount().
    static XSimpleLineCtrl* Line(XMultiLineCtrl* list, int32_t i) {
        return static_cast<XSimpleLineCtrl*>(list->GetItem(i));
    }
    listtest::ListButtonRecords records;
};

TEST_F(MultiLineCtrlTest, FreshAndClearedListsHoldOneEmptyLine) {
    XMultiLineCtrl* list = Make();
    ASSERT_EQ(list->GetLineCount(), 1);
    EXPECT_EQ(list->GetCurrentLine(), list->GetItem(0));
    EXPECT_EQ(list->GetCurrentLine()->GetUsedWidth(), 0);
    EXPECT_EQ(list->GetCurrentLine()->GetWidth(), 100);
    EXPECT_EQ(list->GetCurrentLine()->GetHeight(), 17);
    EXPECT_EQ(list->GetWidth(), 120);
    list->AddWord(Word(60, 10));
    list->AddWord(Word(60, 10));
    // 60 + 60 is more than the line's 100, so the second word opens a line and Clear has two to
    // remove.
    EXPECT_EQ(list->GetLineCount(), 2);
    list->Clear();
    ASSERT_EQ(list->GetLineCount(), 1);
    EXPECT_EQ(list->GetCurrentLine()->GetUsedWidth(), 0);
    EXPECT_EQ(list->itemCount, 1);
}

TEST_F(MultiLineCtrlTest, WordsFillWrapAndShareTheBottomEdge) {
    // A line is at least 17 high and grows to its tallest word. In the last row 30 + 80 = 110 does
    // not fit, so the 80 starts a second line; 80 + 20 = 100 still fits there, and the word of
    // height 30 sets that line's height.
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> words;  // width, height
        const char* lines;                               // word count per line
        std::vector<int32_t> heights;                    // per line
    } rows[] = {
        {"an exact fit stays on the line", {{40, 10}, {60, 10}}, "2", {17}},
        {"one more starts a new line", {{40, 10}, {60, 10}, {1, 10}}, "2 1", {17, 17}},
        {"a tall word makes its line taller", {{30, 10}, {30, 25}, {30, 12}}, "3", {25}},
        {"a new line for a wide word", {{30, 10}, {80, 12}, {20, 30}}, "1 2", {17, 30}},
    };
    for (const auto& row : rows) {
        XMultiLineCtrl* list = Make();
        for (const auto& [w, h] : row.words) EXPECT_EQ(list->AddWord(Word(w, h)), 1) << row.what;
        std::string counts;
        for (int32_t i = 0; i < list->GetLineCount(); ++i) {
            XSimpleLineCtrl* line = Line(list, i);
            counts += (i ? " " : "") + std::to_string(line->GetWords()->GetItemCount());
            EXPECT_EQ(line->GetHeight(), row.heights[static_cast<size_t>(i)]) << row.what << " line " << i;
            int32_t x = line->rect.left;
            for (XCtrlItem* word : line->GetWords()->items) {
                EXPECT_EQ(word->rect.left, x) << row.what << ": words follow each other without a gap";
                EXPECT_EQ(word->rect.bottom, line->rect.bottom) << row.what;
                // A word's parent is the line itself, although the word is listed in the container
                // that GetWords() returns.
                EXPECT_EQ(word->parent, line);
                x = word->rect.right;
            }
        }
        EXPECT_EQ(counts, row.lines) << row.what;
        // The list is taken out before the next row puts its own in the same place.
        list->RemoveFromParent();
    }
}

TEST_F(MultiLineCtrlTest, AWordWiderThanALineIsRefused) {
    XMultiLineCtrl* list = Make();
    list->AddWord(Word(50, 10));
    // 101 is one pixel more than a line holds. The new line is opened all the same, so the list
    // ends with two lines, the second of them empty.
    EXPECT_EQ(list->AddWord(Word(101, 10)), 0);
    ASSERT_EQ(list->GetLineCount(), 2) << "the fresh empty line stays";
    EXPECT_EQ(list->GetCurrentLine()->GetUsedWidth(), 0);
    // The refused word was destroyed: the fixture finds no window left at the end.
}

TEST_F(MultiLineCtrlTest, KeysScrollAndRepeatEvery100Ms) {
    XMultiLineCtrl* list = Make(60);
    for (int i = 0; i < 10; ++i) list->AddWord(Word(100, 10));  // ten lines of 17: three shown
    list->Relayout();
    ASSERT_EQ(list->GetLineCount(), 10);
    ASSERT_EQ(list->scrollBar->GetPage(), 3);
    SetFocus(list);
    clock.now = 5.0f;
    // The clock runs in seconds and this global in milliseconds. Setting it to match 5.0 s makes
    // the first repeat independent of what an earlier test left behind.
    gMultiLineKeyTime = 5000;
    Key(plat::kScanDown, true);
    list->OnKeyDown();
    EXPECT_EQ(list->GetFirstVisible(), 1) << "one line at the press";
    clock.now = 5.1f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 1) << "100 ms are not more than 100 ms";
    clock.now = 5.101f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 2);
    // The scroll at 5.101 s became the new starting point, so only 49 ms have passed here.
    clock.now = 5.15f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 2) << "the check stamped the time";
    Key(plat::kScanDown, false);
    clock.now = 6.0f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 2);
    Key(plat::kScanPageDown, true);
    list->OnKeyDown();
    EXPECT_EQ(list->GetFirstVisible(), 3) << "a page of 3 moves one line";
    for (int i = 0; i < 20; ++i) list->OnKeyDown();
    EXPECT_EQ(list->GetFirstVisible(), 7) << "never past lines - page";
    Key(plat::kScanPageDown, false);
    Key(plat::kScanPageUp, true);
    list->OnKeyDown();
    EXPECT_EQ(list->GetFirstVisible(), 6);
    Key(plat::kScanPageUp, false);

    engine->inputSystem().mouseButtonEvent(kMouseLeft, true);
    engine->input->mouse.poll();
    Key(plat::kScanUp, true);
    // With the mouse button held, neither the press itself nor the later tick scrolls. The up key
    // stays down throughout, so the first tick after the button is released moves from 6 to 5.
    list->OnKeyDown();
    clock.now = 7.0f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 6) << "no keyboard scrolling while dragging";
    engine->inputSystem().mouseButtonEvent(kMouseLeft, false);
    engine->input->mouse.poll();
    clock.now = 8.0f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 5);
    Key(plat::kScanUp, false);

    // The time since the last scroll is long enough for a repeat, so only the missing focus can
    // hold it back.
    SetFocus(nullptr);
    Key(plat::kScanUp, true);
    clock.now = 9.0f;
    list->Tick();
    EXPECT_EQ(list->GetFirstVisible(), 5) << "an unfocused list does not repeat";
    Key(plat::kScanUp, false);
}

TEST_F(MultiLineCtrlTest, AShortListClampsBelowZero) {
    XMultiLineCtrl* list = Make(60);
    list->Relayout();
    list->firstVisible = 3;
    list->ClampFirstVisible();
    // The upper limit, lines - page, is applied without a floor at 0: one line with a page of 3
    // gives -2. Code reading the first visible line must expect negative values.
    EXPECT_EQ(list->GetFirstVisible(), 1 - list->scrollBar->GetPage());
    EXPECT_EQ(list->GetShownCount(), 1) << "a negative first line lays out from the top";
}

TEST_F(MultiLineCtrlTest, ContentHeightCountsLines) {
    XMultiLineCtrl* list = Make();
    list->AddWord(Word(100, 10));
    list->AddWord(Word(100, 10));
    // The two words are 100 wide, so each fills a line of its own. The height is expected as lines
    // times the font's line height.
    EXPECT_EQ(list->GetContentHeight(), 2 * gUIFonts[kSystemFont13]->lineHeight);
}

TEST_F(MultiLineCtrlTest, MarkupChapterFillsTheLines) {
    XMultiLineCtrl* list = Make();
    // systemfont13 is 7 pixels a character here: "aaaaaaa " is 56 wide, two do not fit in 100.
    XMarkupText markup(L"[chapter A]aaaaaaa bbbbbbb [br]ccc[/chapter]", true);
    markup.RenderChapter(L"A", *list);
    list->Relayout();
    ASSERT_EQ(list->GetLineCount(), 3);
    // Eight characters of 7 pixels make 56, so the space after a word counts towards its width.
    // The break then puts ccc on a third line, whose 28 pixels are four characters' worth.
    EXPECT_EQ(Line(list, 0)->GetUsedWidth(), 56);
    EXPECT_EQ(Line(list, 1)->GetUsedWidth(), 56);
    EXPECT_EQ(Line(list, 2)->GetUsedWidth(), 28);
}

}  // namespace multi_line_ctrl_test
