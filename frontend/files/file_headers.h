#pragma once
// What the file browser reads of a replay or a saved game to tell whether it can be opened: the
// scenario it was played on, and that scenario's status. Both files are outside input: they are
// read through the packet reader's checks, and a short, damaged or foreign file is never taken
// for a playable one.
#include <cstdint>
#include <span>
#include <string>

class XFileBrowserHost;

// The scenario name of a saved game's first packet (a 64-byte block, the map's name, then the
// scenario's, each of at most 255 characters; a computer-against-computer run's save has the
// scenario's name alone); false when the bytes do not hold one.
bool ReadSavedGameScenario(std::span<const uint8_t> bytes, std::string* name);
// The scenario name of a replay (its whole record must read); false when it does not.
bool ReadReplayScenario(std::span<const uint8_t> bytes, std::string* name);

// A replay is playable when its record reads and its scenario (lower-cased) is known with a map,
// or its special map data is there.
bool IsReplayPlayable(std::span<const uint8_t> bytes, XFileBrowserHost& host);
// A saved game can be loaded when its header reads and its scenario is known with a map.
bool IsSavedGameLoadable(std::span<const uint8_t> bytes, XFileBrowserHost& host);
