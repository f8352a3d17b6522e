/*
 * Fills the hooks through which the front end and the lobby open the profile screens, so the
 * callers get only base window pointers. Uninstalling puts null back into each hook that
 * installing sets, so a hook added to one function belongs in the other too.
 */
#include "lobby/profile/profile_screens_install.h"

#include "frontend/root/front_screens.h"
#include "lobby/profile/create_new_player_dialog.h"
#include "lobby/profile/my_profile.h"
#include "lobby/profile/restore_profile.h"
#include "lobby/window/internet_game_win.h"
#include "net/clan_war/clan_war_store.h"

void InstallProfileScreens() {
    gFrontScreens.createProfileCreation = [] { return static_cast<XWin*>(new XCreateNewPlayeDialog()); };
    gFrontScreens.createProfileRestore = [] { return static_cast<XWin*>(new XRestoreProfile()); };
    gFrontScreens.profileSelectionShown = [] { ReleaseClanWarStore(); };
    // The explicit return type makes the lambda yield the base pointer, as the casts above do.
    SetLobbyPageMaker(kTabProfile, [](int32_t width, int32_t height) -> XMultiplayerBgWin* {
        return new XMyProfile(width, height);
    });
}

void UninstallProfileScreens() {
    gFrontScreens.createProfileCreation = nullptr;
    gFrontScreens.createProfileRestore = nullptr;
    gFrontScreens.profileSelectionShown = nullptr;
    SetLobbyPageMaker(kTabProfile, nullptr);
}
