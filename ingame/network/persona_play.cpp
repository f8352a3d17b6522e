// A network game against a built-in AI persona: its computer player plays on its own copy of the
// game on the persona worker; the screen (main thread) lets the finished turn go once the human's
// turn is in, queues its upload and shows it. Nothing of the screen, the chat or the game server
// is touched from the worker.
#include <chrono>
#include <string>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/computer_player_state.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/network/net_play.h"
#include "ingame/network/persona_worker.h"
#include "ingame/pipeline/playback_state.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/shared_command_streams.h"
#include "model/links/computer_player.h"
#include "platform/sys/clock.h"

namespace {

// The worker's pause between passes, and the screen's between two questions to the synchronizer.
constexpr std::chrono::milliseconds kPersonaPassInterval{200};
constexpr uint32_t kPersonaSyncIntervalMs = 1000;

}  // namespace

bool XGameMain::StartPersonaWorker() {
    if (!aiGame || computerPlayer.worker) return false;
    XComputerPlayerFactory* factory = GetComputerPlayerFactory();
    if (!computerPlayer.ai && factory) computerPlayer.ai = factory->Create(*aiGame);
    if (!computerPlayer.ai) {
        LogError("StartPersonaWorker: no computer player for game %d", aiGame->GetGameId());
        return false;
    }
    aiGame->directStream = GetSettingInt("misc", "PlayAllAITurn", 0) != 0 ? 1 : 0;
    computerPlayer.personaStage = kPersonaIdle;
    computerPlayer.aiStopRequest = 0;
    // The game model's side of a persona game: the player's turns reach the persona's copy, the
    // persona's commands are framed for the display, and its player shows nothing itself (it
    // plays on the worker, which must not touch the screen). Set before the worker starts.
    gNetworkAIGame = 1;
    computerPlayer.worker = std::make_unique<XPersonaWorker>([this](XPersonaWorker& w) { PersonaPass(w); },
                                                             kPersonaPassInterval);
    return true;
}

void XGameMain::StopPersonaWorker() {
    computerPlayer.aiStopRequest = 1;
    const bool running = computerPlayer.worker != nullptr;
    computerPlayer.worker.reset();
    computerPlayer.personaStage = kPersonaIdle;
    // Cleared once the worker has been joined.
    if (running) gNetworkAIGame = 0;
}

void XGameMain::RequestPersonaTurn() {
    computerPlayer.aiPlayRequest = 1;
    if (computerPlayer.worker) computerPlayer.worker->Wake();
}

void XGameMain::PersonaPass(XPersonaWorker& worker) {
    if (computerPlayer.aiStopRequest) return;
    const uint8_t stage = computerPlayer.personaStage;
    if (stage == kPersonaIdle && computerPlayer.aiPlayRequest.exchange(0)) {
        LogNotice("The persona plays its turn in game %d", aiGame->GetGameId());
        computerPlayer.ai->PlayTurn();
        computerPlayer.personaStage = kPersonaPlayed;
    } else if (stage == kPersonaMaySend) {
        computerPlayer.ai->FinishTurn();
        computerPlayer.personaStage = kPersonaSent;
    }
    (void)worker;
}

void XGameMain::ServicePersona() {
    if (!computerPlayer.worker || !aiGame) return;
    const uint8_t stage = computerPlayer.personaStage;
    XNetPlay& net = GetNetPlay();
    const int32_t gameId = aiGame->GetGameId();
    ReportPersonaUpload(net, gameId);
    if (stage == kPersonaPlayed) {
        const uint32_t now = plat::TickCountMs();
        if (computerPlayer.lastSyncAsk != 0 && now - computerPlayer.lastSyncAsk < kPersonaSyncIntervalMs) return;
        computerPlayer.lastSyncAsk = now == 0 ? 1 : now;
        bool maySend = false;
        {
            std::lock_guard<XCriticalSection> guard(computerPlayer.synchronizerLock);
            maySend = net.GetOppTurnUrgently(gameId, aiGame->GetLocalSide());
        }
        if (!maySend) return;
        computerPlayer.lastSyncAsk = 0;
        computerPlayer.personaStage = kPersonaMaySend;
        computerPlayer.worker->Wake();
    } else if (stage == kPersonaSent) {
        computerPlayer.personaStage = kPersonaIdle;
        XNetGameTurns record;
        if (net.GetGameTurns(gameId, &record) && net.HasGameServer()) {
            // Sent only once the server counts it: a turn refused, or never let go for want of
            // the opponents' password, is told to the player by the network side instead.
            computerPlayer.uploadSide = aiGame->GetLocalSide();
            computerPlayer.uploadCountBefore = computerPlayer.uploadSide == 1 ? record.side1 : record.side2;
            LogNotice("XGameMain::AIProc: AI turn of game %d handed to the server", gameId);
            net.UpdateTurns(false, gameId, WStringToString(aiGame->GetLocalPlayer().GetName()));
        }
        playback.cameraReturnPending = 1;
        if (!game) return;
        std::lock_guard<XCriticalSection> guard(computerPlayer.screenLock);
        // The display may already have shown the persona's end of turn and begun the person's
        // next phase (a whole turn written straight into the display's stream): that phase stays.
        const int32_t phase = game->GetPhase();
        if (phase != kPhaseEndTurn && phase != kPhaseShowMovement) return;
        ClearSelection();
        game->SetPhase(kPhaseShowMovement);
        hud->UpdatePhaseTitle();
        LogNotice("Show Movement");
    }
}

void XGameMain::ReportPersonaUpload(XNetPlay& net, int32_t gameId) {
    const int32_t side = computerPlayer.uploadSide;
    XNetGameTurns record;
    if (side == 0 || !net.GetGameTurns(gameId, &record)) return;
    if ((side == 1 ? record.side1 : record.side2) <= computerPlayer.uploadCountBefore) return;
    computerPlayer.uploadSide = 0;
    LogNotice("XGameMain::AIProc: AI sent turn in game %d", gameId);
}
