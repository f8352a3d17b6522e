#include "script/mission/mission_screen.h"

namespace {
XMissionScreen* gMissionScreen = nullptr;
}

void SetMissionScreen(XMissionScreen* screen) {
    gMissionScreen = screen;
}

XMissionScreen* GetMissionScreen() {
    return gMissionScreen;
}

XGameData* GetRunningGame() {
    return gMissionScreen ? gMissionScreen->GetRunningGame() : nullptr;
}
