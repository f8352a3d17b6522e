#pragma once
// The command scripts: one Lua function name per (script set, command number). A node plays a
// scene command by starting the function of its number in the node's script set. The table is
// made empty at program start; the engine's start-up fills command 17 of every set with the simple
// command's script, and scripts register the rest (registerCommand).
#include <cstdint>
#include <memory>

constexpr int32_t kScriptSetCount = 1096;
constexpr int32_t kSceneCommandCount = 119;
// The simple command, played in every set by the script that runs the record's internal command.
constexpr int32_t kSimpleCommand = 17;
extern const char* const kSimpleCommandScript;  // "units_executesimplecommand"

struct enScriptSet {
    // Owned names by command number; null: none.
    std::unique_ptr<char[]> names[kSceneCommandCount];
};

extern enScriptSet gCommandScripts[kScriptSetCount];

// The table as at engine start: every set empty but for command 17's "units_executesimplecommand".
void initCommandScripts();
// Stores a copy of the name (null or empty clears the entry), freeing the name it replaces. A set
// outside 0..1095 or a command outside 0..118 is refused with a log line; false then.
bool setCommandScript(int32_t set, int32_t command, const char* name);
// The script of a command in a set, or null (none, or outside the table).
const char* scriptForCommand(int32_t set, int32_t command);
