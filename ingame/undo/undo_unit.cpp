// Taking back one unit's latest action, or its shots, and telling the opponent about it.
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/network/net_play.h"
#include "ingame/undo/undo_countries.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_steps.h"
#include "ingame/undo/undo_support.h"
#include "ingame/undo/undo_view_queue.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "ui/win.h"

namespace {

// Takes a command back without reversing it: the command is erased from the main history, the
// phase's snapshot is restored and the remaining commands are applied again. The undo button,
// UndoFire and the opponent's XCmdUndo all reach UndoUnit, the last one quietly so that it is not
// sent back. An interactive undo also pictures the view beforehand and reconciles it afterwards,
// with modal waits in between. UndoWeaponOf yields -1 for no command or one that is not kFire2.
int32_t UndoWeaponOf(const XBasicCmd* fire) {
    if (!fire || fire->GetTypeId() != cmdtype::kFire2) return -1;
    return static_cast<const XFire2Cmd*>(fire)->Weapon();
}

// In these phases UndoUnit leaves out the refresh of the country owners.
bool UndoIsPurchasePhase(int32_t phase) {
    return phase == kPhaseGuerilla || phase == kPhaseDisclose || phase == kPhaseDeployment;
}

}  // namespace

int XUndoRoom::UndoUnit(int32_t unitId, const XBasicCmd* fire, const XBasicCmd* secondFire, bool quiet,
                        bool interactive) {
    XGameData* game = steps_.Game();
    // Modal waits run frames, so a click or a received undo can arrive in the middle of one;
    // either way being busy turns it away.
    if (IsBusy() || !game) return 0;
    XWinRef self(&steps_.Window());
    XUndoPartners& partners = Partners();
    // Read before the selection is cleared, since ReselectUnit needs it at the end. It may be
    // another unit than the one undone.
    const int32_t remembered = steps_.SelectedUnit();
    if (interactive) partners.ClearSelection(panels_);

    XHistory& history = game->GetMainHistory();
    const XUnit* unit = game->GetUnit(unitId);
    const XBasicCmd* latest = unit ? history.GetUnitCommand(unitId) : nullptr;
    if (!latest) return 0;
    LogNotice("Undo (Rollback) for unit %d", unitId);
    if (!quiet) {
        AnnounceUndo(unitId, UndoWeaponOf(fire));
        if (secondFire) AnnounceUndo(unitId, UndoWeaponOf(secondFire));
    }

    steps_.StopCameraFlight();
    XUndoCursor cursor;
    // Read now because latest points to a command in the history, and that command may be the one
    // erased below.
    const int32_t removedType = latest->GetTypeId();
    XBusy busy(*this, XWay::kUnit);
    XViewPicture picture;

    if (interactive) {
        partners.DismissPassengersPanel(panels_);
        // baseId is taken as the carrier only while the unit is carried; the camera then goes to
        // the carrier. A unit standing by itself draws the camera only when it is out of view.
        const int32_t carrier = unit->carried ? unit->baseId : 0;
        if (carrier != 0) {
            partners.FocusCamera(panels_, carrier, false);
            partners.WaitForCamera(panels_);
        } else if (!partners.IsObjectInView(unitId)) {
            partners.FocusCamera(panels_, unitId, false);
            partners.WaitForCamera(panels_);
        }
        // The wait ran frames: the game may have been left meanwhile.
        game = steps_.Game();
        if (!game) return 0;
        // Must come after the wait and before the erasing, so that the picture holds the state the
        // undo is about to change.
        CaptureViewPicture(picture);
    }

    XHistory& main = game->GetMainHistory();
    // Given shots are erased by themselves, and the unit's other commands stay; without them the
    // unit's latest command goes.
    if (fire || secondFire) {
        main.EraseCommand(fire);
        main.EraseCommand(secondFire);
    } else {
        main.EraseUnitCommand(unitId);
    }
    // The restore has to precede the replay: the remaining commands start from the phase's
    // beginning, not from a state that already contains them.
    RestorePhaseSnapshot();
    main.ReplayDroppingFailures();
    // The restore and replay have set the units' values anew, so the movement points the click
    // took are taken again.
    steps_.TakeShootersMoves();
    if (!interactive) return 1;

    // Refreshes queued before the undo belong to the old state, so they are dropped before the
    // reconciling and the flush.
    views_.ClearViewRefreshQueue();
    ReconcileUnitViews(picture);
    views_.FlushViewRefreshes();
    RefreshCapitalFlags(picture);
    if (!UndoIsPurchasePhase(game->GetPhase())) countries_.RefreshCountryOwners();
    if (removedType == cmdtype::kMove) {
        partners.Delay(panels_, kUndoMoveDelayMs);
        if (!steps_.Game()) return 0;
        if (!partners.IsObjectInView(unitId)) partners.FocusCamera(panels_, unitId, false);
    }
    // Given back ahead of the reselection, so that SelectUnit runs with the room idle.
    busy.Release();
    ReselectUnit(remembered);
    return 0;
}

