/*
 * Joins the program's arguments into one line and reads the developer switch and the replay path
 * out of such a line.
 */
#include "core/engine/command_line.h"

#include "core/base/texts/string_helpers.h"

XCommandLine ParseCommandLine(const std::string& commandLine) {
    XCommandLine result;
    // The tests look at an upper-cased copy; the path itself keeps its letters.
    const std::string upper = StrUpper(commandLine);
    result.godMode = upper.find("GOD_MODE") != std::string::npos;
    if (upper.find(".REP") != std::string::npos) {
        result.hasReplay = true;
        for (char c : commandLine)
            if (c != '"') result.replayPath += c;
    }
    return result;
}

// The added quotes keep no grouping for ParseCommandLine, which drops them all: the argument "my
// game.rep" comes back as that same path. A null argument counts as empty.
std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}
