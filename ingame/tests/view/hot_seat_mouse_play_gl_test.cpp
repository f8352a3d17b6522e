// The sample hot-seat game played with the mouse, as the player plays it: the engine's mouse goes
// through the window tree to the in-game screen, which hands it to the 3D view; the view picks the
// hex under the cursor on the terrain drawn through OpenGL (SDL's offscreen driver) and the
// screen's click handlers make the commands. Clicks land on hex centres projected with the view's
// camera. Side 1 selects a unit, moves it and fires at an enemy; the end-phase button of the right
// panel ends the combat phase and the phase flow leads into the deployment phase, where a click
// on Vardun gives the new-unit chooser that country (its offer is checked against what the
// country can buy now, and the right panel shows it) and a second click sets up the chosen unit.
// The deployment frame is written to hot_seat_deployment.png and the distance tool's label to
// hot_seat_distance_tool.png in the test's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/hud/chosen_unit_type.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_start.h"
#include "ingame/hud/country_ctrl.h"
#include "ingame/hud/money_ctrl.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "ingame/hud/tolv_unit_info_ctrl_item.h"
#include "ingame/tests/view/hot_seat_gl_fixture.h"
#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/window_tree.h"

namespace hot_seat_mouse_play {

using hotseatgl::kHeight;
using hotseatgl::kWidth;

constexpr int32_t kVardun = 1;
constexpr int32_t kNoType = 43;

class HotSeatMousePlayGlTest : public hotseatgl::HotSeatGlFixture {
protected:
    void SetUp() override {
        HotSeatGlFixture::SetUp();
        if (HasFatalFailure()) return;
        PlayThroughTheWindowTree();
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        screen = OpenLocalGame(root, "hotseat.scl", options);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(viewport_->IsMapLoaded());
        panels = dynamic_cast<XTolvHudPanels*>(&screen->Hud());
        ASSERT_NE(panels, nullptr);
        // The renderer's camera is the view's, over the land between the two capitals.
        AimCameraAt(10, 8);
    }

    XGameData& Game() { return *screen->GetGame(); }

    // Frames of the main loop (drawn, then the mouse and the windows' tick) until the test holds;
    // false when it did not within the limit.
    bool PlayUntil(const std::function<bool()>& done, int limit = 200) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            renderer_->drawFrame();
            MouseFrame();
        }
        return done();
    }
    // The phase waits for the player: nothing is pending and the end-phase button can be pressed.
    bool AwaitsThePlayer(int32_t phase) {
        return Game().GetPhase() == phase && !Game().GetMainHistory().GetCurrent() &&
               panels->RightPanel()->IsEndPhaseButtonActive() && !viewport_->IsCameraFlying();
    }

    // A click on the hex's centre, which must lie on the battlefield and not under a panel.
    void ClickHex(XPOS hex) {
        const XPoint at = HexPoint(hex);
        ASSERT_TRUE(at.x > 0 && at.x < kWidth && at.y > 0 && at.y < kHeight) << hex.x << "," << hex.y;
        ASSERT_EQ(WindowUnderPoint(at), screen) << "a panel covers hex " << hex.x << "," << hex.y;
        Click(at);
    }

    // The commands of the main history of the type, made for the unit (0: any).
    int CountCommands(int32_t type, int32_t unit = 0) {
        int n = 0;
        for (const auto& cmd : Game().GetMainHistory().Commands())
            if (cmd->GetTypeId() == type && (unit == 0 || cmd->GetActiveUnit() == unit)) ++n;
        return n;
    }

    // What the game waits for, when AwaitsThePlayer does not hold.
    std::string Waiting() {
        return "phase " + std::to_string(Game().GetPhase()) +
               (Game().GetMainHistory().GetCurrent() ? ", pending" : "") +
               (panels->RightPanel()->IsEndPhaseButtonActive() ? "" : ", end-phase button inactive") +
               (viewport_->IsAnimating(7) ? ", animating" : "") +
               (viewport_->IsCameraFlying() ? ", flying" : "");
    }

    XGameMain* screen = nullptr;
    XTolvHudPanels* panels = nullptr;
};

// A unit of the local side, an empty hex it can move to and an enemy its first weapon reaches
// from there.
struct FirePlan {
    XUnit* unit = nullptr;
    XPOS to{-1, -1};
    XUnit* enemy = nullptr;
};

FirePlan PlanMoveAndFire(XGameData& game) {
    XUnitPtrList own, enemies;
    game.CollectLocalUnits(own);
    game.CollectOpponentUnits(enemies);
    for (XUnit* unit : own) {
        if (unit->GetType() >= kNoType || unit->GetMoveClass() == 4 || unit->type.WD < 1) continue;
        XPosList reach;
        game.FindReachableHexes(reach, *unit, nullptr, 0, false);
        for (const XPOS& p : reach) {
            if (p == unit->pos || game.GetUnitAt(p) || !game.IsMoveValid(p, *unit)) continue;
            for (XUnit* e : enemies) {
                if (e->carried || e->GetType() >= kNoType) continue;
                const int32_t d = HexDistanceBetween(p, e->pos);
                if (d >= std::max(1, unit->type.min_WR) && d <= unit->type.WR) return {unit, p, e};
            }
        }
    }
    return {};
}

