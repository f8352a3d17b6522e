#include "core/engine/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/resource_manager.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/base/text_table.h"
#include "core/base/user_folders.h"
#include "platform/window/instance_lock.h"

namespace {

using qrvtest::EngineFixture;

class StartUpTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg_ = old;
        savedUserDataDir_ = gUserDataDir;
        savedUserPaths_ = gUserPaths;
        ::setenv("XDG_DATA_HOME", (dir / "profile").c_str(), 1);
        SetupUserFolders();
        userSettings_ = gUserDataDir + "/settings.ini";
        WriteUserSettings("[Graphix]\nFullScreen=0\n");
        savedTexts_ = gTextTable;
        gTextTable["app_name"] = L"Quorvath";
        gTextTable["warning_2nd_app"] = L"%s is already running.";

        hooks.anotherInstanceRunning = [this] {
            journal.Add("instance check");
            return otherInstance;
        };
        hooks.messageBox = [this](const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
            return 6;
        };
        hooks.checkUnitSounds = [this] {
            journal.Add("unit sounds");
            return unitSoundsOk;
        };
        hooks.switchToLastProfile = [this] { journal.Add("profile"); };
        hooks.createDesktop = [this] { journal.Add("desktop"); };
        hooks.playIntro = [this](const std::vector<std::string>& intros) {
            journal.Add("intro " + intros.at(0) + " " + intros.at(1));
            if (closeDuringIntro) engine_()->windowProc({plat::WindowMessageType::kClose, 0});
        };
        hooks.showProgressBar = [this] { journal.Add("progress bar"); };
        hooks.setProgress = [this](int percent) { journal.Add("progress " + std::to_string(percent)); };
        hooks.hideProgressBar = [this] { journal.Add("hide progress bar"); };
        hooks.createRootWindow = [this](bool godMode, const std::string& replay) {
            journal.Add("root window");
            this->godMode = godMode;
            replayPath = replay;
        };
        hooks.createConsole = [this] { journal.Add("console"); };
        hooks.closeCurrentGame = [this] { journal.Add("close game"); };
        hooks.removeViewport = [this] { journal.Add("remove viewport"); };
        hooks.deleteGameScriptHost = [this] { journal.Add("delete game lua"); };
        hooks.clearInputWindows = [this] { journal.Add("clear input windows"); };
        hooks.releaseNetDataStore = [this] { journal.Add("release net store"); };
        hooks.releaseUIFonts = [this] { journal.Add("release fonts"); };
        hooks.destroyDesktop = [this] { journal.Add("destroy desktop"); };
        hooks.shutdownGameServer = [this] { journal.Add("game server"); };
        gEngineFactories.device = [this](plat::MainWindow&) {
            journal.Add("device");
            return std::make_unique<qrvtest::FakeDevice>(journal);
        };
        // The user closes the window after two frames.
        onWindow = [this](plat::NullMainWindow& w) {
            w.onPump = [this, &w](int pump) {
                if (pump == 3) w.queue(plat::WindowMessageType::kClose);
            };
        };
    }

    void TearDown() override {
        EngineFixture::TearDown();
        gTextTable = savedTexts_;
        gSilentCacheMisses = true;
        if (savedXdg_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
        gUserDataDir = savedUserDataDir_;
        gUserPaths = savedUserPaths_;
    }

    void WriteUserSettings(const std::string& text) {
        std::ofstream(userSettings_, std::ios::trunc) << text;
        ClearSettingsCache();
    }

    int Run(const std::string& commandLine = "") { return WinMain(commandLine, hooks); }
    static enEngine* engine_() { return gEngine; }

    XStartUpHooks hooks;
    std::vector<std::string> boxes;
    bool otherInstance = false;
    bool unitSoundsOk = true;
    bool closeDuringIntro = false;
    bool godMode = false;
    std::string replayPath = "unset";

private:
    std::string savedXdg_;
    std::string savedUserDataDir_;
    XUserPaths savedUserPaths_;
    std::string userSettings_;
    XTextTable savedTexts_;
};

TEST_F(StartUpTest, ComesUpAndGoesDownInOrder) {
    qrvtest::LogCapture log(dir.str(), 1 | 2 | 4 | 8);
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> order = {"instance check",
                                            "unit sounds",
                                            "profile",
                                            "screen 1024x720",
                                            "device",
                                            "desktop",
                                            "clear colour 0",
                                            "intro feldcrest intro",
                                            "root window",
                                            "console",
                                            "tick",
                                            "close game",
                                            "remove viewport",
                                            "delete game lua",
                                            "clear input windows",
                                            "release net store",
                                            "release fonts",
                                            "destroy desktop",
                                            "game server",
                                            "release device",
                                            "~device"};
    int last = -1;
    for (const std::string& step : order) {
        const int at = journal.IndexOf(step);
        ASSERT_GE(at, 0) << step;
        EXPECT_GT(at, last) << step << " out of order";
        last = at;
    }
    EXPECT_EQ(host.ticks, 3);
    EXPECT_EQ(journal.Count("progress bar"), 0) << "no precache by default";
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(godMode);
    EXPECT_EQ(replayPath, "");
    EXPECT_EQ(log.Count("GetStringTime = "), 1);
    EXPECT_EQ(gEngine, nullptr);
    EXPECT_FALSE(gWorkingDir.empty());
}

