#pragma once
// The file name the lobby proposes for a network game's replay: the game id, the scenario's
// initials, both aliases (with W or L once the game is decided) and the larger end-turn count.
// The aliases and the scenario name come from the server, so every byte that could leave the
// replay folder or upset a file system is replaced before the name is proposed.
#include <string>

#include "net/records/game_record.h"

// The longest proposed name, in characters.
inline constexpr size_t kReplayNameMax = 199;

// The proposed name, at most kReplayNameMax characters, always ending in ".rep".
std::string ReplayFileName(const XNetGameRecord& game);
// A name part with '/', '\', ':', '*', '?', '"', '<', '>', '|', control and non-ASCII bytes
// replaced by '_' and leading dots dropped.
std::string SafeReplayNamePart(const std::string& text);
