// The unit panel: its full and compact forms, the name rules, the rows and the three layouts.
#include "ingame/hud/tolv_info_ctrl.h"

#include "ingame/tests/hud/right_panel_test_support.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl_ex.h"

namespace {

using rightpaneltest::PanelFixture;

// Puts the unit panel under the fixture's root and reads it back as text, rectangles and recorded
// draws. Each test takes its panel off the root again at its end.
class TolvInfoCtrlTest : public PanelFixture {
protected:
    XTolvInfoCtrl* MakeInfo(bool compact) {
        auto* info = new XTolvInfoCtrl(compact);
        root->AddChild(info, false);
        return info;
    }
    // Joins the row texts with bars in row order, keeping a place for empty rows: seven rows give
    // six bars, so hit points 7 alone read "7||||||". The cast narrows each character, which suits
    // the digits expected here.
    std::string Rows(const XTolvInfoCtrl& info) {
        std::string out;
        for (int32_t row = 0; row < XTolvInfoCtrl::kRowCount; ++row) {
            if (row) out += "|";
            for (wchar_t c : info.RowText(row)) out.push_back(static_cast<char>(c));
        }
        return out;
    }
};

TEST_F(TolvInfoCtrlTest, CompactAndFullForms) {
    XTolvInfoCtrl* info = MakeInfo(true);
    EXPECT_EQ(info->GetWidth(), 153);
    EXPECT_EQ(info->GetHeight(), 167);
    for (int32_t row = 0; row < XTolvInfoCtrl::kRowCount; ++row) {
        EXPECT_EQ(info->RowLabel(row)->parent, nullptr);
        EXPECT_EQ(info->RowIcon(row)->parent, nullptr);
    }
    // Moved while compact, when the rows have no parent, so the full form has to place them from
    // the panel's current position.
    info->MoveTo(100, 200);
    info->SetCompact(false);
    EXPECT_EQ(info->GetWidth(), 212);
    // Offsets from the panel's top, 25 apart: at y 200 the first row stands at 246 and the last at
    // 396. The seventh row, the second weapon's, shares the third row's help text.
    const int32_t rows[] = {46, 71, 96, 121, 146, 171, 196};
    const wchar_t* const tips[] = {L"tt_01", L"tt_02", L"tt_03", L"tt_04", L"tt_05", L"tt_06", L"tt_03"};
    for (int32_t row = 0; row < XTolvInfoCtrl::kRowCount; ++row) {
        EXPECT_EQ(info->RowLabel(row)->parent, info);
        EXPECT_EQ(info->RowLabel(row)->rect.left, 143);
        EXPECT_EQ(info->RowLabel(row)->rect.top, 200 + rows[row]);
        EXPECT_EQ(info->RowIcon(row)->rect.left, 111);
        EXPECT_EQ(info->RowIcon(row)->rect.top, 200 + rows[row]);
        EXPECT_EQ(info->RowIcon(row)->GetWidth(), 54);
        EXPECT_STREQ(info->RowIcon(row)->GetHelpText(), tips[row]);
    }
    // Twice full attaches nothing twice.
    const size_t children = info->children.size();
    info->SetCompact(false);
    EXPECT_EQ(info->children.size(), children);
    info->SetCompact(true);
    EXPECT_EQ(info->children.size(), children - 2 * XTolvInfoCtrl::kRowCount);
    info->RemoveFromParent();
}

TEST_F(TolvInfoCtrlTest, RowsByTypeWithTheTransportRowWinningOverTheSecondWeapon) {
    struct RowCase {
        int32_t type, hp, mp, wd, wr;
        int32_t layout;
        const char* rows;  // HP|MP|WD|WR|price|transport|WD2
    };
    // One panel goes through all cases in turn, so values left from an earlier type would show. MP
    // is divided by ten and the remainder dropped; price, transport and second weapon are not
    // passed to ShowUnit and depend on the type.
    const RowCase cases[] = {
        {0, 10, 30, 4, 1, XTolvInfoCtrl::kLayoutPlain, "10|3|4|1|4||"},
        {9, 24, 35, 4, 3, XTolvInfoCtrl::kLayoutSecondWeapon, "24|3|4|3|14||2"},  // MP 35 shows 3
        {6, 10, 50, 1, 1, XTolvInfoCtrl::kLayoutTransport, "10|5|1|1|4|2|"},
        {12, 20, 40, 2, 1, XTolvInfoCtrl::kLayoutTransport, "20|4|2|1|12|4|"},  // transport and WD2
        {99, 7, 30, 4, 1, XTolvInfoCtrl::kLayoutTransport, "7||||||"},          // above 42: rows empty
    };
    XTolvInfoCtrl* info = MakeInfo(false);
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.type);
        info->ShowUnit(c.hp, c.mp, c.wd, c.wr, c.type, "", "");
        EXPECT_EQ(Rows(*info), c.rows);
        EXPECT_EQ(info->GetLayout(), c.layout);
    }
    // Type 43 changes nothing but the picture.
    info->ShowUnit(1, 1, 1, 1, 0, "", "");
    ASSERT_NE(info->UnitPicture(), nullptr);
    // The 99s must not reach the rows: the text expected below still comes from the call for type
    // 0, whose MP of 1 shows as 0 after the division by ten.
    info->ShowUnit(99, 99, 99, 99, XTolvInfoCtrl::kNoUnitType, "x", "y.dds");
    EXPECT_EQ(info->UnitPicture(), nullptr);
    EXPECT_EQ(Rows(*info), "1|0|1|1|4||");
    // No record at all: the hit points alone, no name, no picture.
    for (int32_t type : {-5, 100, INT32_MAX}) {
        info->ShowUnit(3, 30, 1, 1, type, "", "");
        EXPECT_EQ(Rows(*info), "3||||||");
        EXPECT_EQ(info->NameText(), L"");
        EXPECT_EQ(info->UnitPicture(), nullptr);
    }
    info->RemoveFromParent();
}

