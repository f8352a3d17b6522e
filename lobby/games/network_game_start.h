#pragma once
// Opening a network game from its stored record: the game screen is built from the scenario, the
// game's country list and its stored histories, takes the lobby's place, and the chat is told
// that the player sits at the game. Against a built-in AI persona the persona's own copy of the
// game is built too, for its computer player.
#include <cstdint>

#include "net/records/game_record.h"

// 1 when the game was opened, else 0 (no root window, chat or lobby; the opponent is away while
// it is not the player's move; the scenario is not playable here; the game cannot be built).
int32_t StartNetworkGame(const XNetGameRecord& record);
// The persona game test of the game start: one of the players is a built-in opponent.
bool IsPersonaRecord(const XNetGameRecord& record);
