#pragma once
// The command streams shared by every game copy of the process: finished turns pass through them
// between the in-game screen's game and the computer player's copy. Created once, by the first
// game, and kept for the rest of the run.
#include <memory>

#include "core/memory_stream.h"
#include "core/memory_stream2.h"

struct XSharedCommandStreams {
    std::shared_ptr<XMemoryStream> localTurn;      // gLocalTurnStream
    std::shared_ptr<XMemoryStream> personaTurn;    // gPersonaTurnStream
    std::shared_ptr<XMemoryStream2> liveCommands;  // gLiveCommandStream
};

// Creates the streams that do not exist yet (safe from several threads) and returns them.
XSharedCommandStreams& EnsureSharedCommandStreams();
// The streams as they are (members null before the first game).
XSharedCommandStreams& GetSharedCommandStreams();
