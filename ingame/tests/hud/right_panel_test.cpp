// The right panel: its modes (size, place, buttons, unit panel), the end-phase button by phase,
// the buttons' actions and active tests, the unit panel for units and unit types, the phase title
// and what it draws.
#include "ingame/hud/right_panel/right_panel_ctrl.h"

#include "ingame/hud/country_ctrl.h"
#include "ingame/hud/tolv_info_ctrl.h"
#include "ingame/tests/hud/right_panel_test_support.h"
#include "model/game_phases.h"
#include "model/units/unit.h"
#include "ui/controls/buttons/local_button.h"

namespace {

using rightpaneltest::PanelFixture;

// Keeps a list of the panels its tests make, so that a failed assertion that leaves a test early
// still gets them destroyed.
class RightPanelTest : public PanelFixture {
protected:
    // Hangs the new panel under root, since the panel's active tests answer false while it is off
    // the screen. TearDown destroys what is returned here, so a test must not destroy it as well.
    XRightPanelCtrl* MakePanel() {
        auto* panel = new XRightPanelCtrl(&host);
        root->AddChild(panel, true);
        panels_.push_back(panel);
        return panel;
    }
    void TearDown() override {
        // The panels go before the base fixture's TearDown, which destroys the game that the host
        // hands to them and then takes down the controls fixture. Each one leaves its parent
        // before it is destroyed.
        for (XRightPanelCtrl* panel : panels_) {
            panel->RemoveFromParent();
            panel->Destroy();
        }
        PanelFixture::TearDown();
    }

private:
    std::vector<XRightPanelCtrl*> panels_;
};

// One change of mode and what must hold after it. The places are counted from the panel's corner,
// while unitPanelX is a screen coordinate.
struct ModeCase {
    int32_t from;  // the mode before (5 is the new panel's)
    int32_t mode;
    int32_t width, height;
    bool country, buttons;
    // The buttons' places inside the panel when attached.
    XPoint places[XRightPanelCtrl::kButtonCount];
    // In mode 4 the panel's left edge is 1024 - 182 = 842, which gives 842 - 432 - 1 = 409. In
    // mode 0 it is 1023, which gives 1023 - 432 + 1 - 10 = 582.
    int32_t unitPanelX;
};

// Screen 1024 x 768; "tolv_right_panel_size" 230 x 260; unit panel offset -432, 167 high. With
// the buttons or the country panel the unit panel stands at offset - 1, left of the panel (the
// country panel of mode 1 keeps the whole panel's place, and the card must not cover it); with
// neither, at offset + width - 10.
const ModeCase kModeCases[] = {
    {5, 5, 230, 260, true, true, {{20, 160}, {140, 160}, {20, 190}, {160, 190}, {45, 215}}, 794 - 432 - 1},
    {4, 5, 230, 260, true, true, {{20, 160}, {140, 160}, {20, 190}, {160, 190}, {45, 215}}, 794 - 432 - 1},
    {5, 1, 185, 266, true, false, {}, 794 - 432 - 1},
    {5, 4, 182, 202, false, true, {{19, 18}, {95, 18}, {20, 41}, {94, 41}, {20, 132}}, 842 - 432 - 1},
    {1, 6, 182, 202, false, true, {{19, 18}, {95, 18}, {20, 41}, {94, 41}, {20, 132}}, 842 - 432 - 1},
    {5, 0, 1, 1, false, false, {}, 1023 - 432 + 1 - 10},
};

// Passing through a former mode shows that SetMode also undoes what that mode attached: from 1 to
// 6 the country panel has to leave and the buttons have to come, and from 4 to 5 the country panel
// has to join the buttons.
TEST_F(RightPanelTest, SetModeSizesPlacesAndFillsThePanel) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE("mode " + std::to_string(c.from) + " to " + std::to_string(c.mode));
        XRightPanelCtrl* panel = MakePanel();
        panel->SetMode(c.from);
        panel->SetMode(c.mode);
        EXPECT_EQ(panel->GetMode(), c.mode);
        EXPECT_EQ(panel->GetWidth(), c.width);
        EXPECT_EQ(panel->GetHeight(), c.height);
        // Mode 1 keeps the country panel where the whole panel has it.
        const int32_t left = c.mode == 1 ? 1024 - 230 : 1024 - c.width;
        // The other modes sit in the screen's lower right corner, so mode 4 starts at 842, 566.
        // Mode 1 starts at 794, 508, and its own size of 185 x 266 plays no part in that.
        const int32_t top = c.mode == 1 ? 768 - 260 : 768 - c.height;
        EXPECT_EQ(panel->rect.left, left);
        EXPECT_EQ(panel->rect.top, top);
        // The country panel exists in either case and only its parent changes, so the pointer can
        // be followed even when the mode does not show it. The same goes for the buttons below.
        EXPECT_EQ(panel->CountryPanel()->parent == panel, c.country);
        if (c.country) {
            EXPECT_EQ(panel->CountryPanel()->rect.left, left);
            EXPECT_EQ(panel->CountryPanel()->rect.top, top);
        }
        for (int32_t i = 0; i < XRightPanelCtrl::kButtonCount; ++i) {
            XLocalButton* button = panel->GetButton(i);
            EXPECT_EQ(button->parent == panel, c.buttons) << "button " << i;
            // A row without buttons has zeros for its places, which say nothing about where a
            // detached button stands.
            if (!c.buttons) continue;
            EXPECT_EQ(button->rect.left - left, c.places[i].x) << "button " << i;
            EXPECT_EQ(button->rect.top - top, c.places[i].y) << "button " << i;
        }
        // The unit panel is attached only by showing something in it. Its left edge depends on the
        // mode, but its top is 768 - 167 - 20 = 581 in every row.
        panel->ShowUnitTypeInfo(0);
        EXPECT_EQ(panel->UnitPanel()->parent, panel);
        EXPECT_EQ(panel->UnitPanel()->rect.left, c.unitPanelX);
        EXPECT_EQ(panel->UnitPanel()->rect.top, 768 - 167 - 20);
    }
}

