/*
 * Keeps one shared factory pointer, null until set and not owned, in an atomic for use across
 * threads.
 */
#include "model/computer_player.h"

#include <atomic>

namespace {
std::atomic<XComputerPlayerFactory*> gFactory{nullptr};
}

void SetComputerPlayerFactory(XComputerPlayerFactory* factory) {
    gFactory.store(factory);
}

XComputerPlayerFactory* GetComputerPlayerFactory() {
    return gFactory.load();
}
