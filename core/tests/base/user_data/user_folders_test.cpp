/*
 * Checks where user data is placed, how path templates are filled, how player aliases become file
 * names and back, and how folders are made and removed. SetupUserFolders reads the environment and
 * the working folder, then sets the globals gUserDataDir and gUserPaths; FillUserPath turns one of
 * those templates into a real path. The fixture therefore controls both inputs and restores them
 * afterwards, and a test has to set its environment before it calls SetupUserFolders. The alias
 * tests need no folders, since they work on text alone.
 */
#include "core/base/user_data/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Copies the value at once, because a later setenv may invalidate the pointer from getenv. The
    // name is kept as a pointer and must outlive the guard, which string literals do.
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        if (v) old_ = v;
    }
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty means the variable was not set, which is different from being set to an empty text, so
    // the destructor can unset it again.
    std::optional<std::string> old_;
};

// Runs each test from an empty "work" folder inside a temporary root, because a "save" folder in
// the working folder changes which data folder is chosen.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("qrv_users_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "work");
        savedCwd = fs::current_path();
        fs::current_path(root / "work");
    }
    void TearDown() override {
        // The process leaves the temporary tree before the tree is deleted.
        fs::current_path(savedCwd);
        // A test may leave read-only entries behind. Owner rights are added back, first to the
        // root, which the iterator does not list, and then to what lies below it.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root, ec)) {
            // Setting permissions follows a link and would change its target, so links are
            // skipped.
            if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root);
    }
    std::string P(const std::string& rel) { return (root / rel).string(); }
    fs::path root, savedCwd;
    // As members, the guards record both variables before the test body runs and put them back
    // after TearDown, even when an assertion fails.
    EnvGuard xdg{"XDG_DATA_HOME"}, home{"HOME"};
};

