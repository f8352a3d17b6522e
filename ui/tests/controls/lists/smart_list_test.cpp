/*
 * Drives a list that keeps its entries as data and shows them through a small set of reused row
 * windows. A typical test builds the list, adds entries and then ticks, so that the row windows
 * catch up with the entries before anything is clicked or read. Clicks pass through the mouse and
 * whole frames, while keys are put into the keyboard state and the list's key handler is called
 * directly. The selection and re-click handlers write entry texts into two vectors of the fixture,
 * which the tests compare with what they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/lists/list_order.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table_item.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace smart_list_test {

// A payload that counts its deletions.
struct SmartListBlock : XUserDataBlock {
    // The counter belongs to the test and must outlive every block, since the destructor writes
    // through the pointer.
    explicit SmartListBlock(int* deletions) : deletions_(deletions) {}
    ~SmartListBlock() override { ++*deletions_; }
    int* deletions_;
};

// Lists sit at (10, 10) under the root; rows are 29 high, so row i spans y 10 + 29 i.
class SmartListTest : public uitest::ControlsFixture {
protected:
    listtest::ListButtonRecords records;
    std::vector<std::string> selected;
    std::vector<std::string> reclicked;

    // The height sets the page: 290 holds 10 rows of 29, and 87 holds three.
    XSmartListCtrl* List(int32_t height = 290, bool multi = false) {
        auto* list = new XSmartListCtrl(300, height, 0, multi, 0);
        root->AddChild(list, false);
        list->MoveTo(10, 10);
        list->SetSelectionHandler(XCallback<XListItemData*>([this](XListItemData* cells) {
            // The selection handler allows for a null entry and records it as "(null)", so such a
            // call would show up in a comparison.
            selected.push_back(cells ? Narrow(cells->text) : "(null)");
            return 0;
        }));
        list->SetReclickHandler(XCallback<XListItemData*>([this](XListItemData* cells) {
            reclicked.push_back(Narrow(cells->text));
            return 0;
        }));
        return list;
    }
    // Cuts each wide character down to a char, which is enough for the plain ASCII texts used
    // here.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    // One entry of two columns: the text (key1 as given), then the integer.
    static void Add(XSmartListCtrl* list, const std::wstring& text, int32_t key1 = kNoGroup, int32_t number = 0,
                    XUserData payload = nullptr) {
        // The cells are locals that end with this call, so the entry has to live on in the list's
        // own storage.
        XListItemData cells[2];
        cells[0].SetText(text, key1, 0);
        // The payload is moved into the first cell and goes to the list with it; the caller no
        // longer owns it.
        cells[0].SetUserData(std::move(payload));
        cells[1].SetInt(number);
        // Percentages of the row's width, together 100.
        const int32_t widths[] = {60, 40};
        const int32_t flags[] = {kCellLeft, kCellRight};
        list->AddItems(cells, widths, flags);
    }
    // The texts of the entries in their order.
    static std::string Order(const XSmartListCtrl* list) {
        std::string out;
        for (int32_t i = 0; i < list->GetRowCount(); ++i) out += (i ? " " : "") + Narrow(list->GetDataRow(i)->text);
        return out;
    }
    // The texts the row windows show.
    static std::string Shown(const XSmartListCtrl* list) {
        std::string out;
        for (int32_t i = 0; i < list->GetShownRowCount(); ++i) {
            // Row windows are looked up by entry index, not by place on the page, so the first
            // visible index is added. An entry without a window shows as "?".
            XSmartItem* row = list->GetRowWindow(list->GetFirstVisible() + i);
            out += (i ? " " : "") + (row ? Narrow(row->Cells().front().text) : "?");
        }
        return out;
    }
    void Click(int32_t row) {
        // Aims 5 pixels below the row's top: row 2 starts at 68, so y is 73. The row is a place on
        // the page, equal to the entry index only while the list is not scrolled.
        Mouse(50, 10 + 29 * row + 5);
        // Press and release each get a frame of their own, so the controls see both changes.
        Button(kMouseLeft, true);
        Frame();
        Button(kMouseLeft, false);
        Frame();
    }
    void KeyEvent(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
};

TEST_F(SmartListTest, PagingReusesTheRowWindows) {
    XSmartListCtrl* list = List();
    EXPECT_EQ(list->GetWidth(), 300 + 0 + 20);
    for (int i = 0; i < 100; ++i) Add(list, L"e" + std::to_wstring(i));
    EXPECT_EQ(list->GetShownRowCount(), 10) << "a page of 290 pixels holds 10 rows";
    list->Tick();
    EXPECT_EQ(Shown(list), "e0 e1 e2 e3 e4 e5 e6 e7 e8 e9");
    ASSERT_NE(list->GetScrollBar()->parent, nullptr) << "more entries than a page: the bar shows";
    // 100 entries less a page of 10 leaves 90 scroll positions.
    EXPECT_EQ(list->GetScrollBar()->GetCount(), 90);
    // Keeps the window pointers to prove that scrolling puts new entries into the same ten
    // windows, in the same order, instead of making new ones.
    std::vector<XSmartItem*> before;
    for (int i = 0; i < 10; ++i) before.push_back(list->GetRowWindow(i));
    list->OnScroll(50);
    EXPECT_EQ(list->GetFirstVisible(), 50);
    EXPECT_EQ(Shown(list), "e50 e51 e52 e53 e54 e55 e56 e57 e58 e59");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list->GetRowWindow(50 + i), before[static_cast<size_t>(i)]);
    // Entry 49 exists but lies just above the page, so it has no window.
    EXPECT_EQ(list->GetRowWindow(49), nullptr);
    // The second column shows the default number that Add gives each entry.
    EXPECT_EQ(list->GetCellWindow(55, 1)->GetLabelText(), L"0");
    EXPECT_EQ(list->GetDataRow(100), nullptr);
    // The position is limited to 100 - 10 = 90, which keeps the page full.
    list->OnScroll(95);
    EXPECT_EQ(list->GetFirstVisible(), 90) << "the last page is never cut";
    // Entry 99 is the tenth row of that page, hence nine row heights below the list's top.
    EXPECT_EQ(list->GetRowWindow(99)->rect.top, 10 + 29 * 9);
}

TEST_F(SmartListTest, AWiderListWidensItsRows) {
    XSmartListCtrl* list = List();
    for (int i = 0; i < 3; ++i) Add(list, L"e" + std::to_wstring(i));
    list->Tick();
    const int32_t before = list->GetRowWindow(0)->GetWidth();
    // The rows are measured again after another tick, once the new size has reached them.
    list->SetSize(400, 290);
    list->Tick();
    EXPECT_GT(list->GetRowWindow(0)->GetWidth(), before);
    EXPECT_EQ(list->GetRowWindow(2)->GetWidth(), list->GetRowWindow(0)->GetWidth());
}

TEST_F(SmartListTest, ColumnWidths) {
    // A column takes its percentage of the row width plus 8, rounded to a whole pixel, and then
    // gives up 8 if it is the first and 8 if it is the last. For 60% of 276 that is 0.6 * 284 =
    // 170.4, so 170, less 8. An exact half rounds down: 0.5 * 101 = 50.5 gives 50.
    const struct {
        int32_t percent, rowWidth;
        bool first, last;
        int32_t expected;
    } cases[] = {
        {60, 276, true, false, 170 - 8},   // 170.4
        {40, 276, false, true, 114 - 8},   // 113.6 rounds up
        {50, 93, false, false, 50},        // 50.5: a half is dropped
        {51, 95, false, false, 53},        // 52.53 rounds up past the half
        {100, 200, true, true, 208 - 16},  // one column is the first and the last
    };
    for (const auto& c : cases)
        EXPECT_EQ(XSmartItem::ColumnWidth(c.percent, c.rowWidth, c.first, c.last), c.expected)
            << c.percent << "% of " << c.rowWidth;
}

TEST_F(SmartListTest, SortPinnedOnTopAndIntegersFirst) {
    XSmartListCtrl* list = List();
    Add(list, L"b", kNoGroup, 3);
    Add(list, L"Pinned", kPinnedKey, 1);
    Add(list, L"a", kNoGroup, 2);
    Add(list, L"C", kNoGroup, 9);
    // Case is ignored, so "C" follows "b". The pinned entry stays on top in both directions
    // instead of being reversed with the rest.
    list->SortByColumn(0, true);
    EXPECT_EQ(Order(list), "Pinned a b C");
    list->SortByColumn(0, false);
    EXPECT_EQ(Order(list), "Pinned C b a");
    // The second column has no pin, so plain numbers decide. "Pinned" leads here only because its
    // 1 is the smallest of 1, 2, 3 and 9.
    list->SortByColumn(1, true);
    EXPECT_EQ(Order(list), "Pinned a b C");
    list->SortByColumn(1, false);
    EXPECT_EQ(Order(list), "C b a Pinned") << "the pin counts in the sorted column only";

    // A column of integers and texts: the integers first, both ways.
    XSmartListCtrl* mixed = List();
    // Texts and integers are added in turn, so the sort has to move entries to bring the integers
    // together.
    for (int i = 0; i < 3; ++i) {
        XListItemData text;
        text.SetText(L"t" + std::to_wstring(i), kNoGroup, 0);
        mixed->AddItems({&text, 1}, nullptr, nullptr);
        XListItemData number;
        number.SetInt(i + 5);
        // Gives the integers the same key1 as the texts, so only the kind of the cell can put them
        // first.
        number.key1 = kNoGroup;
        mixed->AddItems({&number, 1}, nullptr, nullptr);
    }
    // A descending sort that simply reversed the ascending one would put the texts first.
    for (bool ascending : {true, false}) {
        mixed->SortByColumn(0, ascending);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mixed->GetDataRow(i)->kind, kItemInteger) << ascending << " " << i;
    }
}

TEST_F(SmartListTest, SelectionKeptByEntryThroughASort) {
    XSmartListCtrl* list = List();
    // Twenty entries, "a" to "t", so the index of a letter is its place in the alphabet counted
    // from 0.
    for (int i = 0; i < 20; ++i) Add(list, std::wstring(1, static_cast<wchar_t>('a' + i)));
    list->Tick();
    Click(5);
    EXPECT_EQ(selected, (std::vector<std::string>{"f"}));
    list->SortByColumn(0, false);  // f moves to 14: out of the first page
    EXPECT_EQ(Narrow(list->GetFirstSelected()->text), "f");
    EXPECT_EQ(list->GetFirstVisible(), 10) << "a full page no longer follows 14: the last page";
    XSmartItem* row = list->GetRowWindow(14);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsSelected());
    // Checks the whole page, because a reused window could otherwise keep the mark of the entry it
    // showed before the sort.
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(list->GetRowWindow(i)->IsSelected(), i == 14) << i;
    list->SortByColumn(0, true);
    EXPECT_EQ(list->GetFirstVisible(), 0) << "f at 5 is on the first page";
    EXPECT_TRUE(list->GetRowWindow(5)->IsSelected());
}

TEST_F(SmartListTest, ReclickAndCtrlClick) {
    XSmartListCtrl* list = List(290, true);
    for (const wchar_t* t : {L"x", L"y", L"z"}) Add(list, t);
    list->Tick();
    Click(1);
    Click(1);
    EXPECT_EQ(selected, (std::vector<std::string>{"y"}));
    EXPECT_EQ(reclicked, (std::vector<std::string>{"y"})) << "the selected row again: the re-click callback";
    // 29 is the scan code of the left Ctrl key, and 42 further down is the left Shift key.
    KeyEvent(29, true);
    // With only one row selected, Ctrl does not deselect it; the click counts as a re-click.
    Click(1);
    EXPECT_EQ(reclicked.size(), 2u) << "a Ctrl click on the only selected row keeps it";
    // Ctrl adds "z" to "y". The next click drops "y", which is allowed now that another row stays
    // selected.
    Click(2);
    EXPECT_EQ(list->GetSelection().size(), 2u);
    Click(1);
    EXPECT_EQ(list->GetSelection().size(), 1u);
    EXPECT_EQ(Narrow(list->GetFirstSelected()->text), "z");
    KeyEvent(29, false);
    KeyEvent(42, true);
    Click(0);
    KeyEvent(42, false);
    EXPECT_EQ(list->GetSelection().size(), 3u) << "Shift selects from the anchor to the clicked row";
    EXPECT_EQ(selected.back(), "x");
}

TEST_F(SmartListTest, KeysMoveTheSelection) {
    XSmartListCtrl* list = List(87);  // three rows a page
    for (int i = 0; i < 6; ++i) Add(list, L"k" + std::to_wstring(i));
    list->Tick();
    Click(0);
    // The list reads the keyboard state in OnKeyDown, so the call stands between press and
    // release.
    auto key = [&](uint8_t code) {
        KeyEvent(code, true);
        list->OnKeyDown();
        KeyEvent(code, false);
    };
    // Three presses of Down lead from k0 to k3. With three rows a page, k3 comes into view as the
    // last row when the first is 1.
    key(208);
    key(208);
    key(208);
    EXPECT_EQ(selected.back(), "k3");
    EXPECT_EQ(list->GetFirstVisible(), 1);
    // 207 is End and 199 is Home: they jump to the last and the first entry. 200 is Up.
    key(207);
    EXPECT_EQ(selected.back(), "k5");
    key(199);
    EXPECT_EQ(selected.back(), "k0");
    key(200);
    EXPECT_EQ(selected.back(), "k0") << "nothing above the first entry";
}

TEST_F(SmartListTest, TypeAheadFindsTheLongestStart) {
    XSmartListCtrl* list = List(87);
    for (const wchar_t* t : {L"alpha", L"Bravo", L"brick", L"bread", L"charlie"}) Add(list, t);
    list->Tick();
    // Case does not matter for the match. "B" and "BR" fit several entries and the first of them,
    // "Bravo", wins; "BRE" fits "bread" with all three letters and beats the two shared with
    // "Bravo". The typed text itself keeps its capitals.
    list->OnChar('B');
    EXPECT_EQ(selected.back(), "Bravo");
    list->OnChar('R');
    EXPECT_EQ(selected.back(), "Bravo");
    list->OnChar('E');
    EXPECT_EQ(selected.back(), "bread");
    EXPECT_EQ(list->GetTypedText(), "BRE");
    clock.now = 0.9f;
    list->Tick();
    EXPECT_EQ(list->GetTypedText(), "BRE");
    // It is the tick that drops the old text, so it must run before "z" is typed for that letter
    // to stand alone.
    clock.now = 1.1f;
    list->Tick();
    EXPECT_EQ(list->GetTypedText(), "") << "a pause of a second starts a new text";
    list->OnChar('z');
    EXPECT_EQ(selected.back(), "bread") << "nothing in common: the selection stays";
}

TEST_F(SmartListTest, ClearKeepsRowsUntilTheNextTick) {
    int deletions = 0;
    XSmartListCtrl* list = List();
    // Each entry owns one block, so the counter shows when entries are really destroyed.
    for (int i = 0; i < 12; ++i) Add(list, L"r", kNoGroup, i, std::make_unique<SmartListBlock>(&deletions));
    list->Tick();
    Click(2);
    // With false only the entries go at once. The ten row windows stay, so until the next tick the
    // shown count is higher than the entry count.
    list->Clear(false);
    EXPECT_EQ(deletions, 12) << "the payloads go with the entries";
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_EQ(list->GetShownRowCount(), 10);
    EXPECT_EQ(list->GetFirstSelected(), nullptr);
    for (int i = 0; i < 3; ++i) Add(list, L"n");
    // The surplus is removed here: ten windows shrink to the three new entries, and as these fit
    // on a page the bar is detached.
    list->Tick();
    EXPECT_EQ(list->GetShownRowCount(), 3) << "the tick finds more rows than entries";
    EXPECT_EQ(list->GetScrollBar()->parent, nullptr);
    // With true the row windows go immediately, without waiting for a tick.
    list->Clear(true);
    EXPECT_EQ(list->GetShownRowCount(), 0);
}

TEST_F(SmartListTest, HighlightTintsTheRow) {
    XSmartListCtrl* list = List();
    Add(list, L"plain");
    Add(list, L"hot");
    // Applies to the entry added last, so it has to follow the Add of "hot". The blue part of the
    // emissive colour shows the tint: 0.3785 against 1.0 for a plain row.
    list->SetLastRowColour(1);
    list->Tick();
    EXPECT_FLOAT_EQ(list->GetRowWindow(1)->GetMaterial().emissive.b, 0.3785f);
    EXPECT_FLOAT_EQ(list->GetRowWindow(0)->GetMaterial().emissive.b, 1.0f);
    // The click selects the row, which is what the next call acts on. That call changes both the
    // entry and its window at once, with no tick between.
    Click(1);
    list->SetLastSelectedHighlight(0);
    EXPECT_FLOAT_EQ(list->GetRowWindow(1)->GetMaterial().emissive.b, 1.0f);
    EXPECT_EQ(list->GetDataRow(1)->rowHighlight, 0);
}

TEST_F(SmartListTest, ScrollToSelectsAsAClick) {
    XSmartListCtrl* list = List();
    EXPECT_EQ(list->ScrollTo(3), 0) << "no row windows";
    for (int i = 0; i < 30; ++i) Add(list, L"s" + std::to_wstring(i));
    list->Tick();
    // Entry 25 cannot be the top row, as the last page of 30 entries starts at 20. Entry 12 can,
    // so the second call puts it first.
    list->ScrollTo(25);
    EXPECT_EQ(list->GetFirstVisible(), 20);
    EXPECT_EQ(selected.back(), "s25");
    list->ScrollTo(12);
    EXPECT_EQ(list->GetFirstVisible(), 12);
    EXPECT_EQ(selected.back(), "s12");
    EXPECT_TRUE(list->GetRowWindow(12)->IsSelected());
}

TEST_F(SmartListTest, ACallbackMayClearTheList) {
    XSmartListCtrl* list = List();
    for (int i = 0; i < 5; ++i) Add(list, L"c");
    list->Tick();
    // Replaces the recording handler with one that removes the entries and the row windows in the
    // middle of the click that called it. The remaining frames of Click and the final tick must
    // then run without touching the removed rows.
    list->SetSelectionHandler(XCallback<XListItemData*>([list](XListItemData*) {
        list->Clear(true);
        return 0;
    }));
    Click(1);
    EXPECT_EQ(list->GetRowCount(), 0);
    list->Tick();
}

}  // namespace smart_list_test