int XUndoRoom::UndoFire(int32_t unitId, int32_t weapon, bool interactive, bool quiet) {
    LogNotice("XGameMain::UndoFire, unit = %d, nWeap = %d", unitId, weapon);
    XGameData* game = steps_.Game();
    const XUnit* unit = game ? game->GetUnit(unitId) : nullptr;
    if (unit && game->GetMainHistory().FindFire(unitId, weapon) != 0) {
        const XHistory& history = game->GetMainHistory();
        // With damage2 above 0 the shots are erased one by one: weapon -1 hands over shots 0 and
        // 1, weapon 1 only that shot. Otherwise UndoUnit gets no shot and takes the unit's latest
        // command, whatever its type.
        if (unit->damage2 > 0) {
            if (weapon == -1) {
                UndoUnit(unitId, history.FindFireCommand(unitId, 0), history.FindFireCommand(unitId, 1), quiet,
                         interactive);
            } else {
                UndoUnit(unitId, history.FindFireCommand(unitId, weapon), nullptr, quiet, interactive);
            }
        } else {
            UndoUnit(unitId, nullptr, nullptr, quiet, interactive);
        }
    }
    LogNotice("XGameMain::UndoFire end");
    return 0;
}

void XUndoRoom::OnUndoButton() {
    const int32_t selected = steps_.SelectedUnit();
    if (selected == 0) return;
    UndoUnit(selected, nullptr, nullptr, false, true);
    steps_.ForgetLastActor();
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

void XUndoRoom::ReselectUnit(int32_t unitId) {
    XGameData* game = steps_.Game();
    // The unit is looked up again because the undo may have taken back the very command that
    // created it.
    if (unitId != 0 && game && game->GetUnit(unitId)) {
        steps_.SelectUnit(unitId);
    } else {
        Partners().ClearSelection(panels_);
    }
}

void XUndoRoom::AnnounceUndo(int32_t unitId, int32_t weapon) {
    XGameData* game = steps_.Game();
    if (!game || !(game->GetModeFlags() & kModeNetwork)) return;
    // The rule by which the player's own commands go out: an undo must never reach a peer that
    // was not sent the commands it takes back (a built-in persona plays from its own copy).
    XNetPlay& net = GetNetPlay();
    // One player online with an observer watching still sends the undo; two players in a persona
    // game without an observer do not.
    const bool opponentPresent = steps_.PlayersOnline() == 2 && !net.IsPersonaGame();
    if (!opponentPresent && !steps_.IsWatchedByObserver()) return;
    XCmdUndo undo(unitId, weapon);
    XMemoryStream stream(kSnapshotBytes);
    if (!undo.Write(stream)) {
        LogError("XGameMain::AnnounceUndo: the undo of unit %d could not be written", unitId);
        return;
    }
    std::vector<uint8_t> frames(static_cast<size_t>(stream.Size()));
    // Writing left the position at the end, so the stream is rewound before its bytes are copied
    // out.
    stream.Seek(0, 0);
    if (!frames.empty()) stream.Read(frames.data(), static_cast<int32_t>(frames.size()));
    net.SendHistoryChunk(std::to_string(game->GetGameId()), frames, std::string());
}

int XUndoRoom::ApplyReceivedUndo(int32_t unitId, int32_t weapon, bool interactive) {
    XGameData* game = steps_.Game();
    if (!game) return 0;
    // The opponent may take back only its own commands, and only those of the turn being shown.
    if (game->GetPhase() != kPhaseShowMovement) {
        LogError("XCmdUndo refused: unit %d, weapon %d outside the display of the opponent's moves", unitId, weapon);
        return 0;
    }
    // Ids up to 0 name no unit but the mode of a rewind: 0 takes back the last command, -1 the
    // whole phase. The answer is 1 whatever RewindPhase returns.
    if (unitId <= 0) {
        RewindPhase(unitId, true, interactive);
        return 1;
    }
    const XUnit* unit = game->GetUnit(unitId);
    // A player is shown the opponent's turns; an observer the turn of the side now to move, told
    // by the ends of turns applied so far. Neutral units belong to no turn.
    int32_t shownSide = game->GetOpponentSide();
    if (game->GetModeFlags() & kModeObserving) {
        const int32_t ended1 = game->CountEndTurns(1, true, true);
        const int32_t ended2 = game->CountEndTurns(2, true, true);
        // Whoever is not side 1 here counts as side 2, so the unit check below compares with one
        // of these two.
        shownSide = IsSideToMove(1, ended1, ended2) ? 1 : 2;
    }
    if (!unit || unit->side != shownSide) {
        LogError("XCmdUndo refused: unit %d is not a unit of the side whose turn is shown", unitId);
        return 0;
    }
    if (weapon == -1) {
        UndoUnit(unitId, nullptr, nullptr, true, interactive);
    } else {
        // UndoFire takes interactive before quiet, the reverse of UndoUnit above; both are bools,
        // so a swap would still compile.
        UndoFire(unitId, weapon, interactive, true);
    }
    return 1;
}
