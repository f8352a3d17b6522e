// The screen's side of the network room: the answers the front end, the lobby and the rooms beside
// it ask of the screen, passed to the room; the opponent arriving at the table; and the link that
// answers what the room asks of the screen.
#include <memory>

#include "core/base/user_data/log.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/view/room/view_room.h"
#include "model/game_data.h"

int32_t XGameMain::GetPlayersOnlineState() {
    return networkRoom.PlayersOnlineState();
}

bool XGameMain::IsWatchedByObserver() {
    return networkRoom.IsWatchedByObserver();
}

void XGameMain::StopWaitingForOpponent() {
    // The player waited in the disclose phase for the opponent: the phase can end now.
    if (game && game->GetPhase() == kPhaseDisclose && phasesRoom.Flow().waitingForOpponent && DisclosedMoneySpent())
        EndDisclosePhase();
    phasesRoom.SetWaitingForOpponent(false);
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

// What the network room asks of the screen, answered from the screen's records and its own steps.
// The time-out's steps go through the screen's own handlers.
class XGameMain::XNetworkLink final : public XNetworkScreen {
public:
    explicit XNetworkLink(XGameMain& screen) : screen_(screen) {}

    XWin& Window() override { return screen_; }
    XGameData* GetGame() const override { return screen_.game.get(); }
    XGameData* PersonaCopy() const override { return screen_.aiGame.get(); }
    XComputerPlayerRoom& ComputerPlayer() override { return screen_.computerPlayerRoom; }

    bool IsExiting() const override { return screen_.IsExiting(); }
    bool IsGameOver() const override { return screen_.IsGameOver(); }
    bool ShowsBothSides() const override { return screen_.screenMode.bothSidesMode != 0; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }
    bool IsPlaybackPaused() const override { return screen_.Pipeline().IsPaused(); }
    bool HoldsUnsentTurn() const override { return screen_.phasesRoom.EndOfTurn().TurnAwaitsSending(); }

    void RelayoutHeader() override { screen_.hudRoom.LayoutHeader(); }
    void ForgetWaitForOpponent() override { screen_.phasesRoom.SetWaitingForOpponent(false); }
    void TakeBackForTimeOut() override { screen_.RewindPhase(0, true, false); }
    void EndTurnForTimeOut() override { screen_.onBeginEndTurn(); }
    void ReturnCameraAfterPersona() override { screen_.viewRoom.SetCameraReturnPending(true); }
    void ShowPersonaMovement() override {
        screen_.ClearSelection();
        screen_.game->SetPhase(kPhaseShowMovement);
        screen_.hud->UpdatePhaseTitle();
        LogNotice("Show Movement");
    }

private:
    XGameMain& screen_;
};

std::unique_ptr<XNetworkScreen> XGameMain::MakeNetworkLink(XGameMain& screen) {
    return std::make_unique<XNetworkLink>(screen);
}