TEST_F(UserFoldersTest, BuildsEveryPathUnderTheProfileFolderAndCreatesTheFolders) {
    // A fresh account: the profile folder itself does not exist yet.
    ::setenv("XDG_DATA_HOME", P("xdg/share/").c_str(), 1);
    EXPECT_EQ(SetupUserFolders(), 0);
    // The trailing slash in the variable does not lead to a double slash in the result.
    const std::string dir = P("xdg/share/Quorvath");
    EXPECT_EQ(gUserDataDir, dir);
    EXPECT_TRUE(fs::is_directory(dir + "/save"));
    EXPECT_TRUE(fs::is_directory(dir + "/replays"));

    // An already encoded file name; FillUserPath inserts it as it stands. Game numbers are padded
    // to nine digits, so 12 becomes 000000012 and 123456789 fits exactly, while the screenshot
    // number has four, so 7 gives screen0007.jpg.
    const std::string f = "Bob_7x'100_70";
    struct Case {
        std::string got;
        const char* suffix;
    } cases[] = {
        {FillUserPath(gUserPaths.saveDir), "/save"},
        {FillUserPath(gUserPaths.profileDir, f), "/save/Bob_7x'100_70"},
        {FillUserPath(gUserPaths.profileRecord, f), "/save/Bob_7x'100_70/profile2.bin"},
        {FillUserPath(gUserPaths.profilePattern), "/save/*"},
        {FillUserPath(gUserPaths.net.dir, f), "/save/Bob_7x'100_70/net"},
        {FillUserPath(gUserPaths.cw.dir, f), "/save/Bob_7x'100_70/cw"},
        {FillUserPath(gUserPaths.net.gameDir, f, 12), "/save/Bob_7x'100_70/net/000000012"},
        {FillUserPath(gUserPaths.net.camera, f, 12), "/save/Bob_7x'100_70/net/000000012/camera.bin"},
        {FillUserPath(gUserPaths.net.clock, f, 12), "/save/Bob_7x'100_70/net/000000012/clock.bin"},
        {FillUserPath(gUserPaths.net.cl, f, 12), "/save/Bob_7x'100_70/net/000000012/cl.bin"},
        {FillUserPath(gUserPaths.net.info, f, 12), "/save/Bob_7x'100_70/net/000000012/info.bin"},
        {FillUserPath(gUserPaths.net.packetIn, f, 12), "/save/Bob_7x'100_70/net/000000012/packet.in"},
        {FillUserPath(gUserPaths.net.packetOut, f, 12), "/save/Bob_7x'100_70/net/000000012/packet.out"},
        {FillUserPath(gUserPaths.net.mentorOut, f, 12), "/save/Bob_7x'100_70/net/000000012/mentor.out"},
        {FillUserPath(gUserPaths.net.history, f, 12), "/save/Bob_7x'100_70/net/000000012/history.bin"},
        {FillUserPath(gUserPaths.cw.history, f, 123456789), "/save/Bob_7x'100_70/cw/123456789/history.bin"},
        {FillUserPath(gUserPaths.replaysDir), "/replays"},
        {FillUserPath(gUserPaths.tmpFile), "/tmp.tmp"},
        {FillUserPath(gUserPaths.screenshot, "", 7), "/screen0007.jpg"},
        {FillUserPath(gUserPaths.logFile), "/qrv2.log"},
        {FillUserPath(gUserPaths.logBackup), "/qrv2.log.bak"},
        {FillUserPath(gUserPaths.settingsFile), "/settings.ini"},
        {FillUserPath(gUserPaths.avatarDir), "/avatar/"},
        {FillUserPath(gUserPaths.completeFile), "/complete.bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, dir + c.suffix);
    EXPECT_EQ(gUserPaths.net.camera, dir + "/save/%s/net/%09d/camera.bin");  // a printf template

    XUserPaths before = gUserPaths;
    EXPECT_EQ(SetupUserFolders(), 0);  // a second run gives the same paths
    EXPECT_EQ(gUserPaths.cw.packetIn, before.cw.packetIn);
    EXPECT_EQ(gUserDataDir, dir);
}

// The folder is part of a printf template, so each percent sign in it is doubled there and comes
// out single again when the template is filled. gUserDataDir holds the plain form and must not be
// used as a format.
TEST_F(UserFoldersTest, PercentInTheFolderStaysLiteralInTemplates) {
    ::setenv("XDG_DATA_HOME", P("50%s%d").c_str(), 1);
    SetupUserFolders();
    EXPECT_EQ(gUserDataDir, P("50%s%d/Quorvath"));
    EXPECT_EQ(gUserPaths.profileDir, P("50%%s%%d/Quorvath/save/%s"));
    EXPECT_EQ(FillUserPath(gUserPaths.net.info, "p'0", 5),
              P("50%s%d/Quorvath/save/p'0/net/000000005/info.bin"));
    EXPECT_TRUE(fs::is_directory(P("50%s%d/Quorvath/save")));
}

TEST_F(UserFoldersTest, SaveFolderInTheWorkingFolderIsUsedInPlace) {
    ::setenv("XDG_DATA_HOME", P("xdg").c_str(), 1);
    // A relative path, so it is created in the test's working folder. It is enough to make that
    // folder the data folder, as long as the one under XDG_DATA_HOME does not exist.
    fs::create_directories("save");
    SetupUserFolders();
    EXPECT_EQ(gUserDataDir, ".");
    EXPECT_EQ(FillUserPath(gUserPaths.profileDir, "x'0"), "./save/x'0");
    EXPECT_EQ(FillUserPath(gUserPaths.settingsFile), "./settings.ini");
    EXPECT_TRUE(fs::is_directory("replays"));
    // Choosing the working folder must not create the other one as a side effect, or the next
    // start would switch to it.
    EXPECT_FALSE(fs::exists(P("xdg/Quorvath")));

    // An existing user data folder wins over the working folder's.
    fs::create_directories(P("xdg/Quorvath"));
    SetupUserFolders();
    EXPECT_EQ(gUserDataDir, P("xdg/Quorvath"));
}

// With both variables unset there is no base to build on, and joining an empty base with a slash
// would point at the file system's root. The working folder is used instead, and its subfolders
// are created there.
TEST_F(UserFoldersTest, WithoutHomeTheWorkingFolderIsUsedNeverTheRoot) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    SetupUserFolders();
    EXPECT_EQ(gUserDataDir, ".");
    EXPECT_EQ(FillUserPath(gUserPaths.logFile), "./qrv2.log");
    EXPECT_TRUE(fs::is_directory(root / "work" / "save"));
    EXPECT_TRUE(fs::is_directory(root / "work" / "replays"));
}

// An encoded name is the alias, an apostrophe and a mask with one mark per character: 1 for a
// capital, 0 for a small letter, a percent sign for an escaped character, and any other character
// repeated. "Bob_7x" gives "100_70". Dots, slashes and apostrophes are escaped as a percent sign
// and two hex digits, so "a.b" becomes "a%2Eb'0%0".
TEST(AliasFileName, KeepsThePlainNamesAndTheirCase) {
    struct Case {
        const char* alias;
        const char* name;
    } cases[] = {
        {"Bob_7x", "Bob_7x'100_70"},
        {"bob_7x", "bob_7x'000_70"},
        {"A-b c!", "A-b c!'1-0 0!"},
        {"", "'"},
        {"\xC4x",
         "\xC4x'\xC4"
         "0"},
        {"a.b", "a%2Eb'0%0"},
        {"../x", "%2E%2E%2Fx'%%%0"},
        {"it's", "it%27s'00%0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeAliasFileName(c.alias), c.name) << c.alias;
        EXPECT_EQ(DecodeAliasFileName(c.name), c.alias) << c.name;
    }
    // The mask, not the stored letters, decides the case, so a name that a file system has turned
    // to lower case still gives the right alias.
    EXPECT_EQ(DecodeAliasFileName("bob_7x'100_70"), "Bob_7x");
    EXPECT_EQ(DecodeAliasFileName("bob_7x'1"), "Bob_7x");  // a short mask keeps the rest
    EXPECT_EQ(AvatarFileName("Bob_7x"), "Bob_7x'100_70.jpg");
}

// Gathers aliases that could collide or harm a path: separators, dot names, control characters,
// text that looks like an escape, and spellings that differ in case.
TEST(AliasFileName, EveryAliasGetsOneSafeNameOfItsOwn) {
    const std::string aliases[] = {"../x",      "a/b",
                                   "a\\b",      "..",
                                   ".",         "%41",
                                   "A",         "a",
                                   "it's",      "'",
                                   "''",        std::string("a\0b", 3),
                                   "tab\there", "new\nline",
                                   "del\x7f",   "%",
                                   "%%",        "a%2Fb",
                                   "x'0",       "Bob",
                                   "bob",       "BOB",
                                   "/",         "\\",
                                   "a b",       std::string(31, '.')};
    std::set<std::string> seen;
    for (const std::string& alias : aliases) {
        std::string name = EncodeAliasFileName(alias);
        EXPECT_EQ(DecodeAliasFileName(name), alias) << name;
        // The explicit length of 3 puts the zero byte into the searched set; without it the text
        // would end before that byte.
        EXPECT_EQ(name.find_first_of(std::string("/\\\0", 3)), std::string::npos) << name;
        for (char c : name) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << name;
        // A leading dot would allow the names "." and ".." and hide the file.
        EXPECT_NE(name[0], '.') << name;
        // Distinct even on a file system that ignores case.
        std::string lower = name;
        // tolower is undefined for negative values, which a plain char can hold for bytes above
        // 0x7f, hence the cast.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // insert reports false for a name already seen. "A" and "a" stay apart because their masks
        // differ, giving "a'1" and "a'0" in lower case.
        EXPECT_TRUE(seen.insert(lower).second) << name;
    }
}

// Decoding accepts just what encoding can produce and returns empty text for the rest: no
// apostrophe, a mask that is too long or does not match, a cut or lower-case escape, or a raw dot
// or slash. The lone apostrophe is the valid name of the empty alias, so an empty result alone
// does not prove an error.
TEST(AliasFileName, MalformedNamesDecodeToEmptyText) {
    const std::string names[] = {"",      "'",      "abc",    "'abc",    "a%'",
                                 "a%4'%", "a%41'1", "a%2e'%", "a/b'0%0", "a.b'0.0",
                                 "%zz'%", "x%'",    "a'b'c%", "%2",      std::string("\xff%\x01'\x80", 5)};
    for (const std::string& n : names) EXPECT_EQ(DecodeAliasFileName(n), "") << n;
}

TEST(AliasFileName, BufferFormsRefuseWhatDoesNotFit) {
    // Fits "Bob_7x'100_70" exactly: 6 characters, the apostrophe, 6 marks and the terminator make
    // 14. One more letter adds two bytes, as the mask grows too.
    char buffer[14];
    EXPECT_TRUE(EncodeAliasFileName("Bob_7x", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Bob_7x'100_70");
    EXPECT_FALSE(EncodeAliasFileName("Bob_7xy", buffer, sizeof buffer));
    // A refused call leaves an empty string and not a cut name, which could belong to another
    // alias.
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(DecodeAliasFileName("bob_7x'100_70", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Bob_7x");
    // The ".jpg" ending raises the need from 14 bytes to 18.
    EXPECT_FALSE(AvatarFileName("Bob_7x", buffer, sizeof buffer));
    char avatar[32];
    EXPECT_TRUE(AvatarFileName("Bob_7x", avatar, sizeof avatar));
    EXPECT_STREQ(avatar, "Bob_7x'100_70.jpg");
}

TEST(OwnAlias, ComparesExactly) {
    // gOwnAlias is global, so it is put back at the end for the tests that follow.
    std::string saved = gOwnAlias;
    gOwnAlias = "Bob";
    EXPECT_TRUE(IsOwnAlias("Bob"));
    EXPECT_FALSE(IsOwnAlias("bob"));
    EXPECT_FALSE(IsOwnAlias("Bob "));
    EXPECT_FALSE(IsOwnAlias(""));
    gOwnAlias = saved;
}

TEST_F(UserFoldersTest, MakeDirectoryReportsTheResult) {
    EXPECT_EQ(MakeDirectory(P("made")), 0);
    // An existing folder counts as success, so callers can repeat the call. Just one level is
    // made: a missing parent gives an error.
    EXPECT_EQ(MakeDirectory(P("made")), 0);
    EXPECT_NE(MakeDirectory(P("missing/made")), 0);
}

TEST_F(UserFoldersTest, RemoveDirectoryTreeDeletesNestedFolders) {
    fs::create_directories(P("tree/a/b/c"));
    std::ofstream(P("tree/top.txt")) << "x";
    std::ofstream(P("tree/a/b/c/deep.bin")) << "x";
    fs::create_directories(P("tree/empty"));
    EXPECT_TRUE(RemoveDirectoryTree(P("tree")));
    EXPECT_FALSE(fs::exists(P("tree")));
    // The tree is gone by now, and a missing path is reported as a failure, unlike a repeated
    // MakeDirectory.
    EXPECT_FALSE(RemoveDirectoryTree(P("tree")));
}

// Links are removed as links, whether they lie inside the tree or are the path passed in.
// Following one would delete files outside the tree, so the test checks that both the linked file
// and the linked folder remain.
TEST_F(UserFoldersTest, RemoveDirectoryTreeRemovesLinksNotWhatTheyPointTo) {
    fs::create_directories(P("outside/inner"));
    std::ofstream(P("outside/keep.txt")) << "x";
    fs::create_directories(P("tree"));
    fs::create_directory_symlink(P("outside"), P("tree/dirlink"));
    fs::create_symlink(P("outside/keep.txt"), P("tree/filelink"));
    fs::create_directory_symlink(P("outside"), P("toplink"));
    EXPECT_TRUE(RemoveDirectoryTree(P("tree")));
    EXPECT_FALSE(fs::exists(P("tree")));
    EXPECT_TRUE(RemoveDirectoryTree(P("toplink")));
    EXPECT_FALSE(fs::is_symlink(P("toplink")));
    EXPECT_TRUE(fs::exists(P("outside/keep.txt")));
    EXPECT_TRUE(fs::is_directory(P("outside/inner")));
}

// On POSIX systems the right to delete a file comes from its folder, so an owner could normally
// unlink this one. The refusal therefore rests on the file's own mode, and the file must still be
// there afterwards.
TEST_F(UserFoldersTest, RemoveDirectoryTreeStopsAtAReadOnlyFile) {
    fs::create_directories(P("tree/sub"));
    std::ofstream(P("tree/sub/locked.txt")) << "x";
    fs::permissions(P("tree/sub/locked.txt"), fs::perms::owner_read);
    EXPECT_FALSE(RemoveDirectoryTree(P("tree")));
    EXPECT_TRUE(fs::exists(P("tree/sub/locked.txt")));
    EXPECT_FALSE(RemoveDirectoryTree(P("tree/sub/locked.txt")));  // not a folder
}

}  // namespace
