/*
 * Drives a drop-down selection control through direct calls, mouse clicks and key events. A helper
 * builds the control at (100, 100) with numbered entries and a handler that records each pick, so
 * a test can tell a real selection from a mere change of the highlight. The tests cover the height
 * of the open list, selection by text and by id, the disabled state, typing and keys, and how the
 * focus opens and closes the list. Positions follow from the row height of 29 and the field width
 * of 216.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/list_item_data.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/pictures/layered_pie_win.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace select_ctrl_test {

// The field is a list-row item (29 high); the arrow 24 x 29.
class SelectCtrlTest : public uitest::ControlsFixture {
protected:
    listtest::ListButtonRecords records;
    // One "text/id" string for each call of the selection handler, in order. An action that
    // selects nothing leaves it as it was.
    std::vector<std::string> picked;

    // Entry i has the text "item" and i and the id 10 + i, so "item4" has the id 14. Only entry 1
    // has a help text, which lets a test see it arrive in the field.
    XSelectCtrl* Select(int32_t visibleRows, int count) {
        auto* select = new XSelectCtrl(0, 8, false, visibleRows);
        root->AddChild(select, false);
        select->MoveTo(100, 100);
        for (int i = 0; i < count; ++i)
            select->AddItem(L"item" + std::to_wstring(i), 10 + i, i == 1 ? L"second" : nullptr);
        // The handler reads text and value from the field it is given, so the recorded pick also
        // shows that the field was updated before the call.
        select->SetSelectionHandler(XCallback<XTiledLocalCtrlItem*>([this](XTiledLocalCtrlItem* field) {
            std::wstring text;
            field->GetText(text);
            picked.push_back(std::string(text.begin(), text.end()) + "/" + std::to_string(field->GetValue()));
            return 0;
        }));
        return select;
    }
    std::string FieldText(XSelectCtrl* select) {
        std::wstring text;
        select->Field()->GetText(text);
        return std::string(text.begin(), text.end());
    }
    // Press and release are each followed by a frame, because the window tree handles the mouse
    // once a frame.
    void ClickAt(int32_t x, int32_t y) {
        Mouse(x, y);
        Button(kMouseLeft, true);
        Frame();
        Button(kMouseLeft, false);
        Frame();
    }
    // Feeds one key change and polls at once, so the keyboard state is current when a test calls
    // OnKeyDown itself.
    void KeyEvent(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
};

// The limit counts the field as a row: five visible entries give 6, and -1 stands for three and
// gives 4. The open control has the smaller of entries + 1 and the limit, so two entries under a
// limit of 4 open to 3 rows.
TEST_F(SelectCtrlTest, RowsOfTheOpenList) {
    const struct {
        const char* name;
        int32_t visibleRows;
        int entries;
        int32_t limit, openRows;
    } cases[] = {
        {"-1 gives 3 entry rows", -1, 10, 4, 4},
        {"two entries open to three rows", -1, 2, 4, 3},
        {"ten entries, five visible: six", 5, 10, 6, 6},
        {"no entries: one row", 2, 0, 3, 1},
    };
    for (const auto& c : cases) {
        XSelectCtrl* select = Select(c.visibleRows, c.entries);
        EXPECT_EQ(select->GetWidth(), 240) << c.name;
        EXPECT_EQ(select->GetHeight(), 29) << c.name;
        EXPECT_EQ(select->Field()->GetWidth(), 216) << c.name;
        EXPECT_EQ(select->RowLimit(), c.limit) << c.name;
        // The list is sized for the limit less the field's row, whatever the number of entries: 29
        // * 3 = 87 for a limit of 4.
        EXPECT_EQ(select->List()->GetHeight(), 29 * (c.limit - 1)) << c.name;
        select->ToggleDropDown();
        EXPECT_TRUE(select->IsOpen()) << c.name;
        // Six pixels come on top of the rows: three open rows make 3 * 29 + 6 = 93. The control
        // grows with its holder, so clicks on the open list fall inside it.
        EXPECT_EQ(select->Holder()->GetHeight(), c.openRows * 29 + 6) << c.name;
        EXPECT_EQ(select->GetHeight(), c.openRows * 29 + 6) << c.name;
        // The list starts right below the field: 100 + 29.
        EXPECT_EQ(select->List()->rect.top, 129) << c.name;
        select->ToggleDropDown();
        EXPECT_FALSE(select->IsOpen()) << c.name;
        EXPECT_EQ(select->GetHeight(), 29) << c.name;
        select->RemoveFromParent();
    }
}

TEST_F(SelectCtrlTest, SelectByTextIdAndCountryFallback) {
    XSelectCtrl* select = Select(-1, 6);
    select->AddItem(L"Deutschland", 77, nullptr);
    // The table is global, so the key is erased again further down to keep it from other tests.
    gTextTable["country_ru_germany"] = L"Deutschland";
    EXPECT_EQ(select->SelectByText(L"item4"), 1);
    EXPECT_EQ(FieldText(select), "item4");
    // No entry reads "Germany", so the text is turned into the key country_ru_germany, and the
    // entry with that key's text is selected instead.
    EXPECT_EQ(select->SelectByText(L"Germany"), 1);
    EXPECT_EQ(FieldText(select), "Deutschland") << "the country key's text, in lower case";
    EXPECT_EQ(select->Field()->GetValue(), 77);
    EXPECT_EQ(select->SelectById(11), 1);
    EXPECT_EQ(picked, (std::vector<std::string>{"item4/14", "Deutschland/77", "item1/11"}));
    EXPECT_STREQ(select->Field()->GetHelpText(), L"second");
    // An unknown text also returns 1; only the unchanged number of picks shows that nothing was
    // selected.
    EXPECT_EQ(select->SelectByText(L"nothing"), 1);
    EXPECT_EQ(picked.size(), 3u);
    gTextTable.erase("country_ru_germany");
    {
        // No text (a profile without a country) asks for no country key.
        qrvtest::TempDir dir;
        // The capture starts before the call so that a complaint about a missing key would be
        // counted.
        qrvtest::LogCapture log{dir.str()};
        EXPECT_EQ(select->SelectByText(L""), 1);
        EXPECT_EQ(log.Count("'country_ru_' key not found"), 0);
        EXPECT_EQ(picked.size(), 3u);
    }

    std::vector<const XListItemData*> entries;
    select->GetEntries(entries);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[6]->key2, 77);
    // A disabled control refuses lookups too: id 10 exists, yet nothing is found or selected, and
    // the list can't be opened.
    select->Disable();
    EXPECT_EQ(select->SelectById(10), 0);
    EXPECT_EQ(select->FindItemById(10), nullptr);
    EXPECT_EQ(select->Arrow()->state, XLocalButton::kDisabled);
    EXPECT_FALSE(select->Field()->IsEnabled());
    select->ToggleDropDown();
    EXPECT_FALSE(select->IsOpen());
    select->Enable();
    EXPECT_EQ(select->Arrow()->state, XLocalButton::kNormal);
}

TEST_F(SelectCtrlTest, KeysAndTypingOnlyMoveTheHighlight) {
    XSelectCtrl* select = Select(-1, 5);
    select->AddItem(L"Bravo", 50, nullptr);
    // Sets the field's text directly, without a call of the handler, to have something that a
    // wrong selection would overwrite.
    select->SetText(L"start", nullptr);
    select->ToggleDropDown();
    // The lower-case letter finds "Bravo", the last of six entries. Three rows are visible, so the
    // list scrolls to 6 - 3 = 3 to show it.
    select->OnChar('b');
    EXPECT_EQ(select->List()->GetFirstVisible(), 3);
    EXPECT_TRUE(select->List()->GetRowWindow(5)->IsSelected());
    // Key 200 is the Up arrow. It is released after the call, so that it doesn't count as held
    // when the next key is sent.
    KeyEvent(200, true);
    select->OnKeyDown();
    KeyEvent(200, false);
    EXPECT_TRUE(select->List()->GetRowWindow(4)->IsSelected());
    EXPECT_FALSE(select->List()->GetRowWindow(5)->IsSelected());
    EXPECT_EQ(FieldText(select), "start") << "the field changes only on a click";
    EXPECT_TRUE(picked.empty());
    KeyEvent(28, true);
    select->OnKeyDown();
    KeyEvent(28, false);
    EXPECT_FALSE(select->IsOpen()) << "Enter closes";
}

// Follows the focus through a full use of the control: opening by the arrow, picking from the
// list, and leaving. The label's colour shows the focus from outside.
TEST_F(SelectCtrlTest, FocusKeptWhenTheOpenListIsClicked) {
    XSelectCtrl* select = Select(-1, 3);
    auto* label = new XTextCtrl(L"Country", 0xFFFFFFFF, nullptr, -1);
    root->AddChild(label, false);
    select->SetLabel(label);
    // The arrow covers x 316 to 340, after the 216 pixels of the field.
    ClickAt(330, 110);  // the arrow: focus and open
    EXPECT_EQ(gFocusWin, select);
    EXPECT_EQ(label->GetColor(), XSelectCtrl::kFocusedLabelColor);
    ASSERT_TRUE(select->IsOpen());
    // The list starts at 129 and each row is 29 high, so this point is 10 pixels into the second
    // row.
    ClickAt(150, 129 + 29 + 10);  // the second entry
    EXPECT_EQ(gFocusWin, select) << "the list is part of the control";
    EXPECT_FALSE(select->IsOpen());
    EXPECT_EQ(FieldText(select), "item1");
    EXPECT_EQ(picked, (std::vector<std::string>{"item1/11"}));
    ClickAt(330, 110);
    ASSERT_TRUE(select->IsOpen());
    // The click alone is not relied on to move the focus; the explicit call makes the control lose
    // it, which closes the list and resets the label.
    ClickAt(600, 500);  // elsewhere: the root takes no focus, so give it away
    SetFocus(root);
    EXPECT_FALSE(select->IsOpen()) << "losing the focus closes the list";
    EXPECT_EQ(label->GetColor(), XSelectCtrl::kLabelColor);
}

}  // namespace select_ctrl_test
