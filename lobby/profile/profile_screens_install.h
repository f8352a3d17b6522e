#pragma once
// Registers the registration and restore screens with the front end, whose main menu then offers
// "menu_createprof" and "menu_restoreprof".
void InstallProfileScreens();
void UninstallProfileScreens();
