// The text-line list with a font of fixed advance: the wrap table, soft wraps and new lines
// through a resize, the label rows, colours, a width narrower than a glyph, and words appended
// by the markup text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/bitmap_font.h"
#include "ui/controls/lists/physical_line.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace transparent_multi_line_ctrl_test {

// Lists of 60 x 48 at (10, 20) wrapping at 50 pixels with a font 10 pixels a character: five
// characters a line, three rows.
class TransparentMultiLineCtrlTest : public uitest::ControlsFixture {
protected:
    // The fixture is set up first, then the font that Make hands to each list. With 10 pixels a
    // character, widths in the tests are simply counts of characters times 10.
    void SetUp() override {
        ControlsFixture::SetUp();
        font = uitest::FixedFont(10);
    }
    // The font is released only after the fixture's own teardown, so it outlives any list still
    // under the root at that point.
    void TearDown() override {
        ControlsFixture::TearDown();
        font->Release();
    }
    // Adds the list to the root before moving it, so later positions are screen positions. The
    // default sizes give 50 / 10 = 5 characters a line and 48 / 16 = 3 label rows.
    XTransparentMultiLineCtrl* Make(int32_t wrap = 50, int32_t width = 60, int32_t height = 48) {
        auto* list = new XTransparentMultiLineCtrl(width, height, font, wrap, 0);
        root->AddChild(list, false);
        list->MoveTo(10, 20);
        return list;
    }
    // The lines' texts, a "~" after each soft-wrapped one.
    static std::string Lines(XTransparentMultiLineCtrl* list) {
        // Bars stand between lines, so an empty last line shows as a trailing bar: "xy|" is a line
        // "xy" followed by an empty one.
        std::string out;
        for (int32_t i = 0; i < list->GetItemCount(); ++i) {
            XPhysicalLine* line = list->GetPhysicalLine(i);
            if (i) out += "|";
            // A new line character stored inside a line is shown as "/", which tells it apart from
            // a real line end. The cast keeps one byte a character, so test texts must stay ASCII.
            for (wchar_t c : line->GetLineText()) out.push_back(c == L'\n' ? '/' : static_cast<char>(c));
            if (line->softWrapped) out += "~";
        }
        return out;
    }
    // The texts of the label rows, which are what is on screen, as against the stored lines of
    // Lines(). Rows without a line count too: one line in a list of three rows gives "one||".
    static std::string Rows(XTransparentMultiLineCtrl* list) {
        std::string out;
        for (size_t i = 0; i < list->Rows().size(); ++i) {
            if (i) out += "|";
            for (wchar_t c : list->Rows()[i]->GetText()) out.push_back(static_cast<char>(c));
        }
        return out;
    }
    enFont* font = nullptr;
    listtest::ListButtonRecords records;
};

TEST_F(TransparentMultiLineCtrlTest, WrapTable) {
    // Each entry is fed to a new list, one AddText call for each text. The twelve characters need
    // 120 pixels against a wrap width of 50, so they split 5 + 5 + 2, and the first two lines
    // carry the soft-wrap mark.
    const struct {
        const char* what;
        std::vector<std::wstring> texts;
        const char* lines;
    } rows[] = {
        {"short text stays on one line", {L"abc"}, "abc"},
        {"exactly the width fits", {L"abcde"}, "abcde"},
        {"longer text splits between characters", {L"abcdefghijkl"}, "abcde~|fghij~|kl"},
        {"pieces run on", {L"abc", L"def"}, "abcde~|f"},
        {"a piece that does not fit starts the next line", {L"abcde", L"f"}, "abcde~|f"},
        {"an empty text adds nothing", {L""}, ""},
    };
    for (const auto& row : rows) {
        XTransparentMultiLineCtrl* list = Make();
        // AddText returns 1 for the empty text as well, so the result doesn't tell whether
        // anything was added.
        for (const std::wstring& text : row.texts) EXPECT_EQ(list->AddText(text, 0xFF112233u), 1);
        EXPECT_EQ(Lines(list), row.lines) << row.what;
        // Taken out of the root so that the next row of the table starts without this list in the
        // window tree.
        list->RemoveFromParent();
    }
}

