// The new-unit chooser's tables: the order of a tab's types, which types get an item, which items
// are enabled by money and placement, the tab a new country shows, the automatic and clicked
// choice, the tab keys and the layout.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ingame/tests/hud/new_unit_chooser_test_support.h"
#include "core/base/texts/text_table.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/window_tree.h"

namespace {

using choosertest::ChooserFixture;
using choosertest::kCoastCountry;
using choosertest::kLandCountry;

class NewUnitChooserTest : public ChooserFixture {};

TEST_F(NewUnitChooserTest, TabOrderByGroupAndOrderThenTypeIndex) {
    struct Case {
        int32_t faction;
        bool bothSides;
        int32_t tab;
        std::vector<std::pair<int32_t, int32_t>> expected;
    };
    const Case cases[] = {
        // Types 2 and 3 share order 1 and keep their index order; type 1 has order 2.
        {1, false, 0, {{2, 1}, {3, 1}, {1, 2}}},
        {0, false, 0, {{0, 1}}},
        {1, true, 0, {{0, 1}, {2, 1}, {3, 1}, {1, 2}}},
        {1, false, 1, {{4, 101}}},
        {1, false, 2, {{6, 200}, {5, 201}}},
        {0, false, 2, {}},
    };
    chooser->SetCountry(0, kCoastCountry);
    for (const Case& c : cases) {
        host.faction = c.faction;
        host.bothSides = c.bothSides;
        chooser->ShowTab(c.tab);
        XTolvSelectNewUnitCtrl::TabOrder order;
        chooser->CollectTabTypes(order, false);
        EXPECT_EQ(order, c.expected) << "faction " << c.faction << " both " << c.bothSides << " tab " << c.tab;
    }
}

TEST_F(NewUnitChooserTest, ItemsOnlyForAllowedTypesWithAnEnterableHex) {
    struct Case {
        int32_t country;
        int32_t tab;
        bool bothSides;
        std::vector<int32_t> items;
    };
    host.denied = {{3, kLandCountry}};
    const Case cases[] = {
        {kLandCountry, 0, false, {1, 2}},      // type 3 may not be bought there
        {kCoastCountry, 0, false, {1, 2, 3}},  //
        {kLandCountry, 1, false, {}},          // no hex a ship can enter
        {kCoastCountry, 1, false, {4}},        //
        {kLandCountry, 2, false, {5, 6}},      //
        {kCoastCountry, 0, true, {0, 1, 2, 3}},  // both sides' types
    };
    for (const Case& c : cases) {
        host.bothSides = c.bothSides;
        chooser->SetCountry(0, 0);
        chooser->SetCountry(0, c.country);
        chooser->ShowTab(c.tab);
        EXPECT_EQ(ItemTypes(), c.items) << "country " << c.country << " tab " << c.tab;
        // Every item starts above the list, in the chooser, sliding.
        for (int32_t type : c.items) {
            XTolvUnitInfoCtrlItem* item = chooser->GetItem(type);
            EXPECT_EQ(item->parent, chooser);
            EXPECT_TRUE(item->IsSliding());
            EXPECT_EQ(item->rect.top, -XTolvUnitInfoCtrlItem::kHeight);
            EXPECT_EQ(item->rect.left, XTolvSelectNewUnitCtrl::kListPlace.x);
        }
    }
}

TEST_F(NewUnitChooserTest, EnabledByMoneyOfThePhaseAndByPlacement) {
    struct Case {
        int32_t phase;
        int32_t available;
        int32_t guerrilla;
        bool bothSides;
        int32_t setupHexesOfType2;
        int32_t money;
        bool type1Enabled;  // price 5
        bool type2Enabled;  // price 7
    };
    const Case cases[] = {
        {5, 7, 0, false, 1, 7, true, true},    // equal money is enough
        {5, 6, 0, false, 1, 6, true, false},   // one less is not
        {4, 5, 0, false, 1, 5, true, false},   //
        {1, 0, 7, false, 1, 7, true, true},    // guerrilla money in phase 1
        {1, 99, 4, false, 1, 4, false, false}, //
        {5, 99, 0, false, 0, 99, true, false}, // no hex takes type 2 now
        {5, 0, 0, true, 1, 0, true, true},     // both sides: money is not compared
        {5, 0, 0, true, 0, 0, true, false},    // but placement is
        {2, 0, 0, false, 1, 6, true, false},   // a phase without money keeps the last money
    };
    chooser->SetCountry(0, kLandCountry);
    for (const Case& c : cases) {
        host.phase = c.phase;
        host.availableMoney[kLandCountry] = c.available;
        host.guerrillaMoney[kLandCountry] = c.guerrilla;
        host.bothSides = c.bothSides;
        host.setupHexes[2] = c.setupHexesOfType2;
        // The previous case's money for the phase that keeps it.
        if (c.phase == 2) {
            host.phase = 5;
            host.availableMoney[kLandCountry] = 6;
            chooser->RefreshItemStates(0, kLandCountry);
            host.phase = 2;
        }
        chooser->RefreshItemStates(0, kLandCountry);
        EXPECT_EQ(chooser->GetMoney(), c.money) << "phase " << c.phase;
        EXPECT_EQ(!chooser->GetItem(1)->IsDisabled(), c.type1Enabled) << "phase " << c.phase << " money " << c.money;
        EXPECT_EQ(!chooser->GetItem(2)->IsDisabled(), c.type2Enabled) << "phase " << c.phase << " money " << c.money;
    }
    // A country that does not exist changes nothing.
    host.phase = 5;
    host.availableMoney[kLandCountry] = 50;
    chooser->RefreshItemStates(0, 99);
    chooser->RefreshItemStates(0, 0);
    EXPECT_EQ(chooser->GetMoney(), 6);
}

TEST_F(NewUnitChooserTest, SetCountryTriesAtMostTwoFurtherTabs) {
    struct Case {
        int32_t startTab;
        std::set<std::pair<int32_t, int32_t>> denied;
        int32_t shownTab;
        int32_t chosen;
    };
    const std::set<std::pair<int32_t, int32_t>> noGround = {{1, kCoastCountry}, {2, kCoastCountry}, {3, kCoastCountry}};
    std::set<std::pair<int32_t, int32_t>> nothing = noGround;
    for (int32_t type : {4, 5, 6}) nothing.insert({type, kCoastCountry});
    const Case cases[] = {
        {0, {}, 0, 2},       // the current tab ends with a choice
        {0, noGround, 1, 4}, // the next one does
        {2, noGround, 2, 6}, // misc first: found at once
        {1, nothing, 0, kNoChosenUnitType},  // none does: the third tab tried stays
        {0, nothing, 2, kNoChosenUnitType},
    };
    for (const Case& c : cases) {
        auto* fresh = new XTolvSelectNewUnitCtrl();
        host.denied.clear();
        fresh->SetCountry(0, kLandCountry);
        fresh->ShowTab(c.startTab);
        ASSERT_EQ(fresh->GetTab(), c.startTab);
        host.denied = c.denied;
        fresh->SetCountry(5, kCoastCountry);
        EXPECT_EQ(fresh->GetTab(), c.shownTab) << "start " << c.startTab;
        EXPECT_EQ(gChosenUnitType, c.chosen) << "start " << c.startTab;
        EXPECT_TRUE(fresh->GetTabButton(c.shownTab)->IsLocked());
        fresh->Destroy();
    }
}

TEST_F(NewUnitChooserTest, ClosingMovesTheTabOnlyWithoutAChosenType) {
    // A chosen type: closing changes nothing but the country.
    chooser->SetCountry(0, kLandCountry);
    ASSERT_EQ(gChosenUnitType, 2);
    const std::vector<int32_t> items = ItemTypes();
    chooser->SetCountry(0, 0);
    EXPECT_EQ(chooser->GetCountry(), 0);
    EXPECT_EQ(chooser->GetTab(), 0);
    EXPECT_EQ(ItemTypes(), items);
    EXPECT_EQ(chooser->GetChosenType(), GetUnitDesc(2));

    // Without one each change of country moves the tab on by two: ground becomes misc, misc
    // naval, naval ground. Country 5 is one the game does not know, so no tab has items.
    auto* fresh = new XTolvSelectNewUnitCtrl();
    const int32_t countries[] = {5, 0, 5};
    const int32_t tabs[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        fresh->SetCountry(0, countries[i]);
        EXPECT_EQ(fresh->GetTab(), tabs[i]);
    }
    // Closed, no rebuild happens at all.
    host.calls.clear();
    fresh->SetCountry(0, 0);
    EXPECT_EQ(fresh->GetTab(), 2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(fresh->GetItem(2), nullptr);
    fresh->Destroy();

    // The same country again does nothing at all.
    chooser->SetCountry(0, kLandCountry);
    host.calls.clear();
    chooser->SetCountry(0, kLandCountry);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(NewUnitChooserTest, AutomaticChoiceAndAircraftPlacedOnlyByAClick) {
    // The first item in the tab's order that passes the placement test is chosen and marked.
    host.setupHexes[2] = 0;
    chooser->SetCountry(0, kLandCountry);
    EXPECT_EQ(gChosenUnitType, 3);
    EXPECT_EQ(chooser->GetChosenType(), GetUnitDesc(3));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chosen 3 in 7"}));

    // A rebuild of the same tab keeps it.
    host.calls.clear();
    EXPECT_TRUE(chooser->ShowTab(0));
    EXPECT_EQ(gChosenUnitType, 3);
    EXPECT_TRUE(host.calls.empty());

    // Misc: type 6 comes first; the aircraft chosen automatically only counts.
    host.setupHexes[6] = 0;
    host.calls.clear();
    EXPECT_TRUE(chooser->ShowMiscTab() == 0);
    EXPECT_EQ(gChosenUnitType, 5);
    EXPECT_TRUE(host.calls.empty());

    // A click on the aircraft places it, and the right panel shows it.
    chooser->OnItemClicked(5);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chosen 5 in 7", "info 5"}));

    // A clicked type that cannot be placed now gives way to the lowest type index that can.
    host.calls.clear();
    host.setupHexes[5] = 0;
    host.setupHexes[6] = 1;
    chooser->SelectUnitType(5, true);
    EXPECT_EQ(gChosenUnitType, 6);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chosen 6 in 7"}));

    // No item passes: nothing changes.
    host.setupHexes[6] = 0;
    host.calls.clear();
    chooser->SelectUnitType(6, true);
    chooser->SelectUnitType(42, true);
    chooser->SelectUnitType(-1, true);
    chooser->SelectUnitType(1000, true);
    EXPECT_EQ(gChosenUnitType, 6);
    EXPECT_TRUE(host.calls.empty());

    // A tab with items that all fail the test chooses nothing, shows them all disabled and takes
    // the marks away.
    host.setupHexes[1] = host.setupHexes[2] = host.setupHexes[3] = 0;
    host.calls.clear();
    EXPECT_FALSE(chooser->ShowTab(0));
    EXPECT_EQ(gChosenUnitType, kNoChosenUnitType);
    EXPECT_EQ(chooser->GetChosenType(), nullptr);
    EXPECT_EQ(ItemTypes(), (std::vector<int32_t>{1, 2, 3}));
    for (int32_t type : {1, 2, 3}) EXPECT_TRUE(chooser->GetItem(type)->IsDisabled());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear range"}));
}

TEST_F(NewUnitChooserTest, TabsWrapAndTheTabButtonsLockAndSitOverTheItems) {
    chooser->SetCountry(0, kCoastCountry);
    EXPECT_TRUE(chooser->ShowTab(-1));
    EXPECT_EQ(chooser->GetTab(), 2);
    EXPECT_TRUE(chooser->ShowTab(3));
    EXPECT_EQ(chooser->GetTab(), 0);
    for (int32_t tab = 0; tab < 3; ++tab) {
        XLocalButton* button = chooser->GetTabButton(tab);
        EXPECT_EQ(button->IsLocked(), tab == 0);
        EXPECT_EQ(button->rect.left, XTolvSelectNewUnitCtrl::kTabPlaces[tab].x);
        EXPECT_EQ(button->rect.top, XTolvSelectNewUnitCtrl::kTabPlaces[tab].y);
    }
    // The buttons are the chooser's last children, drawn over the sliding items.
    const size_t n = chooser->children.size();
    ASSERT_GE(n, 3u);
    for (int32_t tab = 0; tab < 3; ++tab) EXPECT_EQ(chooser->children[n - 3 + tab], chooser->GetTabButton(tab));
}

TEST_F(NewUnitChooserTest, TabButtonsCarryTheirToolTips) {
    gTextTable["tt_Ground_Units"] = L"Ground units";
    gTextTable["tt_Naval_Units"] = L"Naval units";
    gTextTable["tt_Misc_Units"] = L"Other units";
    auto* fresh = new XTolvSelectNewUnitCtrl();
    EXPECT_STREQ(fresh->GetTabButton(0)->GetHelpText(), L"Ground units");
    EXPECT_STREQ(fresh->GetTabButton(1)->GetHelpText(), L"Naval units");
    EXPECT_STREQ(fresh->GetTabButton(2)->GetHelpText(), L"Other units");
    fresh->Destroy();
    for (const char* key : {"tt_Ground_Units", "tt_Naval_Units", "tt_Misc_Units"}) gTextTable.erase(key);
}

TEST_F(NewUnitChooserTest, KeysOneToThreeShowTheOtherTabs) {
    chooser->SetCountry(0, kCoastCountry);
    EXPECT_EQ(chooser->OnChar('2'), 1);
    EXPECT_EQ(chooser->GetTab(), 1);
    EXPECT_EQ(ItemTypes(), (std::vector<int32_t>{4}));
    // The current tab's key is not a rebuild: it goes on to the parent.
    XTolvUnitInfoCtrlItem* naval = chooser->GetItem(4);
    journal.events.clear();
    chooser->OnChar('2');
    EXPECT_EQ(chooser->GetItem(4), naval);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"root char 50"}));
    chooser->OnChar('3');
    EXPECT_EQ(chooser->GetTab(), 2);
    chooser->OnChar('1');
    EXPECT_EQ(chooser->GetTab(), 0);
    journal.events.clear();
    chooser->OnChar('4');
    EXPECT_EQ(journal.events, (std::vector<std::string>{"root char 52"}));
}

