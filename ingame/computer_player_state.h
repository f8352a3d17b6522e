#pragma once
// The screen's hold on the computer player: the player itself, the requests to stop it, to let
// it play and to let it play to the end, and the locks its worker shares with the screen.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/base/critical_section.h"
#include "ingame/network/persona_worker.h"

class XAITemplate;

// Where the persona's turn stands between its worker and the screen: the worker plays, the screen
// lets it send once the opponent's turn is in, the worker ends its turn, and the screen queues the
// upload and shows the turn. Every step that touches the screen or the server runs on the main
// thread.
enum XPersonaStage : uint8_t {
    kPersonaIdle = 0,
    kPersonaPlayed = 1,   // its commands are made; waiting for leave to send
    kPersonaMaySend = 2,  // the opponent's turn is in
    kPersonaSent = 3,     // the turn is ended and stored for upload
};

struct XComputerPlayerState {
    // Declared before the player, so that they outlive it.
    XCriticalSection screenLock;
    XCriticalSection synchronizerLock;
    std::atomic<uint8_t> aiStopRequest{0};
    std::atomic<uint8_t> aiPlayRequest{0};
    uint8_t aiPlaysToEnd = 0;
    std::atomic<uint8_t> personaStage{kPersonaIdle};
    // When the screen last asked whether the persona may send (milliseconds of the clock).
    uint32_t lastSyncAsk = 0;
    // The persona's turn handed to the server and not yet counted by it: the persona's side and
    // its end-turn count before; side 0 when none waits.
    int32_t uploadSide = 0;
    int32_t uploadCountBefore = 0;
    std::unique_ptr<XAITemplate> ai;
    // Declared after the player: destroyed (stopped and joined) before it.
    std::unique_ptr<XPersonaWorker> worker;
};
