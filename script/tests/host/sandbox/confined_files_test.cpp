// The engine host's file access: relative paths below the game folder only.
#include "script/host/sandbox/confined_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/host/lua_vm.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

// A refused path comes back as an empty string. An accepted one is the folder, a slash and the
// path with backslashes turned into slashes, otherwise unnormalised, so "./x" stays "/game/./x".
// Two dots count only as a whole path component: "a..b/c" and "..." pass, while "data/.." is
// refused although it would lead no further than the folder itself.
TEST(ConfinedGamePathTest, AcceptsOnlyRelativePathsBelowTheFolder) {
    const struct {
        const char* relative;
        const char* expected;  // null: refused
    } cases[] = {
        {"data/x.txt", "/game/data/x.txt"},
        {"data\\maps\\x.lua", "/game/data/maps/x.lua"},
        {"x", "/game/x"},
        {"./x", "/game/./x"},
        {"...", "/game/..."},
        {"a..b/c", "/game/a..b/c"},
        {"", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"data/../../x", nullptr},
        {"data\\..\\x", nullptr},
        {"data/..", nullptr},
        {"/etc/passwd", nullptr},
        {"\\x", nullptr},
        {"C:\\x", nullptr},
        {"C:x", nullptr},
        {"a\nb", nullptr},
        {"a\tb", nullptr},
    };
    for (const auto& c : cases) {
        const std::string got = ConfinedGamePath("/game", c.relative);
        if (c.expected) {
            EXPECT_EQ(got, c.expected) << c.relative;
        } else {
            EXPECT_EQ(got, "") << c.relative;
        }
    }
    // The explicit length 3 keeps the null byte inside the string. A plain literal would end at
    // "a", which is an acceptable name.
    EXPECT_EQ(ConfinedGamePath("/game", std::string("a\0b", 3)), "");
    // The letters are acceptable by themselves, so here the length alone causes the refusal.
    EXPECT_EQ(ConfinedGamePath("/game", std::string(2000, 'a')), "");
}

class ConfinedFilesTest : public ::testing::Test {
protected:
    // secret.txt lies beside the game folder, so "../secret.txt" names a file that exists and a
    // refusal cannot be mistaken for a missing file.
    void SetUp() override {
        WriteTextFile(dir.path() / "game" / "data" / "notes.txt", "first line\nsecond line\n");
        WriteTextFile(dir.path() / "game" / "scripts" / "helper.lua",
                      "helped = (helped or 0) + 1 return 'done'");
        WriteTextFile(dir.path() / "secret.txt", "outside");
        host.setGameFolder(dir / "game");
        ASSERT_EQ(host.start(), 1);
    }
    // Declared first because the log is built from it; members are destroyed in reverse, so the
    // folder outlives the log and the host.
    qrvtest::TempDir dir;
    ScriptLog log{dir};
    enLuaVM host{true};
};

TEST_F(ConfinedFilesTest, FilesBelowTheGameFolderCanBeReadAndWritten) {
    EXPECT_EQ(Eval(host, "local f = io.open('data/notes.txt') local l = f:read('*l') f:close() return l"),
              "first line");
    // The four backslashes become two in the Lua text and one in the path that io.lines receives.
    EXPECT_EQ(Eval(host, "local n = 0 for l in io.lines('data\\\\notes.txt') do n = n + 1 end return n"),
              "2");
    EXPECT_EQ(Eval(host, "local f = io.open('data/out.txt', 'w') f:write('written') f:close() return 1"),
              "1");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "game" / "data" / "out.txt"));
    EXPECT_EQ(Eval(host, "return dofile('scripts/helper.lua')"), "done");
    // loadfile only compiles, and the call of f runs the chunk. The dofile above already raised
    // the counter to 1 in the same Lua state, hence 2.
    EXPECT_EQ(Eval(host, "local f = loadfile('scripts/helper.lua') f() return helped"), "2");
    EXPECT_EQ(Eval(host, "io.input('data/notes.txt') return io.read('*l')"), "first line");
}

TEST_F(ConfinedFilesTest, PathsOutsideTheGameFolderAreRefused) {
    EXPECT_EQ(Eval(host, "local f, e = io.open('../secret.txt') return tostring(f) .. ' ' .. e"),
              "nil ../secret.txt: access outside the game folder is refused");
    EXPECT_EQ(Eval(host, "local f, e = io.open('../escape.txt', 'w') return e"),
              "../escape.txt: access outside the game folder is refused");
    // The refusal has to come before the open, since mode 'w' would already create the file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.txt"));
    const std::string absolute = (dir.path() / "secret.txt").string();
    EXPECT_EQ(Eval(host, "return (io.open('" + absolute + "'))"), "nil");
    // These calls raise an error instead of returning nil and a message, so only the "ERROR: "
    // prefix that Eval adds is compared. In stock Lua, dofile without a name would run standard
    // input.
    for (const std::string call : {"io.lines('../secret.txt')", "dofile('../secret.txt')",
                                   "io.input('/etc/passwd')", "io.output('../escape.txt')", "dofile()"}) {
        EXPECT_EQ(Eval(host, call).rfind("ERROR: ", 0), 0u) << call;
    }
    EXPECT_EQ(Eval(host, "local f, e = loadfile('../secret.txt') return e"),
              "../secret.txt: access outside the game folder is refused");
    EXPECT_EQ(Eval(host, "return type(io.popen) .. type(io.tmpfile)"), "nilnil");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.txt"));
}

}  // namespace
