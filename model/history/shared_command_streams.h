#pragma once
// The command streams shared by every game copy of the process: finished turns pass through them
// between the in-game screen's game and the computer player's copy. The first game creates them;
// they stay for the rest of the run.
#include <cstdint>
#include <memory>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/memory_stream2.h"

extern std::shared_ptr<XMemoryStream> gLocalTurnStream;
extern std::shared_ptr<XMemoryStream> gPersonaTurnStream;
extern std::shared_ptr<XMemoryStream2> gLiveCommandStream;

// Set by the in-game screen while a network game against a built-in computer opponent runs: the
// computer player's copy then feeds its commands to the screen while it makes them.
extern uint8_t gNetworkAIGame;

// Creates those of the three that do not exist yet, each with 64 KB blocks. Safe from any thread;
// games built later reuse them.
void EnsureSharedCommandStreams();
