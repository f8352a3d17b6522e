#include "frontend/options/game_preferences_link.h"

#include "frontend/root/game_screen_link.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "ingame/game_main.h"
#include "model/game_data.h"

namespace {

XGamePreferencesLink gGamePreferencesLink;

}  // namespace

bool XGamePreferencesLink::InGameScreenExists() {
    return gGameMain != nullptr;
}

bool XGamePreferencesLink::GameInPlay() {
    // A game that is over (won, lost or being left) is no longer played.
    return gGameMain && gGameMain->GetGame() && gGameMain->phaseFlow.victoryState == 0 &&
           !gGameMain->IsExiting();
}

void XGamePreferencesLink::SetTextTips(bool on) {
    XGameMain::tipSwitches.textTipsOn = on ? 1 : 0;
}

bool XGamePreferencesLink::LobbyExists() {
    return GetOnlineLinks()->LobbyExists();
}

void XGamePreferencesLink::ShowMenuBackground() {
    // The background reads the stored choice itself: asked for its replay, it plays one only
    // when the intro is on.
    GetGameScreenLink()->ShowMenuBackground(false);
}

bool XGamePreferencesLink::IsClanWarLaunch() {
    return gGame && gGame->IsClanWarMode();
}

void InstallGamePreferencesLink() {
    SetPreferencesLink(&gGamePreferencesLink);
}
