// Rewinding: the last applied command goes whoever made it, a phase boundary is stepped back
// over, and the whole phase can go at once.
#include <vector>

#include "core/base/user_data/log.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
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

void RewindEraseBackToPhaseStart(XHistory& history) {
    while (history.HasUndoableCommand()) history.EraseLastApplied();
}

void RewindUpdateHover() {
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

}  // namespace

void XUndoRoom::ReplayPhaseFromSnapshot() {
    RestorePhaseSnapshot();
    screen_.Game()->GetMainHistory().RedoTillNext(false);
    screen_.TakeShootersMoves();
}

int XUndoRoom::RewindPhase(int32_t mode, bool quiet, bool interactive) {
    screen_.StopCameraFlight();
    if (!quiet) AnnounceUndo(mode, -1);
    if (mode < 0) return UndoWholePhase(interactive);
    XGameData* game = screen_.Game();
    if (!game) return 0;
    XHistory& history = game->GetMainHistory();
    if (!interactive) {
        history.EraseLastApplied();
        ReplayPhaseFromSnapshot();
        return 1;
    }
    if (IsBusy()) return 0;
    XWinRef self(&screen_.Window());
    XUndoPartners& partners = Partners();
    partners.DismissPassengersPanel(screen_);
    const XBasicCmd* last = history.GetPrevious();
    if (!last) return 0;

    if (!history.HasUndoableCommand()) {
        // A phase boundary: step back into the phase the end-phase command left.
        const int32_t phase = RewindPhaseLeft(*last, game->GetPhase());
        if (history.GetLastAppliedType() == 0) return 0;
        LogNotice("REWIND THRU PHASE");
        XUndoCursor cursor;
        const int32_t remembered = screen_.SelectedUnit();
        history.EraseLastApplied();
        RewindThroughPhase(phase);
        ReselectUnit(remembered);
        return 0;
    }

    LogNotice("REWIND");
    XUndoCursor cursor;
    XBusy busy(*this, XWay::kPhase);
    const int32_t actor = last->GetActiveUnit();
    if (const XCountry* country = game->GetCountries().FindByUid(actor)) {
        partners.FocusCountry(screen_, country->id, false);
    } else if (const XUnit* unit = game->GetUnit(actor)) {
        if (unit->carried && unit->baseId != 0) {
            partners.FocusCamera(screen_, unit->baseId, false);
        } else if (!partners.IsObjectInView(actor)) {
            partners.FocusCamera(screen_, actor, false);
        }
    }
    partners.WaitForCamera(screen_);
    // The wait ran frames: the game may have been left meanwhile.
    game = screen_.Game();
    if (!game) return 0;

    XViewPicture picture;
    CaptureViewPicture(picture);
    XHistory& current = game->GetMainHistory();
    last = current.GetPrevious();
    if (!last) return 0;
    const int32_t removedType = last->GetTypeId();
    int32_t setupCountry = 0;
    int32_t setupGroup = 0;
    if (removedType == cmdtype::kSetup) {
        const auto& setup = static_cast<const XSetupCmd&>(*last);
        setupCountry = setup.CountryId();
        if (const UNIT* desc = GetUnitDesc(setup.UnitType())) setupGroup = desc->group;
    }
    const int32_t remembered = screen_.SelectedUnit();
    partners.ClearSelection(screen_);
    current.EraseLastApplied();
    ReplayPhaseFromSnapshot();

    screen_.ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    screen_.FlushViewRefreshes();
    RefreshCapitalFlags(picture);
    if (removedType == cmdtype::kSetup) {
        partners.SelectCountry(screen_, setupCountry, -1);
        partners.ShowChooserTab(screen_, setupGroup);
        partners.ShowCountryPanel(screen_, setupCountry, true);
    } else if (removedType == cmdtype::kDiscloseCountry) {
        partners.SelectCountry(screen_, 0, 0);
    }
    screen_.ForgetLastActor();
    ReselectUnit(remembered);
    if (RewindIsPurchasePhase(game->GetPhase())) {
        screen_.RefreshMoneyMarkers();
        const int32_t chosenType = partners.GetChooserUnitType(screen_);
        if (chosenType != 43) partners.HighlightSetupHexes(screen_, screen_.ChooserCountry(), chosenType, true);
    }
    screen_.RefreshCountryOwners();
    if (removedType == cmdtype::kMove) {
        partners.Delay(screen_, kUndoMoveDelayMs);
        if (!screen_.Game()) return 0;
        if (!partners.IsObjectInView(actor)) partners.FocusCamera(screen_, actor, false);
    }
    RewindUpdateHover();
    return 0;
}

