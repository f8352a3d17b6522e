#pragma once
// The turns-left label's text for the number the scenario's GetTurnsLeft() gave: "last_turn" for
// 1, nothing below 1, else "turns_left" formatted with the number.
#include <cstdint>
#include <string>

std::wstring TurnsLeftText(int32_t turnsLeft);
