// lobby_profile ALIAS PASSWORD: makes a local profile of that alias and password in the user data
// folder of $XDG_DATA_HOME, as the profile creation screen would, so that the main menu lists it
// and its entry leads to the lobby. The walk through the lobby uses it before the game starts;
// bench/idle_and_start.sh gives its still menu's player a profile with it.
#include <cstdio>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/account_record.h"
#include "frontend/profiles/profiles.h"
#include "lobby/links/net_install.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lobby_profile ALIAS PASSWORD\n");
        return 2;
    }
    SetupUserFolders();
    InitSettingsPath();
    InstallNetServices();
    XAccountRecord record;
    SetAccountFieldText(record.alias, argv[1]);
    SetAccountPassword(record, argv[2]);
    const bool made = CreateLocalProfile(record);
    UninstallNetServices();
    if (!made) std::fprintf(stderr, "lobby_profile: the profile %s was not made\n", argv[1]);
    return made ? 0 : 1;
}