TEST_F(TolvInfoCtrlTest, NameRules) {
    // A name found in this table shows the table's text, one not found is shown as written, and an
    // empty one gives way to the type's own name.
    gTextTable["hero_key"] = L"The Hero";
    XTolvInfoCtrl* info = MakeInfo(false);
    info->ShowUnit(1, 1, 1, 1, 13, "", "");
    EXPECT_EQ(info->NameText(), L"unit_13");
    EXPECT_EQ(sprites.NameOf(info->UnitPicture()), "unit_13_big.dds");
    info->ShowUnit(1, 1, 1, 1, 13, "hero_key", "own.dds");
    EXPECT_EQ(info->NameText(), L"The Hero");
    EXPECT_EQ(sprites.NameOf(info->UnitPicture()), "own.dds");
    // The byte E9 becomes the character U+00E9, and %s stays plain text, so the name is not
    // treated as a format.
    info->ShowUnit(1, 1, 1, 1, 13, "Sgt. \xE9l %s", "");
    EXPECT_EQ(info->NameText(), L"Sgt. \u00E9l %s");
    info->RemoveFromParent();
}

TEST_F(TolvInfoCtrlTest, DrawsEachLayout) {
    XTolvInfoCtrl* info = MakeInfo(false);
    info->MoveTo(100, 200);
    info->ShowUnit(10, 30, 4, 1, 0, "", "");
    target.draws.clear();
    info->Draw();
    EXPECT_EQ(target.Starting("sprite Big_unit_window.dds"), std::vector<std::string>{"sprite Big_unit_window.dds at 156,200"});
    EXPECT_EQ(target.Starting("sprite Unit_parameters.dds"), std::vector<std::string>{"sprite Unit_parameters.dds at 100,228"});
    EXPECT_EQ(target.Starting("sprite unit_0_big.dds"), std::vector<std::string>{"sprite unit_0_big.dds at 175,239"});
    EXPECT_EQ(info->RowLabel(XTolvInfoCtrl::kRowPrice)->rect.top, 346);
    // A row the layout does not use is parked far outside the panel: the transport row to the
    // right here, the WD2 row at a negative x for type 6.
    EXPECT_GE(info->RowIcon(XTolvInfoCtrl::kRowTransport)->rect.left, 10000);

    info->ShowUnit(10, 50, 1, 1, 6, "", "");
    target.draws.clear();
    info->Draw();
    EXPECT_EQ(target.Starting("sprite Unit_parameters_2.dds"), std::vector<std::string>{"sprite Unit_parameters_2.dds at 100,228"});
    EXPECT_EQ(target.Starting("sprite Capacity_icon.dds"), std::vector<std::string>{"sprite Capacity_icon.dds at 118,329"});
    EXPECT_EQ(info->RowLabel(XTolvInfoCtrl::kRowTransport)->rect.top, 327);
    EXPECT_EQ(info->RowLabel(XTolvInfoCtrl::kRowPrice)->rect.top, 348);
    EXPECT_EQ(info->RowLabel(XTolvInfoCtrl::kRowPrice)->rect.left, 142);
    EXPECT_LT(info->RowIcon(XTolvInfoCtrl::kRowWD2)->rect.left, 0);

    info->ShowUnit(24, 35, 4, 3, 9, "", "");
    target.draws.clear();
    info->Draw();
    EXPECT_EQ(target.Starting("sprite Second_weapon_damage_icon.dds"),
              std::vector<std::string>{"sprite Second_weapon_damage_icon.dds at 118,328"});
    EXPECT_TRUE(target.Starting("sprite Capacity_icon.dds").empty());
    // WD2 takes the same top, 327, that the transport row had for type 6: the two rows share one
    // slot.
    EXPECT_EQ(info->RowLabel(XTolvInfoCtrl::kRowWD2)->rect.top, 327);

    info->SetCompact(true);
    target.draws.clear();
    info->Draw();
    // Without the rows, window and picture both stand 56 further left: 156 becomes 100, and 175
    // becomes 119.
    EXPECT_EQ(target.Starting("sprite Big_unit_window.dds"), std::vector<std::string>{"sprite Big_unit_window.dds at 100,200"});
    EXPECT_EQ(target.Starting("sprite unit_9_big.dds"), std::vector<std::string>{"sprite unit_9_big.dds at 119,239"});
    // Matched by prefix, so this rules out both Unit_parameters.dds and Unit_parameters_2.dds.
    EXPECT_TRUE(target.Starting("sprite Unit_parameters").empty());
    info->RemoveFromParent();
}

}  // namespace
