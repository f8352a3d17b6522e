// The sample hot-seat game: a unit moves and fires through the screen's command pipeline, then
// the undo button and the rewind key take both back; each time the 3D view, brought in line
// without a rebuild, equals a fresh rebuild of the game. With the game's own right panel, the
// player's mouse presses its undo and rewind buttons (and the rewind button with Left Alt held)
// through the window tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>
#include <memory>

#include "core/base/texts/text_table.h"
#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/right_panel/screen_panel_host.h"
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/tests/undo/undo_test_support.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/event_playback.h"
#include "ingame/view/fire_arrow_key.h"
#include "model/grid/hex_neighbours.h"
#include "model/history/shared_command_streams.h"
#include "model/games/local_game.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"
#include "script/tests/script_test_support.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/input_routing.h"
#include "ui/window_tree.h"

namespace {

// Finds a free hex the unit can reach and stands the enemy on a free hex next to it; the unit's
// own hex when there is none.
XPOS PlaceEnemyNextToAReachableHex(XGameData& game, XUnit& unit, XUnit& enemy) {
    const XPOS from = unit.pos;
    XPosList reach;
    game.FindReachableHexes(reach, unit, nullptr, 1, false);
    for (const XPOS& p : reach) {
        if (p == from || game.GetUnitAt(p) || !game.IsMoveValid(p, unit)) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(p, d);
            if (!(n == from) && game.GetGrid().IsValidPos(n) && !game.GetUnitAt(n) && enemy.CanEnterHex(n.x, n.y)) {
                enemy.MoveTo(n.x, n.y);
                return p;
            }
        }
    }
    return from;
}

// A free hex the unit can reach; its own hex when there is none.
XPOS FreeReachableHex(XGameData& game, XUnit& unit) {
    XPosList reach;
    game.FindReachableHexes(reach, unit, nullptr, 1, false);
    for (const XPOS& p : reach)
        if (!(p == unit.pos) && !game.GetUnitAt(p) && game.IsMoveValid(p, unit)) return p;
    return unit.pos;
}

// Besides set-ups and removals, the moves of the pipeline carry models to their last point.
class PlayingTableView : public undotest::ModelTableView {
public:
    void PlayEvent(const XViewEvent& e) override {
        ModelTableView::PlayEvent(e);
        if (e.kind == 1 && !e.points.empty()) {
            auto it = models.find(e.executor);
            if (it != models.end()) it->second.hex = e.points.back();
        }
        // A shot's scene command leaves its fire arrow standing (a flag's raise, the same event
        // kind, has no target).
        int32_t key = 0;
        if ((e.kind == viewevent::kFire || e.kind == viewevent::kFireSecond) && e.target != 0 &&
            PackFireArrowKey(e.kind == viewevent::kFire ? 0 : 1, e.executor, e.target, &key))
            models[key] = undotest::Model{kModelFireArrow, XPOS(0, 0), 0};
    }
};

// The right panel's host of the screen; the ends of phases are not pressed here.
class UndoButtonsHost : public XScreenPanelHost {
public:
    using XScreenPanelHost::XScreenPanelHost;
    int EndGuerillaPhase() override { return 0; }
    int OnEndCombat() override { return 0; }
    int EndDisclosePhase() override { return 0; }
    int EndDeploymentPhase() override { return 0; }
    int EndTurnAgain() override { return 0; }
    void OnSkipMovement() override {}
};

class UndoSampleGameTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        PrepareSampleGame();
        if (HasFatalFailure()) return;

        std::unique_ptr<XGameData> game;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        SetBattlefieldView(&shown);
        if (realPanels) {
            // The game's right panel, laid out by the game's own texts and button records.
            savedTexts = gTextTable;
            savedButtons = gButtonTable;
            ASSERT_TRUE(
                LoadTextFile(gTextTable, qrvtest::SourcePath("content/local/misc.txt").string().c_str()));
            ASSERT_TRUE(LoadButtonTable(qrvtest::SourcePath("content/local/buttons.txt").string().c_str()));
            SetScreenSize(1024, 768);
            root->SetSize(1024, 768);
            InstallTolvHudPanels();
        }
        screen = NewScreen<undotest::UndoScreen>();
        screen->SetGame(std::move(game));
        // Modal waits (the pause after a taken-back move) see time pass; the notices of what the
        // player's own moves did to a country are answered.
        script = [this](int) {
            clock.Advance(50);
            if (dynamic_cast<XStdDialog*>(FrontModal())) FrontModal()->Close(1);
        };
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        otherSide.reset();
        ReleaseSampleGame();
        if (realPanels) {
            gTextTable = savedTexts;
            gButtonTable = savedButtons;
        }
        SampleHotSeatFixture::TearDown();
    }

    // The playback shows the notices of the previous command before it applies the next one.
    static void TickUntilApplied(XHistory& history) {
        for (int frame = 0; frame < 10 && history.GetCurrent(); ++frame) TickWindows();
    }
    void Rebuild(undotest::ModelTableView& target) {
        target.models.clear();
        SetBattlefieldView(&target);
        screen->Board().RefreshAllCapitals();
        screen->Board().RefreshAllUnitViews();
        if (screen->Board().IsCombatPhaseRecorded()) screen->Board().ShowFireArrowsOfUnit(0);
        SetBattlefieldView(&shown);
    }
    void ExpectViewMatchesRebuild(const char* when) {
        undotest::ModelTableView fresh;
        Rebuild(fresh);
        EXPECT_EQ(undotest::Describe(shown.models), undotest::Describe(fresh.models)) << when;
        EXPECT_FALSE(screen->Undo().IsBusy()) << when;
    }

    // Unit 1, a free hex it reaches and an enemy put next to that hex; the turn begins (its
    // snapshot, the entry into combat) and the shown view is built from the game.
    void PrepareMoveAndFire() {
        XGameData& game = *screen->GetGame();
        XHistory& history = game.GetMainHistory();
        ASSERT_EQ(history.Count(), 0) << "the turn starts with an empty main history";
        XUnit* unit = game.GetUnit(1);
        ASSERT_NE(unit, nullptr);
        XUnit* enemy = nullptr;
        for (const auto& [id, u] : game.GetUnitStore().Units())
            if (u->side != unit->side && u->GetType() < 43 && u->hitPoints > 0) enemy = u.get();
        ASSERT_NE(enemy, nullptr);

        game.SetPhase(kPhaseCombat);
        from = unit->pos;
        to = PlaceEnemyNextToAReachableHex(game, *unit, *enemy);
        ASSERT_FALSE(to == from);
        // Units are made anew by every restore of the snapshot: they are looked up by id from here on.
        enemyId = enemy->id;
        enemyHitPoints = enemy->hitPoints;

        // The turn begins: its snapshot, the entry into combat, a view built from the game.
        screen->TakePhaseSnapshot();
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, 1), false), 1);
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, 1), false), 1);
        Rebuild(shown);
    }
    // Unit 1 moves and fires at the enemy through the command pipeline.
    void MoveAndFire() {
        XGameData& game = *screen->GetGame();
        XHistory& history = game.GetMainHistory();
        screen->AddCommand(std::make_unique<XMoveCmd>(1, from, to));
        TickUntilApplied(history);
        ASSERT_TRUE(game.GetUnit(1)->pos == to);
        ASSERT_TRUE(game.CanFire(*game.GetUnit(1), *game.GetUnit(enemyId)));
        screen->AddCommand(std::make_unique<XFireCmd>(1, enemyId));
        TickUntilApplied(history);
        ASSERT_LT(game.GetUnit(enemyId)->hitPoints, enemyHitPoints);
        ASSERT_EQ(history.CountApplied(), 4);
    }

    std::unique_ptr<XGameData> otherSide;
    PlayingTableView shown;
    undotest::UndoScreen* screen = nullptr;
    XPOS from{-1, -1};
    XPOS to{-1, -1};
    int32_t enemyId = 0;
    int32_t enemyHitPoints = 0;
    // Set before SetUp: the screen gets the game's right panel instead of the plain panel set.
    bool realPanels = false;
    XTextTable savedTexts;
    XButtonTable savedButtons;
};

TEST_F(UndoSampleGameTest, MoveFireUndoAndRewindThroughTheButtons) {
    XGameData& game = *screen->GetGame();
    XHistory& history = game.GetMainHistory();
    PrepareMoveAndFire();
    if (HasFatalFailure()) return;
    MoveAndFire();
    if (HasFatalFailure()) return;

    // The undo button takes back the shot.
    screen->Clicks().SetSelectedUnit(1);
    UndoButtonsHost host(screen->PanelsScreen());
    host.OnUndoButton();
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(game.GetUnit(enemyId)->hitPoints, enemyHitPoints);
    ExpectViewMatchesRebuild("after the undo button");

    // Backspace rewinds the move.
    screen->Hud().AttachPanels(screen, true);
    screen->Hud().SetRewindEnabled(true);
    screen->OnChar(8);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_TRUE(game.GetUnit(1)->pos == from);
    ExpectViewMatchesRebuild("after the rewind key");
}

