// The container's selection rules (plain, Ctrl and Shift clicks as a table), its index
// operations, removal and insertion by window id, and the item comparator in every mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/user_data/user_folders.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/lists/simple_container.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/lists/list_test_items.h"

namespace simple_container_test {

using listtest::TextItem;

// Shares one record between the helpers and the tests: the select handler installed by Make
// appends to calls, which nothing empties except a test that clears it. The three static helpers
// read different parts of the container, so a test can tell the selection list, the per-item flags
// and the item order apart.
class SimpleContainerTest : public uitest::ControlsFixture {
protected:
    // A container of items "0" .. "count - 1" recording every selection callback.
    XSimpleContainer* Make(int count, bool multi) {
        auto* box = new XSimpleContainer(100, 100, multi);
        root->AddChild(box, false);
        for (int i = 0; i < count; ++i) box->AddItem(new TextItem(std::to_string(i)));
        // Installed after the items are added, so only later selections are recorded. Texts are
        // joined by spaces in calling order, so an item reported twice appears twice.
        box->SetSelectHandler(XCallback<XCtrlItem*>([this](XCtrlItem* item) {
            calls += (calls.empty() ? "" : " ") + std::string(item->GetTextA());
            return 0;
        }));
        return box;
    }
    // The event alone is not enough: the poll brings it into the keyboard state that the click
    // handlers consult.
    void Key(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
    // Lists the texts in the order of the selection list, not of the items: a Shift click from 7
    // to 3 reads "7 6 5 4 3".
    static std::string Selection(XSimpleContainer* box) {
        std::string out;
        for (XCtrlItem* item : box->GetSelection())
            out += (out.empty() ? "" : " ") + std::string(item->GetTextA());
        return out;
    }
    // One character per item in item order, taken from the item's own flag. It can differ from
    // Selection, as the SelectIndex test shows with "x..x" against "3".
    static std::string Flags(XSimpleContainer* box) {
        std::string out;
        for (XCtrlItem* item : box->items) out += item->selected ? "x" : ".";
        return out;
    }
    static std::string Order(XSimpleContainer* box) {
        std::string out;
        for (XCtrlItem* item : box->items) out += (out.empty() ? "" : " ") + std::string(item->GetTextA());
        return out;
    }
    std::string calls;
};

TEST_F(SimpleContainerTest, ClickSelectionTable) {
    // Each click: c Ctrl, s Shift, cs both, - none; then the item's index.
    struct Click {
        const char* keys;
        int index;
    };
    // A range reports each of its items and then the clicked one once more, so 7 to 3 gives "7 6 5
    // 4 3 3". Dropping an item, or keeping the only one, reports nothing, hence the empty strings.
    const struct {
        const char* what;
        bool multi;
        std::vector<Click> clicks;
        const char* selection;
        const char* flags;
        const char* calls;  // of the last click only
    } rows[] = {
        {"a plain click selects one", true, {{"-", 2}, {"-", 5}}, "5", ".....x....", "5"},
        {"Ctrl adds", true, {{"-", 2}, {"c", 5}}, "2 5", "..x..x....", "5"},
        {"Ctrl on one of two drops it", true, {{"-", 2}, {"c", 5}, {"c", 2}}, "5", ".....x....", ""},
        {"Ctrl on the only one keeps it", true, {{"-", 2}, {"c", 2}}, "2", "..x.......", ""},
        {"Shift from 7 to 3 walks down",
         true,
         {{"-", 7}, {"s", 3}},
         "7 6 5 4 3",
         "...xxxxx..",
         "7 6 5 4 3 3"},
        {"Shift from 1 to 4 walks up", true, {{"-", 1}, {"s", 4}}, "1 2 3 4", ".xxxx.....", "1 2 3 4 4"},
        {"Shift with nothing selected starts at 0", true, {{"s", 2}}, "0 1 2", "xxx.......", "0 1 2 2"},
        {"Ctrl and Shift: the range from the first selected",
         true,
         {{"-", 2}, {"cs", 4}},
         "2 3 4",
         "..xxx.....",
         "2 3 4 4"},
        {"without multi-select Ctrl selects one", false, {{"-", 2}, {"c", 5}}, "5", ".....x....", "5"},
        {"without multi-select Shift selects one", false, {{"-", 7}, {"s", 3}}, "3", "...x......", "3"},
    };
    for (const auto& row : rows) {
        // A fresh container for each row, so no selection carries over from the row before.
        XSimpleContainer* box = Make(10, row.multi);
        for (const Click& click : row.clicks) {
            const std::string keys = click.keys;
            // Both modifiers are set again for each click, down or up: "cs" holds both, and "-"
            // contains neither letter and so releases both.
            Key(plat::kScanLeftCtrl, keys.find('c') != std::string::npos);
            Key(plat::kScanLeftShift, keys.find('s') != std::string::npos);
            calls.clear();
            // The handler of the item is called directly, so the position plays no part in
            // choosing the item.
            box->items[static_cast<size_t>(click.index)]->OnLButtonDown({0, 0});
        }
        Key(plat::kScanLeftCtrl, false);
        Key(plat::kScanLeftShift, false);
        EXPECT_EQ(Selection(box), row.selection) << row.what;
        EXPECT_EQ(Flags(box), row.flags) << row.what;
        EXPECT_EQ(calls, row.calls) << row.what;
        box->RemoveFromParent();
    }
}

TEST_F(SimpleContainerTest, SelectIndexWrapsAtBothEnds) {
    XSimpleContainer* box = Make(4, false);
    // The selection is still empty here, so wrapping from -1 to 3 also puts item 3 into the
    // selection and reports it.
    box->SelectIndex(-1);
    EXPECT_EQ(box->GetCurrentIndex(), 3);
    EXPECT_EQ(calls, "3");
    // One past the end of four items wraps to 0. Item 3 is already selected, so only the current
    // index and the flag of item 0 change.
    box->SelectIndex(4);
    EXPECT_EQ(box->GetCurrentIndex(), 0);
    EXPECT_EQ(box->GetCurrentItem(), box->items[0]);
    EXPECT_EQ(Selection(box), "3") << "SelectIndex adds to the selection only when it is empty";
    EXPECT_EQ(Flags(box), "x..x") << "and deselects nothing";
    // Index 0 is current already. What this rules out is null being taken as index -1, which would
    // wrap to 3.
    box->SelectItem(nullptr);
    EXPECT_EQ(box->GetCurrentIndex(), 0) << "an item not held selects the first";

    auto* empty = new XSimpleContainer(10, 10, false);
    root->AddChild(empty, false);
    // With no items the index still reads 0, so an index of 0 does not prove that there is a
    // current item; the null item does.
    empty->SelectIndex(5);
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
    EXPECT_EQ(empty->GetCurrentItem(), nullptr);
}

TEST_F(SimpleContainerTest, NeighboursIndexesRemovalAndInsertion) {
    XSimpleContainer* box = Make(3, true);
    XCtrlItem* first = box->items[0];
    XCtrlItem* last = box->items[2];
    // The neighbours wrap as well: before the first comes the last, and after the last comes the
    // first.
    EXPECT_EQ(box->GetPrevItem(first), last);
    EXPECT_EQ(box->GetNextItem(last), first);
    EXPECT_EQ(box->GetNextItem(first), box->items[1]);
    auto* stranger = new TextItem("x");
    EXPECT_EQ(box->GetPrevItem(stranger), nullptr);
    EXPECT_EQ(box->IndexOf(stranger), -1);
    EXPECT_EQ(box->IndexOf(nullptr), -1);
    // Unlike SelectIndex, GetItem does not wrap: with three items both 3 and -1 give null.
    EXPECT_EQ(box->GetItem(3), nullptr);
    EXPECT_EQ(box->GetItem(-1), nullptr);
    auto* lost = new TextItem("lost");
    // The second argument is the item to insert before. As it is not in the container, lost is not
    // taken in and the test has to destroy it itself.
    EXPECT_EQ(box->InsertItem(lost, stranger), 0) << "no place without the existing item";
    lost->Destroy();
    // Now the place exists: x goes in front of last, whose text is "2".
    EXPECT_EQ(box->InsertItem(stranger, last), 1);
    EXPECT_EQ(Order(box), "0 1 x 2");

    auto* watched = new TextItem("w");
    box->AddItem(watched);
    // Makes the item current first, so that its removal has a current pointer to reset.
    box->SelectItem(watched);
    EXPECT_EQ(box->RemoveItem(watched), 1);
    EXPECT_EQ(Order(box), "0 1 x 2");
    EXPECT_EQ(box->GetCurrentItem(), nullptr) << "the current item never points at a removed one";
    EXPECT_EQ(box->RemoveItem(nullptr), 0);

    box->Clear();
    EXPECT_EQ(box->GetItemCount(), 0);
    EXPECT_TRUE(box->GetSelection().empty());
    EXPECT_EQ(box->GetCurrentIndex(), 0);
}

TEST_F(SimpleContainerTest, RemovingAnItemOnlyInTheSelectionDropsIt) {
    XSimpleContainer* box = Make(2, true);
    box->SelectIndex(1);
    XCtrlItem* item = box->items[1];
    // The extra reference keeps the item alive through the first removal, so its pointer can still
    // be passed to the second one. The Release at the end balances it.
    item->AddRef();
    box->RemoveItem(item);
    EXPECT_TRUE(box->GetSelection().empty());
    EXPECT_EQ(box->RemoveItem(item), 0) << "held nowhere now";
    item->Release();
}

TEST_F(SimpleContainerTest, ComparatorModes) {
    // The alias is a global that mode 5 reads, so it is set before sorting and cleared at the end
    // to keep it out of other tests.
    gOwnAlias = "me";
    // The low digit picks the mode. Modes 0 and 2 ignore case, while 1 and 3 put "C" before "a",
    // as its character code is lower. Mode 4 sorts by the data as numbers, so -2, 3, 10 gives "y x
    // z". The 0x2000 bit reverses modes 0 to 4, 0x1000 changes nothing here, and mode 9 leaves the
    // adding order.
    const struct {
        uint32_t key;
        const char* texts;  // text:data pairs in the adding order
        const char* sorted;
    } rows[] = {
        {0x0000, "b a C", "a b C"},         {0x1000, "b a C", "a b C"},
        {0x2000, "b a C", "C b a"},         {0x0001, "b a C", "C a b"},
        {0x2001, "b a C", "b a C"},         {0x0002, "b a C", "a b C"},
        {0x3002, "b a C", "C b a"},         {0x0003, "b a C", "C a b"},
        {0x2003, "b a C", "b a C"},         {0x0004, "x:3 y:-2 z:10", "y x z"},
        {0x2004, "x:3 y:-2 z:10", "z x y"}, {0x0005, "c:2 b:1 a:0", "a b c"},
        {0x2005, "c:2 b:1 a:0", "a b c"},   {0x0009, "b a C", "b a C"},
    };
    for (const auto& row : rows) {
        auto* box = new XSimpleContainer(10, 10, false);
        root->AddChild(box, false);
        std::string texts = row.texts;
        // Splits at single spaces. After the last word end is the length, so at becomes one more
        // than it and the loop stops: "b a C" ends with at = 6.
        size_t at = 0;
        while (at < texts.size()) {
            size_t end = texts.find(' ', at);
            if (end == std::string::npos) end = texts.size();
            const std::string word = texts.substr(at, end - at);
            const size_t colon = word.find(':');
            box->AddItem(colon == std::string::npos
                             ? new TextItem(word)
                             : new TextItem(word.substr(0, colon), 20, std::stoi(word.substr(colon + 1))));
            at = end + 1;
        }
        box->Sort(row.key);
        EXPECT_EQ(Order(box), row.sorted) << std::hex << row.key << " " << row.texts;
        box->RemoveFromParent();
    }
    gOwnAlias.clear();
}

// A sort needs a strict order, so equal items must not come before each other in either direction.
// Reversing by negating the result would break this, as both calls would then answer true. The
// texts differ only in case and carry no data, so they are equal in modes 0, 2 and 4; modes 1 and
// 3 would tell them apart.
TEST_F(SimpleContainerTest, EqualValuesNeverGoFirst) {
    auto* a = new TextItem("Same");
    auto* b = new TextItem("same");
    for (uint32_t key : {0x0000u, 0x2000u, 0x0002u, 0x2002u, 0x0004u, 0x2004u}) {
        EXPECT_FALSE(ContainerItemBefore(a, b, key)) << std::hex << key;
        EXPECT_FALSE(ContainerItemBefore(b, a, key)) << std::hex << key;
    }
    // These items never entered a container, so the test destroys them.
    a->Destroy();
    b->Destroy();
}

// Mode 5 puts an item without data before one with data unless its text is the player's own
// alias; any other pair goes by the text, whatever the direction bits say.
TEST_F(SimpleContainerTest, OwnAliasAndDataMode) {
    gOwnAlias = "me";
    // "me" without data does not get ahead of "b" with data: as the own alias it is compared by
    // text, and m follows b. "B" with 3 against "a" with 4 also goes by text, not by the numbers.
    const struct {
        const char* a;
        int32_t aData;
        const char* b;
        int32_t bData;
        bool before;
    } rows[] = {
        {"c", 0, "b", 1, true}, {"b", 1, "c", 0, true},  {"me", 0, "b", 1, false},
        {"a", 0, "B", 0, true}, {"B", 3, "a", 4, false}, {"me", 0, "a", 0, false},
    };
    for (const auto& row : rows) {
        auto* a = new TextItem(row.a, 20, row.aData);
        auto* b = new TextItem(row.b, 20, row.bData);
        EXPECT_EQ(ContainerItemBefore(a, b, 5), row.before) << row.a << " " << row.b;
        // The same expectation with the 0x2000 bit set, since mode 5 ignores the direction.
        EXPECT_EQ(ContainerItemBefore(a, b, 0x2005), row.before) << row.a << " " << row.b;
        a->Destroy();
        b->Destroy();
    }
    gOwnAlias.clear();
}

}  // namespace simple_container_test