// The handler's answer decides the button's state: 0 means that the phase goes on and the button
// must be usable again, 1 that it ended and the button stays disabled.
TEST_F(RightPanelTest, EndPhaseButtonCallsThePhaseHandlerAndReenablesWhenThePhaseGoesOn) {
    struct PhaseCase {
        int32_t phase;
        const char* call;  // "" none
    };
    // Phase 6: a network turn its folder could not store is ended again.
    const PhaseCase cases[] = {{1, "end guerilla"}, {2, "end combat"},   {4, "end disclose"},
                               {5, "end deployment"}, {6, "end turn again"}, {7, "skip movement"},
                               {3, ""},              {8, ""}};
    XRightPanelCtrl* panel = MakePanel();
    XLocalButton* button = panel->GetButton(XRightPanelCtrl::kEndPhaseButton);
    for (const PhaseCase& c : cases) {
        for (int ends : {0, 1}) {
            SCOPED_TRACE("phase " + std::to_string(c.phase) + (ends ? ", ended" : ", refused"));
            ASSERT_TRUE(game->SetPhase(c.phase));
            host.calls.clear();
            host.phaseEnds = ends;
            // The round before may have left the button disabled, which would hide whether this
            // call of OnEndPhase disabled it.
            button->state = XLocalButton::kNormal;
            panel->OnEndPhase();
            EXPECT_EQ(host.calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
            // These are the phases whose handler returns an answer. Phase 7 calls a handler
            // without a result, and phases 3 and 8 call none, so there the button stays disabled
            // even with phaseEnds 0.
            const bool handled = c.phase == 1 || c.phase == 2 || c.phase == 4 || c.phase == 5 || c.phase == 6;
            EXPECT_EQ(button->state, handled && ends == 0 ? XLocalButton::kNormal : XLocalButton::kDisabled);
        }
    }
    // Without a game there is no phase to choose a handler by: nothing is called, yet the button
    // is still disabled.
    host.game = nullptr;
    host.calls.clear();
    button->state = XLocalButton::kNormal;
    panel->OnEndPhase();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(button->state, XLocalButton::kDisabled);
}

// The expected calls stand in the order of the button indexes, so i picks both the button and its
// call. The last one depends on the phase, which is why combat is set first.
TEST_F(RightPanelTest, ButtonsCallTheScreen) {
    XRightPanelCtrl* panel = MakePanel();
    ASSERT_TRUE(game->SetPhase(kPhaseCombat));
    const char* const expected[] = {"statistics", "quick menu", "rewind", "undo", "end combat"};
    for (int32_t i = 0; i < XRightPanelCtrl::kButtonCount; ++i) {
        XLocalButton* button = panel->GetButton(i);
        host.calls.clear();
        // The point must lie inside the smallest and the oddest shape. Rewind and undo are 40 x
        // 20, and the end-phase button's slanted left edge is at x 10 when y is 10, so 25, 10 hits
        // them all.
        const int32_t x = button->rect.left + 25, y = button->rect.top + 10;
        Mouse(x, y);
        Button(0, true);
        Mouse(x, y);
        Button(0, false);
        Mouse(x, y);
        EXPECT_EQ(host.calls, std::vector<std::string>{expected[i]}) << "button " << i;
    }
    // The fixture makes each tool tip's text equal to its key, so the key can be compared
    // directly. The statistics button has no tip, which reads as null and not as an empty text.
    EXPECT_STREQ(panel->GetButton(XRightPanelCtrl::kRewindButton)->GetHelpText(), L"tt_rewind");
    EXPECT_STREQ(panel->GetButton(XRightPanelCtrl::kUndoButton)->GetHelpText(), L"tt_undo");
    EXPECT_EQ(panel->GetButton(XRightPanelCtrl::kStatsButton)->GetHelpText(), nullptr);
    // The end-phase button's shape: its corners are outside.
    XLocalButton* end = panel->GetButton(XRightPanelCtrl::kEndPhaseButton);
    // The shape's upper left edge runs from 0, 20 to 20, 0. At y 2 it begins at x 18, so the point
    // 2, 2 falls outside although it is within the button's rectangle.
    EXPECT_NE(end->HitTest({end->rect.left + 70, end->rect.top + 20}), nullptr);
    EXPECT_EQ(end->HitTest({end->rect.left + 2, end->rect.top + 2}), nullptr);
}

TEST_F(RightPanelTest, ActiveTestsNeedThePanelTheButtonAndNoDisabledState) {
    // Built by hand because MakePanel would attach it at once, and the first check needs a panel
    // without a parent. It is not in the fixture's list, so the test destroys it itself at the
    // end.
    auto* panel = new XRightPanelCtrl(&host);
    EXPECT_FALSE(panel->IsUndoButtonActive());  // not on the screen
    root->AddChild(panel, true);
    EXPECT_TRUE(panel->IsUndoButtonActive());
    EXPECT_TRUE(panel->IsRewindButtonActive());
    EXPECT_TRUE(panel->IsEndPhaseButtonActive());
    panel->DisableUndoButton();
    panel->DisableRewindButton();
    panel->DisableEndPhaseButton();
    EXPECT_FALSE(panel->IsUndoButtonActive());
    EXPECT_FALSE(panel->IsRewindButtonActive());
    EXPECT_FALSE(panel->IsEndPhaseButtonActive());
    panel->EnableUndoButton();
    panel->EnableRewindButton();
    panel->EnableEndPhaseButton();
    EXPECT_TRUE(panel->IsUndoButtonActive());
    // Enabling leaves a hovered button as it is.
    panel->GetButton(XRightPanelCtrl::kUndoButton)->state = XLocalButton::kHover;
    panel->EnableUndoButton();
    EXPECT_EQ(panel->GetButton(XRightPanelCtrl::kUndoButton)->state, XLocalButton::kHover);
    // Both buttons are enabled at this point, undo being in the hover state, so the false answers
    // can only come from their having left the panel.
    panel->SetMode(1);  // the buttons leave
    EXPECT_FALSE(panel->IsUndoButtonActive());
    EXPECT_FALSE(panel->IsEndPhaseButtonActive());
    panel->RemoveFromParent();
    panel->Destroy();
}

// A bonus belongs to certain types: flag 0x20 takes type 0 from 10 hit points to 5 but leaves type
// 2 at 14. Types 13, 15 and 18 have the same base numbers as 0, 2 and 5 with another race, and
// expect the same results.
TEST_F(RightPanelTest, UnitTypeInfoAppliesTheLocalPlayersBonuses) {
    struct BonusCase {
        int32_t type, flags;
        // The row texts as shown. Movement is shown in tens, so a record's 30 reads "3"; the other
        // three are shown as they are.
        const wchar_t *hp, *mp, *wd, *wr;
    };
    const BonusCase cases[] = {
        {0, 0, L"10", L"3", L"4", L"1"},       {0, 0x20, L"5", L"3", L"4", L"1"},
        {13, 0x20, L"5", L"3", L"4", L"1"},    {1, 0x8000, L"9", L"2", L"6", L"1"},
        {2, 0x100000, L"4", L"3", L"5", L"1"}, {15, 0x100000, L"4", L"3", L"5", L"1"},
        {5, 0x800000, L"20", L"1", L"3", L"5"}, {18, 0x800000, L"20", L"1", L"3", L"5"},
        {6, 0x2000, L"10", L"5", L"1", L"1"},  {2, 0x20, L"14", L"4", L"5", L"1"},
    };
    XRightPanelCtrl* panel = MakePanel();
    XTolvInfoCtrl* unit = panel->UnitPanel();
    for (const BonusCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // The flags are replaced and not added to, so no bonus of the row before carries over.
        // They are set before the call because ShowUnitTypeInfo works the numbers out when it
        // fills the rows.
        game->GetLocalPlayer().flags = c.flags;
        panel->ShowUnitTypeInfo(c.type);
        EXPECT_EQ(unit->RowText(XTolvInfoCtrl::kRowHP), c.hp);
        EXPECT_EQ(unit->RowText(XTolvInfoCtrl::kRowMP), c.mp);
        EXPECT_EQ(unit->RowText(XTolvInfoCtrl::kRowWD), c.wd);
        EXPECT_EQ(unit->RowText(XTolvInfoCtrl::kRowWR), c.wr);
    }
    // Flag 0x2000 shows the 20 movement points a purchase gives the transports 10, 19 and 23.
    for (int32_t type : {10, 19, 23}) {
        SCOPED_TRACE("type " + std::to_string(type));
        game->GetLocalPlayer().flags = 0x2000;
        panel->ShowUnitTypeInfo(type);
        // The bonus is added before the division by 10, so a record with 30 movement points would
        // read "5".
        EXPECT_EQ(unit->RowText(XTolvInfoCtrl::kRowMP), std::to_wstring((GetUnitDesc(type)->MP + 20) / 10));
    }
    // The type's own record is left alone.
    EXPECT_EQ(GetUnitDesc(6)->MP, 50);
}

// Type 1 is shown first, so that there is a panel to remove. Its 16 hit points must still be in
// the row afterwards, which shows that the bad type never got as far as filling the panel.
TEST_F(RightPanelTest, UnitTypeOutsideTheTableOnlyRemovesTheUnitPanel) {
    XRightPanelCtrl* panel = MakePanel();
    for (int32_t type : {43, -1, 44, 99, 100, 1000000, INT32_MIN}) {
        SCOPED_TRACE(type);
        panel->ShowUnitTypeInfo(1);
        ASSERT_EQ(panel->UnitPanel()->parent, panel);
        panel->ShowUnitTypeInfo(type);
        EXPECT_EQ(panel->UnitPanel()->parent, nullptr);
        EXPECT_EQ(panel->UnitPanel()->RowText(XTolvInfoCtrl::kRowHP), L"16");
    }
}

TEST_F(RightPanelTest, UnitInfoShowsAUnitBesideThePanel) {
    XRightPanelCtrl* panel = MakePanel();
    // The fields set below differ from the record of type 9 (24 hit points, 35 movement, damage 4,
    // range 3), so the rows can only match if they come from the unit itself.
    XUnit unit(*GetUnitDesc(9), 12, game.get());
    unit.hitPoints = 17;
    unit.movesLeft = 25;
    unit.damage = 6;
    unit.range = 2;
    panel->ShowUnitInfo(&unit);
    XTolvInfoCtrl* info = panel->UnitPanel();
    ASSERT_EQ(info->parent, panel);
    EXPECT_EQ(info->RowText(XTolvInfoCtrl::kRowHP), L"17");
    // 25 moves left are divided by 10 and cut, not rounded.
    EXPECT_EQ(info->RowText(XTolvInfoCtrl::kRowMP), L"2");
    EXPECT_EQ(info->RowText(XTolvInfoCtrl::kRowWD), L"6");
    EXPECT_EQ(info->RowText(XTolvInfoCtrl::kRowWR), L"2");
    // The unit sets no second damage of its own here, and the 2 is the value in the record of type
    // 9.
    EXPECT_EQ(info->RowText(XTolvInfoCtrl::kRowWD2), L"2");
    EXPECT_EQ(info->NameText(), L"unit_9");
    EXPECT_EQ(sprites.NameOf(info->UnitPicture()), "unit_9_big.dds");
    // An icon set on the unit replaces the type's big icon. The panel takes it up when the unit is
    // shown again.
    unit.icon = "hero.dds";
    panel->ShowUnitInfo(&unit);
    EXPECT_EQ(sprites.NameOf(info->UnitPicture()), "hero.dds");
    panel->ShowUnitInfo(nullptr);
    EXPECT_EQ(info->parent, nullptr);
}

// Phases 3 and 8 have no title and must give an empty text. Since they follow phases with a title,
// a title left standing would be noticed.
TEST_F(RightPanelTest, PhaseTitleFollowsTheGame) {
    XRightPanelCtrl* panel = MakePanel();
    const std::pair<int32_t, const wchar_t*> phases[] = {
        {1, L"Guerrilla"}, {2, L"Combat"}, {4, L"Disclose"}, {5, L"Recruitment"}, {6, L"Waiting"},
        {7, L"Enemy_turn"}, {3, L""}, {8, L""}};
    for (const auto& [phase, title] : phases) {
        ASSERT_TRUE(game->SetPhase(phase));
        panel->UpdatePhaseTitle();
        EXPECT_EQ(panel->PhaseTitle(), title) << phase;
    }
    // The loop ended with an empty title, so a real one is set again. Without a game the update
    // must then leave "Combat" in place and not clear it.
    ASSERT_TRUE(game->SetPhase(2));
    panel->UpdatePhaseTitle();
    host.game = nullptr;
    panel->UpdatePhaseTitle();
    EXPECT_EQ(panel->PhaseTitle(), L"Combat");
}

// One panel goes through the modes in turn, with the same country and phase throughout, so the
// differences in what is drawn come from the mode alone.
TEST_F(RightPanelTest, DrawsBankLineBackgroundAndTitleByMode) {
    XRightPanelCtrl* panel = MakePanel();
    XCountry* country = game->GetCountries().Create(4);
    country->bank = 15;
    panel->CountryPanel()->ShowCountry(4, game.get());
    ASSERT_TRUE(game->SetPhase(kPhaseCombat));
    panel->UpdatePhaseTitle();

    // The title is centred in its box: "Combat" is 6 x 7 = 42 wide, so in mode 5 it starts at 794
    // + 20 + (190 - 42) / 2 = 888, and in mode 4 at 842 + 20 + 74 = 936. The bank line is centred
    // on the screen: (1024 - 8 x 16) / 2 = 448.
    struct DrawCase {
        int32_t mode;
        const char* bankLine;    // "" none
        const char* background;  // "" none
        const char* title;       // "" none
    };
    // "Bank: 15" is 8 characters of 16; "Combat" 6 of 7 in the box x 20 + 190 wide.
    const DrawCase cases[] = {
        {5, "", "sprite Ingame_interface_background.dds at 794,508",
         "text \"Combat\" at 888,516 #FFFF6901"},
        {1, "", "sprite country_info_bg.dds at 794,508", ""},
        {4, "", "sprite buttons_bg.dds at 842,566", "text \"Combat\" at 936,676 #FFFF6901"},
        {6, "text \"Bank: 15\" at 448,30 #FFFF6901", "sprite buttons_bg.dds at 842,566",
         "text \"Combat\" at 936,676 #FFFF6901"},
        {0, "", "", ""},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.mode);
        panel->SetMode(c.mode);
        // SetMode may draw or not; only the draws of the call below are judged.
        target.draws.clear();
        panel->Draw();
        // Turns an expected text into a list of one, or of none when it is empty. Comparing whole
        // lists also catches a thing that is drawn twice.
        auto one = [](const char* s) { return *s ? std::vector<std::string>{s} : std::vector<std::string>{}; };
        EXPECT_EQ(target.Starting("text \"Bank"), one(c.bankLine));
        // The draws of the three backgrounds are put together, so a mode that draws its own
        // background and another mode's as well fails.
        std::vector<std::string> backgrounds;
        for (const char* name : {"sprite Ingame_interface_background.dds", "sprite country_info_bg.dds",
                                 "sprite buttons_bg.dds"})
            for (const std::string& d : target.Starting(name)) backgrounds.push_back(d);
        EXPECT_EQ(backgrounds, one(c.background));
        EXPECT_EQ(target.Starting("text \"Combat"), one(c.title));
        // The bank line comes before everything else.
        if (*c.bankLine) {
            EXPECT_EQ(target.draws.front(), c.bankLine);
        }
    }
    // No country shown: no bank line.
    panel->SetMode(6);
    panel->CountryPanel()->ShowCountry(0, game.get());
    target.draws.clear();
    panel->Draw();
    EXPECT_TRUE(target.Starting("text \"Bank").empty());
}

}  // namespace
