#pragma once
// The statistics dialog's title line: the two players (side 1, then side 2), the scenario (the
// map's name in an observer game), the computer's difficulty or the network game number, and the
// turns played. The three title texts are formats of the text table, checked against their
// arguments by the game's formatter; the title grows with its parts, whatever their length.
#include <string>

class XGameData;

// "stats_vs_ai" when the game is against the computer (AI level not -1), else "inet_stats_vs"
// for a network game (game id not 0), else "stats_vs".
std::wstring StatsTitle(const XGameData& game);
