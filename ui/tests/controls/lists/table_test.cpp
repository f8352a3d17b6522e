/*
 * Checks the whole table: its layout, sorting by clicks and by calls, selection with payloads, and
 * the pool of icon windows shared by its rows. A click on a caption goes through the header, sorts
 * the list and then shows up in the fixture's record of sort reports; SortBy does the sorting and
 * arrows without a report. Rows carry a payload in column 0, which the selection calls hand back
 * as pointers. Positions in the tests rest on the table standing at (20, 30), so the click helpers
 * and the expected numbers must change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/lists/sort_ctrl.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace table_test {

// A payload with a number in it, so a test can tell which row a user data pointer came from.
struct TablePayload : XUserDataBlock {
    explicit TablePayload(int v) : value(v) {}
    int value;
};

const char* const kTableKeys[] = {"col_name", "col_rank", "col_time"};
// Percentages of the header's width, not pixels.
const int32_t kTableWidths[] = {50, 25, 25};
const int32_t kTableAlign[] = {kCellLeft, kCellRight, kCellCentred};

// Headers are 20 high, rows 29.
class TableTest : public uitest::ControlsFixture {
protected:
    listtest::ListButtonRecords records;
    // Reports from the sort handler in order: the column followed by "+" for ascending or "-" for
    // descending.
    std::vector<std::string> sorts;

    // The handler captures the fixture and not the table, so several tables may report into the
    // same list.
    XTable* Table(int32_t height = 320, bool multi = false) {
        auto* table = new XTable(3, 400, height, kTableKeys, kTableWidths, multi);
        root->AddChild(table, false);
        table->MoveTo(20, 30);
        table->SetSortHandler(XCallback<int32_t, bool>([this](int32_t column, bool ascending) {
            sorts.push_back(std::to_string(column) + (ascending ? "+" : "-"));
            return 0;
        }));
        return table;
    }
    // The time column is the rank in minutes, so sorting by column 1 or 2 gives the same order.
    static void Row(XTable* table, const wchar_t* name, int32_t rank, int payload, int32_t key1 = kNoGroup) {
        XListItemData cells[3];
        cells[0].SetText(name, key1, 0);
        cells[0].SetUserData(std::make_unique<TablePayload>(payload));
        cells[1].SetInt(rank);
        // SetInt takes no group key, so it is set by hand. The key goes into the cells of all
        // three columns, which keeps a pinned row pinned whichever column is sorted.
        cells[1].key1 = key1;
        cells[2].SetTimes(rank * 60, key1, true, 0);
        table->AddRow(cells, kTableAlign);
    }
    // Joins the names of column 0 in the list's current order, so one string comparison checks a
    // sort.
    static std::string Names(const XTable* table) {
        std::string out;
        for (int32_t i = 0; i < table->List()->GetRowCount(); ++i) {
            const std::wstring& t = table->List()->GetDataRow(i)->text;
            out += (i ? " " : "") + std::string(t.begin(), t.end());
        }
        return out;
    }
    // Rows of the list start at table top + 20 + 2 + 4.
    void ClickRow(int32_t row) {
        Mouse(60, 30 + 26 + 29 * row + 5);
        Button(kMouseLeft, true);
        Frame();
        Button(kMouseLeft, false);
        Frame();
    }
    // Only x selects the column; y 35 is 5 pixels into the header, which covers 30 to 49.
    void ClickCaption(int32_t x) {
        Mouse(x, 35);
        Button(kMouseLeft, true);
        Frame();
        Button(kMouseLeft, false);
        Frame();
    }
};

// The height is fitted to whole rows. 30 pixels are fixed: 20 for the header, a gap of 2 and 4 of
// panel frame above and below the list. The rest is rounded to the nearest row: 316 leaves 286, or
// 9.86 rows, and grows to 10, while 300 leaves 9.31 and shrinks to 9. The header and panel are 24
// narrower than the table, beside the strip for the scroll bar.
TEST_F(TableTest, HeightsKeepWholeRows) {
    const struct {
        int32_t asked, list, table;
    } cases[] = {{320, 290, 320}, {300, 261, 291}, {316, 290, 320}, {100, 58, 88}};
    for (const auto& c : cases) {
        XTable* table = Table(c.asked);
        EXPECT_EQ(table->Header()->GetHeight(), 20);
        EXPECT_EQ(table->List()->GetHeight(), c.list) << c.asked;
        EXPECT_EQ(table->GetHeight(), c.table) << c.asked;
        EXPECT_EQ(table->Panel()->GetHeight(), c.list + 8) << c.asked;
        EXPECT_EQ(table->Panel()->rect.top, 30 + 22);
        EXPECT_EQ(table->List()->rect.top, 30 + 26);
        EXPECT_EQ(table->List()->rect.left, 24);
        EXPECT_EQ(table->Header()->GetWidth(), 376);
        EXPECT_EQ(table->GetPanelWidth(), 376);
        table->RemoveFromParent();
    }
    XTable* table = Table(320);
    // From 320 to 340 is 20 pixels, less than one row of 29, so the call changes nothing.
    table->SetSize(400, 340);
    EXPECT_EQ(table->GetHeight(), 320) << "same width, less than a row away: nothing";
    table->SetSize(400, 349);
    EXPECT_EQ(table->List()->GetHeight(), 319) << "(349 - 30) / 29 = 11.0";
    EXPECT_EQ(table->GetHeight(), 349);
}

// With no rows, a click on a caption must not reach the sort handler.
TEST_F(TableTest, ClickOnAnEmptyTableSortsNothing) {
    XTable* table = Table();
    ClickCaption(40);
    EXPECT_TRUE(sorts.empty());
    EXPECT_EQ(table->List()->GetRowCount(), 0);
}

TEST_F(TableTest, ColumnClicksSortAndReport) {
    XTable* table = Table();
    Row(table, L"b", 2, 1);
    Row(table, L"Top", 9, 2, kPinnedKey);
    Row(table, L"a", 3, 3);
    Row(table, L"c", 1, 4);
    // Lets the list take in the new rows before input arrives.
    table->List()->Tick();
    ClickCaption(40);  // name, ascending
    EXPECT_EQ(Names(table), "Top a b c");
    ClickCaption(40);  // name, descending
    EXPECT_EQ(Names(table), "Top c b a") << "a pinned row stays on top both ways";
    // Column 0 takes half of 376, so it ends at x 208 and 230 lies in column 1. Ascending ranks
    // give c (1), b (2), a (3), the order already shown, so it is the "1+" report that proves the
    // click. Top stays first in spite of its rank of 9.
    ClickCaption(200 + 20 + 10);  // rank
    EXPECT_EQ(Names(table), "Top c b a");
    EXPECT_EQ(sorts, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_EQ(table->Header()->GetSortColumn(), 1);
}

TEST_F(TableTest, SortByShowsOneArrow) {
    XTable* table = Table();
    for (int i = 0; i < 4; ++i) Row(table, L"r", 4 - i, i);
    table->SortBy(2, 1);
    EXPECT_EQ(table->List()->GetDataRow(0)->intValue, 0) << "sorted by time: the records of column 0 move along";
    // Moving the sort to another column must also take the arrow off the old one.
    table->SortBy(0, 2);
    EXPECT_EQ(table->Header()->GetSortDirection(0), kSortDescending);
    EXPECT_EQ(table->Header()->GetSortDirection(2), kSortNone);
    EXPECT_EQ(table->GetColumnHeader(2)->DownArrow()->parent, nullptr);
    EXPECT_EQ(table->GetColumnHeader(2)->UpArrow()->parent, nullptr);
    EXPECT_EQ(table->GetColumnHeader(0)->DownArrow()->parent, table->GetColumnHeader(0));
    // There is no column 7: the call is ignored and column 0 stays the sorted one.
    table->SortBy(7, 1);
    EXPECT_EQ(table->Header()->GetSortColumn(), 0);
    EXPECT_TRUE(sorts.empty()) << "SortBy calls no handler";
    table->SortBy(1, 1);
    // Rank 0 is below the existing ranks 1 to 4, so the new row must be first once Resort has
    // applied the stored column and direction again.
    Row(table, L"z", 0, 9);
    table->Resort();
    EXPECT_EQ(table->List()->GetDataRow(0)->text, L"z");
}

// Uses a table with multiple selection. The payload is 100 plus the row index, so 102 stands for
// row 2.
TEST_F(TableTest, SelectionHandsThePayloadsOver) {
    XTable* table = Table(320, true);
    for (int i = 0; i < 4; ++i) Row(table, L"p", i, 100 + i);
    table->List()->Tick();
    std::vector<int> handed;
    table->SetSelectionHandler(XCallback<XListItemData*>([&](XListItemData* first) {
        handed.push_back(first ? static_cast<TablePayload*>(first->UserData())->value : -1);
        return 0;
    }));
    ClickRow(2);
    EXPECT_EQ(handed, (std::vector<int>{102}));
    ASSERT_NE(table->GetSelectedUserData(), nullptr);
    EXPECT_EQ(static_cast<TablePayload*>(table->GetSelectedUserData())->value, 102);
    // While this key is held, a click adds to the selection instead of replacing it. The keyboard
    // is polled after each change so that the new key state is seen before the next click or
    // check.
    engine->inputSystem().keyEvent(29, true);
    engine->input->keyboard.poll();
    ClickRow(0);
    engine->inputSystem().keyEvent(29, false);
    engine->input->keyboard.poll();
    std::vector<XUserDataBlock*> rows;
    table->GetRows(rows);
    ASSERT_EQ(rows.size(), 2u);
    // The payloads come in the order of the clicks, row 2 before row 0, and not in the order of
    // the rows.
    EXPECT_EQ(static_cast<TablePayload*>(rows[0])->value, 102);
    EXPECT_EQ(static_cast<TablePayload*>(rows[1])->value, 100);
    XListItemData copy;
    EXPECT_TRUE(table->GetCellData(1, 0, copy));
    // The copy doesn't own the payload, so letting it go out of scope leaves the row's data
    // intact.
    EXPECT_FALSE(copy.OwnsUserData());
    // Column 3 and row 4 are each one past the end; both are refused.
    EXPECT_FALSE(table->GetCellData(1, 3, copy));
    EXPECT_FALSE(table->GetCellData(4, 0, copy));
    EXPECT_EQ(table->ScrollTo(9), 4);
    table->ClearRows(false);
    // The vector still holds the two pointers from before, so this also shows that GetRows empties
    // it first.
    table->GetRows(rows);
    EXPECT_TRUE(rows.empty());
}

// A pool window is found by the key made from its icons. One without a parent is handed out again,
// and one already embedded makes the pool create another, unless reuse is asked for.
TEST_F(TableTest, IconPool) {
    XTable* table = Table();
    std::vector<XIconDescriptor> one = {{0, 0, 0, "online.dds", L"online"}};
    XWin* a = table->FindPoolWindow(0, one, false, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWidth(), 16) << "no size: 16 x 16";
    EXPECT_EQ(a->GetHeight(), 16);
    EXPECT_EQ(table->FindPoolWindow(0, one, false, 0), a) << "free: the same window";
    root->AddChild(a, true);
    XWin* b = table->FindPoolWindow(0, one, false, 0);
    EXPECT_NE(b, a) << "embedded elsewhere: a second window";
    EXPECT_EQ(table->FindPoolWindow(0, one, true, 0), a) << "reuse takes the first";
    // Given a pooled window that is in use, this finds a free one of the same kind; a window from
    // outside the pool gives null.
    EXPECT_EQ(table->GetPooledWindow(a), b);
    EXPECT_EQ(table->GetPooledWindow(root), nullptr);
    a->RemoveFromParent();

    std::vector<XIconDescriptor> strip = {{1, 10, 8, "x.dds", L""}, {1, 12, 12, "y.dds", L""}, {1, 5, 5, "", L""},
                                          {1, 5, 5, "z.dds", L""}};
    // The key ends at the first empty file name, so "z.dds" after the gap isn't part of it.
    EXPECT_EQ(XTable::PoolKey(1, strip), "01+x.dds+y.dds");
    XWin* s = table->FindPoolWindow(1, strip, false, 0);
    EXPECT_EQ(s->GetWidth(), 13);
    // The strip is as high as its tallest icon, 12, and the 8 high icon is centred at (12 - 8) / 2
    // = 2. The second icon starts after the first one's 10 pixels and a gap of 1.
    EXPECT_EQ(s->GetHeight(), 12);
    ASSERT_EQ(s->children.size(), 4u);
    EXPECT_EQ(s->children[1]->rect.left - s->rect.left, 11);
    EXPECT_EQ(s->children[0]->rect.top - s->rect.top, 2);
    std::vector<XIconDescriptor> pair = {{2, 16, 16, "front.dds", L""}, {2, 16, 16, "back.dds", L""}};
    XWin* p = table->FindPoolWindow(2, pair, false, 0);
    EXPECT_EQ(p->GetWidth(), 40);
    EXPECT_EQ(p->children[0]->rect.left - p->rect.left, 13) << "the second icon first, drawn below";
    // The table has three columns, so there is no pool for index 5.
    EXPECT_EQ(table->FindPoolWindow(5, pair, false, 0), nullptr);
    EXPECT_EQ(XTable::PoolKey(0, {{0, 0, 0, "", L""}}), "");
}

// The three rows' records name the same window, but a window can have only one parent. With
// pooling switched on before the rows are added, a cell embeds a free window of the same kind
// instead of pulling the icon out of another row.
TEST_F(TableTest, PooledIconsInRows) {
    XTable* table = Table();
    table->UsePooledWindows();
    std::vector<XIconDescriptor> one = {{0, 16, 16, "online.dds", L""}};
    XWin* original = table->FindPoolWindow(0, one, false, 0);
    for (int i = 0; i < 3; ++i) {
        XListItemData cells[3];
        cells[0].SetObject(original, 1, 1);
        cells[1].SetInt(i);
        cells[2].SetInt(i);
        table->AddRow(cells, kTableAlign);
    }
    table->List()->Tick();
    XWin* first = table->GetCell(0, 0)->GetEmbedded();
    XWin* second = table->GetCell(1, 0)->GetEmbedded();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "each row gets its own copy";
    // Only detaches the window from its cell; the pointer is still read on the next line.
    table->RemoveCellWindow(1, 0);
    EXPECT_EQ(second->parent, nullptr);
    table->SetHeaderIcon(0, "player_online_status_icon.dds", nullptr, 30, 20);
    XWin* icon = table->GetColumnHeader(0)->CenterWindow();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetWidth(), 30);
    EXPECT_TRUE(icon->forwardHover);
}

}  // namespace table_test
