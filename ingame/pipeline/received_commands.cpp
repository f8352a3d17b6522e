// Commands received from the opponent, or from the persona's copy one frame at a time, enter the
// main history; in a network game what the persona played is sent on.
#include <mutex>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/streams/memory_stream.h"
#include "ingame/network/net_play.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_stage.h"
#include "model/game_data.h"
#include "model/history/persona.h"
#include "model/history/shared_command_streams.h"

namespace {

// The persona's commands reach the display one frame at a time, this far apart (seconds).
constexpr float kPersonaPullInterval = 2.0f;

// Empties the synchronisation stream into bytes.
std::vector<uint8_t> TakeSyncBytes() {
    std::vector<uint8_t> bytes;
    if (!gLiveCommandStream) return bytes;
    const int32_t size = gLiveCommandStream->SizeLocked();
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        gLiveCommandStream->Seek(0, 0);
        const int read = gLiveCommandStream->Read(bytes.data(), size);
        if (read <= 0) bytes.clear();
    }
    gLiveCommandStream->Reset();
    return bytes;
}

void ReadFramesInto(XHistory& history, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    XMemoryStream stream(kDefaultMemoryBlockSize);
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    history.Read(stream, false);
}

}  // namespace

void XPipelineRoom::PullReceivedCommands() {
    if (!Game()) return;
    XNetPlay& net = GetNetPlay();
    XHistory& history = Game()->GetMainHistory();
    XGameData* persona = screen_.stage.PersonaCopy();
    if (!net.IsPersonaGame() || !persona) {
        ReadFramesInto(history, TakeSyncBytes());
        return;
    }
    std::lock_guard<XCriticalSection> guard(persona->GetLock());
    if (!persona->directStream && persona->GetPersonaBuffer().Size() > 0 &&
        (history.CountApplied() == 0 || gEngineTime - state_.lastPersonaPull >= kPersonaPullInterval)) {
        std::vector<uint8_t> frame;
        if (TakePersonaFrame(*persona, frame) && !frame.empty()) {
            EnsureSharedCommandStreams();
            gLiveCommandStream->Write(frame.data(), static_cast<int32_t>(frame.size()));
        }
        state_.lastPersonaPull = gEngineTime;
    }
    const std::vector<uint8_t> bytes = TakeSyncBytes();
    ReadFramesInto(history, bytes);
    if ((Game()->GetModeFlags() & kModeNetwork) && !bytes.empty() && net.IsUserInGame(Game()->GetGameId()))
        net.SendHistoryChunk(std::to_string(Game()->GetGameId()), bytes, std::string());
}
