#pragma once
// Puts the command-script table back as the engine's start-up leaves it (command 17 of every set
// names the simple command's script, nothing else is registered) between fuzz inputs. Only the
// entries an input changed are made again: initCommandScripts makes a name for each of the
// thousand sets, and those allocations were a tenth to a quarter of a script target's time.
#include <cstdint>
#include <cstring>

#include "scene/command_scripts.h"

namespace fuzzsupport {

inline void RestoreCommandScripts() {
    for (int32_t set = 0; set < kScriptSetCount; ++set) {
        const auto& names = gCommandScripts[set].names;
        for (int32_t command = 0; command < kSceneCommandCount; ++command) {
            const char* name = names[command].get();
            if (command == kSimpleCommand) {
                if (!name || std::strcmp(name, kSimpleCommandScript) != 0)
                    setCommandScript(set, command, kSimpleCommandScript);
            } else if (name) {
                setCommandScript(set, command, nullptr);
            }
        }
    }
}

}  // namespace fuzzsupport
