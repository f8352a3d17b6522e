// The screen's side of the network room: the answers the front end, the lobby and the rooms beside
// it ask of the screen, passed to the room; the opponent arriving at the table; and what the room
// asks of the screen.
#include "core/base/user_data/log.h"
#include "ingame/computer_player_state.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "model/game_data.h"

int32_t XGameMain::GetPlayersOnlineState() {
    return networkRoom.PlayersOnlineState();
}

bool XGameMain::IsWatchedByObserver() {
    return networkRoom.IsWatchedByObserver();
}

void XGameMain::RequestPersonaTurn() {
    networkRoom.RequestPersonaTurn();
}

void XGameMain::StopWaitingForOpponent() {
    // The player waited in the disclose phase for the opponent: the phase can end now.
    if (game && game->GetPhase() == kPhaseDisclose && phaseFlow.waitingForOpponent && DisclosedMoneySpent())
        EndDisclosePhase();
    phaseFlow.waitingForOpponent = 0;
}

void XGameMain::StopAIThread() {
    XPipelineRoom::SetObserverCatchUp(0);
    networkRoom.EndPersonaGame();
    RemoveFromParent();
}

int XGameMain::ReportProblem(int32_t reason) {
    return networkRoom.ReportProblem(reason);
}

int XGameMain::ReportBrokenGame(int32_t gameId, int32_t reason) {
    return networkRoom.ReportBrokenGame(gameId, reason);
}

bool XGameMain::RecordClockTimeLeft() {
    return networkRoom.RecordClockTimeLeft();
}

bool XGameMain::RecordLocalSideToMove() {
    return networkRoom.RecordLocalSideToMove();
}

bool XGameMain::ShowsBothSides() const {
    return screenMode.bothSidesMode != 0;
}

bool XGameMain::InWatchMode() const {
    return screenMode.watchMode != 0;
}

bool XGameMain::IsPlaybackPaused() const {
    return pipelineRoom.IsPaused();
}

bool XGameMain::HoldsUnsentTurn() const {
    return TurnAwaitsSending();
}

void XGameMain::ForgetWaitForOpponent() {
    phaseFlow.waitingForOpponent = 0;
}

void XGameMain::TakeBackForTimeOut() {
    RewindPhase(0, true, false);
}

void XGameMain::EndTurnForTimeOut() {
    onBeginEndTurn();
}

void XGameMain::ReturnCameraAfterPersona() {
    pipelineRoom.SetCameraReturnPending(true);
}

void XGameMain::ShowPersonaMovement() {
    ClearSelection();
    game->SetPhase(kPhaseShowMovement);
    hud->UpdatePhaseTitle();
    LogNotice("Show Movement");
}
