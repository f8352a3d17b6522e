/*
 * Hooks the options menu into the front screens and installs the game preferences link.
 */
#include "frontend/options/settings_dialog.h"

#include "frontend/options/game_preferences_link.h"
#include "frontend/root/front_screens.h"

void InstallOptions() {
    gFrontScreens.runOptionsMenu = [](bool exitEntries) { RunOptionsMenu(exitEntries); };
    InstallGamePreferencesLink();
}