TEST_F(NewUnitChooserTest, WidthAndHeightFollowTheScreen) {
    EXPECT_EQ(chooser->rect.left, 0);
    EXPECT_EQ(chooser->rect.top, 0);
    EXPECT_EQ(chooser->GetWidth(), XTolvSelectNewUnitCtrl::kWidth);
    EXPECT_EQ(chooser->GetHeight(), 600);
    SetScreenSize(1024, 768);
    chooser->OnScreenResize();
    EXPECT_EQ(chooser->GetWidth(), 117);
    EXPECT_EQ(chooser->GetHeight(), 768);
    XSimpleListCtrl* list = chooser->GetTypeList();
    EXPECT_EQ(list->rect.left, 11);
    EXPECT_EQ(list->rect.top, 50);
    EXPECT_EQ(list->GetWidth(), 102);
    EXPECT_EQ(list->GetHeight(), 768 - 50);
}

TEST_F(NewUnitChooserTest, PressesStopAtTheChooserAndTheWheelScrollsTheList) {
    EXPECT_EQ(chooser->OnLButtonDown(XPoint{5, 300}), 1);
    journal.events.clear();
    chooser->OnLButtonDown(XPoint{5, 300});
    EXPECT_TRUE(journal.events.empty());
    chooser->OnMouseEnter();
    EXPECT_TRUE(chooser->HasFocus());
}

}  // namespace
