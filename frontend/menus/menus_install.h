#pragma once
// Registers the single-player screen and the profile dialogs the main menu opens.
#include <cstdint>
#include <string>
#include <vector>

void InstallMenuScreens();

// The name dialog of the first or second player (XNameInput::kFirstPlayer, kSecondPlayer), modally:
// misc "local_alias" or "second_alias" holds the name afterwards.
void RunNameInput(int32_t player);
// The profile list dialog over the names, modally: 0 with the chosen alias, anything else when
// cancelled.
int32_t RunMorePlayers(const std::vector<std::string>& names, std::string* chosen);
