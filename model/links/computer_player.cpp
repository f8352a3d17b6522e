#include "model/links/computer_player.h"

#include <atomic>

namespace {
std::atomic<XComputerPlayerFactory*> gFactory{nullptr};
std::atomic<XComputerPlayerProgress*> gProgress{nullptr};
}

void SetComputerPlayerFactory(XComputerPlayerFactory* factory) {
    gFactory.store(factory);
}

XComputerPlayerFactory* GetComputerPlayerFactory() {
    return gFactory.load();
}

void SetComputerPlayerProgress(XComputerPlayerProgress* progress) {
    gProgress.store(progress);
}

XComputerPlayerProgress* GetComputerPlayerProgress() {
    return gProgress.load();
}
