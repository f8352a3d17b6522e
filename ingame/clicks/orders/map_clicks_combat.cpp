// The combat phase's click: selecting, opening a capital's or a carrier's panel, rebasing an
// aircraft, unloading (an invasion asks first), moving, bombing, firing (a second fire of a
// weapon asks before the first is taken back), changing carrier and boarding.
#include <optional>

#include "core/base/texts/text_table.h"
#include "ingame/clicks/click_commands.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/click_turn_controls.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/view/event_playback.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/grid/path_step.h"
#include "model/grid/value_grid.h"
#include "model/history/history.h"
#include "model/player.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/win.h"

namespace {

bool CombatOwnUnit(const XGameData& game, const XUnit& unit) {
    // In the developer's mode every unit counts as the player's own.
    return SelGodMode(game) || unit.IsOwnedBy(game.GetLocalPlayer());
}

// Entering the country would be an invasion.
bool CombatIsInvasion(const XGameData& game, const XCountry* country) {
    // Each condition can drop the question by itself: no country, a local ally, a country that
    // already has an invader, or one with no guerilla money left.
    return country && !game.IsLocalAlly(country) && !country->HasInvader() && country->guerillaMoney > 0;
}

// One combat-phase click: what it is on, read once before any step acts on it.
class XCombatClick {
public:
    XCombatClick(XMapOrders& room, XUnitSelection& sel, XMapPointer& pointer, XUnitActionTests& tests,
                 const XMapOrders::XScreenPieces& screen, XGameData& g, int32_t column, int32_t row, int32_t pickedUid);
    int Run(bool alt);

private:
    // 3, 4. Nothing selected.
    int WithoutSelection();
    // 5. An aircraft and an empty hex: its capitals only.
    int AircraftToEmptyHex(XUnit& selected);
    // 6. Unloading.
    int Unload(XUnit& selected);
    // 7. A move.
    int Move(XUnit& selected);
    // 8.2 An aircraft and a unit: bombing or rebasing.
    int AircraftOnUnit(XUnit& selected, XUnit& clicked);
    // 8.3 Any other unit and a unit: firing, changing carrier, boarding.
    int UnitOnUnit(XUnit& selected, XUnit& clicked);
    int Fire(XUnit& selected, int32_t clickedId, bool twoWeapons, int32_t previous);
    // Into another carrier, or aboard one; nothing when neither applies.
    std::optional<int> ChangeCarrier(XUnit& selected, XUnit& clicked);
    // Rebases the aircraft, a fire of it taken back first when the player agrees.
    bool RebaseTo(int32_t aircraftId, int32_t baseUid);
    // Does nothing when the constructor has dropped the picked country, so callers need not test
    // it.
    void OpenPicked() {
        if (picked) room.ShowCapitalPanel(picked->id, picked->capital.x, picked->capital.y);
    }
    // Either the developer's mode or the implicit undo lifts the block, and then IsFireBlocked is
    // not asked at all.
    bool Blocked(const XUnit& unit) { return !god && !implicit && tests.IsFireBlocked(unit); }

