/*
 * Checks what a table cell makes of the record it is given: the label, its indent, the help text
 * and the window embedded in it. Records of the different kinds are built here, put in a cell at a
 * fixed place and read back or drawn. A cell remembers the kind of its record: setters for another
 * kind are ignored, while a whole new record replaces the kind and detaches an embedded window.
 * Time labels depend on the formats and day words that the fixture puts in the global text table,
 * so these must be there before a cell is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/looks/duration_text.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace table_item_test {

// The menu font is 10 pixels a character here; its line offset is 11.
class TableItemTest : public uitest::UiFixture {
protected:
    // With a fixed 10 pixel font, label widths are plain arithmetic: "abcd" is 40 wide. The font
    // is released here after the menu slot has been given it, and ReleaseUIFonts empties the slots
    // in TearDown.
    void SetUp() override {
        UiFixture::SetUp();
        enFont* menu = uitest::FixedFont(10);
        SetUIFont(kMenuFont, menu);
        menu->Release();
        // The base key is the format with days, "_no_days" serves times under a day and "_frost"
        // the part added for a second time. "days" and "dni" are different words on purpose, so a
        // label shows which plural was picked.
        texts = {{"ni_001b", L"%d %s %02d:%02d:%02d"},
                 {"ni_001b_no_days", L"%02d:%02d:%02d"},
                 {"ni_001b_frost", L" +%02d:%02d:%02d"},
                 {"day_txt", L"day"},
                 {"days_txt", L"days"},
                 {"days_txt_234", L"dni"},
                 {"ni_020j", L"expired"}};
        for (const auto& [key, text] : texts) gTextTable[key] = text;
    }
    // Undoes SetUp in reverse order, with the base class last, since the text table and fonts are
    // global.
    void TearDown() override {
        for (const auto& entry : texts) gTextTable.erase(entry.first);
        ReleaseUIFonts();
        UiFixture::TearDown();
    }
    // The cell always stands at (100, 200), so a screen position in the tests is the indent plus
    // 100 across.
    XTableItem* Cell(const XListItemData& record, int32_t width, int32_t alignment, int32_t height = 29) {
        auto* cell = new XTableItem(record, width, height, alignment);
        root->AddChild(cell, false);
        cell->MoveTo(100, 200);
        return cell;
    }
    // Drops the high part of each character, which is fine for the ASCII texts used here.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    static std::string Help(const XWin* win) {
        return win->GetHelpText() ? Narrow(win->GetHelpText()) : std::string("(none)");
    }
    std::vector<std::pair<std::string, std::wstring>> texts;
};

XListItemData TextRecord(const wchar_t* text, const wchar_t* tooltip = L"") {
    XListItemData r;
    r.SetText(text, -1, 0);
    r.SetTooltip(tooltip);
    return r;
}

// A centred label starts at (100 - 40) / 2 - 5 = 25 and a right-aligned one at 100 - 40 - 5 = 55;
// no indent goes below 7. Text that is too wide is cut with "...", and the indent is worked out
// from the cut text: "ab..." in 65 would give 2 and is raised to 7. The full text then becomes the
// help text, after the record's own tooltip if there is one.
TEST_F(TableItemTest, LabelsTable) {
    // The expired flag matters only for negative times: it selects the "expired" text instead of
    // an empty label. In the case with a second time, 25 hours and 2 seconds show as +01:00:02,
    // because whole days are left out of that part.
    auto time = [](int64_t seconds, bool expired, int64_t from = 0) {
        XListItemData r;
        r.SetTimes(seconds, -1, expired, from);
        return r;
    };
    auto integer = [](int32_t v) {
        XListItemData r;
        r.SetInt(v);
        return r;
    };
    auto narrow = [](const char* t) {
        XListItemData r;
        r.SetTextA(t, -1, 0);
        return r;
    };
    const struct {
        const char* name;
        XListItemData record;
        int32_t width, alignment;
        const char* label;
        int32_t indent;
        const char* help;
    } cases[] = {
        {"centred 40 in 100 starts at 25", TextRecord(L"abcd"), 100, kCellCentred, "abcd", 25, "(none)"},
        {"centred and cut in 65: 7, not 2", TextRecord(L"abcdefgh"), 65, kCellCentred, "ab...", 7, "abcdefgh"},
        {"right 40 in 100 starts at 55", TextRecord(L"abcd"), 100, kCellRight, "abcd", 55, "(none)"},
        {"left: the minimum indent", TextRecord(L"abcd"), 100, kCellLeft, "abcd", 7, "(none)"},
        {"right and too wide: 7", TextRecord(L"abcdefghijkl"), 100, kCellRight, "abcdef...", 7, "abcdefghijkl"},
        {"tooltip alone", TextRecord(L"ab", L"tip"), 100, kCellLeft, "ab", 7, "tip"},
        {"tooltip, line break, full text", TextRecord(L"abcdefghijkl", L"tip"), 100, kCellLeft, "abcdef...", 7,
         "tip[br]abcdefghijkl"},
        {"integer -12", integer(-12), 100, kCellLeft, "-12", 7, "(none)"},
        {"narrow text widened", narrow("xyz"), 100, kCellLeft, "xyz", 7, "(none)"},
        {"under a day", time(3661, true), 200, kCellLeft, "01:01:01", 7, "(none)"},
        {"days", time(2 * 86400 + 5, true), 200, kCellLeft, "2 dni 00:00:05", 7, "(none)"},
        {"a time from after it", time(60, false, 3600 * 25 + 2), 250, kCellLeft, "00:01:00 +01:00:02", 7,
         "(none)"},
        {"negative with key2 1: expired", time(-5, true), 200, kCellLeft, "expired", 7, "(none)"},
        {"negative with key2 0: nothing", time(-5, false), 200, kCellLeft, "", 7, "(none)"},
        {"64-bit time whose low half is negative: nothing", time(int64_t{0xFFFFFFF0}, true), 200, kCellLeft, "",
         7, "(none)"},
        {"a fresh record: empty", XListItemData(), 100, kCellLeft, "", 7, "(none)"},
    };
    for (const auto& c : cases) {
        XTableItem* cell = Cell(c.record, c.width, c.alignment);
        EXPECT_EQ(Narrow(cell->GetLabelText()), c.label) << c.name;
        EXPECT_EQ(cell->GetIndent(), c.indent) << c.name;
        EXPECT_EQ(Help(cell), c.help) << c.name;
        // Takes the cell out so that the next case starts with an empty root.
        cell->RemoveFromParent();
    }
}

TEST_F(TableItemTest, KindGuardAndRefill) {
    XListItemData number;
    number.SetInt(5);
    XTableItem* cell = Cell(number, 100, kCellLeft);
    // The typed setters work only on a cell that already has their kind; SetCell is the way to
    // change it.
    cell->SetTextCell(L"text", 1, 2);
    EXPECT_EQ(Narrow(cell->GetLabelText()), "5") << "a text on an integer cell changes nothing";
    EXPECT_EQ(cell->GetDataPtr()->kind, kItemInteger);
    const XListItemData text = TextRecord(L"now text");
    cell->SetCell(text, true);
    EXPECT_EQ(Narrow(cell->GetLabelText()), "now text") << "a record brings its kind";
    cell->SetIntCell(9);
    EXPECT_EQ(Narrow(cell->GetLabelText()), "now text");
    EXPECT_EQ(cell->GetDataPtr()->id, text.id) << "the cell's copy keeps the record's id";
}

// Follows one window in and out of a cell. It is placed like a centred label, at (100 - 20) / 2 -
// 5 = 35, and halfway down: (29 - 10) / 2 = 9 below the cell's top. The cell only borrows the
// window, so clearing detaches it and leaves it alive.
TEST_F(TableItemTest, EmbeddedWindows) {
    auto* icon = new XWin(XRect{0, 0, 20, 10});
    XListItemData record;
    record.SetObject(icon, 4, 4);
    XTableItem* cell = Cell(record, 100, kCellCentred);
    EXPECT_EQ(icon->parent, cell);
    EXPECT_TRUE(icon->forwardHover);
    EXPECT_EQ(cell->GetIndent(), 35);
    EXPECT_EQ(icon->rect.left, 135);
    EXPECT_EQ(icon->rect.top, 209);
    cell->SetCell(TextRecord(L"abc"), true);
    EXPECT_EQ(icon->parent, nullptr) << "a text record takes the window out";
    EXPECT_EQ(cell->GetEmbedded(), nullptr);
    cell->SetCell(record, true);
    EXPECT_EQ(icon->parent, cell);
    cell->ClearObjectCell();
    EXPECT_EQ(icon->parent, nullptr);
    EXPECT_TRUE(icon->alive) << "kept alive: it belongs to its maker";
    cell->SetCell(record, true);
    // Holds a reference across Destroy, because the parent pointer is still read afterwards.
    XWinRef keep(icon);
    icon->Destroy();
    cell->ClearObjectCell();
    EXPECT_EQ(icon->parent, nullptr) << "a destroyed window leaves the cell too";
    cell->SetCell(TextRecord(L"x"), true);
}

// The shift moves the label by one pixel both right and down, from (107, 209) to (108, 210).
// Filling the cell again resets it, so a refilled cell doesn't inherit the shifted look.
TEST_F(TableItemTest, ShiftedLabelsAreDrawnOnePixelFurther) {
    uitest::FakeSprites sprites;
    uitest::RecordingDrawTarget target(sprites);
    XListItemData record;
    record.SetInt(-12);
    XTableItem* cell = Cell(record, 100, kCellLeft);
    cell->Draw();
    cell->SetShift(true);
    cell->Draw();
    EXPECT_EQ(target.draws,
              (std::vector<std::string>{"text \"-12\" at 107,209 #FFFFFFFF", "text \"-12\" at 108,210 #FFFFFFFF"}));
    cell->SetCell(record, true);
    EXPECT_FALSE(cell->GetShift());
}

// 90061 seconds are 86400 + 3600 + 60 + 1, hence 1 day 01:01:01. As a second time the same number
// loses its day and gives +01:01:01. A negative time gives an empty text.
TEST_F(TableItemTest, DurationTexts) {
    EXPECT_EQ(FormatDurationText(-1, "ni_001b", 0), L"");
    EXPECT_EQ(FormatDurationText(90061, "ni_001b", 0), L"1 day 01:01:01");
    EXPECT_EQ(FormatDurationText(3661, "ni_001b", 0), L"01:01:01");
    EXPECT_EQ(FormatDurationText(21 * 86400, "ni_001b", 0), L"21 days 00:00:00");
    EXPECT_EQ(FormatDurationText(12 * 86400, "ni_001b", 0), L"12 days 00:00:00");
    EXPECT_EQ(FormatDurationText(0, "ni_001b", 90061), L"00:00:00 +01:01:01");
    // Only 1 takes the singular, so 21 still uses "days_txt". Numbers ending in 2, 3 or 4 have
    // their own word (3, 22), except 12 and 14, which fall back to "days_txt", as does a negative
    // count.
    EXPECT_STREQ(DayWordKey(1), "day_txt");
    EXPECT_STREQ(DayWordKey(3), "days_txt_234");
    EXPECT_STREQ(DayWordKey(14), "days_txt");
    EXPECT_STREQ(DayWordKey(22), "days_txt_234");
    EXPECT_STREQ(DayWordKey(-2), "days_txt");
}

}  // namespace table_item_test