TEST_F(TransparentMultiLineCtrlTest, FreshListHasOneEmptyCurrentLine) {
    XTransparentMultiLineCtrl* list = Make();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetCurrentPhysicalLine(), list->GetPhysicalLine(0));
    EXPECT_TRUE(list->CurrentLineEmpty());
    EXPECT_EQ(list->GetWidth(), 60);
    EXPECT_EQ(list->GetHeight(), 48);
    EXPECT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(list->GetWrapWidth(), 50);
    EXPECT_EQ(list->GetCurrentPhysicalLine()->GetWidth(), 50);
    EXPECT_EQ(list->GetCurrentPhysicalLine()->GetColour(), XTransparentMultiLineCtrl::kDefaultColour);
    EXPECT_EQ(list->scrollBarOffsetX, 10) << "the bar sits right of the wrapped text";
    // Rows are 16 high: the third starts two rows, 32 pixels, below the list's top at 20.
    EXPECT_EQ(list->Rows()[2]->rect.top, 20 + 32);
}

// The wrap width of 5 is half a character. Each line still takes one character, so the splitting
// moves on through the text and comes to an end.
TEST_F(TransparentMultiLineCtrlTest, NoGlyphFitsOneCharacterALine) {
    XTransparentMultiLineCtrl* list = Make(5);
    list->AddText(L"abc", 0xFFFFFFFFu);
    EXPECT_EQ(Lines(list), "a~|b~|c");
}

TEST_F(TransparentMultiLineCtrlTest, ResizeRewrapsSoftWrapsAndKeepsNewLines) {
    XTransparentMultiLineCtrl* list = Make();
    list->AddText(L"abcdefg", 0xFF0000FFu);
    list->NewLine();
    list->AddText(L"xy", 0xFF00FF00u);
    EXPECT_EQ(Lines(list), "abcde~|fg|xy");
    // The size is the one the list already has. A rewrap would show in the text, as it adds an
    // empty line at the end; none appears here.
    list->Resize(60, 48);
    EXPECT_EQ(Lines(list), "abcde~|fg|xy") << "the same size changes nothing";
    // Two whole rows of 16 fit into 40. The lines are built again from their text: the soft wrap
    // falls in the same place because the wrap width is still 50, and a new empty line becomes the
    // current one.
    list->Resize(60, 40);
    EXPECT_EQ(list->Rows().size(), 2u);
    EXPECT_EQ(Lines(list), "abcde~|fg|xy|") << "the soft wrap runs on, the ended lines stay ended";
    EXPECT_EQ(list->GetPhysicalLine(0)->GetColour(), 0xFF0000FFu);
    EXPECT_EQ(list->GetPhysicalLine(2)->GetColour(), 0xFF00FF00u);
    // The text goes to the empty line left by the resize and not behind "xy", though "xy" was the
    // last line written before.
    list->AddText(L"z", 0xFFFFFFFFu);
    EXPECT_EQ(Lines(list), "abcde~|fg|xy|z") << "text after a resize continues on a new line";
    // Four lines in two rows: 4 - 2 = 2 is the first line shown, which keeps the current line in
    // view.
    EXPECT_EQ(list->GetFirstVisible(), 2);
    EXPECT_EQ(Rows(list), "xy|z") << "two rows show the last two lines";
    // Called with 0, this brings the rows back to the first line, as the two texts below show.
    list->SetColumnCount(0);
    EXPECT_EQ(Rows(list), "abcde|fg");
}