    XMapOrders& room;
    XUnitSelection& sel;
    XMapPointer& pointer;
    XUnitActionTests& tests;
    const XMapOrders::XScreenPieces screen;
    XGameData& g;
    const int32_t column;
    const int32_t row;
    const bool god;
    const bool implicit;
    const XPOS hex;
    XUnit* const clicked;
    // Null when the selected id names no unit. Several methods take references named selected and
    // clicked, which hide these pointers; Run tests the pointers before it passes the units on.
    XUnit* const selected;
    // Members are initialised in the order of declaration: this one needs hex, capitalHex needs
    // this one, and capitalUnits needs both. Moving them apart would read values not yet set.
    XCountry* const hexCountry;
    // True only when hexCountry is set, which is why the methods use hexCountry after testing this
    // flag alone.
    const bool capitalHex;
    const int32_t capitalUnits;
    XCountry* picked;
};

XCombatClick::XCombatClick(XMapOrders& room, XUnitSelection& sel, XMapPointer& pointer, XUnitActionTests& tests,
                           const XMapOrders::XScreenPieces& screen, XGameData& g, int32_t column, int32_t row, int32_t pickedUid)
    : room(room),
      sel(sel),
      pointer(pointer),
      tests(tests),
      screen(screen),
      g(g),
      column(column),
      row(row),
      god(SelGodMode(g)),
      implicit(SelImplicitUndoOn()),
      hex(column, row),
      clicked(g.IsOnMap(column, row) ? g.GetUnitAt(hex) : nullptr),
      selected(g.GetUnit(sel.SelectedUnit())),
      hexCountry(g.IsOnMap(column, row) ? g.GetCountryAt(hex) : nullptr),
      capitalHex(hexCountry && hexCountry->IsCapitalAt(column, row)),
      capitalUnits(capitalHex ? g.CountUnitsInCapital(hexCountry->id) : 0),
      picked(g.GetCountries().FindByUid(pickedUid)) {
    // A picked country is kept only if units stand in its capital and it is a local ally, or the
    // developer's mode is on. Otherwise the click is treated as if no country had been picked.
    if (picked && !(g.CountUnitsInCapital(picked->id) > 0 && (g.IsLocalAlly(picked) || god)))
        picked = nullptr;
}

// Settles the click in a fixed order: the scenario record, the Alt selection, then a branch by
// what is selected and what stands on the hex. Each branch tries its orders first and falls back
// to opening a panel or selecting a unit. It returns 0 only where a block on a unit that has fired
// stops the order, and 1 elsewhere, even when nothing happened.
int XCombatClick::Run(bool alt) {
    const XUnitSelection& clicks = sel;
    // 1. What the scenario's hex-click handler reads.
    if (XLuaScriptParser* parser = dynamic_cast<XLuaScriptParser*>(g.GetScenarioScript())) {
        SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
        record.x = column;
        record.y = row;
        record.UnitID = clicks.SelectedUnit();
        record.DeadUnitID = clicked ? clicked->id : 0;
    }
    // 2. Alt selects an own unit whatever else the click could do.
    if (alt && clicked && CombatOwnUnit(g, *clicked) && clicked->id != clicks.SelectedUnit()) {
        screen.handlers.SelectUnit(clicked->id, 0);
        return 1;
    }
    if (!selected) return WithoutSelection();
    if (!clicked) {
        if (selected->GetMoveClass() == kSelAircraftClass) return AircraftToEmptyHex(*selected);
        if (selected->carried) return Unload(*selected);
        return Move(*selected);
    }
    // 8. A unit on the hex.
    if (clicked->hitPoints <= 0 && !implicit) return 1;
    if (selected->GetMoveClass() == kSelAircraftClass) return AircraftOnUnit(*selected, *clicked);
    return UnitOnUnit(*selected, *clicked);
}

int XCombatClick::WithoutSelection() {
    if (!clicked) {
        // On a capital hex the picked country is not tried, even when the capital is empty or not
        // the player's to open.
        if (capitalHex) {
            if (capitalUnits > 0 && (g.IsLocalAlly(hexCountry) || god))
                room.ShowCapitalPanel(hexCountry->id, column, row);
        } else {
            OpenPicked();
        }
        return 1;
    }
    const int32_t capital = g.GetCapitalAt(column, row);
    if (capital != 0 && g.CountUnitsInCapital(capital) > 0)
        room.ShowCapitalPanel(capital, column, row);
    else if (!room.OpenHexContents(column, row))
        screen.handlers.SelectUnit(clicked->id, 0);
    return 1;
}

int XCombatClick::AircraftToEmptyHex(XUnit& selected) {
    if (!capitalHex) return 1;
    // An aircraft's baseId can hold a country's uid, as here, while a carried unit's baseId is
    // looked up as a unit. An aircraft already based here gets the panel, since there is nothing
    // to rebase.
    if (selected.baseId == hexCountry->GetUid()) {
        room.ShowCapitalPanel(hexCountry->id, column, row);
    } else if (g.CanTransferTo(&selected, hexCountry->GetUid()) || god) {
        RebaseTo(selected.id, hexCountry->GetUid());
    } else {
        room.ShowCapitalPanel(hexCountry->id, column, row);
    }
    return 1;
}

int XCombatClick::Unload(XUnit& selected) {
    const int32_t selectedId = selected.id;
    XUnit* carrier = g.GetUnit(selected.baseId);
    if (carrier && g.CanUnload(carrier, &selected, column, row)) {
        const int32_t carrierId = carrier->id;
        // The invasion is asked about before the earlier shot is touched, so a refusal leaves that
        // shot in place.
        if (CombatIsInvasion(g, hexCountry) && room.ConfirmInvasion(hexCountry) != 15) return 1;
        if (tests.HasFired(selectedId)) {
            // The answer that declines depends on the tip: 6 for tips 10 and 11, 1 for tip 12. The
            // invasion question works the other way round, as only 15 agrees.
            if (screen.commands.ShowTip(10, L"", L"") == 6) return 1;
            screen.turn.UndoFire(selectedId, -1);
        }
        screen.commands.AddCommand(std::make_unique<XUnloadCmd>(carrierId, selectedId, column, row));
        screen.handlers.SelectUnit(selectedId, 0);
        // The carrier is remembered so that ChangeCarrier won't take the unit straight back
        // aboard. If unit 12 has just left carrier 30, a click on 30 doesn't board it, while a
        // click on carrier 31 still can.
        sel.SetLastActor(selectedId, carrierId);
    } else if (capitalHex && capitalUnits > 0) {
        room.ShowCapitalPanel(hexCountry->id, column, row);
    } else {
        OpenPicked();
    }
    return 1;
}

int XCombatClick::Move(XUnit& selected) {
    // A capital hex skips this test, so a blocked unit can still open the capital's panel from the
    // code below.
    if (!god && !implicit && !capitalHex && tests.IsFireBlocked(selected)) return 0;
    // Static, so the one grid is shared by all moves and must be rebuilt for the local side before
    // each search. The search must not be entered again while it is in use.
    static XByteGrid mask;
    g.BuildMoveMask(mask, g.GetLocalSide());
    XPathStepList steps;
    const int32_t budget = selected.GetMovePoints(0);
    const int32_t cost = g.FindPath(steps, selected, hex, budget, &mask);
    // A path that uses up the budget exactly is allowed: with 3 points, a cost of 3 moves and a
    // cost of 4 opens a panel instead.
    if (cost > budget) {
        if (capitalHex && g.IsLocalAlly(hexCountry) && capitalUnits > 0)
            room.ShowCapitalPanel(hexCountry->id, column, row);
        else
            OpenPicked();
        return 1;
    }
    const int32_t selectedId = selected.id;
    // The old range is cleared before the move and the new one drawn after it, so that it starts
    // from the unit's new position.
    screen.handlers.ClearMoveRange();
    room.MoveUnitTo(selectedId, column, row);
    pointer.ShowMoveRange(selectedId);
    return 1;
}

// Returns false when the player keeps the fire, and then nothing has changed. The base is a
// country's uid or a carrier's id. The fire is taken back through UndoUnit, where the other units
// use UndoFire.
bool XCombatClick::RebaseTo(int32_t aircraftId, int32_t baseUid) {
    if (tests.HasFired(aircraftId)) {
        if (screen.commands.ShowTip(11, L"", L"") == 6) return false;
        screen.turn.UndoUnit(aircraftId);
    }
    room.RebaseAircraft(aircraftId, baseUid);
    return true;
}

// Bombing is tried first, then rebasing to a carrier, then to the capital; a click that gives no
// order opens a panel or selects the clicked unit.
int XCombatClick::AircraftOnUnit(XUnit& selected, XUnit& clicked) {
    const int32_t selectedId = selected.id;
    const int32_t clickedId = clicked.id;
    // With the implicit undo on, a second click on the target already bombed only shows a warning.
    // Otherwise it would go on to the question about taking the fire back.
    if (implicit && g.GetMainHistory().FindFire(selectedId, -1) == clickedId) {
        screen.commands.ShowTip(1, GetText("warning_057"), L"");
        return 1;
    }
    if (screen.handlers.CanFireThisPhase(selected, true, false) && g.CanBomb(selectedId, clickedId, true)) {
        // In the developer's mode an earlier fire is neither asked about nor taken back.
        if (!god && tests.HasFired(selectedId)) {
            if (screen.commands.ShowTip(12, L"", L"") == 1) return 1;
            screen.turn.UndoUnit(selectedId);
        }
        screen.commands.AddCommand(std::make_unique<XBombCmd>(selectedId, clickedId));
        // The bombed unit is the aircraft's target now: a click on it bombs nothing more.
        sel.MarkBombTargets();
        return 1;
    }
    if (clicked.IsSpecialCarrier()) {
        // The developer's mode passes both tests. When rebasing is ruled out, a loaded carrier
        // shows its cargo and an empty one is selected.
        if ((screen.handlers.CanFireThisPhase(selected, true, false) && g.CanTransferTo(&selected, clickedId)) || god)
            RebaseTo(selectedId, clickedId);
        else if (clicked.GetCargoCount() > 0)
            room.ShowCargoPanel(&clicked, column, row);
        else
            screen.handlers.SelectUnit(clickedId, 0);
        return 1;
    }
    if (capitalHex) {
        if (screen.handlers.CanFireThisPhase(selected, true, false) &&
            g.CanTransferTo(&selected, hexCountry->GetUid())) {
            RebaseTo(selectedId, hexCountry->GetUid());
            return 1;
        }
        if (capitalUnits > 0) {
            room.ShowCapitalPanel(hexCountry->id, column, row);
            return 1;
        }
    }
    if (!room.OpenHexContents(column, row)) screen.handlers.SelectUnit(clickedId, 0);
    return 1;
}

int XCombatClick::UnitOnUnit(XUnit& selected, XUnit& clicked) {
    const int32_t selectedId = selected.id;
    const int32_t clickedId = clicked.id;
    XHistory& history = g.GetMainHistory();
    // The previous target: of both weapons when both fire at one unit.
    const bool twoWeapons = selected.damage2 > 0;
    int32_t previous = 0;
    if (twoWeapons) {
        const int32_t first = history.FindFire(selectedId, 0);
        // Set only when both weapons have the same target. Both at unit 7 gives 7; one at 7 and
        // the other at 9, or only one fired, gives 0, so a weapon still free can fire at 7.
        previous = first != 0 && first == history.FindFire(selectedId, 1) ? first : 0;
    } else {
        previous = history.FindFire(selectedId, -1);
    }
    if (implicit && previous != 0 && previous == clickedId) {
        screen.commands.ShowTip(1, GetText("warning_057"), L"");
        return 1;
    }
    // Firing comes before boarding, so a unit that can be fired at is never treated as a carrier.
    if (screen.handlers.CanFireThisPhase(selected, true, false) && g.CanFire(selected, clicked))
        return Fire(selected, clickedId, twoWeapons, previous);
    // An empty result means that no change of carrier applies and the click goes on. Any value
    // ends it, including the 0 of a blocked unit.
    if (std::optional<int> result = ChangeCarrier(selected, clicked)) return *result;
    if (capitalHex && CombatOwnUnit(g, clicked) && capitalUnits > 0) {
        room.ShowCapitalPanel(hexCountry->id, column, row);
    } else if (clickedId == selectedId) {
        room.OpenHexContents(column, row);
    } else if (!room.OpenHexContents(column, row) && !g.IsEnemyUnit(clicked)) {
        // The unit is looked up again by its id because OpenHexContents has run in between; if it
        // is gone, the last branch still selects by id.
        XUnit* again = g.GetUnit(clickedId);
        if (again && again->IsSpecialCarrier() && again->GetCargoCount() > 0)
            room.ShowCargoPanel(again, column, row);
        else
            screen.handlers.SelectUnit(clickedId, 0);
    }
    return 1;
}

// In the developer's mode the shot is issued with nothing asked or taken back. The previous target
// matters only to a unit with one weapon; with two, the target is looked up again for the weapon
// chosen.
int XCombatClick::Fire(XUnit& selected, int32_t clickedId, bool twoWeapons, int32_t previous) {
    const int32_t selectedId = selected.id;
    if (god) {
        room.IssueFire(selectedId, clickedId, -1);
    } else if (twoWeapons) {
        room.ChooseWeapons(&selected);
        const int32_t weapon = sel.ChosenWeapon();
        // ChooseWeapons leaves its choice in the selection. Anything but 0 or 1 means that no
        // weapon was chosen, and no shot is issued.
        if (weapon != 0 && weapon != 1) return 1;
        const int32_t target = g.GetMainHistory().FindFire(selectedId, weapon);
        if (target == clickedId) {
            screen.commands.ShowTip(1, GetText("warning_057"), L"");
            return 1;
        }
        if (target != 0) {
            if (screen.commands.ShowTip(12, L"", L"") == 1) return 1;
            // Only the chosen weapon's shot is taken back; the other weapon keeps its target.
            screen.turn.UndoFire(selectedId, weapon);
        }
        room.IssueFire(selectedId, clickedId, weapon);
    } else {
        if (previous != 0) {
            if (screen.commands.ShowTip(12, L"", L"") == 1) return 1;
            screen.turn.UndoFire(selectedId, -1);
        }
        room.IssueFire(selectedId, clickedId, -1);
    }
    // A carrier of 0 makes ChangeCarrier refuse to board this unit anywhere while it is still the
    // last actor.
    sel.SetLastActor(selectedId, 0);
    return 1;
}

std::optional<int> XCombatClick::ChangeCarrier(XUnit& selected, XUnit& clicked) {
    const int32_t selectedId = selected.id;
    const int32_t clickedId = clicked.id;
    const XUnitSelection& clicks = sel;
    // Into another carrier from the one it rides in.
    if (selected.carried) {
        XUnit* carrier = g.GetUnit(selected.baseId);
        // A carried unit stops here if it can't change over; it never reaches the boarding test
        // below.
        if (!carrier || !g.CanReload(&clicked, carrier, &selected)) return std::nullopt;
        const int32_t carrierId = carrier->id;
        if (Blocked(selected)) return 0;
        if (tests.HasFired(selectedId)) {
            if (screen.commands.ShowTip(10, L"", L"") == 6) return 1;
            screen.turn.UndoFire(selectedId, -1);
        }
        screen.handlers.ClearSelection();
        screen.handlers.ClearMoveRange();
        screen.commands.AddCommand(std::make_unique<XReloadCmd>(clickedId, carrierId, selectedId));
        return 1;
    }
    // Boarding: not again into the carrier just left, nor right after a fire.
    if (!CanUnitBoard(clicked, selected) ||
        (selectedId == clicks.LastActor() && (clicks.LastCarrier() == 0 || clicks.LastCarrier() == clickedId)))
        return std::nullopt;
    // Tested only once boarding is known to apply, so a blocked unit can still open panels by
    // clicking other units.
    if (Blocked(selected)) return 0;
    if (tests.HasFired(selectedId)) {
        if (screen.commands.ShowTip(10, L"", L"") == 6) return 1;
        screen.turn.UndoFire(selectedId, -1);
    }
    // Aboard, the unit is no longer selected and its reach is no longer shown.
    screen.handlers.ClearSelection();
    screen.handlers.ClearMoveRange();
    screen.commands.AddCommand(std::make_unique<XLoadCmd>(clickedId, selectedId));
    return 1;
}

}  // namespace

void XMapOrders::RebaseAircraft(int32_t aircraftId, int32_t baseUid) {
    XGameData* g = screen_.stage.Game();
    const XUnit* aircraft = g ? g->GetUnit(aircraftId) : nullptr;
    if (!aircraft) return;
    // Names the base the aircraft is leaving, so it has to be built before the transfer command,
    // which may change baseId.
    XViewEvent deselect(viewevent::kDeselect, aircraft->baseId, 0);
    deselect.scale = 1.0f;
    screen_.stage.ShowEvent(deselect);
    screen_.commands.AddCommand(std::make_unique<XTransferCmd>(baseUid, aircraftId));
}

int XMapOrders::OnCombatClick(int32_t column, int32_t row, int32_t pickedUid, bool alt) {
    XGameData* g = screen_.stage.Game();
    if (!g) return 0;
    XWinRef self(&screen_.stage.Window());
    // The click object lives for this one call. Its pointers and flags describe the moment of the
    // click and must not be kept for the next one.
    return XCombatClick(*this, selection_, pointer_, tests_, screen_, *g, column, row, pickedUid).Run(alt);
}
