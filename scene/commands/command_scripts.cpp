/*
 * Keeps the table that turns a script set and a command number into a script name. Both accessors
 * check their indexes through InTable, so numbers from scripts cannot reach outside the array.
 */
#include "scene/commands/command_scripts.h"

#include <cstring>

#include "core/base/user_data/log.h"

const char* const kSimpleCommandScript = "units_executesimplecommand";

enScriptSet gCommandScripts[kScriptSetCount];

namespace {

std::unique_ptr<char[]> CopyName(const char* name) {
    const size_t length = std::strlen(name);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), name, length + 1);
    return copy;
}

bool InTable(int32_t set, int32_t command) {
    return set >= 0 && set < kScriptSetCount && command >= 0 && command < kSceneCommandCount;
}

}  // namespace

void initCommandScripts() {
    for (enScriptSet& set : gCommandScripts) {
        // Frees names left from an earlier run, so calling this again discards what scripts have
        // registered.
        for (std::unique_ptr<char[]>& name : set.names) name.reset();
        set.names[kSimpleCommand] = CopyName(kSimpleCommandScript);
    }
}

bool setCommandScript(int32_t set, int32_t command, const char* name) {
    if (!InTable(set, command)) {
        LogError("registerCommand: set %d, command %d is outside the table (sets 0 to %d, commands 0 to %d)",
                 set, command, kScriptSetCount - 1, kSceneCommandCount - 1);
        return false;
    }
    std::unique_ptr<char[]>& entry = gCommandScripts[set].names[command];
    // The copy is made before the old name is freed, so name may even point at this entry's own
    // text.
    entry = name && *name ? CopyName(name) : nullptr;
    return true;
}

const char* scriptForCommand(int32_t set, int32_t command) {
    if (!InTable(set, command)) return nullptr;
    // The table still owns the text; the pointer dies when the entry is replaced or cleared.
    return gCommandScripts[set].names[command].get();
}
