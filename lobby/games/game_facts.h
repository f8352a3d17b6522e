#pragma once
// What the game lists know about one network game apart from its record, gathered from the chat
// (the opponent's presence), the data store (draw offers, unsent turns, the online switch), the
// background connection and the server-corrected clock: the facts the list rules are asked with.
#include "lobby/games/game_list_rules.h"

XGameFacts GameFactsOf(const XNetGameRecord& game);
// The draw-offer state of the game in the store's challenge list.
int32_t GetDrawOfferState(int32_t gameId);
