/*
 * Checks how the program recognises its game folder and moves into it. Each test builds folders
 * with chosen parts in a temporary place, then asks FindGameFolderProblem for a description of
 * what is missing, or lets EnterGameFolder pick the working folder from the program's path. The
 * working folder belongs to the whole process, so the fixture saves it before a test and returns
 * to it afterwards.
 */
#include "core/engine/start_up_game_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = fs::current_path(); }
    // Runs before dir is destroyed, so the process no longer stands inside the temporary folder by
    // then.
    void TearDown() override { fs::current_path(saved_); }

    // A game folder with the given parts.
    std::string Make(const std::string& name, bool data, bool archive, bool texts) {
        const fs::path root = dir.path() / name;
        fs::create_directories(root);
        if (data) fs::create_directories(root / "data");
        // Needs the data folder from the line above; without it the stream would fail to open and
        // no archive would appear.
        if (archive) std::ofstream(root / "data/base.dat") << "XDAT";
        if (texts) {
            fs::create_directories(root / "local");
            std::ofstream(root / "local/misc.txt") << "app_name \"Quorvath\"\n";
        }
        return root.string();
    }

    qrvtest::TempDir dir;
    fs::path saved_;
};

TEST_F(GameFolderTest, EachMissingPartIsNamedWithTheFolder) {
    struct Case {
        const char* name;
        bool data, archive, texts;
        const char* problem;  // null: none
    } cases[] = {
        {"complete", true, true, true, nullptr},
        {"elsewhere", false, false, false, "must be started from its game folder"},
        {"no_archive", true, false, true, "No archive (data/*.dat) in the game folder"},
        {"no_texts", true, true, false, "The text table local/misc.txt is missing from the game folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Make(c.name, c.data, c.archive, c.texts);
        const std::string problem = FindGameFolderProblem(folder);
        if (!c.problem) {
            // An empty string is the answer for a complete folder.
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_NE(problem.find(folder), std::string::npos) << "names the folder: " << problem;
    }
}

TEST_F(GameFolderTest, TheWorkingFolderIsTheGameFolderRelativeToIt) {
    const std::string game = Make("game", true, true, true);
    fs::current_path(game);
    EXPECT_EQ(FindGameFolderProblem(), "");
    // The program's path leads nowhere, yet the call succeeds because the working folder already
    // is a game folder.
    EXPECT_TRUE(EnterGameFolder("/nowhere/quorvath"));
    EXPECT_EQ(fs::current_path(), fs::path(game)) << "stays";
}

TEST_F(GameFolderTest, StartedElsewhereTheProgramMovesIntoItsOwnFolder) {
    const std::string game = Make("game", true, true, true);
    const std::string elsewhere = Make("elsewhere", false, false, false);
    fs::current_path(elsewhere);
    EXPECT_TRUE(EnterGameFolder(game + "/quorvath"));
    EXPECT_EQ(fs::current_path(), fs::path(game));
    EXPECT_EQ(FindGameFolderProblem(), "");
}

TEST_F(GameFolderTest, WithNoGameFolderAnywhereTheWorkingFolderStays) {
    const std::string elsewhere = Make("elsewhere", false, false, false);
    const std::string bin = Make("bin", false, false, false);
    fs::current_path(elsewhere);
    // Three paths that cannot help: a folder without game data, a bare name without a folder, and
    // an empty path.
    for (const std::string& program : {bin + "/quorvath", std::string("quorvath"), std::string()}) {
        EXPECT_FALSE(EnterGameFolder(program)) << program;
        EXPECT_EQ(fs::current_path(), fs::path(elsewhere));
    }
    EXPECT_NE(FindGameFolderProblem().find(elsewhere), std::string::npos);
}

}  // namespace
