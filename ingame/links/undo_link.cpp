// The screen's side of the undo room: what the undo asks of the screen, answered from its own
// members, and the screen's handlers that hand over to the room (the keys, clicks, buttons, the
// playback and other rooms call them).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_screen.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/room/view_room.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"

// Keeps no state between calls. Where the screen or a room offers more choices than the undo
// needs, the extra argument is fixed here, as in SelectUnit and SetPhase, and the undo's interface
// stays smaller.
class XGameMain::XUndoLink final : public XUndoScreen {
public:
    explicit XUndoLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    // Stopping takes two steps, because the view runs the flight while the pipeline room keeps the
    // camera state. The state is set to idle even when there is no view. Without that step, the
    // scene waits, which read the camera state from the pipeline room, could go on seeing a flight
    // that has already ended.
    void StopCameraFlight() override {
        if (XBattlefieldView* view = GetBattlefieldView()) view->StopCameraFlight();
        screen_.Pipeline().SetCameraState(kCameraIdle);
    }
    void ClearPendingScriptEvents() override { screen_.pipelineRoom.ClearPendingEvents(); }
    void TakeShootersMoves() override { screen_.clicksRoom.Orders().TakeShootersMoves(); }

    int32_t SelectedUnit() const override { return screen_.clicksRoom.SelectedUnit(); }
    // The flag is fixed to -1 here, while the pipeline link passes on the flag its caller chose.
    void SelectUnit(int32_t unitId) override { screen_.SelectUnit(unitId, -1); }
    void ClearSelection() override { screen_.ClearSelection(); }
    // Clears the last actor whoever it was, unlike the pipeline link's version, which first
    // compares the unit.
    void ForgetLastActor() override {
        screen_.clicksRoom.ForgetLastActor();
    }

    void RefreshUnitView(XUnit* unit) override { screen_.boardRoom.RefreshUnitView(unit, false); }
    // Only puts an entry in the board room's queue; FlushViewRefreshes is the call for carrying
    // entries out and ClearViewRefreshQueue the one for dropping them. The entry carries the
    // unit's id and not a pointer, so it stays valid even if the unit object goes away in between.
    void QueueModelRemoval(int32_t unitId) override { screen_.boardRoom.QueueViewRefresh({unitId, XBoardRoom::kRefreshRemoveUnit, 0}); }
    // Shares the queue with QueueModelRemoval, but the first field is an arrow key here and a unit
    // id there. The kind in the second field tells which, so the two must be kept matched.
    void QueueArrowPlacement(int32_t arrowKey) override {
        screen_.boardRoom.QueueViewRefresh({arrowKey, XBoardRoom::kRefreshPlaceArrow, 0});
    }
    void ClearViewRefreshQueue() override { screen_.boardRoom.ClearViewRefreshQueue(); }
    void FlushViewRefreshes() override { screen_.boardRoom.FlushViewRefreshes(); }
    bool IsCombatPhaseRecorded() override { return screen_.boardRoom.IsCombatPhaseRecorded(); }
    bool FireArrowKeyOf(const XFireRecord& shot, int32_t* key) override { return screen_.boardRoom.FireArrowKeyOf(shot, key); }
    // Both lists are passed on as changeable references. A caller that needs them unaltered
    // afterwards should hand in copies.
    int32_t DiffFireArrows(int32_t unitId, std::vector<XFireRecord>& before,
                           std::vector<XFireRecord>& after) override {
        return screen_.boardRoom.DiffFireArrows(unitId, before, after);
    }
    // Packs the three recorded values into the board room's own structure, so the undo's interface
    // does not have to know that type. The hex, id and type describe the recorded base, and the
    // unit is what they are compared with.
    int32_t CompareBasePosition(XPOS hex, int32_t baseId, int32_t baseType, const XUnit& unit) override {
        XBoardRoom::XRecordedBase recorded;
        recorded.hex = hex;
        recorded.baseId = baseId;
        recorded.baseType = baseType;
        return screen_.boardRoom.CompareBasePosition(recorded, unit);
    }
    void ShowFireArrowsOfUnit(int32_t unitId) override { screen_.boardRoom.ShowFireArrowsOfUnit(unitId); }
    void RemoveAllFireArrows() override { screen_.boardRoom.RemoveAllFireArrows(); }
    void SetCapitalFlag(int32_t countryUid, int32_t oldFlags, int32_t newFlags) override {
        screen_.boardRoom.SetCapitalFlag(countryUid, oldFlags, newFlags);
    }

