#pragma once
// The program's command line: "GOD_MODE" anywhere turns on the developer keys, and a command
// line containing ".REP" (any letter case) is a replay to play.
#include <string>

struct XCommandLine {
    bool godMode = false;
    bool hasReplay = false;
    // The whole command line with its double quotes removed, in its own letter case (the file
    // system is case-sensitive).
    std::string replayPath;
};

XCommandLine ParseCommandLine(const std::string& commandLine);

// The command line of the arguments after the program name, joined with blanks; an argument
// holding a blank (or nothing) is put in double quotes, as the system passed such arguments.
std::string JoinCommandLine(int argc, const char* const* argv);
