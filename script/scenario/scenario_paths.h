#pragma once
// Where scenario files may come from. Scenario names arrive from server records, saved games and
// replays, and the file they name then runs as Lua, so only a plain file name is accepted, looked
// up in the scenario folders: a path is accepted only when its folder is one of those folders.
#include <string>

// The folder that holds "scenarios/" ("." by default: the game runs in its folder).
void SetScenarioRoot(const std::string& folder);
const std::string& GetScenarioRoot();

// The file to open for a scenario name or a path into a scenario folder; empty (with one log
// line) when the name is not plain, leaves the scenario folders or names no existing file.
// Plain names are looked up in "scenarios/", "scenarios/train/" and "scenarios/net/" in turn.
std::string ResolveScenarioFile(const std::string& name);
