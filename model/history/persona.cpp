/*
 * Carries commands from the computer player to the screen through a byte buffer. AddToHistory
 * applies a command first and then, under the game's lock, writes its frame either to the shared
 * live stream or, behind a length, to the persona buffer. TakePersonaFrame removes one frame at a
 * time from the front under the same lock, so frames leave in the order they were written.
 */
#include "model/history/persona.h"

#include <mutex>

#include "core/base/log.h"
#include "core/base/memory_stream.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/serial_io.h"
#include "model/history/shared_command_streams.h"

namespace {

// The command's frame behind its length.
bool WriteLengthPrefixed(const XBasicCmd& command, XStream& stream) {
    // The frame is built in a stream of its own because its length must be written before it. If
    // the command fails to write, nothing reaches the target stream.
    XMemoryStream frame(kDefaultMemoryBlockSize);
    if (!command.Write(frame)) return false;
    if (!serial::WriteI32(stream, frame.Size())) return false;
    return frame.Size() == 0 || frame.CopyTo(stream);
}

const XEndPhaseCmd* AsEndPhase(const XBasicCmd* command) {
    if (!command || command->GetTypeId() != cmdtype::kEndPhase) return nullptr;
    return dynamic_cast<const XEndPhaseCmd*>(command);
}

}  // namespace

int AddToHistory(XGameData& game, XBasicCmdPtr& command, bool show) {
    if (!command) return 0;
    XHistory& main = game.GetMainHistory();
    const int32_t type = command->GetTypeId();
    if (main.GetCurrent() != nullptr) {
        LogDebug("XGameData::AddToHistory, command = %d CanRedo()==true", type);
        return 0;
    }
    // Taken before the move below, because the frame is written from it after the history owns the
    // command.
    const XBasicCmd* added = command.get();
    const int result = main.AddAndApply(std::move(command), show);
    LogDebug("XGameData::AddToHistory, command = %d", type);
    if (!gNetworkAIGame) return result;

    std::lock_guard<XCriticalSection> guard(game.GetLock());
    if (game.directStream) {
        EnsureSharedCommandStreams();
        XMemoryStream frame(kDefaultMemoryBlockSize);
        if (added->Write(frame)) frame.CopyTo(*gLiveCommandStream);
        return result;
    }
    if (main.GetRecordedPhase(false) == kPhaseCombat && main.HasUndoableCommand()) return result;
    XMemoryStream& buffer = game.GetPersonaBuffer();
    buffer.Seek(buffer.Size(), 0);
    const XEndPhaseCmd* end = AsEndPhase(added);
    // Entering deployment releases the combat commands held back by the test above. They go in
    // before the phase change itself, which keeps the order of play.
    if (end && end->PhaseEntered() == kPhaseDeployment) main.WriteCombatFrames(buffer);
    WriteLengthPrefixed(*added, buffer);
    return result;
}

bool TakePersonaFrame(XGameData& game, std::vector<uint8_t>& frame) {
    std::lock_guard<XCriticalSection> guard(game.GetLock());
    XMemoryStream& buffer = game.GetPersonaBuffer();
    const int32_t size = buffer.Size();
    if (size < 4) return false;
    buffer.Seek(0, 0);
    int32_t length = 0;
    serial::ReadI32(buffer, length);
    if (length < 0 || length > size - 4) {
        LogError("TakePersonaFrame: frame length %d does not fit the %d buffered bytes", length, size);
        buffer.Reset();
        return false;
    }
    // With 30 bytes buffered and a length of 10, the frame gets 10 bytes and 30 - 4 - 10 = 16 are
    // kept. A length of 0 yields an empty frame and still returns true.
    frame.resize(static_cast<size_t>(length));
    if (length > 0) buffer.Read(frame.data(), length);
    // The rest moves to the front.
    std::vector<uint8_t> rest(static_cast<size_t>(size - 4 - length));
    if (!rest.empty()) buffer.Read(rest.data(), static_cast<int32_t>(rest.size()));
    buffer.Reset();
    if (!rest.empty()) buffer.Write(rest.data(), static_cast<int32_t>(rest.size()));
    return true;
}
