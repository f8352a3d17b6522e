// Rewinding: the last applied command goes whoever made it, a phase boundary is stepped back
// over, and the whole phase can go at once.
#include <vector>

#include "core/base/user_data/log.h"
#include "ingame/undo/undo_countries.h"
#include "ingame/undo/undo_marks.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_steps.h"
#include "ingame/undo/undo_support.h"
#include "ingame/undo/undo_view_queue.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit_desc.h"
#include "platform/input/scan_codes.h"
#include "ui/input_routing.h"
#include "ui/win.h"

namespace {

bool RewindIsPurchasePhase(int32_t phase) {
    return phase == kPhaseGuerilla || phase == kPhaseDisclose || phase == kPhaseDeployment;
}

// The phase an end-phase command left; a phase request (left phase 0) stands for the current one.
int32_t RewindPhaseLeft(const XBasicCmd& end, int32_t current) {
    const int32_t left = static_cast<const XEndPhaseCmd&>(end).PhaseLeft();
    return left != 0 ? left : current;
}

// Shortens only the history; the game changes when the phase is replayed. The loop stops at an
// end-phase command, which does not count as undoable, so a caller standing on such a boundary
// must erase it first.
void RewindEraseBackToPhaseStart(XHistory& history) {
    while (history.HasUndoableCommand()) history.EraseLastApplied();
}

void RewindUpdateHover() {
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

}  // namespace

// Commands are not reversed one by one. The caller erases from the history what has to go, then
// the game returns to the snapshot and the remaining commands are applied again: with three moves
// made and the third erased, two are replayed. The game must exist, as it is used here without a
// test.
void XUndoRoom::ReplayPhaseFromSnapshot() {
    RestorePhaseSnapshot();
    steps_.Game()->GetMainHistory().RedoTillNext(false);
    steps_.TakeShootersMoves();
}

// A negative mode takes the whole phase, any other the last command. The result is 1 only for a
// rewind done without interaction; an interactive one returns 0 even when it succeeds, so 0 does
// not mean that nothing changed.
int XUndoRoom::RewindPhase(int32_t mode, bool quiet, bool interactive) {
    steps_.StopCameraFlight();
    if (!quiet) AnnounceUndo(mode, -1);
    if (mode < 0) return UndoWholePhase(interactive);
    XGameData* game = steps_.Game();
    if (!game) return 0;
    XHistory& history = game->GetMainHistory();
    // Without interaction only the model is rewound: selection, camera and panels stay untouched.
    if (!interactive) {
        history.EraseLastApplied();
        ReplayPhaseFromSnapshot();
        return 1;
    }
    if (IsBusy()) return 0;
    XWinRef self(&steps_.Window());
    XUndoPartners& partners = Partners();
    partners.DismissPassengersPanel(panels_);
    const XBasicCmd* last = history.GetPrevious();
    if (!last) return 0;

    if (!history.HasUndoableCommand()) {
        // A phase boundary: step back into the phase the end-phase command left.
        const int32_t phase = RewindPhaseLeft(*last, game->GetPhase());
        if (history.GetLastAppliedType() == 0) return 0;
        LogNotice("REWIND THRU PHASE");
        XUndoCursor cursor;
        const int32_t remembered = steps_.SelectedUnit();
        // The phase had to be read before this, since it comes from the command erased here; last
        // must not be used below.
        history.EraseLastApplied();
        RewindThroughPhase(phase);
        ReselectUnit(remembered);
        return 0;
    }

    LogNotice("REWIND");
    XUndoCursor cursor;
    // Held until the function returns. The waits below run frames in which the button can be
    // pressed again, and that press must find the room busy.
    XBusy busy(*this, XWay::kPhase);
    const int32_t actor = last->GetActiveUnit();
    if (const XCountry* country = game->GetCountries().FindByUid(actor)) {
        partners.FocusCountry(panels_, country->id, false);
    } else if (const XUnit* unit = game->GetUnit(actor)) {
        // A carried unit is shown through its carrier, so the camera goes to the carrier.
        if (unit->carried && unit->baseId != 0) {
            partners.FocusCamera(panels_, unit->baseId, false);
        } else if (!partners.IsObjectInView(actor)) {
            partners.FocusCamera(panels_, actor, false);
        }
    }
    partners.WaitForCamera(panels_);
    // The wait ran frames: the game may have been left meanwhile.
    game = steps_.Game();
    if (!game) return 0;

    XViewPicture picture;
    // The picture must be taken before the erase and replay, because the views are later
    // reconciled against what was shown until now.
    CaptureViewPicture(picture);
    XHistory& current = game->GetMainHistory();
    // Read again, because the frames run by the camera wait may have changed the history.
    last = current.GetPrevious();
    if (!last) return 0;
    // The type, country and unit group are copied out now, as the command is gone after the erase.
    // The group stays 0 when the unit type has no description.
    const int32_t removedType = last->GetTypeId();
    int32_t setupCountry = 0;
    int32_t setupGroup = 0;
    if (removedType == cmdtype::kSetup) {
        const auto& setup = static_cast<const XSetupCmd&>(*last);
        setupCountry = setup.CountryId();
        if (const UNIT* desc = GetUnitDesc(setup.UnitType())) setupGroup = desc->group;
    }
    const int32_t remembered = steps_.SelectedUnit();
    partners.ClearSelection(panels_);
    current.EraseLastApplied();
    ReplayPhaseFromSnapshot();

    // Refreshes still queued from before are dropped, so the flush handles only what is queued
    // from here on.
    views_.ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    views_.FlushViewRefreshes();
    RefreshCapitalFlags(picture);
    // Taking back a purchase leads the panels to the removed unit's country and chooser tab, using
    // the values saved before the erase.
    if (removedType == cmdtype::kSetup) {
        partners.SelectCountry(panels_, setupCountry, -1);
        partners.ShowChooserTab(panels_, setupGroup);
        partners.ShowCountryPanel(panels_, setupCountry, true);
    } else if (removedType == cmdtype::kDiscloseCountry) {
        partners.SelectCountry(panels_, 0, 0);
    }
    steps_.ForgetLastActor();
    ReselectUnit(remembered);
    if (RewindIsPurchasePhase(game->GetPhase())) {
        countries_.RefreshMoneyMarkers();
        const int32_t chosenType = partners.GetChooserUnitType(panels_);
        // For the chooser value 43 no setup hexes are highlighted.
        if (chosenType != 43) partners.HighlightSetupHexes(panels_, countries_.ChooserCountry(), chosenType, true);
    }
    countries_.RefreshCountryOwners();
    if (removedType == cmdtype::kMove) {
        partners.Delay(panels_, kUndoMoveDelayMs);
        // The delay runs frames too, so the game may have gone and is asked for again before the
        // camera is moved.
        if (!steps_.Game()) return 0;
        if (!partners.IsObjectInView(actor)) partners.FocusCamera(panels_, actor, false);
    }
    RewindUpdateHover();
    return 0;
}

// Expects the end-phase command to be erased already. The earlier phase keeps its commands: after
// three moves and an end of phase, one press returns to the state with three moves, and the next
// takes back the third.
void XUndoRoom::RewindThroughPhase(int32_t phase) {
    XGameData* game = steps_.Game();
    if (!game) return;
    XBusy busy(*this, XWay::kPhase);
    XUndoPartners& partners = Partners();
    XHistory& history = game->GetMainHistory();
    countries_.ClearCountryMarkers();
    XViewPicture picture;
    CaptureViewPicture(picture);
    ReplayPhaseFromSnapshot();
    RefreshDeadUnitViews();
    RefreshCapitalFlags(picture);
    if (game->GetPhase() != kPhaseShowMovement) partners.SetPhase(panels_, phase);
    steps_.ForgetLastActor();
    countries_.HideNewUnitChooser();
    countries_.RefreshCountryOwners();
    if (game->GetPhase() == kPhaseCombat) {
        countries_.ClearCountryMarkers();
        marks_.ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> spent;
        // Collected after the replay, so that countries are marked from the purchases that remain.
        history.CollectSetupsSincePhase(spent);
        countries_.MarkSpentCountries(spent);
        partners.SelectCountry(panels_, 0, 0);
        partners.RefreshChooserItemStates(panels_, game->GetPhase(), 0);
    }
    RewindUpdateHover();
}

int XUndoRoom::UndoWholePhase(bool interactive) {
    XGameData* game = steps_.Game();
    if (!game) return 0;
    XHistory& history = game->GetMainHistory();
    if (!interactive) {
        const XBasicCmd* last = history.GetPrevious();
        if (!last) return 0;
        // The end-phase command goes first, otherwise the loop below would stop at it and leave
        // the earlier phase whole.
        if (last->GetTypeId() == cmdtype::kEndPhase) {
            if (history.GetLastAppliedType() == 0) return 0;
            history.EraseLastApplied();
        }
        RewindEraseBackToPhaseStart(history);
        ReplayPhaseFromSnapshot();
        return 1;
    }
    if (IsBusy()) return 0;
    XWinRef self(&steps_.Window());
    XUndoPartners& partners = Partners();
    partners.DismissPassengersPanel(panels_);
    LogNotice("UNDO WHOLE PHASE");
    XUndoCursor cursor;
    const XBasicCmd* last = history.GetPrevious();
    if (!last) return 0;
    const int32_t remembered = steps_.SelectedUnit();
    XViewPicture picture;

    // The current phase has commands of its own, so only these go and the phase stays the same.
    if (last->GetTypeId() != cmdtype::kEndPhase) {
        XBusy busy(*this, XWay::kPhase);
        CaptureViewPicture(picture);
        partners.ClearSelection(panels_);
        RewindEraseBackToPhaseStart(history);
        ReplayPhaseFromSnapshot();
        views_.ClearViewRefreshQueue();
        ReconcileUnitViews(picture);
        RefreshCapitalFlags(picture);
        views_.FlushViewRefreshes();
        steps_.ForgetLastActor();
        ReselectUnit(remembered);
        countries_.RefreshMoneyMarkers();
        partners.SelectCountry(panels_, 0, 0);
        partners.RefreshChooserItemStates(panels_, game->GetPhase(), 0);
        countries_.RefreshCountryOwners();
        RewindUpdateHover();
        return 0;
    }

    // A phase boundary: the previous phase goes entirely.
    if (history.GetLastAppliedType() == 0) return 0;
    const int32_t phase = RewindPhaseLeft(*last, game->GetPhase());
    partners.ClearSelection(panels_);
    XBusy busy(*this, XWay::kPhase);
    countries_.ClearCountryMarkers();
    history.EraseLastApplied();
    // Two replays are needed. This one brings back the end of the earlier phase, and the picture
    // taken from it is the state to compare with. The second, after that phase's commands are
    // erased, brings back its start, and the views are reconciled from one to the other.
    ReplayPhaseFromSnapshot();
    RefreshDeadUnitViews();
    CaptureViewPicture(picture);
    RewindEraseBackToPhaseStart(history);
    ReplayPhaseFromSnapshot();
    views_.ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    RefreshCapitalFlags(picture);
    views_.FlushViewRefreshes();
    // Uses the phase worked out before the erase, since the command that named it no longer
    // exists.
    if (game->GetPhase() != kPhaseShowMovement) partners.SetPhase(panels_, phase);
    steps_.ForgetLastActor();
    countries_.HideNewUnitChooser();
    ReselectUnit(remembered);
    countries_.RefreshCountryOwners();
    if (game->GetPhase() == kPhaseCombat) {
        marks_.ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> spent;
        history.CollectSetupsSincePhase(spent);
        countries_.MarkSpentCountries(spent);
        partners.SelectCountry(panels_, 0, 0);
        partners.RefreshChooserItemStates(panels_, game->GetPhase(), 0);
    }
    RewindUpdateHover();
    return 0;
}

void XUndoRoom::OnRewindButton() {
    XGameData* game = steps_.Game();
    if (IsBusy() || !game) return;
    // With the chooser open on a country, the first press only closes it, unless the last thing
    // done was a purchase in that very country.
    const int32_t chooserCountry = countries_.ChooserCountry();
    if (chooserCountry != 0 && game->GetPhase() != kPhaseDisclose) {
        const XBasicCmd* last = game->GetMainHistory().GetPrevious();
        const bool purchaseThere = last && last->GetTypeId() == cmdtype::kSetup &&
                                   static_cast<const XSetupCmd*>(last)->CountryId() == chooserCountry;
        // With the chooser open on country 5 and a last purchase in country 3, this press only
        // clears the selection. Had the purchase been in country 5, it would be rewound at once.
        if (!purchaseThere) {
            Partners().SelectCountry(panels_, 0, 0);
            return;
        }
    }
    // Holding the left Alt key turns the press into a rewind of the whole phase.
    RewindPhase(IsKeyDown(plat::kScanLeftAlt, false) ? -1 : 0, false, true);
}
