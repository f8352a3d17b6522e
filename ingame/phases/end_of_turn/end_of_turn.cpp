// The end of the local side's turn: the automatic save, the recorded end of the turn, the turn
// handed to the opponent (the computer player, the other person at the same machine, the
// server), and the start of the display of the opponent's turn.
#include "ingame/phases/end_of_turn/end_of_turn.h"

#include <mutex>
#include <string>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "ingame/network/net_play.h"
#include "ingame/network/turn_send_wait_box.h"
#include "ingame/phases/end_of_turn/end_of_turn_rules.h"
#include "ingame/phases/end_of_turn/end_of_turn_screen.h"
#include "ingame/phases/first_view.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phases_room.h"
#include "ingame/ingame_sounds.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/room/invisible_camera_dialog.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/turn_handover.h"
#include "ui/modal_stack.h"
#include "ui/win.h"

namespace {

constexpr int32_t kEndTurnTipMessage = 1;
constexpr uint32_t kTurnNotStoredButtons = 4;  // OK

}  // namespace

std::string AutosavePathFor(int32_t modeFlags, int32_t localEndTurns) {
    const bool saved = (modeFlags & kModesLocal) != 0 || ((modeFlags & kModesLan) && localEndTurns > 0);
    return saved ? AutoSavePath(modeFlags) : std::string();
}

bool HidesWhileComputerPlays(int32_t hideSetting, bool windowed) {
    switch (hideSetting) {
        case 1:
            return windowed;
        case 2:
            return !windowed;
        case 3:
            return true;
        default:
            return false;
    }
}

XEndOfTurn::XEndOfTurn(XPhasesRoom& phases, XEndOfTurnScreen& screen)
    : phases_(phases), screen_{screen, screen, screen, screen, screen} {}

XGameData* XEndOfTurn::Game() const {
    return screen_.host.Game();
}

bool XEndOfTurn::MinimiseWhileComputerPlays(int32_t hideSetting) {
    plat::MainWindow* window = gEngine ? gEngine->window.get() : nullptr;
    if (!window || !window->exists()) return false;
    if (!HidesWhileComputerPlays(hideSetting, !window->mode().fullScreen)) return false;
    window->show(plat::ShowCommand::kMinimize);
    return true;
}

void XEndOfTurn::LogTurnHandover(const char* caller) const {
    XGameData* game = Game();
    if (!game) return;
    XNetGameTurns record;
    const bool recorded = GetNetPlay().GetGameTurns(game->GetGameId(), &record);
    const int32_t side = game->GetLocalSide();
    const int32_t other = game->GetOpponentSide();
    LogNotice("SendTurn from %s; player = %s, opponent = %s", caller,
              WStringToString(game->GetLocalPlayer().GetName()).c_str(),
              WStringToString(game->GetOpponent().GetName()).c_str());
    LogNotice("\t\tin history: player turn# %d, opponent turn# %d", game->CountEndTurns(side, true, false),
              game->CountEndTurns(other, true, false));
    // A game without a record on the server (every local game) has no counts to compare: zeros
    // there would read as a history that parted from the server's.
    if (!recorded) {
        LogDebug("\t\tin game_record: no record of game %d", game->GetGameId());
        return;
    }
    LogNotice("\t\tin game_record: player turn# %d, opponent turn# %d", side == 1 ? record.side1 : record.side2,
              side == 1 ? record.side2 : record.side1);
}

