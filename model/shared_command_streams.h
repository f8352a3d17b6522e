#pragma once
// The command streams shared by every game copy of the process: finished turns pass through them
// between the in-game screen's game and the computer player's copy. The first game creates them;
// they stay for the rest of the run.
#include <memory>

#include "core/memory_stream.h"
#include "core/memory_stream2.h"

extern std::shared_ptr<XMemoryStream> gLocalTurnStream;
extern std::shared_ptr<XMemoryStream> gPersonaTurnStream;
extern std::shared_ptr<XMemoryStream2> gLiveCommandStream;

// Creates those of the three that do not exist yet, each with 64 KB blocks. Safe from any thread;
// games built later reuse them.
void EnsureSharedCommandStreams();
