// The selection's end and the country the new-unit chooser points at: the selection dropped with
// its view events, marks and panel, and the chooser pointed at a country with its set-up hexes and
// the scenario's country event.
#include "ingame/clicks/click_chooser.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/units/unit.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/win.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kSelEndDeselectEvent = 129;
constexpr int32_t kSelEndAircraftClass = 4;
constexpr int32_t kSelEndNoUnitType = 43;
// The chooser's country event: OnHexClicked with this kind.
constexpr int32_t kSelEndCountryKind = 8;

}  // namespace

int XUnitSelection::ClearSelection() {
    XBattlefieldView* view = GetBattlefieldView();
    XGameData* g = screen_.stage.Game();
    const int32_t selected = state_.selectedUnit;
    if (selected != 0 && g) {
        const XUnit* unit = g->GetUnit(selected);
        if (unit && unit->GetMoveClass() == kSelEndAircraftClass) {
            if (view) {
                view->PlayEvent(XViewEvent(kSelEndDeselectEvent, unit->baseId, 0, 0, 0, 0, 0, 0, 0.0f));
                view->PlayEvent(XViewEvent(kSelEndDeselectEvent, unit->id, 0, 0, 0, 0, 0, 0, 0.0f));
            }
        } else {
            if (view)
                view->PlayEvent(XViewEvent(kSelEndDeselectEvent, selected, 0, 0, 0, 0, 0, 0, 0.0f));
            SetLastActor(0, 0);
        }
    }
    ClearBombTargetMarks();
    screen_.handlers.ClearHoverMarks();
    screen_.chooser.Panels().ShowNoUnit();
    state_.selectedUnit = 0;
    state_.chosenWeapon = -1;
    screen_.stage.Window().SetCursorKind(0);
    return 0;
}

int XUnitSelection::SelectCountry(int32_t countryId, int32_t flag) {
    XGameData* g = screen_.stage.Game();
    if (!g) return 0;
    const int32_t phase = g->GetPhase();
    if (phase == kPhaseShowMovement) return kPhaseShowMovement;
    XWinRef self(&screen_.stage.Window());
    const int32_t previous = screen_.chooser.ChooserCountry();
    XHudPanels& hud = screen_.chooser.Panels();
    hud.SetChooserCountry(phase, countryId);
    XBattlefieldView* view = GetBattlefieldView();
    if (countryId != 0) {
        screen_.chooser.ShowNewUnitChooser();
        // The chosen country is drawn plain while the others keep their highlight.
        if (view) view->ShowTerritoryMarker(countryId, false);
        hud.ShowCountryPanelPhase(phase);
    } else {
        screen_.chooser.HideNewUnitChooser();
        screen_.chooser.MarkPurchaseCountries();
        hud.ShowCountryPanelPhase(0);
    }
    int result = phase;
    const int32_t type = hud.ChooserUnitType();
    if (type != kSelEndNoUnitType) result = screen_.handlers.HighlightSetupHexes(countryId, type, true);
    g = screen_.stage.Game();
    if (countryId != 0 && countryId != previous && flag != -1 && g) {
        if (auto* parser = dynamic_cast<XLuaScriptParser*>(g->GetScenarioScript())) {
            SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
            record.UnitID = countryId;
            record.nRegion = kSelEndCountryKind;
            result = parser->FireEvent(kEventHexClicked, true);
        }
    }
    return result;
}

int XUnitSelection::OnWeaponChosen(int32_t index) {
    // The weapon choice adds 0x100 for a weapon that has already fired: the low byte is the index.
    state_.chosenWeapon = index & 0xFF;
    return 1;
}

int XUnitSelection::OnPassengerChosen(int32_t unitId) {
    XGameData* g = screen_.stage.Game();
    if (g && g->GetUnit(unitId)) screen_.handlers.SelectUnit(unitId, 1);
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
    return 0;
}
