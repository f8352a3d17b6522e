// The unit card of the help browser: paging through the races (both ends, and a table without
// the other race), the description laid out as markup of any length, the small table, and its
// registration with the browser.
#include "ingame/hud/unit_card_ctrl.h"

#include "ingame/hud/mini_info_card.h"
#include "ingame/ingame_install.h"
#include "ingame/tests/hud/right_panel_test_support.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"

namespace {

using rightpaneltest::PanelFixture;

class UnitCardCtrlTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // The types the fixture leaves empty belong to a race of their own.
        for (int32_t type = 0; type <= 42; ++type)
            if (GetUnitDesc(type)->scn_name.empty()) logic_getUnitDescP(type)->race = 5;
    }
};

// The panel fixture's types: race 0: 0, 1, 2, 5, 6, 9, 12, 41; race 1: 13, 15, 18; 42 none.
TEST_F(UnitCardCtrlTest, PagingRunsThroughOneRaceThenTheOther) {
    struct PageCase {
        int32_t from, next, previous;
    };
    const PageCase cases[] = {
        {0, 1, 18},    // first of race 0: back to the last of race 1
        {1, 2, 0},     {12, 41, 9},
        {41, 13, 12},  // last of race 0: on to the first of race 1
        {13, 15, 41},  // first of race 1: back to the last of race 0
        {18, 0, 15},   // last of race 1: on to the first of race 0
        {42, 0, 41},   // the beacon belongs to neither race
    };
    for (const PageCase& c : cases) {
        EXPECT_EQ(XUnitCardCtrl::FindNextType(c.from), c.next) << c.from;
        EXPECT_EQ(XUnitCardCtrl::FindPreviousType(c.from), c.previous) << c.from;
    }
}

TEST_F(UnitCardCtrlTest, PagingWithoutTheOtherRaceKeepsTheType) {
    // Only race 0 in the table: past either end there is nothing to page to.
    for (int32_t type : {13, 15, 18}) logic_getUnitDescP(type)->race = 0;
    EXPECT_EQ(XUnitCardCtrl::FindNextType(41), 41);
    EXPECT_EQ(XUnitCardCtrl::FindPreviousType(0), 0);
    EXPECT_EQ(XUnitCardCtrl::FindNextType(0), 1);
    // Types outside the table have no race to page by.
    for (int32_t type : {-1, 100, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(XUnitCardCtrl::FindNextType(type), type);
        EXPECT_EQ(XUnitCardCtrl::FindPreviousType(type), type);
    }

    auto* card = new XUnitCardCtrl(41);
    root->AddChild(card, false);
    card->ShowNextType();
    EXPECT_EQ(card->GetUnitType(), 41);
    card->ShowPrevUnitType();
    EXPECT_EQ(card->GetUnitType(), 18);
    card->RemoveFromParent();
}

TEST_F(UnitCardCtrlTest, ShowsNameTableAndDescriptionOfTheType) {
    gTextTable["ud_09"] = L"A [color 0xFF0000]heavy[/color] ship at 100% of its %s %d power.";
    auto* card = new XUnitCardCtrl(9);
    root->AddChildAt(100, 50, card, false);
    EXPECT_EQ(card->GetWidth(), 400);
    EXPECT_EQ(card->GetHeight(), 300);
    EXPECT_EQ(card->DescriptionMarkup(),
              L"[chapter xxx]A [color 0xFF0000]heavy[/color] ship at 100% of its %s %d power.[/chapter]");
    EXPECT_GT(card->Description()->GetLineCount(), 0);
    EXPECT_EQ(card->Description()->rect.left, 121);
    EXPECT_EQ(card->Description()->rect.top, 274);
    EXPECT_EQ(card->NameLabel()->rect.top, 96);
    ASSERT_NE(card->SmallTable(), nullptr);
    EXPECT_EQ(card->SmallTable()->rect.left, 265);
    EXPECT_EQ(card->SmallTable()->ValueText(2), L"4+2");
    EXPECT_EQ(card->SmallTable()->ValueText(1), L"3");  // MP 35

    target.draws.clear();
    card->Draw();
    EXPECT_EQ(target.Starting("sprite Unit_window_underlay.dds"),
              std::vector<std::string>{"sprite Unit_window_underlay.dds at 115,90"});
    EXPECT_EQ(target.Starting("sprite unit_9_big.dds"), std::vector<std::string>{"sprite unit_9_big.dds at 122,122"});

    // The next type replaces the name and the table, and the description starts at its top. The
    // old table is marked: the allocator may place the new one where the old one was, so only
    // what the card shows tells them apart.
    card->SmallTable()->SetName("table of type 9");
    const size_t children = card->children.size();
    card->ShowNextUnitType();
    EXPECT_EQ(card->GetUnitType(), 12);
    ASSERT_NE(card->SmallTable(), nullptr);
    EXPECT_NE(card->SmallTable()->GetName(), "table of type 9");
    EXPECT_EQ(card->children.size(), children);
    EXPECT_EQ(card->SmallTable()->ValueText(2), L"2+3");
    EXPECT_EQ(card->Description()->firstVisible, 0);
    EXPECT_EQ(card->DescriptionMarkup(), L"[chapter xxx][/chapter]");  // no ud_12 text
    card->RemoveFromParent();
}

TEST_F(UnitCardCtrlTest, DescriptionLongerThanAnyFixedBufferIsKeptWhole) {
    std::wstring longText;
    while (longText.size() < 40000) longText += L"word%n%s ";
    gTextTable["ud_00"] = longText;
    auto* card = new XUnitCardCtrl(0);
    root->AddChild(card, false);
    EXPECT_EQ(card->DescriptionMarkup().size(), longText.size() + 23);
    EXPECT_GT(card->Description()->GetLineCount(), 100);
    card->RemoveFromParent();
}

TEST_F(UnitCardCtrlTest, SmallTableRows) {
    auto* table = new XMiniInfoCard(0);
    root->AddChildAt(10, 20, table, false);
    const wchar_t* const values[] = {L"10", L"3", L"4", L"1", L"4"};
    const wchar_t* const captions[] = {L"tt_01", L"tt_02", L"tt_03", L"tt_04", L"tt_05"};
    for (int32_t row = 0; row < XMiniInfoCard::kRows; ++row) {
        EXPECT_EQ(table->ValueText(row), values[row]);
        EXPECT_EQ(table->CaptionText(row), captions[row]);
    }
    table->RemoveFromParent();
    auto* empty = new XMiniInfoCard(-3);
    root->AddChild(empty, false);
    EXPECT_EQ(empty->ValueText(0), L"");
    empty->RemoveFromParent();
}

TEST_F(UnitCardCtrlTest, TheInGameInstallMakesTheBrowserUseTheCard) {
    InstallInGame();
    XHelpUnitCard* card = MakeHelpUnitCard();
    EXPECT_NE(dynamic_cast<XUnitCardCtrl*>(card), nullptr);
    card->Destroy();
    UninstallInGame();
    card = MakeHelpUnitCard();
    EXPECT_EQ(dynamic_cast<XUnitCardCtrl*>(card), nullptr);
    card->Destroy();
}

}  // namespace