int XEndOfTurn::Begin() {
    if (!Game()) return 0;
    XWinRef self(&screen_.host.Window());
    phases_.SaveGameCamera();
    XNetPlay& net = GetNetPlay();
    const bool network = (Game()->GetModeFlags() & kModeNetwork) != 0;
    const int32_t gameId = Game()->GetGameId();
    const int32_t side = Game()->GetLocalSide();

    if (network && XPhasesRoom::TurnEnd().lagBoxOpen) {
        net.GetOppTurnUrgently(gameId, side);
        XPhasesRoom::SetLagBoxOpen(false);
    }
    // Nested modal loops may bring the end of the turn round again while it runs.
    if (XPhasesRoom::TurnEnd().endingTurn) return 0;
    XPhasesRoom::SetEndingTurn(true);
    CloseAllModals();
    if (network) {
        bool arrived = false;
        {
            std::lock_guard<XCriticalSection> guard(screen_.handover.SynchronizerLock());
            arrived = net.GetOppTurnUrgently(gameId, side);
        }
        if (!arrived) {
            // The turn stays open; the player ends it again later.
            XPhasesRoom::SetLagBoxOpen(true);
            screen_.host.AskPhaseTip(kEndTurnTipMessage, GetText("network_lag"), std::wstring());
            XPhasesRoom::SetLagBoxOpen(false);
            XPhasesRoom::SetEndingTurn(false);
            return 0;
        }
    }
    XPhasesRoom::SetEndingTurn(false);
    if (!Game()) return 0;

    // An end of turn recorded before a send that failed is sent again, never recorded twice.
    XHistory& main = Game()->GetMainHistory();
    const bool unsent = !main.GetCurrent() && main.EndsWithEndTurn(side);
    if (unsent) {
        LogNotice("onBeginEndTurn: sending the end of turn recorded before");
    } else {
        RecordEndOfTurn();
        if (!Game()) return 0;
    }

    const int32_t flags = Game()->GetModeFlags();
    if (!screen_.host.BothSides()) {
        if (flags & kModesLan) {
            Game()->GetMainHistory().AppendTo(Game()->GetPreviousHistory(), false, false);
            Game()->SetPhase(kPhaseShowMovement);
            return 0;
        }
        LogTurnHandover("onBeginEndTurn");
        std::string failure;
        if (!SendTurn(*Game(), &failure)) {
            if (flags & kModeNetwork) ReportUnstoredTurn(failure);
            return 0;
        }
        if (phases_.Victory().CheckForVictory(false)) return 1;
        if (!Game()) return 0;
        if (Game()->GetOpponent().IsComputer()) {
            HandTurnToComputer();
            if (!Game()) return 0;
        }
    }

    if (screen_.host.BothSides()) {
        Game()->GetMainHistory().AppendTo(Game()->GetPreviousHistory(), false, false);
        Game()->SwapPlayers();
        phases_.RequestPhase(kPhaseGuerilla);
        return 0;
    }
    if (flags & kModeNetwork) {
        // With the opponent at the table the screen stays and shows the opponent's turn as it
        // arrives, which only the movement display takes in.
        if (!HandTurnToServer() || !Game()) return 0;
    } else if (flags & kModeHotSeat) {
        if (phases_.Victory().CheckForVictory(false)) return 1;
        if (!Game()) return 0;
        SwapHotSeatSides();
        return 0;
    }
    if (Game()->GetPhase() == kPhaseEndTurn) {
        Game()->SetPhase(kPhaseShowMovement);
        LogNotice("Receiving turn...");
        // A network opponent's commands come through the chat, not the shared stream.
        if (!(flags & kModeNetwork)) PullSharedCommands(*Game());
        LogNotice("Turn received");
        screen_.flow.BeginShowMovement();
    }
    return 0;
}

void XEndOfTurn::HandTurnToComputer() {
    screen_.handover.MakeWayForComputerTurn();
    const bool minimised = MinimiseWhileComputerPlays(GetSettingInt("misc", "HideAIThinking", 0));
    screen_.handover.PlayComputerTurn();
    if (!Game()) return;
    if (minimised && GetSettingInt("misc", "MaxAfterAIThinking", 0) != 0) {
        GetIngameSounds().PlayFile("./data/new_turn.wav");
        // The player's turn waits behind the minimised window.
        if (gEngine && gEngine->window) gEngine->window->flash();
    }
}

void XEndOfTurn::RecordEndOfTurn() {
    const int32_t flags = Game()->GetModeFlags();
    if (Game()->GetPhase() != kPhaseShowMovement) {
        const std::string autosave = AutosavePathFor(flags, Game()->CountLocalEndTurns(false));
        if (!autosave.empty()) screen_.recording.WriteSaveGameFile(autosave);
        if (XBattlefieldView* view = GetBattlefieldView()) view->GetCameraState(Game()->savedCamera.data());
    }
    screen_.recording.SelectCountry(0, 0);
    screen_.recording.ClearSelection();
    const int32_t side = Game()->GetLocalSide();
    screen_.recording.AddCommand(std::make_unique<XEndPhaseCmd>(Game()->GetPhase(), kPhaseEndTurn, side));
    screen_.recording.ApplyPendingCommand();
    if (!Game()) return;
    Game()->SetPhase(kPhaseEndTurn);
    screen_.recording.EnableEndPhase(false);
    screen_.recording.ClearCountryMarkers();
    screen_.recording.ClearHoverMarks();
    screen_.recording.AddCommand(std::make_unique<XEndTurnCmd>(side));
    screen_.recording.TakePhaseSnapshot();
}

