// The combat phase's click: selecting, opening a capital's or a carrier's panel, rebasing an
// aircraft, unloading (an invasion asks first), moving, bombing, firing (a second fire of a
// weapon asks before the first is taken back), changing carrier and boarding.
#include "core/base/text_table.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/game_main.h"
#include "ingame/view/event_playback.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/country.h"
#include "model/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/grid/path_step.h"
#include "model/grid/value_grid.h"
#include "model/history/history.h"
#include "model/player.h"
#include "script/scenario/lua_script_parser.h"

namespace {

// In god mode every unit counts as the player's own.
bool CombatOwnUnit(const XGameData& game, const XUnit& unit) {
    return SelGodMode(game) || unit.IsOwnedBy(game.GetLocalPlayer());
}

// Entering the country would be an invasion.
bool CombatIsInvasion(const XGameData& game, const XCountry* country) {
    // All four conditions must hold: a country exists, it is no ally of the local player, nobody
    // has invaded it yet, and it still has guerilla money. A hex without a country is thus never
    // an invasion.
    return country && !game.IsLocalAlly(country) && !country->HasInvader() && country->guerillaMoney > 0;
}

}  // namespace

// The base may be a country's UID or a carrier's unit id; the click handler below passes both. An
// aircraft that no longer exists is ignored.
void XGameMain::RebaseAircraft(int32_t aircraftId, int32_t baseUid) {
    XGameData* g = GetGame();
    const XUnit* aircraft = g ? g->GetUnit(aircraftId) : nullptr;
    if (!aircraft) return;
    // Names the base the aircraft still has, so the event is built and shown before the transfer
    // is issued.
    XViewEvent deselect(viewevent::kDeselect, aircraft->baseId, 0);
    deselect.scale = 1.0f;
    ShowEvent(deselect);
    AddCommand(std::make_unique<XTransferCmd>(baseUid, aircraftId));
}