void XUndoRoom::RewindThroughPhase(int32_t phase) {
    XGameData* game = screen_.Game();
    if (!game) return;
    XBusy busy(*this, XWay::kPhase);
    XUndoPartners& partners = Partners();
    XHistory& history = game->GetMainHistory();
    screen_.ClearCountryMarkers();
    XViewPicture picture;
    CaptureViewPicture(picture);
    ReplayPhaseFromSnapshot();
    RefreshDeadUnitViews();
    RefreshCapitalFlags(picture);
    if (game->GetPhase() != kPhaseShowMovement) partners.SetPhase(screen_, phase);
    screen_.ForgetLastActor();
    screen_.HideNewUnitChooser();
    screen_.RefreshCountryOwners();
    if (game->GetPhase() == kPhaseCombat) {
        screen_.ClearCountryMarkers();
        screen_.ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> spent;
        history.CollectSetupsSincePhase(spent);
        screen_.MarkSpentCountries(spent);
        partners.SelectCountry(screen_, 0, 0);
        partners.RefreshChooserItemStates(screen_, game->GetPhase(), 0);
    }
    RewindUpdateHover();
}

int XUndoRoom::UndoWholePhase(bool interactive) {
    XGameData* game = screen_.Game();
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
    if (IsBusy()) return 0;
    XWinRef self(&screen_.Window());
    XUndoPartners& partners = Partners();
    partners.DismissPassengersPanel(screen_);
    LogNotice("UNDO WHOLE PHASE");
    XUndoCursor cursor;
    const XBasicCmd* last = history.GetPrevious();
    if (!last) return 0;
    const int32_t remembered = screen_.SelectedUnit();
    XViewPicture picture;

    if (last->GetTypeId() != cmdtype::kEndPhase) {
        XBusy busy(*this, XWay::kPhase);
        CaptureViewPicture(picture);
        partners.ClearSelection(screen_);
        RewindEraseBackToPhaseStart(history);
        ReplayPhaseFromSnapshot();
        screen_.ClearViewRefreshQueue();
        ReconcileUnitViews(picture);
        RefreshCapitalFlags(picture);
        screen_.FlushViewRefreshes();
        screen_.ForgetLastActor();
        ReselectUnit(remembered);
        screen_.RefreshMoneyMarkers();
        partners.SelectCountry(screen_, 0, 0);
        partners.RefreshChooserItemStates(screen_, game->GetPhase(), 0);
        screen_.RefreshCountryOwners();
        RewindUpdateHover();
        return 0;
    }

    // A phase boundary: the previous phase goes entirely.
    if (history.GetLastAppliedType() == 0) return 0;
    const int32_t phase = RewindPhaseLeft(*last, game->GetPhase());
    partners.ClearSelection(screen_);
    XBusy busy(*this, XWay::kPhase);
    screen_.ClearCountryMarkers();
    history.EraseLastApplied();
    ReplayPhaseFromSnapshot();
    RefreshDeadUnitViews();
    CaptureViewPicture(picture);
    RewindEraseBackToPhaseStart(history);
    ReplayPhaseFromSnapshot();
    screen_.ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    RefreshCapitalFlags(picture);
    screen_.FlushViewRefreshes();
    if (game->GetPhase() != kPhaseShowMovement) partners.SetPhase(screen_, phase);
    screen_.ForgetLastActor();
    screen_.HideNewUnitChooser();
    ReselectUnit(remembered);
    screen_.RefreshCountryOwners();
    if (game->GetPhase() == kPhaseCombat) {
        screen_.ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> spent;
        history.CollectSetupsSincePhase(spent);
        screen_.MarkSpentCountries(spent);
        partners.SelectCountry(screen_, 0, 0);
        partners.RefreshChooserItemStates(screen_, game->GetPhase(), 0);
    }
    RewindUpdateHover();
    return 0;
}

void XUndoRoom::OnRewindButton() {
    XGameData* game = screen_.Game();
    if (IsBusy() || !game) return;
    // With the chooser open on a country, the first press only closes it, unless the last thing
    // done was a purchase in that very country.
    const int32_t chooserCountry = screen_.ChooserCountry();
    if (chooserCountry != 0 && game->GetPhase() != kPhaseDisclose) {
        const XBasicCmd* last = game->GetMainHistory().GetPrevious();
        const bool purchaseThere = last && last->GetTypeId() == cmdtype::kSetup &&
                                   static_cast<const XSetupCmd*>(last)->CountryId() == chooserCountry;
        if (!purchaseThere) {
            Partners().SelectCountry(screen_, 0, 0);
            return;
        }
    }
    RewindPhase(IsKeyDown(plat::kScanLeftAlt, false) ? -1 : 0, false, true);
}
