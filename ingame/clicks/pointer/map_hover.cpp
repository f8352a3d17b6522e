// The hover over the battlefield: what a left click would do (the cursor kind), the unit or unit
// type on the right panel, the country panel, and the enemy units that threaten the hovered hex.
#include <algorithm>

#include "core/base/texts/text_format.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/front_end_link.h"
#include "ingame/view/event_playback.h"
#include "model/countries/country.h"
#include "model/grid/hex_grid.h"
#include "model/player.h"
#include "script/presentation/mob_state.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/win.h"

namespace {

// Answers each mouse move over the map in a fixed order: developer label, right panel, cursor
// kind, country panel, threat marks. HoverCursorKind only computes a number, while OnMapHover
// applies it to the window and records it. The threat marks are view events sent per unit, and
// their ids are kept in the hover state so that the next move can take them off again. Those marks
// share the models with the bomb target marks, so clearing one kind may mean redrawing the other.
constexpr uint32_t kHoverDebugColour = 0xFFFF00;

bool HoverBlockedTerrain(int32_t terrain) {
    return terrain == 5 || terrain == 11;
}

}  // namespace

// The same screen object is given three times, once for each piece of it that this part calls.
XMapPointer::XMapPointer(XClickScreen& screen, XUnitSelection& selection, XUnitActionTests& tests)
    : screen_{screen, screen, screen}, selection_(selection), tests_(tests) {}

// Later checks override earlier ones: the selected unit's action comes first, then something to
// select in phase 2, then placement and disclosure. The game must exist and the hex must be on the
// map, which OnMapHover checks beforehand.
int32_t XMapPointer::HoverCursorKind(int32_t column, int32_t row) {
    XGameData* g = screen_.stage.Game();
    const XPOS hex(column, row);
    XUnit* unit = g->GetUnitAt(hex);
    XUnit* selected = g->GetUnit(selection_.SelectedUnit());
    const bool god = SelGodMode(*g);
    const bool implicit = SelImplicitUndoOn();
    const int32_t capital = g->GetCapitalAt(column, row);
    int32_t kind = 0;
    if (selected) {
        const bool aircraft = selected->GetMoveClass() == kSelAircraftClass;
        // God mode and the implicit undo each lift the block left by a shot.
        const bool blocked = !god && !implicit && tests_.IsFireBlocked(*selected);
        XUnit* carrier = selected->carried ? g->GetUnit(selected->baseId) : nullptr;
        if (!unit) {
            if (blocked) {
                kind = 0;
            } else if (aircraft) {
                // A capital is passed as a country uid. Without one the base is 0, and
                // CanTransferTo decides what that allows.
                if (g->CanTransferTo(selected, capital != 0 ? CountryUid(capital) : 0)) kind = 10;
            } else if (!selected->carried) {
                kind = g->IsMoveValid(hex, *selected) ? 11 : 0;
            } else if (carrier && g->CanUnload(carrier, selected, column, row)) {
                kind = 8;
            }
        } else if (g->CanFire(*selected, *unit) && screen_.handlers.CanFireThisPhase(*selected, true, false)) {
            // Once firing is possible, boarding and transfer are no longer considered. A target
            // with no hit points left gets a fire cursor only under the implicit undo.
            if (unit->hitPoints > 0 || implicit) {
                if (aircraft) {
                    kind = 9;
                } else {
                    const int32_t power = tests_.GetFirePower(*selected, unit->id);
                    // Fire power 1 to 5 selects kinds 2 to 6, so power 3 gives 4. Any other power
                    // gives the plain kind 1.
                    kind = power >= 1 && power <= 5 ? power + 1 : 1;
                }
            }
        } else if (!blocked) {
            if (carrier && g->CanReload(unit, carrier, selected)) {
                kind = 7;
            } else if (aircraft) {
                // A special carrier on the hex wins over a capital there; any other unit leaves
                // the capital, if there is one, as the base.
                const int32_t base = unit->IsSpecialCarrier() ? unit->id : capital != 0 ? CountryUid(capital) : 0;
                if (g->CanTransferTo(selected, base)) kind = 10;
            } else {
                // The last actor is not offered boarding again on its last carrier. A last carrier
                // of 0 rules out every unit on the hex.
                const bool justLeft = selected->id == selection_.LastActor() &&
                                      (selection_.LastCarrier() == 0 || selection_.LastCarrier() == unit->id);
                const bool boards = selected->carried ? (carrier && g->CanReload(unit, carrier, selected))
                                                      : CanUnitBoard(*unit, *selected);
                if (!justLeft && boards) kind = 7;
            }
        }
    }
    const int32_t phase = g->GetPhase();
    // Selecting is offered only when the selected unit has nothing to do here. A garrisoned allied
    // capital counts even if no unit stands on the hex.
    if (phase == 2 && kind == 0) {
        if (unit && !g->IsEnemyUnit(*unit) && unit->id != selection_.SelectedUnit()) kind = 12;
        const XCountry* capitalCountry = g->GetCountry(capital);
        if (capitalCountry && g->IsLocalAlly(capitalCountry) && g->CountUnitsInCapital(capital) > 0) kind = 12;
    }
    XClickPanels& panels = GetClickPanels();
    const int32_t chooser = panels.ChooserCountry();
    if (phase == 1 || phase == 4 || phase == 5) {
        const UNIT* type = panels.ChosenType();
        if (chooser != 0 && chooser == g->GetSetupCountry(column, row) && type &&
            g->CanSetupUnit(column, row, *type, g->GetLocalSide(), 0))
            kind = 14;
    }
    if (phase == 4) {
        const XCountry* country = g->GetCountryAt(hex);
        // Disclosure needs an empty chooser and placement a filled one, so kinds 13 and 14 never
        // compete.
        if (country && country->IsSecretAllyOf(g->GetLocalSide()) && chooser == 0 && g->GetRemainingDisclosures() > 0)
            kind = 13;
    }
    return kind;
}