TEST_F(HotSeatMousePlayGlTest, SelectMoveFireEndCombatAndSetUpWithTheMouse) {
    ASSERT_TRUE(PlayUntil([&] { return AwaitsThePlayer(kPhaseCombat); })) << Waiting();

    // Combat: select, move, fire.
    const FirePlan plan = PlanMoveAndFire(Game());
    ASSERT_NE(plan.unit, nullptr) << "no unit of side 1 can move within reach of an enemy";
    const int32_t unitId = plan.unit->id, enemyId = plan.enemy->id;
    const XPOS from = plan.unit->pos;
    AimCameraAt((from.x + plan.enemy->pos.x) / 2, (from.y + plan.enemy->pos.y) / 2 + 2);
    renderer_->drawFrame();
    ClickHex(from);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), unitId);

    ClickHex(plan.to);
    ASSERT_TRUE(PlayUntil([&] { return AwaitsThePlayer(kPhaseCombat); })) << Waiting();
    EXPECT_EQ(CountCommands(cmdtype::kMove, unitId), 1);
    ASSERT_TRUE(Game().GetUnit(unitId)->pos == plan.to);

    XUnit* enemy = Game().GetUnit(enemyId);
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(Game().CanFire(*Game().GetUnit(unitId), *enemy));
    ClickHex(enemy->pos);
    ASSERT_TRUE(PlayUntil([&] { return AwaitsThePlayer(kPhaseCombat); })) << Waiting();
    const int fires = CountCommands(cmdtype::kFire, unitId) + CountCommands(cmdtype::kFire2, unitId);
    EXPECT_EQ(fires, 1);
    for (const auto& cmd : Game().GetMainHistory().Commands())
        if (cmd->GetTypeId() == cmdtype::kFire || cmd->GetTypeId() == cmdtype::kFire2) {
            EXPECT_EQ(cmd->GetPassiveUnit(), enemyId);
        }

    // The end-phase button ends the combat phase; the flow goes on into the deployment phase.
    XLocalButton* endPhase = panels->RightPanel()->GetButton(XRightPanelCtrl::kEndPhaseButton);
    ASSERT_NE(endPhase, nullptr);
    const XPoint button{(endPhase->rect.left + endPhase->rect.right) / 2,
                        (endPhase->rect.top + endPhase->rect.bottom) / 2};
    ASSERT_EQ(WindowUnderPoint(button), endPhase);
    Click(button);
    ASSERT_TRUE(PlayUntil([&] { return AwaitsThePlayer(kPhaseDeployment); })) << Waiting();

    // A click on an empty hex of Vardun gives the chooser that country.
    XCountry* vardun = Game().GetCountry(kVardun);
    ASSERT_NE(vardun, nullptr);
    ASSERT_GT(vardun->bank, 0) << "the revenue is paid on entering the deployment phase";
    XPOS capital = vardun->capital;
    AimCameraAt(capital.x, capital.y + 2);
    renderer_->drawFrame();
    XPOS pick{-1, -1};
    for (const XPOS& p : vardun->landHexes) {
        const XPoint at = HexPoint(p);
        if (!Game().GetUnitAt(p) && WindowUnderPoint(at) == screen && at.y < kHeight - 250) pick = p;
    }
    ASSERT_TRUE(Game().IsOnMap(pick.x, pick.y));
    ClickHex(pick);
    XTolvSelectNewUnitCtrl* chooser = panels->Chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->GetCountry(), kVardun);
    ASSERT_NE(chooser->parent, nullptr) << "the chooser is shown";
    // The items slide in and arrive in the chooser's list.
    const auto arrived = [&] {
        XTolvUnitInfoCtrlItem* item = chooser->GetItem(gChosenUnitType);
        return item && item->parent == static_cast<XWin*>(chooser->GetTypeList());
    };
    EXPECT_TRUE(PlayUntil(arrived, 40));

    // The chooser offers, on its tab, exactly the local side's types Vardun may buy and hold.
    XGameData& game = Game();
    const int32_t faction = game.GetLocalPlayer().GetFaction();
    const int32_t money = game.GetAvailableMoney(vardun, kPhaseDeployment, game.GetLocalSide());
    EXPECT_EQ(chooser->GetMoney(), money);
    std::set<int32_t> expected, offered;
    for (int32_t type = 0; type < kNoType; ++type) {
        const UNIT* desc = GetUnitDesc(type);
        if (!desc || desc->race != faction || desc->group != chooser->GetTab()) continue;
        XPosList enterable;
        game.CollectEnterableHexes(enterable, *vardun, desc->ability);
        if (game.IsPurchaseAllowed(1, type, kVardun) && !enterable.empty()) expected.insert(type);
    }
    for (int32_t type = 0; type < XTolvSelectNewUnitCtrl::kBuyableTypes; ++type) {
        XTolvUnitInfoCtrlItem* item = chooser->GetItem(type);
        if (!item) continue;
        offered.insert(type);
        bool settable = false;
        for (const XPosList* hexes : {&vardun->landHexes, &vardun->waterHexes})
            for (const XPOS& p : *hexes)
                settable =
                    settable || game.CanSetupUnit(p.x, p.y, *GetUnitDesc(type), game.GetLocalSide(), 0);
        EXPECT_EQ(item->IsDisabled(), GetUnitDesc(type)->value > money || !settable) << "type " << type;
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(offered, expected);
    ASSERT_NE(chooser->GetChosenType(), nullptr);
    EXPECT_NE(gChosenUnitType, kNoType);

    // The right panel shows Vardun: its name and its treasury.
    XCountryCtrl* country = panels->RightPanel()->CountryPanel();
    EXPECT_EQ(country->LastCountryId(), kVardun);
    EXPECT_EQ(country->NameText(), vardun->GetName());
    EXPECT_EQ(country->MoneyValue(0)->GetValue(), vardun->bank);
    EXPECT_TRUE(country->MoneyValue(0)->IsValueVisible());

    const std::vector<uint32_t> pixels = DrawFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    WritePicture("hot_seat_deployment.png", pixels);

    // A click on a hex where the chosen type can stand sets it up.
    const UNIT& chosen = *chooser->GetChosenType();
    XPOS place{-1, -1};
    for (const XPOS& p : vardun->landHexes) {
        const XPoint at = HexPoint(p);
        if (WindowUnderPoint(at) == screen && game.CanSetupUnit(p.x, p.y, chosen, game.GetLocalSide(), 0))
            place = p;
    }
    ASSERT_TRUE(game.IsOnMap(place.x, place.y)) << "no hex in view takes type " << chosen.type;
    const int32_t bank = vardun->bank;
    ClickHex(place);
    ASSERT_TRUE(PlayUntil([&] { return !Game().GetMainHistory().GetCurrent(); }));
    EXPECT_EQ(CountCommands(cmdtype::kSetup), 1);
    ASSERT_NE(game.GetUnitAt(place), nullptr);
    EXPECT_EQ(game.GetUnitAt(place)->GetType(), chosen.type);
    EXPECT_EQ(vardun->bank, bank - chosen.value);
}

}  // namespace hot_seat_mouse_play

