#pragma once
// Registers the registration and restore screens with the front end, whose main menu then offers
// "menu_createprof" and "menu_restoreprof"; the own profile page as the lobby's profile tab; and
// the release of the clan-war store whenever a profile selection is shown.
void InstallProfileScreens();
void UninstallProfileScreens();
