/*
 * Checks where text labels put their text and how they react to size, content and the mouse. A
 * test builds a control in a fixed-width font, reads back the text and position of its labels and
 * compares them with values worked out by hand from the character widths. The wrapping control is
 * covered first, then the one-line label that cuts its text, and last the justified control that
 * makes one label per word. Positions are whole pixels, so an odd remainder when centring is
 * rounded down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_align.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::UiFixture;

// Labels are laid out in the fixed fonts: systemfont13 (which also measures every wrapped line)
// is 7 pixels a character, so a control 70 pixels wide holds 10 characters a line.
class TextLabelsTest : public UiFixture {
protected:
    // Held as a fixture member so that the fixed character widths behind the expected numbers are
    // in place for the whole test body.
    uitest::FixedUIFonts fonts;

    // Copies character by character, which is enough because the laid-out texts compared here are
    // plain ASCII.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    // The lines of a layout as "text@x,y" relative to the control.
    static std::vector<std::string> Lines(const XTextCtrlEx& control) {
        // Label rectangles are in screen coordinates, so the control's own corner is subtracted.
        // The same expected strings then hold wherever the control stands.
        std::vector<std::string> out;
        for (const XTextCtrlEx::XLine& line : control.Lines())
            out.push_back(Narrow(line.label->GetText()) + "@" +
                          std::to_string(line.label->rect.left - control.rect.left) + "," +
                          std::to_string(line.label->rect.top - control.rect.top));
        return out;
    }
    // Puts the control at 10,20 rather than 0,0, so a label placed without its parent's offset
    // would show up in Lines(). The false passed to AddChildAt leaves ownership with the tree: a
    // test need not destroy the control, and removing it from its parent destroys it.
    XTextCtrlEx* Wrapped(const std::wstring& text, int32_t width = 70, int32_t height = 200,
                         uint32_t alignment = 0, int font = kSystemFont13) {
        auto* control = new XTextCtrlEx(text, 0xFFFFFFFF, width, height, gUIFonts[font], alignment);
        root->AddChildAt(10, 20, control, false);
        return control;
    }
};

// Ten characters fit in 70 pixels and lines are 15 apart. "hello world" has 11 characters, so it
// breaks at the blank and "world" starts at 0,15. "hi abcdefghijkl" first moves the 12-letter word
// to a line of its own, then splits it into 10 and 2 letters. The string with the control
// character is written as two literals because a "b" straight after \x01 would be read as another
// hex digit.
TEST_F(TextLabelsTest, WrappingTable) {
    const struct {
        const char* name;
        std::wstring text;
        int32_t width;
        std::vector<std::string> lines;
        // Kept apart from the labels because a blank line counts without having one:
        // "one[br][br]two" gives two labels, at 0 and 30, but three lines, and a closing [br] adds
        // a line with no label. Empty text is different, with one empty label and one line.
        int32_t lineCount;
    } cases[] = {
        {"empty text: one empty line", L"", 70, {"@0,0"}, 1},
        {"fits", L"hello", 70, {"hello@0,0"}, 1},
        {"exactly the width", L"abcdefghij", 70, {"abcdefghij@0,0"}, 1},
        {"breaks at the last space", L"hello world", 70, {"hello@0,0", "world@0,15"}, 2},
        {"a long word splits at the overflowing character",
         L"aaaaaaaaaaaaaaa",
         70,
         {"aaaaaaaaaa@0,0", "aaaaa@0,15"},
         2},
        {"short word, then a long one", L"hi abcdefghijkl", 70, {"hi@0,0", "abcdefghij@0,15", "kl@0,30"}, 3},
        {"leading and repeated blanks dropped",
         L"  lead  and   spaces",
         70,
         {"lead and@0,0", "spaces@0,15"},
         2},
        {"[br] breaks the line", L"one[br]two", 70, {"one@0,0", "two@0,15"}, 2},
        {"[br][br] leaves a blank line", L"one[br][br]two", 70, {"one@0,0", "two@0,30"}, 3},
        {"a closing [br] counts a line", L"one[br]", 70, {"one@0,0"}, 2},
        {"control characters are dropped",
         L"\ta\x01"
         L"b",
         70,
         {"ab@0,0"},
         1},
        {"a character wider than the control keeps its own line", L"ab", 5, {"a@0,0", "b@0,15"}, 2},
    };
    for (const auto& c : cases) {
        XTextCtrlEx* control = Wrapped(c.text, c.width);
        EXPECT_EQ(Lines(*control), c.lines) << c.name;
        EXPECT_EQ(control->GetLineCount(), c.lineCount) << c.name;
        // The tree owns the control, so this destroys it and the next case starts with an empty
        // root.
        control->RemoveFromParent();
    }
}

// Step and line height are separate values: lines are placed by the step, while
// GetTextHeight(false) multiplies the line height. "one two three four" wraps into "one two" and
// "three four", so the two results are 2 x 16 = 32 and, with the gap below the last line taken
// off, 2 x 15 - 6 = 24. The menu font's lines stand 17 apart, its text height of 11 plus the same
// 6.
TEST_F(TextLabelsTest, LineHeightAndStepFollowTheFont) {
    XTextCtrlEx* thirteen = Wrapped(L"one two three four", 70, 200, 0, kSystemFont13);
    EXPECT_EQ(thirteen->GetLineStep(), 15) << "text height 9 + 6";
    EXPECT_EQ(thirteen->GetLineHeight(), 16);
    EXPECT_EQ(thirteen->GetLineCount(), 2);
    EXPECT_EQ(thirteen->GetTextHeight(false), 32);
    EXPECT_EQ(thirteen->GetTextHeight(true), 24) << "2 x 15 - 6";
    XTextCtrlEx* ten = Wrapped(L"one", 70, 200, 0, kSystemFont10);
    EXPECT_EQ(ten->GetLineStep(), 12);
    EXPECT_EQ(ten->GetLineHeight(), 11);
    EXPECT_EQ(ten->GetTextHeight(false), 11);
    XTextCtrlEx* menu = Wrapped(L"a[br]b[br]c", 70, 200, 0, kMenuFont);
    EXPECT_EQ(Lines(*menu), (std::vector<std::string>{"a@0,0", "b@0,17", "c@0,34"}));
    EXPECT_EQ(menu->GetTextWidth(), 9) << "the widest label, in the label's own font";
}

// Centring works per line across and for the whole block down. "abc" is 21 pixels wide, so (70 -
// 21) / 2 gives 24, and "abcdef" with 42 pixels gives 14. The block flag alone leaves x at 0, and
// the two flags combine without affecting each other.
TEST_F(TextLabelsTest, CentredLinesAndBlock) {
    XTextCtrlEx* lines = Wrapped(L"abc[br]abcdef", 70, 100, kTextCentreLines);
    EXPECT_EQ(Lines(*lines), (std::vector<std::string>{"abc@24,0", "abcdef@14,15"}));
    XTextCtrlEx* block = Wrapped(L"abc", 70, 100, kTextCentreBlock);
    EXPECT_EQ(Lines(*block), (std::vector<std::string>{"abc@0,42"})) << "(100 - 15) / 2";
    XTextCtrlEx* both = Wrapped(L"abc", 70, 100, kTextCentreLines | kTextCentreBlock);
    EXPECT_EQ(Lines(*both), (std::vector<std::string>{"abc@24,42"}));
}

// The last argument of WrapText is a character index, and the result is the caret position in
// front of that character. Index 7 in "hello world" lies behind the "w", which has moved to the
// second line, hence 7,15.
TEST_F(TextLabelsTest, CaretPositions) {
    XTextCtrlEx* control = Wrapped(L"");
    EXPECT_EQ(control->WrapText(L"hello world", 0xFFFFFFFF, 7).x, 7) << "'w' moved to the second line";
    EXPECT_EQ(control->WrapText(L"hello world", 0xFFFFFFFF, 7).y, 15);
    EXPECT_EQ(control->WrapText(L"hello", 0xFFFFFFFF, 3).x, 21);
    // The newline is the third character, so index 3 is the start of the next line: x falls back
    // to 0 and y is one step down.
    const XPoint afterBreak = control->WrapText(L"ab\ncd", 0xFFFFFFFF, 3);
    EXPECT_EQ(afterBreak.x, 0);
    EXPECT_EQ(afterBreak.y, 15);
    // An index past the end of the text is never reached, and the result stays 0,0 instead of the
    // end of the text.
    const XPoint none = control->WrapText(L"ab", 0xFFFFFFFF, 40);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    // The control has been laid out several times by now. One line and one child show that each
    // layout removes the labels of the one before, both from the line list and from the tree.
    EXPECT_EQ(control->Lines().size(), 1u) << "a new layout replaces the old lines";
    EXPECT_EQ(control->children.size(), 1u);
}

// LayoutChars breaks purely by width: the two blanks stay and count as characters, so the first
// line is "ab  cdefgh" with exactly ten. Of a wide character the low byte is used, so 0x141
// becomes 0x41, an "A". A [br] still breaks the line.
TEST_F(TextLabelsTest, CharacterLayoutKeepsBlanksAndTakesLowBytes) {
    XTextCtrlEx* control = Wrapped(L"");
    control->LayoutChars(L"ab  cdefghijkl", 0xFFFFFFFF, -1);
    EXPECT_EQ(Lines(*control), (std::vector<std::string>{"ab  cdefgh@0,0", "ijkl@0,15"}));
    control->LayoutChars(std::wstring(1, wchar_t(0x141)) + L"x[br]y", 0xFFFFFFFF, -1);
    EXPECT_EQ(Lines(*control), (std::vector<std::string>{"Ax@0,0", "y@0,15"}));
}

// At 7 pixels a character the 20000 letters need 140000 pixels and would fit in the width of
// 200000, so a shorter first line can come from the limit alone and not from wrapping.
TEST_F(TextLabelsTest, LongTextsAreCutAtTheLayoutLimit) {
    XTextCtrlEx* control = Wrapped(std::wstring(20000, L'x'), 200000, 50);
    EXPECT_EQ(control->Lines().front().label->GetText().size(), kMaxLayoutText);
}

TEST_F(TextLabelsTest, OneLineLabelCutsWithItsTextAsTooltip) {
    // menufont: 9 pixels a character.
    auto* cut = new XTextCtrl(std::wstring(34, L'a'), 0xFF00FF00, gUIFonts[kMenuFont], 100);
    // The three dots take 27 pixels, which leaves room for 7 whole letters. With the dots the
    // label is 10 characters or 90 pixels wide, and its width shrinks to that instead of staying
    // at the 100 allowed.
    EXPECT_EQ(cut->GetText(), std::wstring(7, L'a') + L"...") << "(100 - 27 - 2) / 9 = 7 characters";
    ASSERT_NE(cut->GetHelpText(), nullptr);
    EXPECT_EQ(std::wstring(cut->GetHelpText()), std::wstring(34, L'a'));
    EXPECT_EQ(cut->GetWidth(), 90);
    EXPECT_EQ(cut->GetHeight(), 11) << "the font's text height";
    auto* fits = new XTextCtrl(L"short", 0xFF00FF00, gUIFonts[kMenuFont], 100);
    EXPECT_EQ(fits->GetText(), L"short");
    // Help text is set when something was cut, so a label that fits has none.
    EXPECT_EQ(fits->GetHelpText(), nullptr);
    // A maximum width of -1 means no limit, and all 50 characters stay.
    auto* unlimited = new XTextCtrl(std::wstring(50, L'b'), 0xFF00FF00, gUIFonts[kMenuFont], -1);
    EXPECT_EQ(unlimited->GetText().size(), 50u);

    // SetText measures again, giving 4 x 9 = 36 pixels, but sets a height of 16 where the
    // constructor gave 11. It leaves the help text from construction in place, so after this call
    // the tooltip no longer matches the label.
    cut->SetText(L"tiny");
    EXPECT_EQ(cut->GetText(), L"tiny");
    EXPECT_EQ(cut->GetWidth(), 36);
    EXPECT_EQ(cut->GetHeight(), 16);
    EXPECT_EQ(std::wstring(cut->GetHelpText()), std::wstring(34, L'a')) << "the tooltip stays";
    // The maximum width given to the constructor still applies to later texts: 20 letters need 180
    // pixels and are cut to 7 and the dots again.
    cut->SetText(std::wstring(20, L'c'));
    EXPECT_EQ(cut->GetText(), std::wstring(7, L'c') + L"...");
    // These labels were never added to a tree, so the test has to destroy them itself.
    for (XTextCtrl* label : {cut, fits, unlimited}) label->Destroy();
}

// The outline is the same text drawn four more times, one pixel to the left, right, top and
// bottom, in the outline colour. The label's own text must come last, or the shifted copies would
// cover it.
TEST_F(TextLabelsTest, AnOutlinedLabelDrawsItsOutlineAroundAndItsTextLast) {
    uitest::FakeSprites sprites;
    auto* label = new XTextCtrl(L"Title", 0xFFFFFFFF, gUIFonts[kMenuFont], -1);
    label->MoveTo(100, 50);
    {
        // The inner block ends this target before the next one is made, so the drawing without and
        // with an outline is recorded separately.
        uitest::RecordingDrawTarget target{sprites};
        label->Draw();
        EXPECT_EQ(target.draws, std::vector<std::string>{"text \"Title\" at 100,50 #FFFFFFFF"}) << "no outline";
    }
    label->SetOutline(0xE0000000);
    uitest::RecordingDrawTarget target{sprites};
    label->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{
                                "text \"Title\" at 99,50 #E0000000", "text \"Title\" at 101,50 #E0000000",
                                "text \"Title\" at 100,49 #E0000000", "text \"Title\" at 100,51 #E0000000",
                                "text \"Title\" at 100,50 #FFFFFFFF"}));
    label->Destroy();
}

// The cut label is 90 pixels wide and 11 high at 100,100, so the mouse at 110,105 is over it. The
// manual clock then moves on by 500 and a single Tick has to create the tooltip window and put it
// at the front of the overlays, with no real waiting.
TEST_F(TextLabelsTest, AnEllipsizedLabelShowsItsWholeTextAsTooltip) {
    plat::ManualClock clock(1000);
    plat::SetClock(&clock);
    auto* label = new XTextCtrl(std::wstring(40, L'z'), 0xFFFFFFFF, gUIFonts[kMenuFont], 100);
    root->AddChildAt(100, 100, label, false);
    Mouse(110, 105);
    clock.Advance(500);
    label->Tick();
    ASSERT_NE(label->toolTipWin, nullptr);
    ASSERT_EQ(gOverlays.front(), label->toolTipWin);
    plat::SetClock(nullptr);
}

// The justified control puts one label per word into a holder window, so the positions are read
// from the holder's children. The word list ends with an empty label, which stands one blank
// behind the last word and is part of the expected results.
TEST_F(TextLabelsTest, JustifiedLabel) {
    // A single line is centred: "one two" is 49 pixels wide in 100.
    auto* single = new XTextCtrlAlign(L"one two", 100, 50, 0xFFFFFFFF, gUIFonts[kSystemFont13], kAlignTop);
    root->AddChildAt(0, 0, single, false);
    ASSERT_NE(single->Holder(), nullptr);
    std::vector<std::string> got;
    for (XWin* w : single->Holder()->children)
        got.push_back(Narrow(static_cast<XTextCtrl*>(w)->GetText()) + "@" + std::to_string(w->rect.left) +
                      "," + std::to_string(w->rect.top));
    // The free space is 100 - 49 = 51, so the line starts at 25. "two" follows after 21 pixels of
    // word and 7 of blank at 53, and the empty label at 53 + 21 + 7 = 81.
    EXPECT_EQ(got, (std::vector<std::string>{"one@25,0", "two@53,0", "@81,0"}));

    // Every line but the last fills the width; the last keeps single blanks.
    auto* lines =
        new XTextCtrlAlign(L"aaaa bbbb[br]cccc dddd eeee", 100, 50, 0xFFFFFFFF, gUIFonts[kSystemFont13], 8);
    root->AddChildAt(0, 100, lines, false);
    got.clear();
    for (XWin* w : lines->Holder()->children)
        got.push_back(Narrow(static_cast<XTextCtrl*>(w)->GetText()) + "@" + std::to_string(w->rect.left) +
                      "," + std::to_string(w->rect.top - 100));
    // Three words of 28 pixels fill 84 of the 100, and the remaining 16 are shared by two gaps:
    // the words stand at 0, 28 + 8 = 36 and 72. The last line uses 7-pixel blanks, so "eeee" is at
    // 35. Lines are 16 high, which puts the second at 18 + 16 = 34.
    EXPECT_EQ(got, (std::vector<std::string>{"aaaa@0,18", "bbbb@36,18", "cccc@72,18", "dddd@0,34",
                                             "eeee@35,34", "@70,34"}))
        << "a [br] only separates words; bottom alignment puts the 32-pixel block at 50 - 32";
    EXPECT_EQ(lines->GetLineCount(), 2);

    // Lines below the height are dropped, and their words with them.
    const size_t before = gWindowRegistry.size();
    auto* clipped = new XTextCtrlAlign(L"aaaa bbbb cccc dddd eeee ffff gggg", 100, 20, 0xFFFFFFFF,
                                       gUIFonts[kSystemFont13], 4);
    // Lines are 16 pixels high, so a height of 20 has room for one. The words of the other lines
    // must not remain as windows.
    EXPECT_EQ(clipped->GetLineCount(), 1);
    EXPECT_EQ(clipped->Holder()->children.size(), 3u);
    EXPECT_EQ(gWindowRegistry.size(), before + 5u) << "the control, its holder and three words";
    clipped->Destroy();

    // A new width lays the text out again.
    single->SetSize(40, 50);
    // "one two" needs 49 pixels and no longer fits in 40, so the second word moves to a new line.
    EXPECT_EQ(single->GetLineCount(), 2);
}

}  // namespace
