// The orders a combat click ends in: a move along a searched path (each invaded country confirmed
// once, none confirmed means no move at all), a fire, and the weapon choice of two-weapon units.
#include <set>
#include <vector>

#include "core/base/user_data/log.h"
#include "ingame/clicks/click_commands.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/click_turn_controls.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/countries/country.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"
#include "model/grid/value_grid.h"
#include "model/history/history.h"
#include "model/units/unit_roles.h"
#include "ui/win.h"

namespace {

// Works out what a decided click will do and hands the result to the screen as commands.
// MoveUnitTo searches a path, asks about invasions, takes back earlier shots and only then adds
// one move command, so a refusal at any question leaves no move behind. The invasion test here
// serves both the search mask and the question loop, which keeps the two in agreement. IssueFire
// and TakeShootersMoves both zero a shooter's movement points directly on the unit, outside any
// command.
bool MoveEntersInvasion(const XGameData& game, const XCountry* country) {
    return country && !game.IsLocalAlly(country) && !country->HasInvader() && country->guerillaMoney > 0;
}

}  // namespace

void XMapOrders::MoveUnitTo(int32_t unitId, int32_t column, int32_t row) {
    XGameData* g = screen_.stage.Game();
    XUnit* unit = g ? g->GetUnit(unitId) : nullptr;
    if (!unit) return;
    XWinRef self(&screen_.stage.Window());
    const XPOS start = unit->pos;
    const XCountry* startCountry = g->IsOnMap(start.x, start.y) ? g->GetCountryAt(start) : nullptr;
    const int32_t startId = startCountry ? startCountry->id : 0;
    // Both masks are sized to this game's grid on every use.
    static XByteGrid invasionMask;
    static XByteGrid plainMask;
    g->BuildMoveMask(invasionMask, unit->side);
    // Hexes of countries that would need a confirmation are set to 1 in this mask, apart from the
    // country the unit already stands in. The plain mask used further down carries no such marks.
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* country = g->GetCountry(id);
        if (!country || id == startId || !MoveEntersInvasion(*g, country)) continue;
        for (const XPosList* hexes : {&country->landHexes, &country->waterHexes})
            for (const XPOS& hex : *hexes)
                if (invasionMask.Contains(hex.x, hex.y)) invasionMask.At(hex) = 1;
    }
    const XPOS target(column, row);
    const int32_t budget = unit->GetMovePoints(0);
    XPathStepList steps;
    int32_t cost = g->FindPath(steps, *unit, target, budget, &invasionMask);
    // The plain mask is tried only after the marked search fails, so a path found with the marks
    // is always the one used.
    if (cost == kImpassable) {
        g->BuildMoveMask(plainMask, unit->side);
        cost = g->FindPath(steps, *unit, target, budget, &plainMask);
    }
    if (cost >= kImpassable) return;
    const bool god = SelGodMode(*g);
    int32_t current = startId;
    std::set<int32_t> confirmed;
    XPOS destination = start;
    for (const XPathStep& step : steps) {
        // A step dearer than the budget ends the walk, and destination stays on the step before
        // it. With a budget of 30, a step costing 30 is taken and one costing 31 is not. God mode
        // walks the whole path.
        if (!god && step.cost > budget) break;
        XCountry* country = g->IsOnMap(step.pos.x, step.pos.y) ? g->GetCountryAt(step.pos) : nullptr;
        if (country && country->id != current && !confirmed.count(country->id) && MoveEntersInvasion(*g, country)) {
            // Any answer but 15 drops the whole move, before a shot is undone or a command added.
            if (ConfirmInvasion(country) != 15) return;
            confirmed.insert(country->id);
        }
        // A step without a country leaves current alone, so coming back from it into the same
        // country raises no new question.
        if (country) current = country->id;
        destination = step.pos;
    }
    if (destination == start) return;
    if (tests_.HasFired(unitId)) {
        if (screen_.commands.ShowTip(10, L"", L"") == 6) return;
        screen_.turn.UndoFire(unitId, -1);
    }
    // The tip and the undo ran since the unit was looked up, so it is fetched again by id and may
    // be gone.
    unit = g->GetUnit(unitId);
    if (!unit) return;
    if (IsCarrierUnitType(unit->GetType()) && unit->GetCargoCount() > 0) {
        // The cargo ids are copied first, so the loop does not depend on the unit's slots while
        // UndoFire runs.
        std::vector<int32_t> cargo;
        for (int slot = 0; slot < unit->GetCargoCount(); ++slot) cargo.push_back(unit->GetCargo(slot));
        for (int32_t id : cargo) {
            if (!tests_.HasFired(id)) continue;
            if (screen_.commands.ShowTip(10, L"", L"") == 6) return;
            screen_.turn.UndoFire(id, -1);
        }
    }
    screen_.commands.AddCommand(std::make_unique<XMoveCmd>(unitId, start, destination));
}

int XMapOrders::IssueFire(int32_t attackerId, int32_t targetId, int32_t weapon) {
    XGameData* g = screen_.stage.Game();
    if (!g) return 1;
    // A negative weapon means a single-weapon shot. It costs the shooter its remaining movement
    // points unless the implicit undo is on.
    if (weapon < 0) {
        screen_.commands.AddCommand(std::make_unique<XFireCmd>(attackerId, targetId));
        if (!SelImplicitUndoOn()) {
            if (XUnit* attacker = g->GetUnit(attackerId)) attacker->movesLeft = 0;
        }
        return 1;
    }
    // An earlier shot by the same weapon is taken back first, so the new target replaces the old
    // one.
    if (g->GetMainHistory().FindFire(attackerId, weapon) != 0) screen_.turn.UndoFire(attackerId, weapon);
    screen_.commands.AddCommand(std::make_unique<XFire2Cmd>(attackerId, targetId, weapon));
    return 1;
}

void XMapOrders::TakeShootersMoves() {
    XGameData* g = screen_.stage.Game();
    if (!g || SelImplicitUndoOn()) return;
    const XHistory& history = g->GetMainHistory();
    for (const auto& [id, unit] : g->GetUnitStore().Units())
        if (unit->side == g->GetLocalSide() && history.FindFireCommand(id, -1)) unit->movesLeft = 0;
}

void XMapOrders::ChooseWeapons(XUnit* unit) {
    // The reset comes before the checks, so a unit without a second weapon leaves -1, the value
    // IssueFire takes as a single-weapon shot.
    selection_.SetChosenWeapon(-1);
    if (!unit || unit->damage2 <= 0) return;
    XWinRef self(&screen_.stage.Window());
    LogNotice("XGameMain::ChooseWeapons begin");
    XClickPanels& panels = GetClickPanels();
    if (panels.IsPassengersPanelShown()) panels.ClosePassengersPanel();
    selection_.SetChosenWeapon(panels.RunWeaponChooser(*unit));
    LogNotice("XGameMain::ChooseWeapons end");
}
