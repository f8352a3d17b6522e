#pragma once
// Upkeep of the user data folder at start-up: temporary files that interrupted writes left behind
// are removed, and a folder the game cannot write to is found, so that the player is told once
// instead of playing on with no settings, saves or log kept.
#include <string>

// Removes, below the folder (a few levels deep, links not followed), the temporary files of our
// replacing writes ("<name>.tmp<process id>", or "<name>.tmp<process id>.<count>" of the online
// caches) and the write probes (".write_probe<process id>") whose process no longer runs. The
// number removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

// What of the user data cannot be written, as one sentence naming the place; empty when all can:
// the user data folder itself (missing, read-only or full), and the settings file and the log
// when something that is no file stands under their names.
std::string FindUnwritableUserData();
