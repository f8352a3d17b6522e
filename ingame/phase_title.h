#pragma once
// The title of a game phase as the header and the right panel show it.
#include <cstdint>
#include <string>

// "key_thinking", "Guerrilla", "Combat", "Disclose", "Drop" (assault games) or "Recruitment",
// "Waiting", "Enemy_turn" for phases 0, 1, 2, 4, 5, 6, 7; an empty text for any other phase.
std::wstring GetPhaseTitle(int32_t phase);
