// What the player sees around a phase: the selection cleared, the new-unit chooser pointed at a
// country with the help message laid out beside it, camera flights to a hex, and the replay bar's
// end.
#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/screen_mode.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_camera_dialog.h"
#include "model/game_data.h"
#include "model/units/unit.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kDisplayDeselectEvent = 129;
constexpr int32_t kDisplayAircraftClass = 4;
constexpr int32_t kDisplayNoUnitType = 43;
// The chooser's country event: OnHexClicked with this kind.
constexpr int32_t kDisplayCountryKind = 8;
// The help message beside the chooser, and without it.
constexpr int32_t kDisplayHelpChooserMargin = 517;
constexpr int32_t kDisplayHelpChooserX = 121;
constexpr int32_t kDisplayHelpPlainMargin = 400;
constexpr int32_t kDisplayHelpPlainX = 8;
constexpr int32_t kDisplayHelpBottomGap = 8;

}  // namespace

int XGameMain::ClearSelection() {
    XBattlefieldView* view = GetBattlefieldView();
    const int32_t selected = clicksRoom.SelectedUnit();
    if (selected != 0 && game) {
        const XUnit* unit = game->GetUnit(selected);
        if (unit && unit->GetMoveClass() == kDisplayAircraftClass) {
            if (view) {
                view->PlayEvent(XViewEvent(kDisplayDeselectEvent, unit->baseId, 0, 0, 0, 0, 0, 0, 0.0f));
                view->PlayEvent(XViewEvent(kDisplayDeselectEvent, unit->id, 0, 0, 0, 0, 0, 0, 0.0f));
            }
        } else {
            if (view)
                view->PlayEvent(
                    XViewEvent(kDisplayDeselectEvent, selected, 0, 0, 0, 0, 0, 0, 0.0f));
            clicksRoom.ForgetLastActor();
        }
    }
    clicksRoom.ClearBombTargetMarks();
    ClearHoverMarks();
    hud->ShowNoUnit();
    clicksRoom.SetSelectedUnit(0);
    clicksRoom.SetChosenWeapon(-1);
    SetCursorKind(0);
    return 0;
}

int XGameMain::SelectCountry(int32_t countryId, int32_t flag) {
    if (!game) return 0;
    const int32_t phase = game->GetPhase();
    if (phase == kPhaseShowMovement) return kPhaseShowMovement;
    XWinRef self(this);
    const int32_t previous = GetChooserCountry();
    hud->SetChooserCountry(phase, countryId);
    XBattlefieldView* view = GetBattlefieldView();
    if (countryId != 0) {
        ShowNewUnitChooser();
        // The chosen country is drawn plain while the others keep their highlight.
        if (view) view->ShowTerritoryMarker(countryId, false);
        hud->ShowCountryPanelPhase(phase);
    } else {
        HideNewUnitChooser();
        boardRoom.MarkPurchaseCountries(nullptr);
        hud->ShowCountryPanelPhase(0);
    }
    int result = phase;
    const int32_t type = hud->ChooserUnitType();
    if (type != kDisplayNoUnitType) result = HighlightSetupHexes(countryId, type, true);
    if (countryId != 0 && countryId != previous && flag != -1 && game) {
        if (auto* parser = dynamic_cast<XLuaScriptParser*>(game->GetScenarioScript())) {
            SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
            record.UnitID = countryId;
            record.nRegion = kDisplayCountryKind;
            result = parser->FireEvent(kEventHexClicked, true);
        }
    }
    return result;
}

void XGameMain::ShowNewUnitChooser() {
    const XScreenSize screen = GetScreenSize();
    PlaceHelpMessage(screen.width - kDisplayHelpChooserMargin, kDisplayHelpChooserX, kDisplayHelpBottomGap);
    hud->ShowChooser(this);
}

void XGameMain::HideNewUnitChooser() {
    const XScreenSize screen = GetScreenSize();
    PlaceHelpMessage(screen.width - kDisplayHelpPlainMargin, kDisplayHelpPlainX, kDisplayHelpBottomGap);
    hud->HideChooser();
}

void XGameMain::FlyCameraToHex(int32_t col, int32_t row, bool wait) {
    XPlaybackCamera& camera = GetPlaybackCamera();
    XCameraFlight flight;
    flight.kind = XCameraFlight::kLookAt;
    if (!camera.HexToWorld(XPOS(col, row), flight.point)) return;
    camera.StartFlight(flight);
    if (wait) (new XInvisibleCameraDialog())->DoModal(true);
}

void XGameMain::ShowReplayEnd() {
    hud->ShowCombatSpeedReplayEnd();
}
