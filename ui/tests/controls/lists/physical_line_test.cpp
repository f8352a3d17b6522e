#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/lists/physical_line.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

std::string PhysicalLineNarrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// systemfont13 is 7 pixels a character; systemfont10 6 plus a letter spacing of 1.
class PhysicalLineTest : public uitest::UiFixture {
protected:
    uitest::FixedUIFonts fonts;

    // The pieces appended one after another as a transparent list adds text: a line that does
    // not take the whole piece is marked soft-wrapped and the rest goes to a new line. Each
    // line as "segment/segment" with a trailing "~" when soft-wrapped.
    std::vector<std::string> Wrap(int32_t width, const std::vector<std::wstring>& pieces, int font = kSystemFont13) {
        std::vector<XPhysicalLine*> lines{new XPhysicalLine(width, 16, 0xFFFFFFFF, gUIFonts[font])};
        for (const std::wstring& piece : pieces) {
            std::wstring buffer = piece;
            int guard = 0;
            while (lines.back()->Append(buffer, 0xFF00FF00, buffer) == 0 && ++guard < 1000) {
                lines.back()->softWrapped = 1;
                lines.push_back(new XPhysicalLine(width, 16, 0xFFFFFFFF, gUIFonts[font]));
            }
        }
        std::vector<std::string> out;
        for (XPhysicalLine* line : lines) {
            std::string row;
            for (size_t i = 0; i < line->Segments().size(); ++i)
                row += (i ? "/" : "") + PhysicalLineNarrow(line->Segments()[i]);
            out.push_back(row + (line->softWrapped ? "~" : ""));
            line->Destroy();
        }
        return out;
    }
};

struct WrapCase {
    int32_t width;
    std::vector<std::wstring> pieces;
    std::vector<std::string> lines;
    int font;
};

TEST_F(PhysicalLineTest, WrapTable) {
    const std::vector<WrapCase> cases = {
        {35, {L"abcde"}, {"abcde"}, kSystemFont13},
        {35, {L"abcdefghijkl"}, {"abcde~", "fghij~", "kl"}, kSystemFont13},
        {35, {L"abc", L"defg"}, {"abc/de~", "fg"}, kSystemFont13},
        {35, {L"abcde", L"f"}, {"abcde/~", "f"}, kSystemFont13},
        {34, {L"abcde"}, {"abcd~", "e"}, kSystemFont13},
        {35, {L"", L"ab"}, {"/ab"}, kSystemFont13},
        // Letter spacing counts: 7 pixels a character in systemfont10 too.
        {35, {L"abcdefg"}, {"abcde~", "fg"}, kSystemFont10},
        // No glyph fits the width: one character a line, and adding ends.
        {5, {L"abc"}, {"a~", "b~", "c"}, kSystemFont13},
        {0, {L"ab", L"c"}, {"a~", "b/~", "c"}, kSystemFont13},
        {-3, {L"ab"}, {"a~", "b"}, kSystemFont13},
    };
    for (const WrapCase& c : cases) {
        std::string joined;
        for (const std::wstring& p : c.pieces) joined += "[" + PhysicalLineNarrow(p) + "]";
        EXPECT_EQ(Wrap(c.width, c.pieces, c.font), c.lines) << "width " << c.width << " " << joined;
    }
}

TEST_F(PhysicalLineTest, TakesTheColourOfTheLastAppend) {
    auto* line = new XPhysicalLine(70, 16, 0xFF111111, gUIFonts[kSystemFont13]);
    EXPECT_EQ(line->GetColour(), 0xFF111111u);
    EXPECT_EQ(line->GetWidth(), 70);
    EXPECT_EQ(line->GetHeight(), 16);
    std::wstring rest = L"unchanged";
    EXPECT_EQ(line->Append(L"ab", 0xFF222222, rest), 1);
    EXPECT_EQ(line->Append(L"cd", 0xFF333333, rest), 1);
    EXPECT_EQ(rest, L"unchanged");
    EXPECT_EQ(line->GetColour(), 0xFF333333u);
    EXPECT_EQ(line->GetLineText(), L"abcd");
    EXPECT_EQ(line->softWrapped, 0);
    line->Destroy();
}

TEST_F(PhysicalLineTest, PressesGoToTheParent) {
    auto* line = new XPhysicalLine(70, 16, 0xFF111111, gUIFonts[kSystemFont13]);
    root->AddChildAt(0, 0, line, false);
    int presses = 0;
    line->SetPressHandler(XCallback<XCtrlItem*>([&presses](XCtrlItem*) {
        ++presses;
        return 0;
    }));
    journal.events.clear();
    line->OnLButtonDown(XPoint{5, 5});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(line->state, XCtrlItem::kNormal);
    EXPECT_FALSE(journal.events.empty());
}

}  // namespace
