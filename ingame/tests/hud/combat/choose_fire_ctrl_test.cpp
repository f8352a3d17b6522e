// The weapon choice: its size and frame, the weapon pictures by unit type, the used mark of a
// fired weapon (which still reports its index), the owner's value, and a press outside that
// leaves nothing chosen.
#include "ingame/hud/combat/choose_fire_ctrl.h"

#include "ingame/hud/combat/fire_button.h"
#include "ingame/tests/hud/combat/combat_controls_test_support.h"

namespace {

using combattest::CombatFixture;
using combattest::OwnerRecord;

// Each test puts its own choice on the fixture's root window, with a callback into owner, so
// whatever the control reports lands in owner.values. The record is a fixture member because the
// control keeps calling through that pointer until it is destroyed.
class ChooseFireCtrlTest : public CombatFixture {
protected:
    XChooseFireCtrl* NewChoice() {
        auto* choice = new XChooseFireCtrl(XCallback<int32_t>(&OwnerRecord::Receive, &owner));
        root->AddChild(choice, true);
        return choice;
    }
    // For a choice that is still attached. One that has closed itself already has no parent and
    // needs only Destroy.
    void Drop(XChooseFireCtrl* choice) {
        choice->RemoveFromParent();
        choice->Destroy();
    }
    OwnerRecord owner;
};

TEST_F(ChooseFireCtrlTest, WeaponPicturesByUnitType) {
    struct Case {
        int32_t type;
        const char* first;
        const char* second;
    };
    // Types 34 and 40 share a pair, as do 35 and 41, whose first weapon shows picture 2 and second
    // picture 1. Types 9 and -5 expect the Heavy pair, so a negative type must still yield a
    // picture.
    const Case cases[] = {
        {34, "bullfrog_weapon_1.dds", "bullfrog_weapon_2.dds"},
        {40, "bullfrog_weapon_1.dds", "bullfrog_weapon_2.dds"},
        {35, "Leviathan_weapon_2.dds", "Leviathan_weapon_1.dds"},
        {41, "Leviathan_weapon_2.dds", "Leviathan_weapon_1.dds"},
        {9, "Heavy_weapon_1.dds", "Heavy_weapon_2.dds"},
        {-5, "Heavy_weapon_1.dds", "Heavy_weapon_2.dds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XChooseFireCtrl::WeaponPicture(c.type, 0), c.first) << c.type;
        EXPECT_EQ(XChooseFireCtrl::WeaponPicture(c.type, 1), c.second) << c.type;
    }
}

TEST_F(ChooseFireCtrlTest, OpensBesideTheMouseWithBothWeaponsAndTheUsedMark) {
    XUnit* unit = Unit(1, 7, XPOS(2, 2), 1);
    // The records carry unit id 7, the id of the unit above; that is how Open finds both weapons
    // used.
    for (int32_t weapon : {0, 1}) gametest::RecordFire(MainHistory(), 7, 4100, weapon);
    // The cursor must be set before Open, which places the window from it.
    Mouse(500, 400);
    XChooseFireCtrl* choice = NewChoice();
    choice->Open(unit);
    EXPECT_EQ(choice->GetChosen(), -1);
    // The window's bottom right corner ends 40 pixels left of and above the cursor: left 292 plus
    // width 168 is 460, top 271 plus height 89 is 360.
    EXPECT_EQ(choice->rect.left, 500 - 168 - 40);
    EXPECT_EQ(choice->rect.top, 400 - 89 - 40);
    // Two 14 pixel borders and two 70 pixel tiles make 168; the height is that of the border
    // sprites.
    EXPECT_EQ(choice->GetWidth(), 168);
    EXPECT_EQ(choice->GetHeight(), 89);
    ASSERT_NE(choice->GetButton(0), nullptr);
    // Each picture starts 3 pixels into its tile: 14 + 3 = 17, then 84 + 3 = 87.
    EXPECT_EQ(choice->GetButton(0)->rect.left - choice->rect.left, 17);
    EXPECT_EQ(choice->GetButton(1)->rect.left - choice->rect.left, 87);
    EXPECT_EQ(choice->GetButton(1)->rect.top - choice->rect.top, 11);
    EXPECT_TRUE(choice->GetButton(0)->IsFired());

    target.draws.clear();
    choice->Draw();
    const int32_t x = choice->rect.left, y = choice->rect.top;
    // The order counts too: the frame comes first and each mark follows its picture, so that it
    // lies on top. With the window at (292, 271) the first mark is at (350, 322).
    const std::vector<std::string> expected = {
        "sprite Transport_window_left.dds at " + std::to_string(x) + "," + std::to_string(y),
        "sprite Transport_tile.dds at " + std::to_string(x + 14) + "," + std::to_string(y + 3),
        "sprite Transport_tile.dds at " + std::to_string(x + 84) + "," + std::to_string(y + 3),
        "sprite Transport_window_right.dds at " + std::to_string(x + 154) + "," + std::to_string(y),
        "sprite Heavy_weapon_1.dds at " + std::to_string(x + 17) + "," + std::to_string(y + 11),
        // The mark 1 and 2 pixels inside the picture's right and bottom edges.
        "sprite 8126.dds at " + std::to_string(x + 17 + 56 - 14 - 1) + "," + std::to_string(y + 11 + 56 - 14 - 2),
        "sprite Heavy_weapon_2.dds at " + std::to_string(x + 87) + "," + std::to_string(y + 11),
        "sprite 8126.dds at " + std::to_string(x + 87 + 56 - 14 - 1) + "," + std::to_string(y + 11 + 56 - 14 - 2),
    };
    EXPECT_EQ(target.draws, expected);

    // Only the second fired: its mark alone.
    MainHistory().Clear();
    gametest::RecordFire(MainHistory(), 7, 4100, 1);
    // Opening the same window again must also remove the first button's old mark.
    choice->Open(unit);
    EXPECT_FALSE(choice->GetButton(0)->IsFired());
    EXPECT_TRUE(choice->GetButton(1)->IsFired());

    // Nothing fired: no mark.
    MainHistory().Clear();
    choice->Open(unit);
    EXPECT_FALSE(choice->GetButton(0)->IsFired());
    target.draws.clear();
    choice->Draw();
    EXPECT_TRUE(target.Starting("sprite 8126.dds").empty());
    Drop(choice);
}

TEST_F(ChooseFireCtrlTest, AClickReportsTheWeaponAFiredOneWithItsIndexAndCloses) {
    XUnit* unit = Unit(1, 7, XPOS(2, 2), 1);
    for (bool fired : {false, true}) {
        for (int32_t weapon : {0, 1}) {
            // The record and the history outlive a pass, so both are emptied; the log is not.
            owner.values.clear();
            MainHistory().Clear();
            if (fired) gametest::RecordFire(MainHistory(), 7, 4100, weapon);
            Mouse(500, 400);
            XChooseFireCtrl* choice = NewChoice();
            choice->Open(unit);
            XFireButton* button = choice->GetButton(weapon);
            const XPoint at{button->rect.left + 5, button->rect.top + 5};
            // Press leaves the button-up waiting for the next frame, so the held state can be read
            // before Release runs that frame and completes the click.
            Press(0, at);
            EXPECT_EQ(button->GetState(), XFireButton::kLeftHeld);
            Release();
            ASSERT_EQ(owner.values.size(), 1u);
            EXPECT_EQ(owner.values[0] & 0xFF, weapon);
            // A fired weapon adds 0x100 to its index: weapon 1 reports 0x101, whose low byte is
            // still 1. GetChosen gives the index without that flag.
            EXPECT_EQ(owner.values[0], fired ? (weapon | 0x100) : weapon);
            EXPECT_EQ(choice->GetChosen(), weapon);
            EXPECT_EQ(choice->parent, nullptr) << "closed after the choice";
            // The log grows over all passes, so the count is the pass number: 1 for unfired weapon
            // 0, 4 for fired weapon 1.
            EXPECT_EQ(log.Count("Weapons chosen begin, weapons = "), 1 + (weapon + (fired ? 2 : 0)));
            choice->Destroy();
        }
    }
    EXPECT_EQ(log.Count("Weapons chosen end"), 4);
}

TEST_F(ChooseFireCtrlTest, ARightClickChoosesNothingAndAPressOutsideCancels) {
    XUnit* unit = Unit(1, 7, XPOS(2, 2), 1);
    Mouse(500, 400);
    XChooseFireCtrl* choice = NewChoice();
    choice->Open(unit);
    XFireButton* button = choice->GetButton(1);
    Press(1, XPoint{button->rect.left + 5, button->rect.top + 5});
    EXPECT_EQ(button->GetState(), XFireButton::kRightHeld);
    Release();
    EXPECT_EQ(button->GetState(), XFireButton::kNormal);
    EXPECT_TRUE(owner.values.empty());
    EXPECT_EQ(choice->parent, root);

    for (int mouseButton : {0, 1}) {
        choice->Open(unit);
        // The first pass finds the choice still attached; its Tick detaches it, so the second has
        // to add it again.
        if (!choice->parent) root->AddChild(choice, true);
        Press(mouseButton, XPoint{900, 700});
        choice->Draw();  // a press outside, seen while drawing
        EXPECT_TRUE(choice->IsCloseRequested());
        EXPECT_EQ(choice->GetChosen(), -1);
        // Closing takes two steps: Draw raises the request, then Tick detaches the window and
        // clears it.
        choice->Tick();
        EXPECT_FALSE(choice->IsCloseRequested());
        EXPECT_EQ(choice->parent, nullptr);
        Release();
    }
    EXPECT_TRUE(owner.values.empty()) << "a cancelled choice tells the owner nothing";

    // A press inside closes nothing.
    root->AddChild(choice, true);
    choice->Open(unit);
    // Two pixels in from the corner is on the frame but left of the first picture at 17, so no
    // button takes the press.
    Press(0, XPoint{choice->rect.left + 2, choice->rect.top + 2});
    choice->Draw();
    EXPECT_FALSE(choice->IsCloseRequested());
    Release();
    Drop(choice);
}

}  // namespace
