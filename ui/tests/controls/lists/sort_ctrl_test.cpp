/*
 * Checks column headers that sort: how a row splits its width by percentages, how clicks turn the
 * direction round, and where arrows and centre windows land. The tests hang a header or a row of
 * headers under the fixture's root and read back positions, parents and stored directions. Clicks
 * go in as mouse input through the fixture, so hit testing and the handlers run as they would for
 * a user. A row clears the old column's direction before it calls the column handler, and that
 * order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "ui/controls/lists/sort_ctrl.h"
#include "ui/controls/pictures/icon.h"
#include "ui/tests/controls/list_controls_support.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace sort_ctrl_test {

// Headers (skin 6) are 20 pixels high.
class SortCtrlTest : public uitest::UiFixture {
protected:
    uitest::FixedUIFonts fonts;
    uitest::FakeSprites sprites;
    listtest::ListButtonRecords records;

    // Moves the pointer first, then presses and releases with a frame after each, so the two
    // button changes are seen in separate frames.
    void Click(int32_t x, int32_t y) {
        Mouse(x, y);
        Button(kMouseLeft, true);
        Frame();
        Button(kMouseLeft, false);
        Frame();
    }
};

// Rounding is to the nearest pixel with exact halves going down: 50% of 303 is 151.5 and gives
// 151, while 51% of 101 is 51.51 and gives 52.
TEST_F(SortCtrlTest, PercentWidths) {
    const struct {
        int32_t percent, width, expected;
    } cases[] = {{50, 301, 150}, {50, 303, 151}, {33, 100, 33}, {51, 101, 52}, {25, 302, 75}, {0, 500, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(XTabSortCtrl::PercentWidth(c.percent, c.width), c.expected) << c.percent << "% of " << c.width;
}

// Half of 301 rounds down to 150, and the gap of 1 comes out of that share, so a header is 149
// wide and the second starts 150 to the right of the first. After the resize the row is 300 wide,
// the sum of its two shares.
TEST_F(SortCtrlTest, HalvesOf301WithGap1) {
    const int32_t percents[] = {50, 50};
    auto* row = new XTabSortCtrl(301, 2, percents, 1);
    root->AddChild(row, false);
    row->MoveTo(10, 20);
    EXPECT_EQ(row->GetHeight(), 20);
    row->AddColumn("col_a", XCallback<int32_t>());
    row->AddColumn("col_b", XCallback<int32_t>());
    EXPECT_EQ(row->GetHeader(0)->GetWidth(), 149);
    EXPECT_EQ(row->GetHeader(1)->GetWidth(), 149);
    EXPECT_EQ(row->GetHeader(1)->rect.left, 10 + 150);
    row->OnScreenResize();
    EXPECT_EQ(row->GetWidth(), 300);
    EXPECT_EQ(row->GetHeader(2), nullptr);
    EXPECT_EQ(row->GetHeader(-1), nullptr);
}

// Icon columns have no key: their headers ask the text table for nothing (each empty lookup was a
// missing-key line in the log).
TEST_F(SortCtrlTest, AColumnWithoutAKeyAsksForNoText) {
    // The capture is given this folder's path, so the folder is declared first and outlives it.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    const int32_t percents[] = {20, 40, 40};
    auto* row = new XTabSortCtrl(300, 3, percents, 1);
    root->AddChild(row, false);
    row->AddColumn("", XCallback<int32_t>());
    row->AddColumn(nullptr, XCallback<int32_t>());
    EXPECT_EQ(log.Count("Record for '' key not found"), 0);
    row->AddColumn("no_such_caption", XCallback<int32_t>());
    EXPECT_EQ(log.Count("Record for 'no_such_caption' key not found"), 1);
    EXPECT_EQ(row->HeaderCount(), 3);
}

// The handler writes "column:directions" as it runs, so an entry such as "1:020" proves that the
// new state was already stored at the time of the call. The third click must show "0:100": column
// 1 is reset before column 0 reports.
TEST_F(SortCtrlTest, TheCallbackSeesTheNewDirection) {
    const int32_t percents[] = {40, 30, 30};
    auto* row = new XTabSortCtrl(300, 3, percents, 2);
    root->AddChild(row, false);
    row->MoveTo(0, 100);
    std::vector<std::string> seen;
    XCallback<int32_t> handler([&](int32_t column) {
        seen.push_back(std::to_string(column) + ":" + std::to_string(row->GetSortDirection(0)) +
                       std::to_string(row->GetSortDirection(1)) + std::to_string(row->GetSortDirection(2)));
        return 0;
    });
    for (const char* key : {"a", "b", "c"}) row->AddColumn(key, handler);
    EXPECT_EQ(row->GetSortColumn(), -1);
    // Shares of 300 are 120, 90 and 90, so column 1 covers x 120 to 209.
    Click(150, 110);  // column 1
    Click(150, 110);
    Click(20, 110);  // column 0
    EXPECT_EQ(seen, (std::vector<std::string>{"1:010", "1:020", "0:100"}));
    EXPECT_EQ(row->GetSortColumn(), 0);
    EXPECT_EQ(row->GetSortDirection(0), kSortAscending);
    EXPECT_EQ(row->GetSortDirection(1), kSortNone);
    // An index past the last column reads as unsorted.
    EXPECT_EQ(row->GetSortDirection(9), kSortNone);
    EXPECT_EQ(row->GetHeader(1)->UpArrow()->parent, nullptr) << "a reset header shows no arrow";
    EXPECT_EQ(row->GetHeader(1)->DownArrow()->parent, nullptr);
    EXPECT_EQ(row->GetHeader(0)->UpArrow()->parent, row->GetHeader(0));
}

// A header used without a row cycles its own direction and calls its handler once per click. Up
// and down arrows share the left edge, 10 inside the right border, but sit 8 and 10 below the top.
TEST_F(SortCtrlTest, SingleHeaderArrows) {
    auto* header = new XSortCtrl(L"Name", 100, -1, kSortNone);
    root->AddChild(header, false);
    header->MoveTo(50, 50);
    int sorted = 0;
    header->SetClickHandler(XCallback<>([&] {
        ++sorted;
        return 0;
    }));
    Click(60, 60);
    EXPECT_EQ(sorted, 1);
    EXPECT_EQ(header->GetSortArrow(), kSortAscending);
    EXPECT_EQ(header->UpArrow()->parent, header);
    EXPECT_EQ(header->UpArrow()->rect.left, 50 + 100 - 10);
    EXPECT_EQ(header->UpArrow()->rect.top, 58);
    Click(60, 60);
    EXPECT_EQ(header->GetSortArrow(), kSortDescending);
    EXPECT_EQ(header->UpArrow()->parent, nullptr);
    EXPECT_EQ(header->DownArrow()->rect.top, 60);
    header->SetSortArrow(7);
    EXPECT_EQ(header->GetSortArrow(), 7);
    EXPECT_EQ(header->DownArrow()->parent, header) << "other values only store the state";
}

// The icon is centred in its header: (100 - 20) / 2 = 40 across and (20 - 10) / 2 = 5 down.
// Widening the row to 400 must place it again, at (200 - 20) / 2 = 90 inside a header that now
// starts at 200.
TEST_F(SortCtrlTest, CentreWindowFollowsTheWidth) {
    const int32_t percents[] = {50, 50};
    auto* row = new XTabSortCtrl(200, 2, percents, 0);
    root->AddChild(row, false);
    row->AddColumn("a", XCallback<int32_t>());
    row->AddColumn("b", XCallback<int32_t>());
    auto* icon = new XIcon(20, 10, nullptr);
    row->SetHeaderIcon(1, icon);
    // There is no header 5; the call must leave the others as they are.
    row->SetHeaderIcon(5, nullptr);
    EXPECT_EQ(row->GetHeader(1)->CenterWindow(), icon);
    EXPECT_EQ(icon->rect.left, 100 + 40);
    EXPECT_EQ(icon->rect.top, 5);
    row->SetSize(400, 20);
    EXPECT_EQ(row->GetHeader(1)->GetWidth(), 200);
    EXPECT_EQ(icon->rect.left, 200 + 90);
}

}  // namespace sort_ctrl_test
