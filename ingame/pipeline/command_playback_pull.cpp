// Received commands into the main history, and the beginning of the combat phase that the
// playback runs for a phase request.
#include <mutex>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/streams/memory_stream.h"
#include "ingame/game_main.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/net_play.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "model/history/persona.h"
#include "model/history/shared_command_streams.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/victory_check.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

// The persona's commands reach the display one frame at a time, this far apart (seconds).
constexpr float kPersonaPullInterval = 2.0f;
constexpr int32_t kPullTipCombat = 24;

// Empties the synchronisation stream into bytes.
std::vector<uint8_t> TakeSyncBytes() {
    // With no stream yet there is nothing to take, so the callers get empty bytes and leave the
    // history alone.
    std::vector<uint8_t> bytes;
    if (!gLiveCommandStream) return bytes;
    const int32_t size = gLiveCommandStream->SizeLocked();
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        // Rewinds first, so that the read covers the whole content and not only what follows the
        // current position.
        gLiveCommandStream->Seek(0, 0);
        const int read = gLiveCommandStream->Read(bytes.data(), size);
        if (read <= 0) bytes.clear();
    }
    // Emptied after every take, so that the next pull does not enter the same frames into the
    // history a second time.
    gLiveCommandStream->Reset();
    return bytes;
}

// XHistory reads from a stream, so the bytes are copied into a temporary one. Empty input returns
// before the history is touched.
void ReadFramesInto(XHistory& history, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    XMemoryStream stream(kDefaultMemoryBlockSize);
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The write left the position at the end, where the history would find nothing to read.
    stream.Seek(0, 0);
    history.Read(stream, false);
}

}  // namespace

// Both paths end in the same drain of the synchronisation stream into the history. In a persona
// game, at most one persona frame is put into that stream first, under the persona game's lock.
void XGameMain::PullReceivedCommands() {
    if (!game) return;
    XNetPlay& net = GetNetPlay();
    XHistory& history = game->GetMainHistory();
    if (!net.IsPersonaGame() || !aiGame) {
        ReadFramesInto(history, TakeSyncBytes());
        return;
    }
    std::lock_guard<XCriticalSection> guard(aiGame->GetLock());
    // The first frames need no wait while no command has been applied. After that the interval
    // counts: with a pull at 10.0, a call at 11.5 takes nothing and one at 12.0 takes the next
    // frame.
    if (!aiGame->directStream && aiGame->GetPersonaBuffer().Size() > 0 &&
        (history.CountApplied() == 0 ||
         gEngineTime - pipelineRoom.LastPersonaPull() >= kPersonaPullInterval)) {
        std::vector<uint8_t> frame;
        if (TakePersonaFrame(*aiGame, frame) && !frame.empty()) {
            // The stream is dereferenced on the next line, so it has to exist by then.
            EnsureSharedCommandStreams();
            gLiveCommandStream->Write(frame.data(), static_cast<int32_t>(frame.size()));
        }
        // The time is set even when no frame could be taken, so once commands have been applied
        // the next try also waits the full interval.
        pipelineRoom.SetLastPersonaPull(gEngineTime);
    }
    // Kept in a local because taking empties the stream, and the same bytes are needed twice: for
    // the history and for the network.
    const std::vector<uint8_t> bytes = TakeSyncBytes();
    ReadFramesInto(history, bytes);
    if ((game->GetModeFlags() & kModeNetwork) && !bytes.empty() && net.IsUserInGame(game->GetGameId()))
        net.SendHistoryChunk(std::to_string(game->GetGameId()), bytes, std::string());
}

int XGameMain::BeginCombatPhase() {
    if (!game) return 0;
    XWinRef self(this);
    ClearCountryMarkers();
    // Rules that are not an XScenario give null here, and combat is then never passed over.
    const auto* scenario = dynamic_cast<const XScenario*>(game->GetScenarioRules());
    const bool opponentGone = scenario && scenario->IsSideWithoutUnits(game->GetLocalSide());
    phaseFlow.idleAttackerWarned.clear();
    phaseFlow.forgottenUnitWarned.clear();
    const int32_t side = game->GetLocalSide();
    // Combat is passed over: a command leading to deployment is added but not applied here, and
    // the selection and the phase stay as they are.
    if (opponentGone && !screenMode.bothSidesMode) {
        AddCommand(std::make_unique<XEndPhaseCmd>(0, kPhaseDeployment, side));
        return 0;
    }
    ClearSelection();
    // Built before SetPhase, because the command records the phase being left.
    AddCommand(std::make_unique<XEndPhaseCmd>(game->GetPhase(), kPhaseCombat, side));
    SetPhase(kPhaseCombat, false);
    ApplyPendingCommand();
    // Applying the command may leave the screen without a game, so the pointer is tested again
    // before the display goes on.
    if (!game) return 0;
    SetPhase(kPhaseCombat, false);
    hudRoom.Refresh();
    AnnouncePhase(kPhaseCombat);
    if (!screenMode.watchMode && parent) ShowTipDialog(kPullTipCombat, nullptr, nullptr);
    return 0;
}
