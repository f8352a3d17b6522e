#pragma once
// Registers the single-player screen and the profile dialogs the main menu opens.
#include <cstdint>
#include <string>
#include <vector>

void InstallMenuScreens();

// The name dialog, modally (misc "local_alias" holds the name afterwards).
void RunNameInput();
// The profile list dialog over the names, modally: 0 with the chosen alias, anything else when
// cancelled.
int32_t RunMorePlayers(const std::vector<std::string>& names, std::string* chosen);