// The same game with the right panel the player sees: the mouse presses its undo button, its
// rewind button, and the rewind button with Left Alt held, each enabled by the screen's own
// refresh of the panel.
class UndoSampleGameButtonsTest : public UndoSampleGameTest {
protected:
    void SetUp() override {
        realPanels = true;
        UndoSampleGameTest::SetUp();
        if (HasFatalFailure()) return;
        panels = dynamic_cast<XTolvHudPanels*>(&screen->Hud());
        ASSERT_NE(panels, nullptr);
        ASSERT_NE(panels->RightPanel(), nullptr);
    }
    // One frame of the main loop without drawing: the mouse dispatched, then the windows ticked.
    void MouseFrame() {
        engine->input->keyboard.poll();
        engine->input->mouse.poll();
        engine->input->refreshCursor();
        DispatchMouse(false);
        TickWindows();
    }
    // A left click on the button's centre, which must be the window under the cursor there.
    void ClickPanelButton(int32_t which) {
        XLocalButton* button = panels->RightPanel()->GetButton(which);
        ASSERT_NE(button, nullptr);
        const XPoint at{(button->rect.left + button->rect.right) / 2,
                        (button->rect.top + button->rect.bottom) / 2};
        ASSERT_EQ(WindowUnderPoint(at), button) << "button " << which << " is not under the cursor";
        ASSERT_NE(button->state, XLocalButton::kDisabled) << "button " << which << " is disabled";
        engine->inputSystem().cursorMoved(at.x, at.y);
        MouseFrame();
        Button(0, true);
        MouseFrame();
        Button(0, false);
        MouseFrame();
    }
    // The key goes down (or up) as the window system reports it; the next frame's poll sees it.
    void HoldLeftAlt(bool held) { engine->inputSystem().keyEvent(plat::kScanLeftAlt, held); }

    XTolvHudPanels* panels = nullptr;
};

TEST_F(UndoSampleGameButtonsTest, TheRightPanelsUndoAndRewindButtonsTakeBackAMoveAndAShot) {
    XGameData& game = *screen->GetGame();
    XHistory& history = game.GetMainHistory();
    PrepareMoveAndFire();
    if (HasFatalFailure()) return;
    MoveAndFire();
    if (HasFatalFailure()) return;
    screen->Clicks().SetSelectedUnit(1);
    MouseFrame();
    ASSERT_TRUE(panels->IsRightPanelShown());
    ASSERT_TRUE(panels->RightPanel()->IsUndoButtonActive());
    ASSERT_TRUE(panels->RightPanel()->IsRewindButtonActive());

    // The undo button takes back the selected unit's shot.
    ClickPanelButton(XRightPanelCtrl::kUndoButton);
    if (HasFatalFailure()) return;
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(game.GetUnit(enemyId)->hitPoints, enemyHitPoints);
    EXPECT_TRUE(game.GetUnit(1)->pos == to);
    ExpectViewMatchesRebuild("after the undo button");

    // The rewind button takes back the last command, the move.
    ClickPanelButton(XRightPanelCtrl::kRewindButton);
    if (HasFatalFailure()) return;
    EXPECT_EQ(history.Count(), 2);
    EXPECT_TRUE(game.GetUnit(1)->pos == from);
    ExpectViewMatchesRebuild("after the rewind button");

    // Again, and Left Alt with the rewind button takes the whole combat phase at once.
    MoveAndFire();
    if (HasFatalFailure()) return;
    MouseFrame();
    HoldLeftAlt(true);
    ClickPanelButton(XRightPanelCtrl::kRewindButton);
    HoldLeftAlt(false);
    MouseFrame();
    if (HasFatalFailure()) return;
    EXPECT_EQ(history.Count(), 2);
    EXPECT_TRUE(game.GetUnit(1)->pos == from);
    EXPECT_EQ(game.GetUnit(enemyId)->hitPoints, enemyHitPoints);
    ExpectViewMatchesRebuild("after the rewind button with Left Alt");
}

