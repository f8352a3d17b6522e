// The network status of the tick: the turn and watch indicators, the chess clock of a network
// game, the warning that a chess clock has run out, and the time-out at the clock's end.
#include <memory>

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/network/chess_clock_status.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "ingame/network/turn_indicators.h"
#include "ingame/ingame_sounds.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/ui_clock.h"

namespace {

// A record's in-game limit above two hours is no limit.
constexpr int32_t kUnlimitedClockMinutes = 120;
constexpr uint32_t kClockLabelColour = 0xFFFFFF00;
constexpr int32_t kClockLabelTop = 60;

bool IsLimitedClock(const XNetGameTurns& record) {
    return record.chessClock / 60 <= kUnlimitedClockMinutes;
}

}  // namespace

void XNetworkRoom::SetUpChessClockLabel() {
    XGameData* game = screen_.GetGame();
    if (!game || (game->GetModeFlags() & kModeNetwork) == 0 || clockLabel_) return;
    XNetGameTurns record;
    if (!GetNetPlay().GetGameTurns(game->GetGameId(), &record) || !IsLimitedClock(record)) return;
    clockShownSeconds_ = -1000000;
    if (screen_.ShowsBothSides()) return;
    clockLabel_ = new XTextCtrl(std::wstring(), kClockLabelColour, gUIFonts[1], -1);
    screen_.Window().AddChild(clockLabel_, true);
}

void XNetworkRoom::DestroyChessClockLabel() {
    if (!clockLabel_) return;
    clockLabel_->Destroy();
    clockLabel_ = nullptr;
}

void XNetworkRoom::UpdateStatus() {
    XGameData* game = screen_.GetGame();
    if (!game || game->GetModeFlags() != kModeNetwork || screen_.IsGameOver()) return;
    if (game->chessClockLimit >= kUnlimitedChessClock) return;
    ApplyTurnIndicators(NetworkTurnIndicators(game->IsLocalTurn(), game->GetPhase() == kPhaseShowMovement,
                                              game->GetGodMode() != 0));
    UpdateWatchIndicator(PlayersOnlineState());
    XNetPlay& net = GetNetPlay();
    XNetGameTurns record;
    if (!net.GetGameTurns(game->GetGameId(), &record)) return;
    const bool showMovement = game->GetPhase() == kPhaseShowMovement;
    if (IsLimitedClock(record)) CountDownChessClock(showMovement);
    WarnOfChessClockOut(record);
    game = screen_.GetGame();
    if (!game) return;
    if (!showMovement && game->chessClockLimit < 0.0f && !timeOutHandled_) TimeOutTurn();
}

void XNetworkRoom::CountDownChessClock(bool showMovement) {
    XGameData* game = screen_.GetGame();
    XNetPlay& net = GetNetPlay();
    XClockFrame frame;
    frame.delta = UIClock().FrameStep();
    frame.serverSessionOn = net.HasGameServer() && net.IsServerSessionOn();
    frame.presence = PlayersOnlineState();
    frame.localSide = game->GetLocalSide();
    frame.side1EndTurns = game->CountEndTurns(1, true, false);
    frame.showMovement = showMovement;
    frame.localToMove = game->IsLocalTurn();
    frame.personaGame = net.IsPersonaGame();
    frame.playbackPaused = screen_.IsPlaybackPaused();
    frame.beepTime = GetSettingInt("network", "BeepTime", kDefaultBeepTime);
    const XClockStep step = StepChessClock(game->chessClockLimit, clockShownSeconds_, frame);
    game->chessClockLimit = step.clock;
    if (step.textChanged) {
        if (clockLabel_) {
            clockLabel_->SetText(step.text);
            clockLabel_->SetColor(0xFF000000u | step.colour);
            clockLabel_->MoveToInParent((screen_.Window().GetWidth() - clockLabel_->GetWidth()) / 2,
                                        kClockLabelTop);
        }
        if (step.beep) GetIngameSounds().PlayFile("./data/beep.wav");
    }
}

void XNetworkRoom::TimeOutTurn() {
    if (timeOutHandled_) return;
    // Marked first: the dialogs closed and the end of the turn run nested loops whose ticks must
    // not time the turn out again.
    timeOutHandled_ = true;
    XWinRef self(&screen_.Window());
    screen_.ForgetWaitForOpponent();
    if (XWin* dialog = FrontModal()) dialog->Close(1);
    XGameData* game = screen_.GetGame();
    if (!game) return;
    XHistory& history = game->GetMainHistory();
    const int32_t side = game->GetLocalSide();
    if (game->CountLocalEndTurns(true) == 0 && game->GetObligedDisclosures() > 0 && !history.IsSurrendered(side)) {
        LogNotice("Time-out in the first turn with obliged set-ups: side %d surrenders", side);
        history.AddAndApply(std::make_unique<XSurrenderCmd>(side), true);
    }
    if (game->GetPhase() == kPhaseDisclose) {
        // The disclosure the time ran out on, and what was bought with its money, are taken back;
        // a purchase into a country without disclosure money is the player's own and stays.
        // Each pass takes one command away; a rewind that takes none ends the roll-back.
        for (int32_t applied = history.CountApplied(); game && applied > 0; applied = history.CountApplied()) {
            const XBasicCmd* last = history.GetPrevious();
            if (!last) break;
            const int32_t type = last->GetTypeId();
            if (type == cmdtype::kSetup) {
                const XCountry* country = game->GetCountry(static_cast<const XSetupCmd*>(last)->CountryId());
                if (!country || country->disclosureMoney == 0) break;
            } else if (type != cmdtype::kDiscloseCountry) {
                break;
            }
            screen_.TakeBackForTimeOut();
            game = screen_.GetGame();
            if (type == cmdtype::kDiscloseCountry || !game || history.CountApplied() >= applied) break;
        }
    }
    if (!screen_.GetGame()) return;
    LogNotice("The chess clock ran out: the turn of side %d ends", side);
    screen_.EndTurnForTimeOut();
}