bool XEndOfTurn::TurnAwaitsSending() const {
    const XGameData* game = Game();
    if (!game || !(game->GetModeFlags() & kModeNetwork) || game->GetPhase() != kPhaseEndTurn) return false;
    const XHistory& main = game->GetMainHistory();
    return !main.GetCurrent() && main.EndsWithEndTurn(game->GetLocalSide());
}

void XEndOfTurn::ReportUnstoredTurn(const std::string& why) {
    XWinRef self(&screen_.host.Window());
    LogError("onBeginEndTurn: the turn was not sent, it could not be stored: %s", why.c_str());
    screen_.host.AskFlowBox(FormatText(GetText("turn_not_stored"), NarrowToWString(why)), kTurnNotStoredButtons);
    // The end-phase button ends the turn again once the player has made room.
    if (Game()) screen_.recording.EnableEndPhase(TurnAwaitsSending());
}

int XEndOfTurn::EndTurnAgain() {
    if (!TurnAwaitsSending()) return 0;
    XWinRef self(&screen_.host.Window());
    screen_.flow.BeginEndTurn();
    return TurnAwaitsSending() ? 0 : 1;
}

bool XEndOfTurn::HandTurnToServer() {
    XNetPlay& net = GetNetPlay();
    if (screen_.handover.PlayersOnline() != 2) {
        if (!phases_.Victory().CheckForVictory(false) && Game()) screen_.handover.LeaveUpdatingTurns();
        return false;
    }
    XGameData& game = *Game();
    XNetGameTurns record;
    game.chessClockLimit = net.GetGameTurns(game.GetGameId(), &record) ? static_cast<float>(record.chessClock) : 0.0f;
    XPhasesRoom::SetEndingTurn(true);
    net.UpdateTurns(true, game.GetGameId(), std::string());
    LogNotice("!-!-!-!-! Sending turn !-!-!-!-!-!");
    if (net.IsPersonaGame()) {
        screen_.handover.ParkCameraForComputer();
        XBattlefieldView* view = GetBattlefieldView();
        if (view && view->IsCameraFlying()) (new XInvisibleCameraDialog())->DoModal(true);
        screen_.handover.RequestPersonaTurn();
        screen_.handover.SetComputerPlaysToEnd(GetSettingInt("misc", "AIPlayUntilTheEnd", 0) == 1);
    }
    // The turn is said to be sent only once the server has it; until then the screen says it is
    // kept and on its way (a lost connection asks over that whether to reconnect).
    const int32_t gameId = game.GetGameId();
    if (net.TurnSendState(gameId) == XTurnSendState::kSending && screen_.host.Window().parent) {
        XWinRef self(&screen_.host.Window());
        (new XTurnSendWaitBox(gameId))->DoModal(true);
        if (!Game()) return false;
    }
    if (net.TurnSendState(gameId) == XTurnSendState::kSent) {
        LogNotice("turn of game %d sent", gameId);
        screen_.host.AskPhaseTip(kEndTurnTipMessage, GetText("opponent_turn"), std::wstring());
    } else {
        LogNotice("turn of game %d kept, to be sent when the server can be reached", gameId);
        screen_.host.AskPhaseTip(kEndTurnTipMessage, GetText("turn_kept"), std::wstring());
    }
    XPhasesRoom::SetEndingTurn(false);
    return true;
}

void XEndOfTurn::SwapHotSeatSides() {
    XBattlefieldView* view = GetBattlefieldView();
    screen_.swap.RemoveHistoryModels();
    screen_.swap.ClearAllUnitModels();
    if (view) view->GetCameraState(Game()->savedCamera.data());
    if (!screen_.swap.SwapGames()) {
        LogError("SwapHotSeatSides: no game of the other side");
        return;
    }
    XGameData& game = *Game();
    if (view) view->SetGameData(&game.GetGrid(), &game.GetCountries(), true);
    screen_.swap.RefreshCountryOwners(false);
    // The side's kept view (the start view until its first turn ends). A game that keeps none
    // (its block still holds the mark, which as a matrix would put the camera at the world's
    // corner, looking nowhere) shows the side's own capital instead.
    if (view) {
        if (HasKeptCamera(game)) {
            view->SetCameraState(game.savedCamera.data());
        } else {
            ShowFirstView(*view, game);
        }
    }
    screen_.swap.RefreshAllCapitals();
    screen_.swap.RefreshAllUnitViews();
    screen_.swap.RefreshCountryOwners(true);
    PullSharedCommands(game);
    screen_.flow.BeginShowMovement();
    screen_.swap.RenewChooserAndPanels();
}