// A taken-back set-up shows the chooser's tab of the unit's group: the game's own partners reach the
// chooser of the panels the player sees.
TEST_F(UndoSampleGameButtonsTest, TheGamesOwnPartnersShowTheChoosersTabOfATakenBackSetUp) {
    XGameData& game = *screen->GetGame();
    game.SetPhase(kPhaseDeployment);
    int32_t countryId = 0;
    for (int32_t id = 1; id <= kMaxCountryId && countryId == 0; ++id) {
        XCountry* country = game.GetCountry(id);
        if (country && game.IsControlledByLocal(country)) {
            country->bank = 50;
            countryId = id;
        }
    }
    ASSERT_NE(countryId, 0);
    XTolvSelectNewUnitCtrl* chooser = panels->Chooser();
    ASSERT_NE(chooser, nullptr);
    chooser->SetCountry(kPhaseDeployment, countryId);
    const int32_t other = chooser->GetTab() == 1 ? 0 : 1;
    XScreenUndoPartners partners;
    partners.ShowChooserTab(screen->Undo().Panels(), other);
    EXPECT_EQ(chooser->GetTab(), other);
}

// A unit moves and fires, then another unit of its side moves and the undo button or the rewind
// key takes that move back: the shot stays, the shooter keeps no movement points, and the shot
// unit keeps its model.
TEST_F(UndoSampleGameTest, UndoingAnotherUnitsMoveKeepsTheModelOfAUnitShotEarlierInThePhase) {
    XGameData& game = *screen->GetGame();
    XHistory& history = game.GetMainHistory();
    game.SetPhase(kPhaseCombat);
    XUnit* shooter = game.GetUnit(1);
    ASSERT_NE(shooter, nullptr);
    XUnit* enemy = nullptr;
    XUnit* mover = nullptr;
    for (const auto& [id, u] : game.GetUnitStore().Units()) {
        if (u->GetType() >= 43 || u->hitPoints <= 0) continue;
        if (u->side != shooter->side) enemy = u.get();
        else if (u.get() != shooter && !(FreeReachableHex(game, *u) == u->pos)) mover = u.get();
    }
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(mover, nullptr);
    const XPOS shooterFrom = shooter->pos;
    const XPOS shooterTo = PlaceEnemyNextToAReachableHex(game, *shooter, *enemy);
    ASSERT_FALSE(shooterTo == shooterFrom);
    const int32_t shooterId = shooter->id, enemyId = enemy->id, moverId = mover->id;

    screen->TakePhaseSnapshot();
    ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, 1), false), 1);
    ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, 1), false), 1);
    Rebuild(shown);

    screen->AddCommand(std::make_unique<XMoveCmd>(shooterId, shooterFrom, shooterTo));
    TickUntilApplied(history);
    ASSERT_TRUE(game.GetUnit(shooterId)->pos == shooterTo);
    const int32_t enemyHitPoints = game.GetUnit(enemyId)->hitPoints;
    // The click handler's shot, which takes the shooter's remaining movement points.
    screen->Clicks().Orders().IssueFire(shooterId, enemyId, -1);
    TickUntilApplied(history);
    ASSERT_LT(game.GetUnit(enemyId)->hitPoints, enemyHitPoints);
    ASSERT_EQ(game.GetUnit(shooterId)->GetMovePoints(0), 0);
    const XPOS moverFrom = game.GetUnit(moverId)->pos;
    const XPOS moverTo = FreeReachableHex(game, *game.GetUnit(moverId));
    ASSERT_EQ(shown.models.count(enemyId), 1u);

    // The undo button, then (the move made again) the rewind key, take the move back.
    UndoButtonsHost host(screen->PanelsScreen());
    screen->Hud().AttachPanels(screen, true);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"the undo button",
         [&] {
             screen->Clicks().SetSelectedUnit(moverId);
             host.OnUndoButton();
         }},
        {"the rewind key",
         [&] {
             screen->Hud().SetRewindEnabled(true);
             screen->OnChar(8);
         }},
    };
    for (const auto& [way, takeBack] : ways) {
        SCOPED_TRACE(way);
        if (game.GetUnit(moverId)->pos == moverFrom) {
            screen->AddCommand(std::make_unique<XMoveCmd>(moverId, moverFrom, moverTo));
            TickUntilApplied(history);
        }
        ASSERT_TRUE(game.GetUnit(moverId)->pos == moverTo);
        takeBack();
        EXPECT_TRUE(game.GetUnit(moverId)->pos == moverFrom);
        EXPECT_LT(game.GetUnit(enemyId)->hitPoints, enemyHitPoints) << "the shot stays";
        EXPECT_EQ(game.GetUnit(shooterId)->GetMovePoints(0), 0) << "the shot still took the shooter's moves";
        EXPECT_EQ(shown.models.count(enemyId), 1u) << "the shot unit keeps its model";
        ExpectViewMatchesRebuild(way);
    }
}

}  // namespace
