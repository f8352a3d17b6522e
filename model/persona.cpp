/*
 * Applies commands to a game's main history and, in a network AI game, passes them on as frames.
 * AddToHistory appends length-prefixed frames to the persona buffer, or writes bare ones to the
 * live stream when directStream is set; TakePersonaFrame removes them from the buffer's front.
 * Both hold the game's lock around the buffer. While combat can still be undone its commands are
 * held back, to be written together when deployment begins.
 */
#include "model/persona.h"

#include <iterator>
#include <mutex>

#include "core/log.h"
#include "core/memory_stream.h"
#include "model/command_types.h"
#include "model/commands/end_phase_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history.h"
#include "model/serial_io.h"
#include "model/shared_command_streams.h"

namespace {

// The command's frame behind its length.
bool WriteLengthPrefixed(const XBasicCmd& command, XStream& stream) {
    // The length goes first but is known only once the command is written, hence the detour
    // through memory.
    XMemoryStream frame(kDefaultMemoryBlockSize);
    if (!command.Write(frame)) return false;
    if (!serial::WriteI32(stream, frame.Size())) return false;
    return frame.Size() == 0 || frame.CopyTo(stream);
}

const XEndPhaseCmd* AsEndPhase(const XBasicCmd* command) {
    if (!command || command->GetTypeId() != cmdtype::kEndPhase) return nullptr;
    return dynamic_cast<const XEndPhaseCmd*>(command);
}

// The applied commands, last first.
std::vector<const XBasicCmd*> AppliedBackwards(const XHistory& history) {
    std::vector<const XBasicCmd*> applied;
    const int32_t count = history.CountApplied();
    auto it = history.Commands().begin();
    for (int32_t i = 0; i < count; ++i, ++it) applied.push_back(it->get());
    return {applied.rbegin(), applied.rend()};
}

}  // namespace

// Looks back no further than the last end of turn, giving 0 if no phase end is found. After "enter
// A, move, enter B" the answer is B, or A with skipEmpty, since nothing followed B.
int32_t GetRecordedPhase(const XHistory& history, bool skipEmpty) {
    bool followed = false;
    for (const XBasicCmd* c : AppliedBackwards(history)) {
        if (c->GetTypeId() == cmdtype::kEndTurn) return 0;
        if (const XEndPhaseCmd* end = AsEndPhase(c)) {
            if (!skipEmpty || followed) return end->PhaseEntered();
            continue;
        }
        followed = true;
    }
    return 0;
}

// Writes the commands between entering combat and the next phase end, which is left to the caller.
// A failed write does not stop the later ones.
bool WriteCombatFrames(const XHistory& history, XStream& stream) {
    bool inCombat = false;
    bool ok = true;
    for (const XBasicCmdPtr& c : history.Commands()) {
        if (const XEndPhaseCmd* end = AsEndPhase(c.get())) {
            if (inCombat) break;
            inCombat = end->PhaseEntered() == kPhaseCombat;
            continue;
        }
        if (inCombat) ok = WriteLengthPrefixed(*c, stream) && ok;
    }
    return ok;
}

int AddToHistory(XGameData& game, XBasicCmdPtr& command, bool show) {
    if (!command) return 0;
    XHistory& main = game.GetMainHistory();
    const int32_t type = command->GetTypeId();
    if (main.GetCurrent() != nullptr) {
        LogDebug("XGameData::AddToHistory, command = %d CanRedo()==true", type);
        return 0;
    }
    // The move below empties command, so the pointer is taken first; it relies on the history
    // keeping the command.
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
    if (GetRecordedPhase(main, false) == kPhaseCombat && main.HasUndoableCommand()) return result;
    XMemoryStream& buffer = game.GetPersonaBuffer();
    // New frames must go behind those not yet taken.
    buffer.Seek(buffer.Size(), 0);
    const XEndPhaseCmd* end = AsEndPhase(added);
    if (end && end->PhaseEntered() == kPhaseDeployment) WriteCombatFrames(main, buffer);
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
    // With 20 bytes buffered, a length of 17 exceeds the 16 left. No later frame can then be
    // located, so everything is dropped.
    if (length < 0 || length > size - 4) {
        LogError("TakePersonaFrame: frame length %d does not fit the %d buffered bytes", length, size);
        buffer.Reset();
        return false;
    }
    frame.resize(static_cast<size_t>(length));
    if (length > 0) buffer.Read(frame.data(), length);
    // The rest moves to the front.
    std::vector<uint8_t> rest(static_cast<size_t>(size - 4 - length));
    if (!rest.empty()) buffer.Read(rest.data(), static_cast<int32_t>(rest.size()));
    buffer.Reset();
    if (!rest.empty()) buffer.Write(rest.data(), static_cast<int32_t>(rest.size()));
    return true;
}