namespace hot_seat_mouse_play {

// A yellow pixel of the distance label.
bool IsLabelYellow(uint32_t p) {
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 80;
}

TEST_F(HotSeatMousePlayGlTest, TheDistanceToolMeasuresFromTheClickedHexToTheCursor) {
    ASSERT_TRUE(PlayUntil([&] { return AwaitsThePlayer(kPhaseCombat); })) << Waiting();
    front.distanceTool = true;
    AimCameraAt(10, 10);
    renderer_->drawFrame();
    // Two empty hexes four apart on the same row, neither a capital.
    XPOS start{-1, -1};
    for (int32_t x = 6; x <= 10 && start.x < 0; ++x) {
        const XPOS a{x, x % 2 == 0 ? 10 : 11}, b{a.x + 4, a.y};
        bool free = true;
        for (const XPOS& p : {a, b}) {
            const int32_t id = Game().GetGrid().GetCountryId(p.x, p.y);
            const XCountry* c = id > 0 ? Game().GetCountry(id) : nullptr;
            free = free && Game().IsOnMap(p.x, p.y) && !Game().GetUnitAt(p) &&
                   !(c && c->IsCapitalAt(p.x, p.y)) && WindowUnderPoint(HexPoint(p)) == screen;
        }
        if (free) start = a;
    }
    ASSERT_TRUE(Game().IsOnMap(start.x, start.y));
    const XPOS end{start.x + 4, start.y};
    ASSERT_EQ(HexDistanceBetween(start, end), 4);
    ClickHex(start);
    EXPECT_TRUE(screen->Clicks().DistanceStart() == start);
    EXPECT_EQ(screen->Clicks().Pointer().GetDistanceToolState(), 2);
    const XPoint cursor = HexPoint(end);
    MoveMouse(cursor.x, cursor.y);
    const std::vector<uint32_t> pixels = DrawFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    WritePicture("hot_seat_distance_tool.png", pixels);
    EXPECT_TRUE(screen->Clicks().MouseHex() == end);
    EXPECT_EQ(screen->Clicks().DistanceLabel(), FormatText(GetText("dist_in_hexes"), 4));

    // The label's yellow begins 10 left of and 20 above the cursor, and nowhere else near it.
    int inside = 0, around = 0;
    for (int32_t y = cursor.y - 60; y < cursor.y + 40; ++y)
        for (int32_t x = cursor.x - 80; x < cursor.x + 200; ++x) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            if (!IsLabelYellow(pixels[static_cast<size_t>(y) * kWidth + x])) continue;
            const bool inLabel = x >= cursor.x - 10 && y >= cursor.y - 20 && y < cursor.y;
            (inLabel ? inside : around) += 1;
        }
    EXPECT_GT(inside, 20);
    EXPECT_LT(around, 5);
}

}  // namespace hot_seat_mouse_play