// The tests run from top to bottom and the first that fits takes the click, so their order is the
// priority of the actions. The answer is 0 without a game or when a fire block stops a move, a
// change of carrier or a boarding; otherwise it is 1, also when the click changed nothing or the
// player backed out of a tip.
int XGameMain::OnCombatClick(int32_t column, int32_t row, int32_t pickedUid, bool alt) {
    XGameData* g = GetGame();
    if (!g) return 0;
    // Holds the screen's window while the tips and modal panels below run frames.
    XWinRef self(this);
    const bool god = SelGodMode(*g);
    const bool implicit = SelImplicitUndoOn();
    // Off the map the unit and the country stay null without a lookup, but the picked country can
    // still open its panel.
    const bool onGrid = g->IsOnMap(column, row);
    const XPOS hex(column, row);
    XUnit* clicked = onGrid ? g->GetUnitAt(hex) : nullptr;
    XUnit* selected = g->GetUnit(selection.selectedUnit);
    XCountry* hexCountry = onGrid ? g->GetCountryAt(hex) : nullptr;
    const bool capitalHex = hexCountry && hexCountry->IsCapitalAt(column, row);
    const int32_t capitalUnits = capitalHex ? g->CountUnitsInCapital(hexCountry->id) : 0;
    XCountry* picked = g->GetCountries().FindByUid(pickedUid);
    // Keeps the picked country only if its capital holds units and the player may look inside, as
    // an ally or in god mode. After this, a non-null value is enough for openPicked.
    if (picked && !(g->CountUnitsInCapital(picked->id) > 0 && (g->IsLocalAlly(picked) || god))) picked = nullptr;
    auto openPicked = [&]() {
        if (picked) ShowCapitalPanel(picked->id, picked->capital.x, picked->capital.y);
    };
    // God mode and implicit undo both lift the fire block.
    auto blocked = [&](const XUnit& unit) { return !god && !implicit && IsFireBlocked(unit); };

    // 1. What the scenario's hex-click handler reads.
    if (XLuaScriptParser* parser = dynamic_cast<XLuaScriptParser*>(g->GetScenarioScript())) {
        // A reference to the parser's own record, so the fields are written in place. This comes
        // before any early return, so the handler sees clicks that end in nothing as well.
        SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
        record.x = column;
        record.y = row;
        record.UnitID = selection.selectedUnit;
        // Carries the unit on the clicked hex, alive or not, and 0 for an empty hex.
        record.DeadUnitID = clicked ? clicked->id : 0;
    }
    // 2. Alt selects an own unit whatever else the click could do.
    if (alt && clicked && CombatOwnUnit(*g, *clicked) && clicked->id != selection.selectedUnit) {
        SelectUnit(clicked->id, 0);
        return 1;
    }
    // 3, 4. Nothing selected.
    if (!selected) {
        if (!clicked) {
            // An empty capital, or one the player may not look into, opens nothing, and the picked
            // country is not tried in its place.
            if (capitalHex) {
                if (capitalUnits > 0 && (g->IsLocalAlly(hexCountry) || god))
                    ShowCapitalPanel(hexCountry->id, column, row);
            } else {
                openPicked();
            }
            return 1;
        }
        // With a unit on the hex, a capital holding units goes first, then whatever
        // OpenHexContents can open; the unit itself is selected only if neither applies.
        const int32_t capital = g->GetCapitalAt(column, row);
        if (capital != 0 && g->CountUnitsInCapital(capital) > 0)
            ShowCapitalPanel(capital, column, row);
        else if (!OpenHexContents(column, row))
            SelectUnit(clicked->id, 0);
        return 1;
    }
    const int32_t selectedId = selected->id;
    const bool aircraft = selected->GetMoveClass() == kSelAircraftClass;
    if (!clicked) {
        // 5. An aircraft and an empty hex: its capitals only.
        if (aircraft) {
            if (!capitalHex) return 1;
            // The aircraft is already based here, so there is nothing to transfer and the click
            // shows the capital's units.
            if (selected->baseId == hexCountry->GetUid()) {
                ShowCapitalPanel(hexCountry->id, column, row);
            } else if (g->CanTransferTo(selected, hexCountry->GetUid()) || god) {
                if (HasFired(selectedId)) {
                    // Answer 6 leaves the shot and the base as they are; any other answer goes on,
                    // 0 included. The shot is taken back before the transfer is issued.
                    if (ShowTip(11, L"", L"") == 6) return 1;
                    UndoUnit(selectedId, nullptr, nullptr, false, true);
                }
                RebaseAircraft(selectedId, hexCountry->GetUid());
            } else {
                ShowCapitalPanel(hexCountry->id, column, row);
            }
            return 1;
        }
        // 6. Unloading.
        if (selected->carried) {
            XUnit* carrier = g->GetUnit(selected->baseId);
            if (carrier && g->CanUnload(carrier, selected, column, row)) {
                // Copied before the confirmation, the tip and the undo, so that the command and
                // the record below do not depend on the carrier pointer.
                const int32_t carrierId = carrier->id;
                // Here 15 is the one answer that goes on, the reverse of the fire tips, where a
                // single answer stops.
                if (CombatIsInvasion(*g, hexCountry) && ConfirmInvasion(hexCountry) != 15) return 1;
                if (HasFired(selectedId)) {
                    if (ShowTip(10, L"", L"") == 6) return 1;
                    // The -1 takes back every shot of the unit, not that of one weapon.
                    UndoFire(selectedId, -1, true);
                }
                AddCommand(std::make_unique<XUnloadCmd>(carrierId, selectedId, column, row));
                SelectUnit(selectedId, 0);
                // The boarding test further down reads this pair: if unit 7 has just left carrier
                // 12, a click on 12 does not load it straight back, while another carrier can
                // still take it.
                selection.lastActor = selectedId;
                selection.lastCarrier = carrierId;
            } else if (capitalHex && capitalUnits > 0) {
                ShowCapitalPanel(hexCountry->id, column, row);
            } else {
                openPicked();
            }
            return 1;
        }
        // 7. A move.
        if (!god && !implicit && !capitalHex && IsFireBlocked(*selected)) return 0;
        // Static, so the grid is reused from click to click; BuildMoveMask must fill it for the
        // local side before each search.
        static XByteGrid mask;
        g->BuildMoveMask(mask, g->GetLocalSide());
        XPathStepList steps;
        const int32_t budget = selected->GetMovePoints(0);
        const int32_t cost = g->FindPath(steps, *selected, hex, budget, &mask);
        // A cost equal to the budget is still within reach: with 4 points a path of 4 is walked
        // and one of 5 is not. Out of reach, the click falls back to a capital's panel.
        if (cost > budget) {
            if (capitalHex && g->IsLocalAlly(hexCountry) && capitalUnits > 0)
                ShowCapitalPanel(hexCountry->id, column, row);
            else
                openPicked();
            return 1;
        }
        // The old range goes before the move and is built again after it, from the new hex and the
        // points that are left.
        ClearMoveRange();
        MoveUnitTo(selectedId, column, row);
        ShowMoveRange(selectedId);
        return 1;
    }

    // 8. A unit on the hex.
    const int32_t clickedId = clicked->id;
    // A unit without hit points swallows the click, unless implicit undo is on.
    if (clicked->hitPoints <= 0 && !implicit) return 1;
    XHistory& history = g->GetMainHistory();
    if (aircraft) {
        // FindFire gives the target's id, and -1 asks about any weapon, so a match means that this
        // aircraft already bombs the clicked unit.
        if (implicit && history.FindFire(selectedId, -1) == clickedId) {
            ShowTip(1, GetText("warning_057"), L"");
            return 1;
        }
        if (CanFireThisPhase(*selected, true, false) && g->CanBomb(selectedId, clickedId, true)) {
            if (!god && HasFired(selectedId)) {
                // For this tip the answer that stops is 1, not 6 as with tips 10 and 11.
                if (ShowTip(12, L"", L"") == 1) return 1;
                UndoUnit(selectedId, nullptr, nullptr, false, true);
            }
            AddCommand(std::make_unique<XBombCmd>(selectedId, clickedId));
            // The bombed unit is the aircraft's target now: a click on it bombs nothing more.
            MarkBombTargets();
            return 1;
        }
        // Returns false when the player keeps the shot. The callers ignore the result, since the
        // click counts as taken either way.
        auto rebaseTo = [&](int32_t baseUid) -> bool {
            if (HasFired(selectedId)) {
                if (ShowTip(11, L"", L"") == 6) return false;
                UndoUnit(selectedId, nullptr, nullptr, false, true);
            }
            RebaseAircraft(selectedId, baseUid);
            return true;
        };
        // A special carrier is first a possible base, then a cargo panel to open, and only then a
        // unit to select. God mode skips both the fire and the transfer test.
        if (clicked->IsSpecialCarrier()) {
            if ((CanFireThisPhase(*selected, true, false) && g->CanTransferTo(selected, clickedId)) || god)
                rebaseTo(clickedId);
            else if (clicked->GetCargoCount() > 0)
                ShowCargoPanel(clicked, column, row);
            else
                SelectUnit(clickedId, 0);
            return 1;
        }
        if (capitalHex) {
            if (CanFireThisPhase(*selected, true, false) && g->CanTransferTo(selected, hexCountry->GetUid())) {
                rebaseTo(hexCountry->GetUid());
                return 1;
            }
            // An empty capital that cannot take the aircraft falls through to the units on the
            // hex.
            if (capitalUnits > 0) {
                ShowCapitalPanel(hexCountry->id, column, row);
                return 1;
            }
        }
        if (!OpenHexContents(column, row)) SelectUnit(clickedId, 0);
        return 1;
    }

    const bool twoWeapons = selected->damage2 > 0;
    int32_t previous = 0;
    if (twoWeapons) {
        const int32_t first = history.FindFire(selectedId, 0);
        // With two weapons, a previous target counts only if both were fired at it: shots at 31
        // and 31 give 31, shots at 31 and 44 give 0. A weapon that is still free can thus be used
        // on the same target.
        previous = first != 0 && first == history.FindFire(selectedId, 1) ? first : 0;
    } else {
        previous = history.FindFire(selectedId, -1);
    }
    if (implicit && previous != 0 && previous == clickedId) {
        ShowTip(1, GetText("warning_057"), L"");
        return 1;
    }
    // Fire.
    if (CanFireThisPhase(*selected, true, false) && g->CanFire(*selected, *clicked)) {
        if (god) {
            IssueFire(selectedId, clickedId, -1);
        } else if (twoWeapons) {
            ChooseWeapons(selected);
            // Anything but 0 or 1 means the choice was cancelled, and nothing has been undone or
            // fired by then.
            const int32_t weapon = selection.chosenWeapon;
            if (weapon != 0 && weapon != 1) return 1;
            // Looks at the chosen weapon alone, so the other weapon's shot neither raises the tip
            // nor gets taken back.
            const int32_t target = history.FindFire(selectedId, weapon);
            if (target == clickedId) {
                ShowTip(1, GetText("warning_057"), L"");
                return 1;
            }
            if (target != 0) {
                if (ShowTip(12, L"", L"") == 1) return 1;
                UndoFire(selectedId, weapon, true);
            }
            IssueFire(selectedId, clickedId, weapon);
        } else {
            if (previous != 0) {
                if (ShowTip(12, L"", L"") == 1) return 1;
                // A unit with one weapon has one shot to take back, so -1 serves for both the undo
                // and the new fire.
                UndoFire(selectedId, -1, true);
            }
            IssueFire(selectedId, clickedId, -1);
        }
        selection.lastActor = selectedId;
        // Zero here bars every carrier: the boarding test below refuses the last actor when no
        // carrier is recorded, so a unit cannot board right after firing.
        selection.lastCarrier = 0;
        return 1;
    }
    // Into another carrier from the one it rides in.
    if (selected->carried) {
        XUnit* carrier = g->GetUnit(selected->baseId);
        if (carrier && g->CanReload(clicked, carrier, selected)) {
            const int32_t carrierId = carrier->id;
            // Tested before the tip, so a blocked unit is turned away without a question and
            // without losing its shot.
            if (blocked(*selected)) return 0;
            if (HasFired(selectedId)) {
                if (ShowTip(10, L"", L"") == 6) return 1;
                UndoFire(selectedId, -1, true);
            }
            // The selection and the range go before the command is issued, while the unit is still
            // in its old carrier.
            ClearSelection();
            ClearMoveRange();
            AddCommand(std::make_unique<XReloadCmd>(clickedId, carrierId, selectedId));
            return 1;
        }
    } else if (CanUnitBoard(*clicked, *selected) &&
               !(selectedId == selection.lastActor &&
                 (selection.lastCarrier == 0 || selection.lastCarrier == clickedId))) {
        // Boarding: not again into the carrier just left, nor right after a fire.
        if (blocked(*selected)) return 0;
        // The last-actor test does not cover every unit that fired: once another unit has acted,
        // an earlier shooter gets this far and has to give up its shot first.
        if (HasFired(selectedId)) {
            if (ShowTip(10, L"", L"") == 6) return 1;
            UndoFire(selectedId, -1, true);
        }
        // Aboard, the unit is no longer selected and its reach is no longer shown.
        ClearSelection();
        ClearMoveRange();
        AddCommand(std::make_unique<XLoadCmd>(clickedId, selectedId));
        return 1;
    }
    // None of the actions fitted, so the click only looks or selects: the capital's panel for an
    // own unit, then the hex's contents.
    if (capitalHex && CombatOwnUnit(*g, *clicked) && capitalUnits > 0) {
        ShowCapitalPanel(hexCountry->id, column, row);
    } else if (clickedId == selectedId) {
        // A click on the selected unit itself may open the hex's contents but does not select it
        // again.
        OpenHexContents(column, row);
    } else if (!OpenHexContents(column, row) && !g->IsEnemyUnit(*clicked)) {
        // Fetched again by id after OpenHexContents, and tested for null before its cargo is read.
        XUnit* again = g->GetUnit(clickedId);
        if (again && again->IsSpecialCarrier() && again->GetCargoCount() > 0)
            ShowCargoPanel(again, column, row);
        else
            SelectUnit(clickedId, 0);
    }
    return 1;
}
