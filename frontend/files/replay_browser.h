#pragma once
// The main menu's choice of a replay to watch: the file browser in open mode on a replays folder.
#include <cstdint>
#include <string>

// Runs the browser on the folder (".rep" files, flags 0x15) modally; its result (0 accepted, 1
// cancelled or nothing to open, 2 "Generate Script"), with the chosen path for 0 and 2, else empty.
int32_t RunReplayBrowser(const std::string& folder, std::string* path);
// Registers the browser on the user's replays folder as the main menu's replay entry.
void InstallReplayBrowser();