// The first new line ends "ab". The second finds the current line empty and is kept as a character
// in it, so "cd" follows it on the same line and the list has two lines, not three.
TEST_F(TransparentMultiLineCtrlTest, TwoNewLinesInARowGiveNoEmptyLine) {
    XTransparentMultiLineCtrl* list = Make();
    list->AddSegments({{0xFF123456u, L"ab"}, {0, L"\n"}, {0, L"\n"}, {0xFF654321u, L"cd"}});
    EXPECT_EQ(Lines(list), "ab|/cd");
    EXPECT_EQ(list->GetPhysicalLine(1)->GetColour(), 0xFF654321u) << "a line takes its last text's colour";
    // Collecting turns the lines back into pieces. The end of the first line comes back with
    // colour 0, while the new line kept inside the second line takes that line's colour, although
    // it was added with 0.
    std::vector<XTextPiece> pieces;
    list->CollectText(pieces);
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[1].text, L"\n");
    EXPECT_EQ(pieces[1].colour, 0u);
    EXPECT_EQ(pieces[2].text, L"\n");
    EXPECT_EQ(pieces[2].colour, 0xFF654321u) << "the line's colour for every segment";
}

TEST_F(TransparentMultiLineCtrlTest, RowsShowTheVisibleLinesInTheirColours) {
    XTransparentMultiLineCtrl* list = Make();
    list->AddText(L"one", 0xFF0000FFu);
    EXPECT_EQ(Rows(list), "one||");
    EXPECT_EQ(list->Rows()[0]->GetColor(), 0xFF0000FFu);
    // With "one" this makes four lines for three rows, so the first one moves out of view.
    for (const wchar_t* text : {L"two", L"three", L"four"}) {
        list->NewLine();
        list->AddText(text, 0xFF00FF00u);
    }
    EXPECT_EQ(Rows(list), "two|three|four") << "the current line is the last shown";
    EXPECT_EQ(list->Rows()[2]->GetColor(), 0xFF00FF00u);
    // The new line is empty but is current, so it takes the last row and pushes "two" out.
    list->NewLine();
    EXPECT_EQ(Rows(list), "three|four|");
    EXPECT_EQ(list->GetCurrentPhysicalLine()->GetColour(), XTransparentMultiLineCtrl::kDefaultColour)
        << "a line never written keeps the line colour";
}

// Without a size there is no current line. AddText still reports 1 but the text is gone, and
// CurrentLineEmpty is false because there is no line to be empty; callers can't read that as "has
// text".
TEST_F(TransparentMultiLineCtrlTest, ZeroSizeTakesNoText) {
    auto* list = new XTransparentMultiLineCtrl(0, 0, font, 0, 0);
    root->AddChild(list, false);
    EXPECT_EQ(list->GetCurrentPhysicalLine(), nullptr);
    EXPECT_EQ(list->AddText(L"lost", 0xFFFFFFFFu), 1);
    EXPECT_FALSE(list->CurrentLineEmpty());
    // The new size gives the list its lines, so text is kept from here on. The wrap width remains
    // the 0 given to the constructor, which leads to one character a line.
    list->Resize(100, 32);
    list->AddText(L"kept", 0xFFFFFFFFu);
    EXPECT_EQ(list->GetWrapWidth(), 0) << "a resize keeps the wrap width";
    EXPECT_EQ(Lines(list), "k~|e~|p~|t") << "nothing fits a width of 0, yet every character is shown";
}

// A blank follows each word, the last one too, which makes "ab [b]cd ef " with 12 characters. At a
// wrap width of 80 the first 8 fill one line, and the remaining 4, starting with a blank, go to
// the next.
TEST_F(TransparentMultiLineCtrlTest, MarkupWordsAppendWithBlanks) {
    XTransparentMultiLineCtrl* list = Make(80, 90, 48);
    XMarkupText markup(L"ab [b]cd ef", true);
    markup.AppendWords(*list, 0, true);
    EXPECT_EQ(Lines(list), "ab [b]cd~| ef ") << "tags are words; the line breaks between characters";
    EXPECT_EQ(list->GetPhysicalLine(1)->GetColour(), XTransparentMultiLineCtrl::kDefaultColour);
}

}  // namespace transparent_multi_line_ctrl_test
