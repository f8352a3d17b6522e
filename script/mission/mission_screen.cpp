/*
 * Holds the two global pointers behind GetRunningGame: a registered screen decides even when it
 * has no game, and the judged game counts only without a screen.
 */
#include "script/mission/mission_screen.h"

namespace {
XMissionScreen* gMissionScreen = nullptr;
XGameData* gJudgedGame = nullptr;
}  // namespace

void SetMissionScreen(XMissionScreen* screen) {
    gMissionScreen = screen;
}

XMissionScreen* GetMissionScreen() {
    return gMissionScreen;
}

XGameData* GetRunningGame() {
    return gMissionScreen ? gMissionScreen->GetRunningGame() : gJudgedGame;
}

// Keeping the earlier pointer lets scopes nest: the inner one puts the outer game back when it
// ends.
XJudgedGameScope::XJudgedGameScope(XGameData& game) : saved_(gJudgedGame) {
    gJudgedGame = &game;
}

XJudgedGameScope::~XJudgedGameScope() {
    gJudgedGame = saved_;
}
