// A network game against a built-in AI persona: its computer player plays on its own copy of the
// game on the persona worker; the screen (main thread) lets the finished turn go once the human's
// turn is in, queues its upload and shows it. Nothing of the screen, the chat or the game server
// is touched from the worker.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "ingame/network/persona_worker.h"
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

bool XNetworkRoom::StartPersonaWorker() {
    XGameData* copy = screen_.PersonaCopy();
    if (!copy || worker_) return false;
    XComputerPlayerRoom& computer = screen_.ComputerPlayer();
    XComputerPlayerFactory* factory = GetComputerPlayerFactory();
    if (!computer.Player() && factory) computer.SetPlayer(factory->Create(*copy));
    if (!computer.Player()) {
        LogError("StartPersonaWorker: no computer player for game %d", copy->GetGameId());
        return false;
    }
    copy->directStream = GetSettingInt("misc", "PlayAllAITurn", 0) != 0 ? 1 : 0;
    personaStage_ = kPersonaIdle;
    stopRequest_ = 0;
    // The game model's side of a persona game: the player's turns reach the persona's copy, the
    // persona's commands are framed for the display, and its player shows nothing itself (it
    // plays on the worker, which must not touch the screen). Set before the worker starts.
    gNetworkAIGame = 1;
    worker_ =
        std::make_unique<XPersonaWorker>([this](XPersonaWorker&) { PersonaPass(); }, kPersonaPassInterval);
    return true;
}

void XNetworkRoom::AdoptPersonaWorker(std::unique_ptr<XPersonaWorker> worker) {
    worker_ = std::move(worker);
}

void XNetworkRoom::StopPersonaWorker() {
    stopRequest_ = 1;
    const bool running = worker_ != nullptr;
    worker_.reset();
    personaStage_ = kPersonaIdle;
    // Cleared once the worker has been joined.
    if (running) gNetworkAIGame = 0;
}

void XNetworkRoom::EndPersonaGame() {
    XNetPlay& net = GetNetPlay();
    net.SetPersonaGame(false);
    // Asked to stop and joined: a killed worker could leave the game's locks held.
    StopPersonaWorker();
    net.ClearPersonaStream();
}

void XNetworkRoom::RequestPersonaTurn() {
    playRequest_ = 1;
    if (worker_) worker_->Wake();
}

void XNetworkRoom::PersonaPass() {
    if (stopRequest_) return;
    XComputerPlayerRoom& computer = screen_.ComputerPlayer();
    const uint8_t stage = personaStage_;
    if (stage == kPersonaIdle && playRequest_.exchange(0)) {
        LogNotice("The persona plays its turn in game %d", screen_.PersonaCopy()->GetGameId());
        computer.Player()->PlayTurn();
        personaStage_ = kPersonaPlayed;
    } else if (stage == kPersonaMaySend) {
        computer.Player()->FinishTurn();
        personaStage_ = kPersonaSent;
    }
}

void XNetworkRoom::ServicePersona() {
    XGameData* copy = screen_.PersonaCopy();
    if (!worker_ || !copy) return;
    const uint8_t stage = personaStage_;
    XNetPlay& net = GetNetPlay();
    const int32_t gameId = copy->GetGameId();
    ReportPersonaUpload(net, gameId);
    if (stage == kPersonaPlayed) {
        const uint32_t now = plat::TickCountMs();
        if (lastSyncAsk_ != 0 && now - lastSyncAsk_ < kPersonaSyncIntervalMs) return;
        lastSyncAsk_ = now == 0 ? 1 : now;
        bool maySend = false;
        {
            std::lock_guard<XCriticalSection> guard(screen_.ComputerPlayer().SynchronizerLock());
            maySend = net.GetOppTurnUrgently(gameId, copy->GetLocalSide());
        }
        if (!maySend) return;
        lastSyncAsk_ = 0;
        personaStage_ = kPersonaMaySend;
        worker_->Wake();
    } else if (stage == kPersonaSent) {
        personaStage_ = kPersonaIdle;
        XNetGameTurns record;
        if (net.GetGameTurns(gameId, &record) && net.HasGameServer()) {
            // Sent only once the server counts it: a turn refused, or never let go for want of
            // the opponents' password, is told to the player by the network side instead.
            uploadSide_ = copy->GetLocalSide();
            uploadCountBefore_ = uploadSide_ == 1 ? record.side1 : record.side2;
            LogNotice("XGameMain::AIProc: AI turn of game %d handed to the server", gameId);
            net.UpdateTurns(false, gameId, WStringToString(copy->GetLocalPlayer().GetName()));
        }
        screen_.ReturnCameraAfterPersona();
        XGameData* game = screen_.GetGame();
        if (!game) return;
        std::lock_guard<XCriticalSection> guard(screen_.ComputerPlayer().ScreenLock());
        // The display may already have shown the persona's end of turn and begun the person's
        // next phase (a whole turn written straight into the display's stream): that phase stays.
        const int32_t phase = game->GetPhase();
        if (phase != kPhaseEndTurn && phase != kPhaseShowMovement) return;
        screen_.ShowPersonaMovement();
    }
}

void XNetworkRoom::ReportPersonaUpload(XNetPlay& net, int32_t gameId) {
    const int32_t side = uploadSide_;
    XNetGameTurns record;
    if (side == 0 || !net.GetGameTurns(gameId, &record)) return;
    if ((side == 1 ? record.side1 : record.side2) <= uploadCountBefore_) return;
    uploadSide_ = 0;
    LogNotice("XGameMain::AIProc: AI sent turn in game %d", gameId);
}
