// The victory screen's and the quick menu's questions, answered over the running in-game screen.
// Without a screen or a game every answer is the one of a program with no game on screen.
#include <memory>

#include "frontend/root/ingame_links.h"
#include "ingame/game_screen.h"
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "ingame/network/net_play.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/game_data.h"

namespace {

// Looked up afresh on each call, so no answer rests on a screen that has been closed since.
XGameScreen* Screen() {
    return CurrentGameScreen();
}

// Null both without a screen and with a screen that holds no game. A non-null result therefore
// proves Screen() non-null too, which the clock, side-to-move and surrender methods rely on.
XGameData* GameEndSideGame() {
    XGameScreen* screen = Screen();
    return screen ? screen->GetGame() : nullptr;
}

}  // namespace

bool XGameEndSide::HasGame() {
    return GameEndSideGame() != nullptr;
}

int32_t XGameEndSide::ModeFlags() {
    XGameData* game = GameEndSideGame();
    return game ? game->GetModeFlags() : 0;
}

int32_t XGameEndSide::Phase() {
    XGameData* game = GameEndSideGame();
    return game ? game->GetPhase() : 0;
}

int32_t XGameEndSide::GameType() {
    XGameData* game = GameEndSideGame();
    return game ? game->GetGameType() : 0;
}

// Side 1 is the answer without a game, where the other numbers here fall back to 0.
int32_t XGameEndSide::LocalSide() {
    XGameData* game = GameEndSideGame();
    return game ? game->GetLocalSide() : 1;
}

int32_t XGameEndSide::CountLocalEndTurns() {
    XGameData* game = GameEndSideGame();
    return game ? game->CountLocalEndTurns(false) : 0;
}

int32_t XGameEndSide::CountSideOneEndTurnsBefore() {
    XGameData* game = GameEndSideGame();
    return game ? game->CountEndTurns(1, false, true) : 0;
}

// True without a game. The short circuit also keeps a null Screen() from being dereferenced.
bool XGameEndSide::ChessClockTimeLeft() {
    return !GameEndSideGame() || Screen()->RecordClockTimeLeft();
}

bool XGameEndSide::IsLocalSideToMove() {
    return !GameEndSideGame() || Screen()->RecordLocalSideToMove();
}

// Without a screen nothing counts as saved, so the answer is false.
bool XGameEndSide::SavedSinceLastAction() {
    XGameScreenMenu* menu = Screen();
    return menu && menu->IsGameSaved();
}

void XGameEndSide::ShowStatistics() {
    if (XGameScreenMenu* menu = Screen()) menu->ShowStatistics();
}

// Each call makes a new dialog for the caller, which has to expect null when there is no game.
XDialog* XGameEndSide::MakeStatistics() {
    XGameData* game = GameEndSideGame();
    return game ? new XTolvStatsDialog(0, game) : nullptr;
}

void XGameEndSide::ShowObjectives() {
    if (XGameScreenMenu* menu = Screen()) menu->OnShowObjectives();
}

void XGameEndSide::ShowHelp() {
    if (XGameScreenMenu* menu = Screen()) menu->OnHelp();
}

void XGameEndSide::SaveGameDialog() {
    if (XGameScreenMenu* menu = Screen()) menu->SaveGameDialog();
}

void XGameEndSide::LoadGameDialog() {
    if (XGameScreenMenu* menu = Screen()) menu->LoadGameDialog();
}

void XGameEndSide::SaveReplayDialog() {
    if (XGameScreenMenu* menu = Screen()) menu->SaveReplayDialog();
}

void XGameEndSide::AskMessageText() {
    if (XGameScreenMenu* menu = Screen()) menu->AskMessageText();
}

// Without a game the request is dropped and no command is made.
void XGameEndSide::Surrender(int32_t side) {
    // Through the screen's pipeline like every player's command: it is recorded, sent and shown.
    if (GameEndSideGame()) Screen()->AddCommand(std::make_unique<XSurrenderCmd>(side));
}

// Only a screen is required here, not a game, unlike for Surrender.
void XGameEndSide::RestartScenario() {
    if (XGameScreen* screen = Screen()) screen->RestartScenario();
}

void XGameEndSide::PickSoundVariant(int32_t group) {
    if (XGameScreenMenu* menu = Screen()) menu->PickSoundVariant(group);
}

// Goes to the network play object and not to the screen, so it acts with no game on screen as
// well.
void XGameEndSide::RefreshGameList() {
    GetNetPlay().UpdateTurns(false, 0, std::string());
}

void XGameEndSide::ResumeReplayBar() {
    if (XGameScreenMenu* menu = Screen()) menu->ResumeReplayBar();
}
