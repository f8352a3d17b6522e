// Rewinding: the last applied command goes whoever made it, a phase boundary is stepped back
// over, and the whole phase can go at once.
#include <vector>

#include "core/base/user_data/log.h"
#include "ingame/clicks/selection_state.h"
#include "ingame/game_main.h"
#include "ingame/pipeline/playback_state.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_support.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit_desc.h"
#include "platform/input/scan_codes.h"
#include "ui/input_routing.h"

namespace {

bool RewindIsPurchasePhase(int32_t phase) {
    return phase == kPhaseGuerilla || phase == kPhaseDisclose || phase == kPhaseDeployment;
}

// The phase an end-phase command left; a phase request (left phase 0) stands for the current one.
int32_t RewindPhaseLeft(const XBasicCmd& end, int32_t current) {
    const int32_t left = static_cast<const XEndPhaseCmd&>(end).PhaseLeft();
    return left != 0 ? left : current;
}

void RewindEraseBackToPhaseStart(XHistory& history) {
    while (history.HasUndoableCommand()) history.EraseLastApplied();
}

void RewindUpdateHover() {
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

}  // namespace

void XGameMain::ReplayPhaseFromSnapshot() {
    RestorePhaseSnapshot();
    game->GetMainHistory().RedoTillNext(false);
    TakeShootersMoves();
}

int XGameMain::RewindPhase(int32_t mode, bool quiet, bool interactive) {
    if (XBattlefieldView* view = GetBattlefieldView()) view->StopCameraFlight();
    playback.cameraState = kCameraIdle;
    if (!quiet) AnnounceUndo(mode, -1);
    if (mode < 0) return UndoWholePhase(interactive);
    if (!game) return 0;
    XHistory& history = game->GetMainHistory();
    if (!interactive) {
        history.EraseLastApplied();
        ReplayPhaseFromSnapshot();
        return 1;
    }
    if (undoRoom.IsBusy()) return 0;
    XWinRef self(this);
    XUndoPartners& partners = UndoPartners();
    partners.DismissPassengersPanel(*this);
    const XBasicCmd* last = history.GetPrevious();
    if (!last) return 0;

    if (!history.HasUndoableCommand()) {
        // A phase boundary: step back into the phase the end-phase command left.
        const int32_t phase = RewindPhaseLeft(*last, game->GetPhase());
        if (history.GetLastAppliedType() == 0) return 0;
        LogNotice("REWIND THRU PHASE");
        XUndoCursor cursor;
        const int32_t remembered = selection.selectedUnit;
        history.EraseLastApplied();
        RewindThroughPhase(phase);
        ReselectUnit(remembered);
        return 0;
    }

    LogNotice("REWIND");
    XUndoCursor cursor;
    XUndoRoom::XBusy busy(undoRoom, XUndoRoom::XWay::kPhase);
    const int32_t actor = last->GetActiveUnit();
    if (const XCountry* country = game->GetCountries().FindByUid(actor)) {
        partners.FocusCountry(*this, country->id, false);
    } else if (const XUnit* unit = game->GetUnit(actor)) {
        if (unit->carried && unit->baseId != 0) {
            partners.FocusCamera(*this, unit->baseId, false);
        } else if (!partners.IsObjectInView(actor)) {
            partners.FocusCamera(*this, actor, false);
        }
    }
    partners.WaitForCamera(*this);
    if (!game) return 0;

    XViewPicture picture;
    CaptureViewPicture(picture);
    last = history.GetPrevious();
    if (!last) return 0;
    const int32_t removedType = last->GetTypeId();
    int32_t setupCountry = 0;
    int32_t setupGroup = 0;
    if (removedType == cmdtype::kSetup) {
        const auto& setup = static_cast<const XSetupCmd&>(*last);
        setupCountry = setup.CountryId();
        if (const UNIT* desc = GetUnitDesc(setup.UnitType())) setupGroup = desc->group;
    }
    const int32_t remembered = selection.selectedUnit;
    partners.ClearSelection(*this);
    history.EraseLastApplied();
    ReplayPhaseFromSnapshot();

    ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    FlushViewRefreshes();
    RefreshCapitalFlags(picture);
    if (removedType == cmdtype::kSetup) {
        partners.SelectCountry(*this, setupCountry, -1);
        partners.ShowChooserTab(*this, setupGroup);
        partners.ShowCountryPanel(*this, setupCountry, true);
    } else if (removedType == cmdtype::kDiscloseCountry) {
        partners.SelectCountry(*this, 0, 0);
    }
    selection.lastActor = 0;
    selection.lastCarrier = 0;
    ReselectUnit(remembered);
    if (RewindIsPurchasePhase(game->GetPhase())) {
        RefreshMoneyMarkers();
        const int32_t chosenType = partners.GetChooserUnitType(*this);
        if (chosenType != 43) partners.HighlightSetupHexes(*this, GetChooserCountry(), chosenType, true);
    }
    RefreshCountryOwners(true);
    if (removedType == cmdtype::kMove) {
        partners.Delay(*this, kUndoMoveDelayMs);
        if (!game) return 0;
        if (!partners.IsObjectInView(actor)) partners.FocusCamera(*this, actor, false);
    }
    RewindUpdateHover();
    return 0;
}

void XGameMain::RewindThroughPhase(int32_t phase) {
    if (!game) return;
    XUndoRoom::XBusy busy(undoRoom, XUndoRoom::XWay::kPhase);
    XUndoPartners& partners = UndoPartners();
    XHistory& history = game->GetMainHistory();
    ClearCountryMarkers();
    XViewPicture picture;
    CaptureViewPicture(picture);
    ReplayPhaseFromSnapshot();
    RefreshDeadUnitViews();
    RefreshCapitalFlags(picture);
    if (game->GetPhase() != kPhaseShowMovement) partners.SetPhase(*this, phase);
    selection.lastActor = 0;
    selection.lastCarrier = 0;
    HideNewUnitChooser();
    RefreshCountryOwners(true);
    if (game->GetPhase() == kPhaseCombat) {
        ClearCountryMarkers();
        ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> spent;
        history.CollectSetupsSincePhase(spent);
        MarkSpentCountries(spent);
        partners.SelectCountry(*this, 0, 0);
        partners.RefreshChooserItemStates(*this, game->GetPhase(), 0);
    }
    RewindUpdateHover();
}

int XGameMain::UndoWholePhase(bool interactive) {
    if (!game) return 0;
    XHistory& history = game->GetMainHistory();
    if (!interactive) {
        const XBasicCmd* last = history.GetPrevious();
        if (!last) return 0;
        if (last->GetTypeId() == cmdtype::kEndPhase) {
            if (history.GetLastAppliedType() == 0) return 0;
            history.EraseLastApplied();
        }
        RewindEraseBackToPhaseStart(history);
        ReplayPhaseFromSnapshot();
        return 1;
    }
    if (undoRoom.IsBusy()) return 0;
    XWinRef self(this);
    XUndoPartners& partners = UndoPartners();
    partners.DismissPassengersPanel(*this);
    LogNotice("UNDO WHOLE PHASE");
    XUndoCursor cursor;
    const XBasicCmd* last = history.GetPrevious();
    if (!last) return 0;
    const int32_t remembered = selection.selectedUnit;
    XViewPicture picture;

    if (last->GetTypeId() != cmdtype::kEndPhase) {
        XUndoRoom::XBusy busy(undoRoom, XUndoRoom::XWay::kPhase);
        CaptureViewPicture(picture);
        partners.ClearSelection(*this);
        RewindEraseBackToPhaseStart(history);
        ReplayPhaseFromSnapshot();
        ClearViewRefreshQueue();
        ReconcileUnitViews(picture);
        RefreshCapitalFlags(picture);
        FlushViewRefreshes();
        selection.lastActor = 0;
        selection.lastCarrier = 0;
        ReselectUnit(remembered);
        RefreshMoneyMarkers();
        partners.SelectCountry(*this, 0, 0);
        partners.RefreshChooserItemStates(*this, game->GetPhase(), 0);
        RefreshCountryOwners(true);
        RewindUpdateHover();
        return 0;
    }

    // A phase boundary: the previous phase goes entirely.
    if (history.GetLastAppliedType() == 0) return 0;
    const int32_t phase = RewindPhaseLeft(*last, game->GetPhase());
    partners.ClearSelection(*this);
    XUndoRoom::XBusy busy(undoRoom, XUndoRoom::XWay::kPhase);
    ClearCountryMarkers();
    history.EraseLastApplied();
    ReplayPhaseFromSnapshot();
    RefreshDeadUnitViews();
    CaptureViewPicture(picture);
    RewindEraseBackToPhaseStart(history);
    ReplayPhaseFromSnapshot();
    ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    RefreshCapitalFlags(picture);
    FlushViewRefreshes();
    if (game->GetPhase() != kPhaseShowMovement) partners.SetPhase(*this, phase);
    selection.lastActor = 0;
    selection.lastCarrier = 0;
    HideNewUnitChooser();
    ReselectUnit(remembered);
    RefreshCountryOwners(true);
    if (game->GetPhase() == kPhaseCombat) {
        ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> spent;
        history.CollectSetupsSincePhase(spent);
        MarkSpentCountries(spent);
        partners.SelectCountry(*this, 0, 0);
        partners.RefreshChooserItemStates(*this, game->GetPhase(), 0);
    }
    RewindUpdateHover();
    return 0;
}

void XGameMain::OnRewindButton() {
    if (undoRoom.IsBusy() || !game) return;
    // With the chooser open on a country, the first press only closes it, unless the last thing
    // done was a purchase in that very country.
    const int32_t chooserCountry = GetChooserCountry();
    if (chooserCountry != 0 && game->GetPhase() != kPhaseDisclose) {
        const XBasicCmd* last = game->GetMainHistory().GetPrevious();
        const bool purchaseThere = last && last->GetTypeId() == cmdtype::kSetup &&
                                   static_cast<const XSetupCmd*>(last)->CountryId() == chooserCountry;
        if (!purchaseThere) {
            UndoPartners().SelectCountry(*this, 0, 0);
            return;
        }
    }
    RewindPhase(IsKeyDown(plat::kScanLeftAlt, false) ? -1 : 0, false, true);
}
