#pragma once
// The game runs with its game folder as the working folder: "data" holds its archives and loose
// files, "local" its text tables. Started from elsewhere (a desktop launcher, a terminal in the
// source tree), the program moves into the folder of its executable when that is the game folder;
// otherwise start-up ends with a message that names what is missing and where it was looked for.
#include <string>

// True when the folder holds a "data" folder.
bool IsGameFolder(const std::string& folder);

// Makes the game folder the working folder: nothing when the working folder is one, else the
// executable's folder when that is one. False when neither is (the working folder stays).
bool EnterGameFolder(const std::string& executablePath);

// Empty when the game can start in the folder; otherwise one message naming what is missing and
// the folder (absolute) where it was looked for: no "data" folder, no archive "data/*.dat", or no
// text table "local/misc.txt".
std::string FindGameFolderProblem(const std::string& folder = ".");
