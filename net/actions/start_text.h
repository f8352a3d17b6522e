#pragma once
// The texts the turn actions post: the scenario's title for the user, and the game-start line the
// chat's open conversation gets when a game is opened from the lobby.
#include <string>

#include "net/records/game_record.h"

// The scenario script's title when the scenario is found, else the name as it is.
std::wstring NetScenarioTitle(const std::string& scenario);
// "net_start_game" with the own alias, the opponent's and the title, narrowed to 8 bits and
// followed by the bytes 1, 2, 4, 7.
std::string NetStartGameText(const XNetGameRecord& record);
// Posts the game-start line to the chat's open conversation and logs whether it went (nothing
// is posted without an open conversation). Whoever opens a game with the opponent posts it once.
bool PostStartGameText(const XNetGameRecord& record);
