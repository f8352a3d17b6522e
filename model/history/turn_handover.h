#pragma once
// How a finished turn leaves the game copy that played it. In a local game the two copies (the
// in-game screen's and the computer player's) pass turns through gLocalTurnStream; a network game
// stores the turn through the online data store (net_game_link.h), which uploads it. After a
// successful hand-over the main history moves into the previous-turn history, so the next turn
// starts with an empty main history.
#include <cstdint>
#include <string>

class XGameData;

// Takes the other copy's last turn into the main history, every command pending. In a local game
// the stream is left as it is (pulling twice gives the same turn) and the result is 1; in a
// network game against a built-in computer opponent the persona turn stream is read and emptied
// (result 0); otherwise nothing changes (0).
int32_t PullSharedCommands(XGameData& game);

// Hands the main history over; 1 when it was, 0 when the caller must try again (the main history
// then stays where it is, and `failure`, when given, says why in words for the player).
int32_t SendTurn(XGameData& game, std::string* failure = nullptr);

// A turn taken from the local turn stream and written back: frames of unknown kinds are dropped,
// so the other copy reads exactly what a history holds. Used between computer players' turns.
void NormaliseLocalTurnStream(XGameData& game);
