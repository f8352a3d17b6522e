#pragma once
// Where the online caches live: the profile's online folder ("/save/<alias>/net", or ".../cw"
// while the program runs in clan-war mode) and one folder per game below it, named by the game id
// in nine digits. Aliases reach these paths only through the file-name encoding, and only when
// they are plausible aliases: a name from the server or a file never makes a path of its own.
#include <cstdint>
#include <string>

// The session context's answer: without a front end the program is not in clan-war mode.
bool IsNetClanWarMode();

// An alias that may name a folder: 1 to 31 bytes, none of them a control byte.
bool IsPathSafeAlias(const std::string& alias);

// The online folder of the alias; empty for an alias that may not name a folder.
std::string NetProfileFolderOf(const std::string& alias);
// The online folder of the own alias (gOwnAlias).
std::string NetProfileFolder();
// Creates the alias's profile folder and its online folder below it; false for an alias that
// may not name a folder or when the online folder is not there afterwards.
bool EnsureNetProfileFolderOf(const std::string& alias);
bool EnsureNetProfileFolder();
// A file of the own online folder; empty when the own alias may not name a folder.
std::string NetProfileFile(const char* name);
// The folder of a game of the own profile, and a file in it; empty for a game id below 1 or an
// own alias that may not name a folder.
std::string NetGameFolder(int32_t gameId);
std::string NetGameFile(int32_t gameId, const char* name);
