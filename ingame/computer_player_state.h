#pragma once
// The screen's hold on the computer player: the player itself, the requests to stop it, to let
// it play and to let it play to the end, and the locks its worker shares with the screen.
#include <cstdint>
#include <memory>

#include "core/base/critical_section.h"

class XAITemplate;

struct XComputerPlayerState {
    // Declared before the player, so that they outlive it.
    XCriticalSection screenLock;
    XCriticalSection synchronizerLock;
    uint8_t aiStopRequest = 0;
    uint8_t aiPlayRequest = 0;
    uint8_t aiPlaysToEnd = 0;
    std::unique_ptr<XAITemplate> ai;
};