    void RefreshCountryOwners() override { screen_.boardRoom.RefreshCountryOwners(true); }
    void RefreshMoneyMarkers() override { screen_.boardRoom.RefreshMoneyMarkers(); }
    void ClearCountryMarkers() override { screen_.boardRoom.ClearCountryMarkers(); }
    void MarkSpentCountries(const std::vector<int32_t>& countryIds) override {
        screen_.boardRoom.MarkSpentCountries(countryIds);
    }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    int32_t ChooserUnitType() override { return screen_.Hud().ChooserUnitType(); }
    void SetChooserCountry(int32_t phase, int32_t countryId) override {
        screen_.Hud().SetChooserCountry(phase, countryId);
    }
    void HideNewUnitChooser() override { screen_.hudRoom.HideNewUnitChooser(); }
    void SelectCountry(int32_t countryId, int32_t flag) override { screen_.SelectCountry(countryId, flag); }
    void ShowCountryPanel(int32_t countryId, bool force) override {
        screen_.clicksRoom.Selection().ShowCountryPanel(countryId, force);
    }
    void HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) override {
        screen_.HighlightSetupHexes(countryId, unitType, show);
    }
    // The check makes this a harmless call when the panel is not up, so the undo can ask for it
    // without knowing.
    void DismissPassengersPanel() override {
        if (screen_.Hud().IsPassengersPanelShown()) screen_.Hud().DismissPassengers();
    }
    void SetPhase(int32_t phase) override { screen_.SetPhase(phase, false); }

    void FocusCamera(int32_t objectId, bool wait) override { screen_.viewRoom.FocusCamera(objectId, wait); }
    void FocusCountry(int32_t countryId, bool wait) override { screen_.viewRoom.FocusCountry(countryId, wait); }

    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }
    bool IsWatchedByObserver() override { return screen_.IsWatchedByObserver(); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XUndoScreen> XGameMain::MakeUndoLink(XGameMain& screen) {
    return std::make_unique<XUndoLink>(screen);
}

int XGameMain::RewindPhase(int32_t mode, bool quiet, bool interactive) {
    return undoRoom.RewindPhase(mode, quiet, interactive);
}

// The two fire commands are passed on as const pointers; this method neither reads them nor takes
// them over.
int XGameMain::UndoUnit(int32_t unitId, const XBasicCmd* fire, const XBasicCmd* secondFire, bool quiet,
                        bool interactive) {
    return undoRoom.UndoUnit(unitId, fire, secondFire, quiet, interactive);
}

// Mind the order of the last two arguments: interactive comes before quiet here, while RewindPhase
// and UndoUnit take quiet first. Both are bool, so a swap compiles without a word. Ending a call
// with true, false means interactive and not quiet here, but quiet and not interactive in
// UndoUnit.
int XGameMain::UndoFire(int32_t unitId, int32_t weapon, bool interactive, bool quiet) {
    return undoRoom.UndoFire(unitId, weapon, interactive, quiet);
}

void XGameMain::OnRewindButton() {
    undoRoom.OnRewindButton();
}

void XGameMain::OnUndoButton() {
    undoRoom.OnUndoButton();
}

void XGameMain::RemoveHistoryModels() {
    undoRoom.RemoveHistoryModels();
}

// The pipeline link and the saves link both come through here, so their snapshots end up in the
// same room as the undo's own.
void XGameMain::TakePhaseSnapshot() {
    undoRoom.TakePhaseSnapshot();
}
