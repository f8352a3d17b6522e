#include "frontend/options/game_preferences_link.h"

#include "frontend/root/game_screen_link.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "ingame/game_screen.h"
#include "model/game_data.h"

namespace {

XGamePreferencesLink gGamePreferencesLink;

}  // namespace

bool XGamePreferencesLink::InGameScreenExists() {
    return CurrentGameScreen() != nullptr;
}

bool XGamePreferencesLink::GameInPlay() {
    // A game that is over (won, lost or being left) is no longer played.
    XGameScreen* screen = CurrentGameScreen();
    return screen && screen->GetGame() && !screen->IsGameOver() && !screen->IsExiting();
}

void XGamePreferencesLink::SetTextTips(bool on) {
    SetTextTipsOn(on);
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