int XMapPointer::OnMapHover(int32_t column, int32_t row) {
    XGameData* g = screen_.stage.Game();
    if (!g || !g->IsOnMap(column, row)) return 0;
    XWinRef self(&screen_.stage.Window());
    const XPOS hex(column, row);
    XUnit* unit = g->GetUnitAt(hex);
    const int32_t countryId = g->GetGrid().GetCountryIdAt(hex);
    if (screen_.hover.ShowsDeveloperLabels()) {
        // The label is made on the first hover that needs it and afterwards only gets new text.
        if (!hover_.hoverDebugLabel) {
            hover_.hoverDebugLabel = new XTextCtrl(L"xxx", kHoverDebugColour, gUIFonts[kSystemFont13], -1);
            screen_.stage.Window().AddChild(hover_.hoverDebugLabel, false);
            hover_.hoverDebugLabel->MoveToInParent(100, 40);
        }
        hover_.hoverDebugLabel->SetText(
            FormatText(L"x-%d, y-%d Country(%d) Unit[%d]", column, row, countryId, unit ? unit->id : 0));
    }
    XClickPanels& panels = GetClickPanels();
    if (!panels.IsPassengersPanelShown() && panels.IsRightPanelShown()) {
        const XUnit* selected = g->GetUnit(selection_.SelectedUnit());
        // The unit under the mouse comes first, then the type under the mouse in an open chooser,
        // then the selected unit. kSelTypeCount stands for no type.
        if (unit) {
            panels.ShowUnitInfo(unit);
        } else if (!panels.IsChooserShown()) {
            panels.ShowUnitInfo(selected);
        } else {
            const int32_t type = panels.ChooserTypeUnderMouse();
            if (type != kSelTypeCount)
                panels.ShowUnitTypeInfo(type);
            else
                panels.ShowUnitInfo(selected);
        }
    }
    int32_t kind = HoverCursorKind(column, row);
    // While a script is pending the cursor is reset to 0, whatever action the hex would allow.
    if (SelScriptPending()) kind = 0;
    screen_.stage.Window().SetCursorKind(kind);
    hover_.hoverCursor = kind;
    // The country panel follows the mouse only while no country is being placed in, so it does not
    // leave the chooser's country.
    if (panels.ChooserCountry() == 0) selection_.ShowCountryPanel(countryId, true);
    MarkThreateningUnits(hex);
    return 1;
}

void XMapPointer::ClearHoverMarks() {
    bool bombTargetLost = false;
    for (int32_t id : hover_.threatMarks) {
        screen_.stage.ShowEvent(XViewEvent(viewevent::kDeselect, id, 0));
        const auto& targets = selection_.BombTargetMarks();
        // The result is gathered over the whole list, so the bomb targets are marked again once,
        // after the last deselect.
        bombTargetLost = bombTargetLost || std::find(targets.begin(), targets.end(), id) != targets.end();
    }
    hover_.threatMarks.clear();
    // A deselect takes every look off a model: a bomb target that was also a threat gets its mark
    // back.
    if (bombTargetLost) selection_.MarkBombTargets();
}

void XMapPointer::MarkThreateningUnits(XPOS hex) {
    XGameData* g = screen_.stage.Game();
    if (!g || g->GetPhase() == 7) return;
    // The old marks go before the remaining checks, so moving onto blocked terrain or hiding the
    // grid leaves none behind.
    screen_.handlers.ClearHoverMarks();
    if (!g->IsOnMap(hex.x, hex.y) || HoverBlockedTerrain(g->GetGrid().GetTerrainAt(hex))) return;
    XFrontEndLink* front = GetFrontEndLink();
    if (!front || !front->IsGridShown() || gMobInstance) return;
    std::vector<int32_t> threats;
    g->FindThreatsToHex(threats, hex.x, hex.y);
    for (int32_t id : threats) {
        // Every marked id is recorded, because ClearHoverMarks deselects only the units in this
        // list.
        hover_.threatMarks.push_back(id);
        screen_.stage.ShowEvent(XViewEvent(viewevent::kSelect, id, 1));
    }
}
