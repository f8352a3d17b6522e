#pragma once
// Puts the command-script table back as the engine's start-up leaves it (command 17 of every set
// names the simple command's script, nothing else is registered) between fuzz inputs. Only the
// entries an input changed are made again: initCommandScripts makes a name for each of the
// thousand sets, and those allocations were a tenth to a quarter of a script target's time. A set
// is checked with two byte comparisons: looking at the 130,000 entries one by one under coverage
// tracing cost nearly as much as making them again.
#include <cstdint>
#include <cstring>
#include <memory>

#include "scene/commands/command_scripts.h"

namespace fuzzsupport {

inline bool NoScriptsIn(const std::unique_ptr<char[]>* first, int32_t count) {
    static_assert(sizeof(std::unique_ptr<char[]>) == sizeof(char*));
    static const char* const kNone[kSceneCommandCount] = {};
    return std::memcmp(reinterpret_cast<const void*>(first), kNone, sizeof(char*) * static_cast<size_t>(count)) == 0;
}

inline void RestoreCommandScripts() {
    for (int32_t set = 0; set < kScriptSetCount; ++set) {
        const auto& names = gCommandScripts[set].names;
        const char* simple = names[kSimpleCommand].get();
        if (!simple || std::strcmp(simple, kSimpleCommandScript) != 0)
            setCommandScript(set, kSimpleCommand, kSimpleCommandScript);
        if (NoScriptsIn(names, kSimpleCommand) &&
            NoScriptsIn(names + kSimpleCommand + 1, kSceneCommandCount - kSimpleCommand - 1))
            continue;
        for (int32_t command = 0; command < kSceneCommandCount; ++command)
            if (command != kSimpleCommand && names[command]) setCommandScript(set, command, nullptr);
    }
}

}  // namespace fuzzsupport