TEST_F(StartUpTest, SecondInstanceIsRefusedWithABox) {
    otherInstance = true;
    EXPECT_EQ(Run(), 6) << "the box's result";
    EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: Quorvath is already running."}));
    EXPECT_EQ(journal.Count("unit sounds"), 0);
    EXPECT_EQ(journal.Count("device"), 0) << "nothing was started";
}

TEST_F(StartUpTest, OneCopyRuleCanBeSwitchedOff) {
    otherInstance = true;
    WriteUserSettings("[Graphix]\nFullScreen=0\n[misc]\nOneBKAllowed=0\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal.Count("instance check"), 0);
    EXPECT_EQ(journal.Count("root window"), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartUpTest, UnitSoundsThatCannotBePreparedEndTheProgram) {
    unitSoundsOk = false;
    EXPECT_EQ(Run(), 6);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: Problems during decoding OGG files."}));
    EXPECT_EQ(journal.Count("device"), 0);
}

TEST_F(StartUpTest, NoFullScreenModeEndsTheProgram) {
    WriteUserSettings("[Graphix]\nFullScreen=1\nWidth=800\nHeight=600\n");
    onWindow = [](plat::NullMainWindow& w) { w.setDisplayModes({{800, 600, 60}}); };
    EXPECT_EQ(Run(), 6);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: Wrong Resolution"}));
    EXPECT_EQ(journal.Count("root window"), 0);
}

TEST_F(StartUpTest, CommandLineGivesGodModeAndTheReplay) {
    struct Case {
        const char* line;
        bool god;
        const char* replay;
        bool intro;
    } cases[] = {
        {"", false, "", true},
        {"god_mode", true, "", true},
        {"\"/home/me/Replays/Final Battle.Rep\"", false, "/home/me/Replays/Final Battle.Rep", false},
        {"God_Mode x.rep", true, "God_Mode x.rep", false},
    };
    for (const Case& c : cases) {
        journal.events.clear();
        EXPECT_EQ(Run(c.line), 0) << c.line;
        EXPECT_EQ(godMode, c.god) << c.line;
        EXPECT_EQ(replayPath, c.replay) << c.line;
        EXPECT_EQ(journal.Count("intro feldcrest intro"), c.intro ? 1 : 0) << c.line;
    }
}

TEST_F(StartUpTest, ClosingDuringTheIntroEndsWithoutTheShutdown) {
    closeDuringIntro = true;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal.Count("root window"), 0);
    EXPECT_EQ(journal.Count("close game"), 0);
    EXPECT_EQ(journal.Count("destroy desktop"), 0);
    EXPECT_EQ(host.ticks, 0);
    EXPECT_EQ(gEngine, nullptr);
}

TEST_F(StartUpTest, PrecacheShowsItsProgressBeforeTheRootWindow) {
    WriteUserSettings("[Graphix]\nFullScreen=0\n[misc]\nPrecacheResources=1\n");
    gEngineFactories.fileSystem = [this] {
        return std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
    };
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> order = {"progress bar", "progress 0", "progress 100", "hide progress bar",
                                            "root window"};
    int last = -1;
    for (const std::string& step : order) {
        const int at = journal.IndexOf(step);
        ASSERT_GE(at, 0) << step;
        EXPECT_GT(at, last) << step;
        last = at;
    }
    EXPECT_FALSE(gSilentCacheMisses) << "later cache misses are logged";
}

TEST_F(StartUpTest, TheLockFileFindsARunningCopy) {
    plat::InstanceLock first;
    ASSERT_EQ(first.acquire(gUserDataDir + "/qrv2.lock"), plat::InstanceLock::Result::kAcquired);
    EXPECT_TRUE(AnotherInstanceRunning());
    first.release();
    EXPECT_FALSE(AnotherInstanceRunning()) << "the lock is free again";
    plat::InstanceLock second;
    EXPECT_EQ(second.acquire(gUserDataDir + "/qrv2.lock"), plat::InstanceLock::Result::kHeld)
        << "this copy holds it now";
    ReleaseInstanceLock();
    EXPECT_EQ(second.acquire(gUserDataDir + "/qrv2.lock"), plat::InstanceLock::Result::kAcquired);
}

}  // namespace
