// The chooser's unit items: their pictures by state, their mouse handling, and the chooser's own
// drawing order, through the recording draw target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame/tests/hud/new_unit_chooser_test_support.h"
#include "ui/controls/lists/simple_list_ctrl.h"

namespace {

using choosertest::ChooserFixture;
using choosertest::kLandCountry;

class UnitInfoItemTest : public ChooserFixture {
protected:
    // The draws of one item placed at (11, 51).
    std::vector<std::string> DrawItem(XTolvUnitInfoCtrlItem* item) {
        target.draws.clear();
        item->Draw();
        return target.draws;
    }
};

TEST_F(UnitInfoItemTest, PicturesByState) {
    chooser->SetCountry(0, kLandCountry);
    SlideIn();
    XTolvUnitInfoCtrlItem* item = chooser->GetItem(1);  // third in the list: y 207
    ASSERT_EQ(item->rect.top, 207);
    const std::string frame = "sprite Unit_frame.dds at 11,207";
    const std::string icon = "sprite unit1_icon.dds at 24,217";
    struct Case {
        int32_t look;
        bool disabled;
        int32_t chosen;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        {0, false, 2, {icon, frame}},
        {2, false, 2, {"sprite unit1_active.dds at 24,217", frame}},
        {1, false, 2, {frame}},
        {0, false, 1, {"sprite unit1_pressed.dds at 24,217", frame}},
        {2, false, 1, {"sprite unit1_pressed.dds at 24,217", frame}},
        {1, true, 1, {icon, frame, "sprite Disabled_unit_alpha.dds at 24,217"}},
        {2, true, 2, {icon, frame, "sprite Disabled_unit_alpha.dds at 24,217"}},
    };
    for (const Case& c : cases) {
        item->look = c.look;
        item->SetDisabled(c.disabled);
        gChosenUnitType = c.chosen;
        EXPECT_EQ(DrawItem(item), c.draws) << "look " << c.look << " disabled " << c.disabled;
    }
}

TEST_F(UnitInfoItemTest, MouseStatesClicksHelpAndThePanel) {
    chooser->SetCountry(0, kLandCountry);
    XTolvUnitInfoCtrlItem* item = chooser->GetItem(3);
    host.calls.clear();
    // While it slides the panel does not show the type.
    item->OnMouseEnter();
    EXPECT_EQ(item->look, XTolvUnitInfoCtrlItem::kLookHover);
    EXPECT_TRUE(host.calls.empty());
    item->OnMouseLeave();
    EXPECT_EQ(item->look, XTolvUnitInfoCtrlItem::kLookNormal);
    SlideIn();

    item->OnMouseEnter();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info 3"}));
    host.calls.clear();
    EXPECT_EQ(item->OnMouseMove(XPoint{1, 1}, XPoint{1, 0}), 0);
    item->OnLButtonDown(XPoint{20, 20});
    EXPECT_EQ(item->look, XTolvUnitInfoCtrlItem::kLookPressed);
    EXPECT_EQ(gChosenUnitType, 3);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chosen 3 in 7", "info 3"}));
    EXPECT_EQ(item->OnLButtonUp(XPoint{20, 20}), 1);
    EXPECT_EQ(item->look, XTolvUnitInfoCtrlItem::kLookNormal);

    // Choosing another type puts the previous one's item back to normal.
    item->look = XTolvUnitInfoCtrlItem::kLookHover;
    chooser->OnItemClicked(2);
    EXPECT_EQ(item->look, XTolvUnitInfoCtrlItem::kLookNormal);

    // A disabled item ignores the press; a pressed one ignores a second.
    host.calls.clear();
    item->SetDisabled(true);
    item->OnLButtonDown(XPoint{20, 20});
    item->SetDisabled(false);
    item->look = XTolvUnitInfoCtrlItem::kLookPressed;
    item->OnLButtonDown(XPoint{20, 20});
    EXPECT_TRUE(host.calls.empty());

    // The right button opens the type's help.
    item->OnRButtonDown(XPoint{20, 20});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"help 3"}));

    // Leaving removes the unit panel only while no type is chosen.
    host.calls.clear();
    item->OnMouseLeave();
    EXPECT_TRUE(host.calls.empty());
    gChosenUnitType = kNoChosenUnitType;
    item->OnMouseEnter();
    item->OnMouseLeave();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info 3", "no info"}));
    // Without a screen the panel is not asked.
    host.calls.clear();
    host.screenRunning = false;
    item->OnMouseEnter();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(UnitInfoItemTest, TheChooserDrawsTilesAroundItsChildren) {
    sprites.sizes["Left_tile.dds"] = {15, 64};
    chooser->SetCountry(0, kLandCountry);
    SlideIn();
    target.draws.clear();
    chooser->Draw();
    const std::vector<std::string>& d = target.draws;
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(d[0], "sprite Unit_buttons_background.dds at 20,5");
    EXPECT_EQ(d[1], "stretch Left_tile.dds 0,66-15,600");
    EXPECT_EQ(d.back(), "sprite Upper_tile.dds at 0,44");
    // The items in the list, then the tab buttons (the ground tab locked in its pressed look).
    const auto frames = target.Starting("sprite Unit_frame.dds");
    EXPECT_EQ(frames, (std::vector<std::string>{"sprite Unit_frame.dds at 11,51", "sprite Unit_frame.dds at 11,129",
                                                "sprite Unit_frame.dds at 11,207"}));
    EXPECT_EQ(target.Starting("sprite tab_"),
              (std::vector<std::string>{"sprite tab_g_p.dds at 0,0", "sprite tab_n_n.dds at 38,-1",
                                        "sprite tab_m_n.dds at 76,-1"}));
}

}  // namespace
