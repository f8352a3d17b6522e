#include "lobby/profile/profile_screens_install.h"

#include "frontend/root/front_screens.h"
#include "lobby/profile/create_new_player_dialog.h"
#include "lobby/profile/restore_profile.h"

void InstallProfileScreens() {
    gFrontScreens.createProfileCreation = [] { return static_cast<XWin*>(new XCreateNewPlayeDialog()); };
    gFrontScreens.createProfileRestore = [] { return static_cast<XWin*>(new XRestoreProfile()); };
}

void UninstallProfileScreens() {
    gFrontScreens.createProfileCreation = nullptr;
    gFrontScreens.createProfileRestore = nullptr;
}
