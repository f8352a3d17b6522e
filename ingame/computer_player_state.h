#pragma once
// The screen's hold on the computer player: the player itself, whether it plays to the end, and
// the locks its worker (the network room's, in a game against a persona) shares with the screen.
#include <cstdint>
#include <memory>

#include "core/base/critical_section.h"

class XAITemplate;

struct XComputerPlayerState {
    // Declared before the player, so that they outlive it.
    XCriticalSection screenLock;
    XCriticalSection synchronizerLock;
    uint8_t aiPlaysToEnd = 0;
    std::unique_ptr<XAITemplate> ai;
};
