/*
 * Runs markup text through the class under test, from single tokens up to whole chapters and
 * loaded files, and compares what comes out with tables of strings. The markup is cut into words
 * and tags, and the resulting items or words go to recorders that turn each one into an event
 * string. Widths rest on the fixture's fixed font. Pictures get their size from the fake sprites,
 * so a name needs its size entry before the text is rendered.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/simple_img_ctrl_item.h"
#include "ui/controls/text/simple_text_ctrl_item.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

// Cuts each wide character to one char: 0xE9 stays the byte 0xE9, while 0x400 becomes a zero byte.
std::string MarkupTestNarrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Writes no leading zeros: 0xFF67A3D4 gives "ff67a3d4" but 0xFF00 only "ff00", and the expected
// colours are spelled that way.
std::string MarkupTestHex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

// Word lines that record what they receive: "word|colour", "img:name WxH", "br"; the items are
// released at once.
class RecordingWordLines : public XMarkupWordLines {
public:
    RecordingWordLines(int32_t width, enFont* font) : width_(width), font_(font) {}
    int32_t MarkupWidth() override { return width_; }
    enFont* MarkupFont() override { return font_; }
    void NewLine() override { events.push_back("br"); }
    int AddWord(XCtrlItem* item) override {
        // What is not a text item is recorded by its size alone, as in "img 24x16".
        if (auto* word = dynamic_cast<XSimpleTextCtrlItem*>(item)) {
            events.push_back(MarkupTestNarrow(word->GetText()) + "|" + MarkupTestHex(word->GetColour()));
        } else {
            events.push_back("img " + std::to_string(item->GetWidth()) + "x" + std::to_string(item->GetHeight()));
        }
        item->Destroy();
        return 1;
    }

    std::vector<std::string> events;

private:
    int32_t width_;
    enFont* font_;
};

// Stands for a text control with one bit of state: adding text fills the current line and a new
// line empties it. AppendWords depends on that state to break the line before its first word.
class RecordingTextLines : public XMarkupTextLines {
public:
    bool CurrentLineEmpty() override { return lineEmpty; }
    void NewLine() override {
        events.push_back("nl");
        lineEmpty = true;
    }
    int AddText(const std::wstring& text, uint32_t argb) override {
        events.push_back(MarkupTestNarrow(text) + "|" + MarkupTestHex(argb));
        lineEmpty = false;
        return 1;
    }
    uint32_t TextColour() override { return 0xFFFFFF; }

    bool lineEmpty = true;
    std::vector<std::string> events;
};

// systemfont13 is 7 pixels a character: a control 55 pixels wide leaves 35 pixels (5 characters)
// for a word.
class MarkupTextTest : public uitest::UiFixture {
protected:
    uitest::FixedUIFonts fonts;
    uitest::FakeSprites sprites;

    std::vector<std::string> Render(const std::wstring& text, const std::wstring& chapter = L"A",
                                    int32_t width = 400) {
        // True means the first argument is the text itself; with false it is the path of a file to
        // load.
        XMarkupText markup(text, true);
        RecordingWordLines lines(width, gUIFonts[kSystemFont13]);
        markup.RenderChapter(chapter, lines);
        return lines.events;
    }
};

struct TokenCase {
    std::wstring text;
    // Room for one word in pixels. 0 leaves words whole, while a negative limit cuts them to
    // single characters.
    int32_t widthLimit;
    std::vector<std::string> tokens;
};

TEST_F(MarkupTextTest, TokenizerTable) {
    // The table cuts longTag to 250 characters and closes it again, giving a tag of 251 that comes
    // through whole. tooLongTag has 253 and ends the scan, so the "y" after it is not delivered.
    const std::wstring longTag = L"[" + std::wstring(250, L'a') + L"]";
    const std::wstring tooLongTag = L"[" + std::wstring(251, L'a') + L"]";
    // The zero is added as a character because a string built from a literal would end there. It
    // must separate words like a blank.
    const std::wstring withNull = std::wstring(L"a") + wchar_t(0) + L"b ";
    const std::vector<TokenCase> cases = {
        {L"one two ", 0, {"one", "two"}},
        // The final word with nothing after it is delivered too.
        {L"one two", 0, {"one", "two"}},
        {L"  [br]x ", 0, {"[br]", "x"}},
        {L"ab[br]cd", 0, {"ab", "[br]", "cd"}},
        {L"[chapter A]one", 0, {"[chapter A]", "one"}},
        {L"x [never closed", 0, {"x"}},
        {L"x " + longTag.substr(0, 250) + L"] y", 0, {"x", MarkupTestNarrow(longTag.substr(0, 250) + L"]"), "y"}},
        {L"x " + tooLongTag + L" y", 0, {"x"}},
        {L"a\tb\nc\r ", 0, {"a", "b", "c"}},
        {withNull, 0, {"a", "b"}},
        {L"   ", 0, {}},
        {L"", 0, {}},
        // 7 pixels a character in 35: the sixth overflows, the word ends before the fifth.
        {L"abcdefgh ", 35, {"abcd", "efgh"}},
        {L"abcde ", 35, {"abcde"}},
        // Under two characters of room every token still takes one character.
        {L"abc ", 10, {"a", "b", "c"}},
        {L"abc ", 1, {"a", "b", "c"}},
        {L"abc ", -19, {"a", "b", "c"}},
    };
    for (const TokenCase& c : cases) {
        XMarkupText markup(c.text, true);
        std::vector<std::string> tokens;
        std::wstring token;
        int32_t position = 0;
        int guard = 0;
        // Each call returns the position to resume from, or a negative value once nothing is left.
        // The guard ends the loop should the position stop advancing.
        while ((position = markup.NextToken(position, token, c.widthLimit, gUIFonts[kSystemFont13])) >= 0 &&
               ++guard < 1000)
            tokens.push_back(MarkupTestNarrow(token));
        EXPECT_EQ(tokens, c.tokens) << MarkupTestNarrow(c.text) << " limit " << c.widthLimit;
    }
}

TEST_F(MarkupTextTest, TagWordReadsTheArgument) {
    struct Case {
        std::wstring tag;
        // Counts the words inside the brackets from 0, which is the tag's name; doubled spaces do
        // not count as words.
        int n;
        // A closed tag gives 1 even when the word asked for is missing and comes back empty; the
        // unclosed "[a" gives 0.
        int result;
        std::string word;
    };
    const std::vector<Case> cases = {
        {L"[color ff0000]", 1, 1, "ff0000"}, {L"[img  pic.dds  extra]", 1, 1, "pic.dds"},
        {L"[img pic.dds extra]", 2, 1, "extra"}, {L"[br]", 1, 1, ""},
        {L"[br]", 0, 1, "br"},  {L"[a", 3, 0, ""},
    };
    for (const Case& c : cases) {
        std::wstring out;
        EXPECT_EQ(XMarkupText::TagWord(c.tag, c.n, out), c.result) << MarkupTestNarrow(c.tag);
        EXPECT_EQ(MarkupTestNarrow(out), c.word) << MarkupTestNarrow(c.tag);
    }
}

struct RenderCase {
    std::wstring text;
    std::vector<std::string> events;
};

// Words arrive with a space added, in ff67a3d4 while no colour is open. Colours nest: after
// 0x00ff00 and 0000ff, "b" is blue, one [/color] brings back green for "g", the next the default,
// and a surplus one changes nothing. A value without an alpha byte is made opaque, so ff becomes
// ff0000ff, and zz, which has no hex digit, gives black. Words between link tags are left out.
TEST_F(MarkupTextTest, RenderChapterTable) {
    const std::vector<RenderCase> cases = {
        {L"[chapter A]one two[/chapter] rest", {"one |ff67a3d4", "two |ff67a3d4"}},
        {L"[chapter A]x[/chapter][chapter B]y[/chapter][chapter A]z[/chapter] ", {"x |ff67a3d4", "z |ff67a3d4"}},
        {L"[chapter B]y[/chapter]", {}},
        {L"", {}},
        // Only the lower-case tag opens a chapter; inside one, the other spelling is a word.
        {L"[Chapter A]no[/chapter]", {}},
        {L"[chapter A][Chapter B] w[/chapter]", {"[Chapter B] |ff67a3d4", "w |ff67a3d4"}},
        {L"[chapter A][color ff0000]red[/color] blue[/chapter]", {"red |ffff0000", "blue |ff67a3d4"}},
        {L"[chapter A][color 0x00ff00][color 0000ff]b[/color]g[/color][/color]d ",
         {"b |ff0000ff", "g |ff00ff00", "d |ff67a3d4"}},
        {L"[chapter A][color zz]k[/color] [color]m ", {"k |ff000000", "m |ff000000"}},
        // A colour stays open across the end of a chapter part.
        {L"[chapter A][color ff]a[/chapter][chapter A]b ", {"a |ff0000ff", "b |ff0000ff"}},
        // The last word is shown even with nothing after it.
        {L"[chapter A]one two", {"one |ff67a3d4", "two |ff67a3d4"}},
        {L"[chapter A]a [link x]b c[/link] d[/chapter]", {"a |ff67a3d4", "d |ff67a3d4"}},
        {L"[chapter A]a[br]b[/chapter]", {"a |ff67a3d4", "br", "b |ff67a3d4"}},
        {L"[chapter A]a [unknown tag] b ", {"a |ff67a3d4", "[unknown tag] |ff67a3d4", "b |ff67a3d4"}},
        // A malformed tag ends the rendering; what came before stays.
        {L"[chapter A]a b [oops c d", {"a |ff67a3d4", "b |ff67a3d4"}},
        {L"[chapter A]a [" + std::wstring(260, L'x') + L"] b ", {"a |ff67a3d4"}},
        {L"[chapter A][img pic.dds][/chapter]", {"img 24x16"}},
        // A colour with its own alpha byte keeps it.
        {L"[chapter A][color 80ff0000]half[/color] ", {"half |80ff0000"}},
    };
    sprites.sizes["pic.dds"] = {24, 16};
    for (const RenderCase& c : cases) EXPECT_EQ(Render(c.text), c.events) << MarkupTestNarrow(c.text);
}

TEST_F(MarkupTextTest, WordsWiderThanTheControlAreSplit) {
    EXPECT_EQ(Render(L"[chapter A]abcdefgh[/chapter]", L"A", 55),
              (std::vector<std::string>{"abcd |ff67a3d4", "efgh |ff67a3d4"}));
    // A control too narrow for two characters still ends: one character a word.
    EXPECT_EQ(Render(L"[chapter A]abc[/chapter]", L"A", 21),
              (std::vector<std::string>{"a |ff67a3d4", "b |ff67a3d4", "c |ff67a3d4"}));
    // Less the 20 pixel margin this is a limit of -20, not the 0 that would leave words whole.
    EXPECT_EQ(Render(L"[chapter A]abc[/chapter]", L"A", 0),
              (std::vector<std::string>{"a |ff67a3d4", "b |ff67a3d4", "c |ff67a3d4"}));
}

TEST_F(MarkupTextTest, PicturesTakeOnlyPlainResourceNames) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    sprites.sizes["ok.dds"] = {8, 8};
    const std::vector<std::string> events =
        Render(L"[chapter A][img ../secret.dds][img a/b.dds][img /etc/passwd][img c:\\x.dds][img .hidden]"
               L"[img a\\b.dds][img][img ok.dds] end ");
    EXPECT_EQ(events, (std::vector<std::string>{"img 8x8", "end |ff67a3d4"}));
    // Seven pictures are refused, the [img] without a name among them, and each leaves one line.
    // The single load below shows that their names did not reach the sprite loader.
    EXPECT_EQ(log.Lines().size(), 7u);
    EXPECT_EQ(sprites.LoadCount("ok.dds"), 1);
    EXPECT_EQ(sprites.loaded.size(), 1u);
}

// The rows fix what is refused: an empty name, a leading dot, two dots in a row, slashes, a colon,
// a space, a character beyond ASCII and a length of 201.
TEST(MarkupResourceName, Table) {
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {L"pic.dds", true},        {L"Style_1_back_tile.dds", true}, {L"", false},
        {L"..", false},            {L"a..b.dds", false},             {L"../a.dds", false},
        {L"a/b.dds", false},       {L"a\\b.dds", false},             {L"/abs.dds", false},
        {L"c:x.dds", false},       {L".hidden", false},              {L"sp ace.dds", false},
        {std::wstring(201, L'a'), false}, {std::wstring(L"a") + wchar_t(0x400), false},
    };
    for (const auto& [name, plain] : cases) EXPECT_EQ(IsPlainResourceName(name), plain) << MarkupTestNarrow(name);
}

TEST_F(MarkupTextTest, AppendWordsInterpretsNoTags) {
    XMarkupText markup(L"[color ff]a  b\tc", true);
    RecordingTextLines lines;
    // Only blanks split the text here, so the tag falls apart into "[color" and "ff]a", and two
    // blanks in a row give no empty word.
    markup.AppendWords(lines, 0xFF00, false);
    EXPECT_EQ(lines.events, (std::vector<std::string>{"[color |ff00", "ff]a |ff00", "b |ff00", "c |ff00"}));
    // A line that already holds text is ended first; the control's own colour on request.
    lines.events.clear();
    markup.SetText(L"x");
    // Clearing the events leaves lineEmpty false from the word "c", hence the "nl" before "x".
    markup.AppendWords(lines, 0xFF00, true);
    EXPECT_EQ(lines.events, (std::vector<std::string>{"nl", "x |ffffff"}));
    lines.events.clear();
    markup.SetText(L"");
    // Empty text adds nothing, not even a line break, although "x" still stands on the line.
    markup.AppendWords(lines, 0xFF00, true);
    EXPECT_TRUE(lines.events.empty());
}

TEST_F(MarkupTextTest, LoadsFilesByteByByte) {
    qrvtest::TempDir dir;
    {
        // Binary mode keeps the line break as two bytes, which the length below counts. The inner
        // block closes the file before it is read.
        std::ofstream out(dir / "help.txt", std::ios::binary);
        out << "[chapter A]one\ttwo\r\nthree\xE9[/chapter]";
    }
    const std::string helpPath = dir / "help.txt";
    XMarkupText markup(std::wstring(helpPath.begin(), helpPath.end()), false);
    // 11 for the chapter tag, 7 for the first two words and their tab, 2 for the line break, 6 for
    // "three" and its last byte, 10 for the closing tag. That last byte is at index 25 and must
    // widen to 0xE9 without sign extension.
    ASSERT_EQ(markup.GetLength(), 36);
    RecordingWordLines lines(400, gUIFonts[kSystemFont13]);
    markup.RenderChapter(L"A", lines);
    EXPECT_EQ(lines.events.size(), 3u);
    EXPECT_EQ(lines.events[2], std::string("three\xE9 |ff67a3d4"));
    EXPECT_EQ(markup.GetText()[25], wchar_t(0xE9));

    const std::string missingPath = dir / "missing.txt";
    XMarkupText missing(std::wstring(missingPath.begin(), missingPath.end()), false);
    EXPECT_EQ(missing.GetLength(), 0);
    missing.RenderChapter(L"A", lines);
    // The recorder still holds the three earlier events, so an unchanged count means the missing
    // file rendered nothing.
    EXPECT_EQ(lines.events.size(), 3u);
}

TEST_F(MarkupTextTest, WordItemsAreSizedToTheirContent) {
    auto* word = new XSimpleTextCtrlItem(L"abc ", 0xFF112233, gUIFonts[kSystemFont13]);
    root->AddChildAt(10, 20, word, false);
    EXPECT_EQ(word->GetWidth(), word->Label()->GetWidth());
    EXPECT_EQ(word->GetWidth(), 28);
    // Placing the item must carry its label along to the same corner.
    EXPECT_EQ(word->Label()->rect.left, word->rect.left);
    EXPECT_EQ(word->Label()->rect.top, word->rect.top);
    EXPECT_EQ(MarkupTestNarrow(word->GetText()), "abc ");
    EXPECT_EQ(word->GetColour(), 0xFF112233u);
    word->SetText(L"de");
    EXPECT_EQ(MarkupTestNarrow(word->GetText()), "de");

    sprites.sizes["pic.dds"] = {30, 12};
    auto* picture = new XSimpleImgCtrlItem("pic.dds");
    root->AddChildAt(5, 6, picture, false);
    EXPECT_EQ(picture->GetWidth(), 30);
    EXPECT_EQ(picture->GetHeight(), 12);
    EXPECT_EQ(sprites.NameOf(picture->Picture()), "pic.dds");
}

}  // namespace
