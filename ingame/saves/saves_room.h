#pragma once
// The files behind the running game: the campaign script whose state file campaign saves carry,
// whether the game has been saved since its last change, and the replay file shown.
#include <cstdint>
#include <string>

struct XGameFilesState {
    // A plain ".msl" name; empty outside campaigns.
    std::string campaignScriptName;
    uint8_t gameSaved = 0;
    std::string replayPath;
};
