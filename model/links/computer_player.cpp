/*
 * Keeps the computer player's factory and its progress display in two atomic pointers, so one
 * thread may register while another reads. Null means none is registered; nothing here deletes
 * either.
 */
#include "model/links/computer_player.h"

#include <atomic>

namespace {
std::atomic<XComputerPlayerFactory*> gComputerPlayerFactory{nullptr};
std::atomic<XComputerPlayerProgress*> gProgress{nullptr};
}

void SetComputerPlayerFactory(XComputerPlayerFactory* factory) {
    gComputerPlayerFactory.store(factory);
}

XComputerPlayerFactory* GetComputerPlayerFactory() {
    return gComputerPlayerFactory.load();
}

void SetComputerPlayerProgress(XComputerPlayerProgress* progress) {
    gProgress.store(progress);
}

XComputerPlayerProgress* GetComputerPlayerProgress() {
    return gProgress.load();
}
