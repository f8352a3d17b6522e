#pragma once
// File access of the engine host's scripts (start-up and editor scripts), confined to the game
// folder: a script names a relative path ('/' or '\' separators); absolute paths, drive letters,
// ".." components and control characters are refused.
#include <string>

struct lua_State;

// The path on disk for a script's relative path, or "" when it is refused.
std::string ConfinedGamePath(const std::string& gameFolder, const std::string& relative);

// Replaces io.open, io.lines, io.input, io.output, dofile and loadfile by confined versions and
// removes io.popen and io.tmpfile. Expects the io library to be open.
void InstallConfinedFileAccess(lua_State* L, const std::string& gameFolder);
