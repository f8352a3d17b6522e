/*
 * Checks that GOD_MODE and .rep are found in a command line in either letter case, and that
 * program arguments are joined into such a line.
 */
#include "core/engine/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, GodModeAndReplayInAnyLetterCase) {
    // A .rep anywhere makes the whole line the path, minus its quote characters, so a GOD_MODE
    // beside it stays in.
    struct Case {
        const char* line;
        bool god;
        bool replay;
        const char* path;
    } cases[] = {
        {"", false, false, ""},
        {"GOD_MODE", true, false, ""},
        {"please god_mode now", true, false, ""},
        {"GOD-MODE", false, false, ""},
        // The path keeps its own letters: the replay folder's names are case-sensitive here.
        {"\"/home/Ann/My Replays/Turn 7.Rep\"", false, true, "/home/Ann/My Replays/Turn 7.Rep"},
        {"game.REP", false, true, "game.REP"},
        {"\"a\"\"b\".rep", false, true, "ab.rep"},
        {"replay.rep GOD_MODE", true, true, "replay.rep GOD_MODE"},
        {".repx", false, true, ".repx"},
    };
    for (const Case& c : cases) {
        const XCommandLine parsed = ParseCommandLine(c.line);
        EXPECT_EQ(parsed.godMode, c.god) << c.line;
        EXPECT_EQ(parsed.hasReplay, c.replay) << c.line;
        EXPECT_EQ(parsed.replayPath, c.path) << c.line;
    }
}

TEST(CommandLineTest, ArgumentsJoinAsTheSystemPassedThem) {
    const char* argv[] = {"quorvath", "GOD_MODE", "/tmp/My Replays/a.rep", ""};
    EXPECT_EQ(JoinCommandLine(4, argv), "GOD_MODE \"/tmp/My Replays/a.rep\" \"\"");
    EXPECT_EQ(JoinCommandLine(1, argv), "");
    // Count 3 leaves out the empty last argument; the program name is skipped as well. The quotes
    // added by the join are stripped again by the parse.
    const XCommandLine parsed = ParseCommandLine(JoinCommandLine(3, argv));
    EXPECT_TRUE(parsed.godMode);
    EXPECT_EQ(parsed.replayPath, "GOD_MODE /tmp/My Replays/a.rep");
}

}  // namespace
