#include "core/engine/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/files/resource_manager.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "core/engine/start_up_signals.h"
#include "core/engine/window_warnings.h"
#include "platform/window/message_box.h"
#include "platform/window/instance_lock.h"

namespace {

using qrvtest::EngineFixture;

// Tests set the flags and settings first and then call Run. The hooks capture the fixture and read
// the flags when they are called, so a flag changed after SetUp still takes effect.
class StartUpTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // getenv returns null for a variable that is not set, and a string must not be built from
        // null. An empty savedXdg_ later tells TearDown to unset the variable.
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg_ = old;
        savedUserDataDir_ = gUserDataDir;
        savedUserPaths_ = gUserPaths;
        ::setenv("XDG_DATA_HOME", (dir / "profile").c_str(), 1);
        // Comes after the environment change, so that the user folders lie in the temporary
        // profile, and before userSettings_ is put together from gUserDataDir.
        SetupUserFolders();
        userSettings_ = gUserDataDir + "/settings.ini";
        WriteUserSettings("[Graphix]\nFullScreen=0\n");
        savedTexts_ = gTextTable;
        // The name replaces the %s of the warning, which gives "Quorvath is already running."
        gTextTable["app_name"] = L"Quorvath";
        gTextTable["warning_2nd_app"] = L"%s is already running.";

        hooks.anotherInstanceRunning = [this] {
            journal.Add("instance check");
            return otherInstance;
        };
        // Records "caption: text" and answers 6, a value the tests recognise when WinMain returns
        // the box's result.
        hooks.messageBox = [this](const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
            return 6;
        };
        hooks.gameFolderProblem = [this] {
            journal.Add("game folder");
            return folderProblem;
        };
        hooks.checkUnitSounds = [this](std::string* problem) {
            journal.Add("unit sounds");
            // raise runs the handler before it returns, so the signal has arrived by the time this
            // hook reports its result.
            if (signalDuringUnitSounds) std::raise(SIGTERM);
            if (!unitSoundsOk) *problem = "Failed to open ./data/unit_sounds/trans3.ogg for decode or one is empty";
            return unitSoundsOk;
        };
        hooks.switchToLastProfile = [this] { journal.Add("profile"); };
        hooks.createDesktop = [this] { journal.Add("desktop"); };
        hooks.playIntro = [this](const std::vector<std::string>& intros) {
            // at() throws if fewer than two intro names are passed.
            journal.Add("intro " + intros.at(0) + " " + intros.at(1));
            // Delivers the close message straight to the engine in the middle of the intro,
            // without waiting for a pump.
            if (closeDuringIntro) engine_()->windowProc({plat::WindowMessageType::kClose, 0});
            if (signalDuringIntro) std::raise(SIGTERM);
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
        // The device writes into the same journal as the hooks, so its release can be ordered
        // against their steps.
        gEngineFactories.device = [this](plat::MainWindow&) {
            journal.Add("device");
            return std::make_unique<qrvtest::FakeDevice>(journal);
        };
        // The user closes the window after two frames.
        onWindow = [](plat::NullMainWindow& w) {
            w.onPump = [&w](int pump) {
                if (pump == 3) w.queue(plat::WindowMessageType::kClose);
            };
        };
    }

    void TearDown() override {
        EngineFixture::TearDown();
        // The signal flag outlives a run; left set, it would end the run of the next test.
        ClearCloseSignal();
        gTextTable = savedTexts_;
        // The precache test leaves this false.
        gSilentCacheMisses = true;
        if (savedXdg_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
        gUserDataDir = savedUserDataDir_;
        gUserPaths = savedUserPaths_;
    }

    void WriteUserSettings(const std::string& text) {
        // The stream closes at the end of the statement, so the cache is dropped after the text is
        // written out.
        std::ofstream(userSettings_, std::ios::trunc) << text;
        ClearSettingsCache();
    }

    int Run(const std::string& commandLine = "") { return WinMain(commandLine, hooks); }
    // Looks the engine up at the time of the call, since it does not exist yet when SetUp builds
    // the hooks.
    static enEngine* engine_() { return gEngine; }

    XStartUpHooks hooks;
    std::vector<std::string> boxes;
    bool otherInstance = false;
    bool unitSoundsOk = true;
    std::string folderProblem;
    bool signalDuringUnitSounds = false;
    bool closeDuringIntro = false;
    bool signalDuringIntro = false;
    bool godMode = false;
    // Starts with a value no run passes, so an empty replay path handed to createRootWindow
    // differs from a hook that was not called.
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
    // The steps need not be neighbours in the journal; others may lie between them. Release runs
    // from the game outwards: the desktop goes before the game server, and the device comes last.
    const std::vector<std::string> order = {"instance check",
                                            "game folder",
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
    // Starts below the first index, so a step at position 0 passes. ASSERT_GE stops at a missing
    // step, which would otherwise spoil the comparisons after it.
    int last = -1;
    for (const std::string& step : order) {
        const int at = journal.IndexOf(step);
        ASSERT_GE(at, 0) << step;
        EXPECT_GT(at, last) << step << " out of order";
        last = at;
    }
    // The close message is queued during the third pump, and that round still ticks.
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
    // The refusal ends WinMain with whatever the message box returned, here the 6 of the hook.
    EXPECT_EQ(Run(), 6) << "the box's result";
    EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: Quorvath is already running."}));
    EXPECT_EQ(journal.Count("unit sounds"), 0);
    EXPECT_EQ(journal.Count("device"), 0) << "nothing was started";
}

TEST_F(StartUpTest, OneCopyRuleCanBeSwitchedOff) {
    otherInstance = true;
    // With OneBKAllowed=0 the check is not made at all, so the flag set above has no effect.
    WriteUserSettings("[Graphix]\nFullScreen=0\n[misc]\nOneBKAllowed=0\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal.Count("instance check"), 0);
    EXPECT_EQ(journal.Count("root window"), 1);
    EXPECT_TRUE(boxes.empty());
}

// Each failure that ends start-up says what is wrong, and where, three times: in the log, on
// standard error and in the box.
TEST_F(StartUpTest, StartUpFailuresAreLoggedPrintedAndShown) {
    // The cases fail at successively later points, and before and after mark the spot: the step
    // named first has run, the other has not. The text for the unit sounds stops at "(game folder
    // " because the folder that follows depends on where the test runs. The resolution case comes
    // last, as it changes the settings file and onWindow for whatever would follow.
    struct Case {
        const char* name;
        std::string folderProblem;
        bool unitSoundsOk;
        bool fullScreenWithoutMode;
        const char* text;    // what all three say
        const char* before;  // a step that ran; null: none to check
        const char* after;   // a step that did not run
    } cases[] = {
        {"game folder", "No archive (data/*.dat) in the game folder /games/q.", true, false,
         "No archive (data/*.dat) in the game folder /games/q.", "game folder", "unit sounds"},
        {"unit sounds", "", false, false,
         "Problems during decoding OGG files. Failed to open ./data/unit_sounds/trans3.ogg for decode or one "
         "is empty (game folder ",
         "unit sounds", "device"},
        {"resolution", "", true, true, "Wrong Resolution: full screen needs a display mode of at least 1024 x 720.",
         "device", "root window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.events.clear();
        boxes.clear();
        folderProblem = c.folderProblem;
        unitSoundsOk = c.unitSoundsOk;
        if (c.fullScreenWithoutMode) {
            WriteUserSettings("[Graphix]\nFullScreen=1\nWidth=800\nHeight=600\n");
            // The single mode of 800x600 is below the 1024x720 that full screen needs.
            onWindow = [](plat::NullMainWindow& w) { w.setDisplayModes({{800, 600, 60}}); };
        }
        qrvtest::LogCapture log(dir.str());
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(), 6) << "the box's result";
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.text), std::string::npos) << err;
        // One line break in all, so nothing else was printed beside the message.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 tests for a prefix; the box may say more after the text.
        EXPECT_EQ(boxes[0].rfind(std::string("Warning: ") + c.text, 0), 0u) << boxes[0];
        EXPECT_EQ(log.Count(std::string("ERROR: ") + c.text), 1);
        EXPECT_GE(journal.IndexOf(c.before), 0);
        EXPECT_EQ(journal.Count(c.after), 0);
    }
}

// A settings file or a log that is a folder: the player is told once, on standard error and in a
// box, what cannot be written and where, and the game comes up all the same.
TEST_F(StartUpTest, UnwritableUserDataIsToldOnceAndTheGameGoesOn) {
    for (const std::string* file : {&gUserPaths.settingsFile, &gUserPaths.logFile}) {
        const std::filesystem::path path = FillUserPath(*file);
        SCOPED_TRACE(path.string());
        journal.events.clear();
        boxes.clear();
        // Clears away the file an earlier start may have left, since a folder cannot be created
        // over it.
        std::filesystem::remove_all(path);
        // A folder with something in it can be neither opened for writing nor replaced by renaming
        // a file onto it.
        std::filesystem::create_directories(path / "inside");
        ClearSettingsCache();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string text = path.string() + " cannot be written: it is not a file.";
        EXPECT_NE(err.find(text), std::string::npos) << err;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Warning: " + text, 0), 0u) << boxes[0];
        EXPECT_GE(journal.IndexOf("root window"), 0);
        // Makes the path usable again, so that the next round meets a single obstacle and
        // ASSERT_EQ finds exactly one box.
        std::filesystem::remove_all(path);
    }
    WriteUserSettings("[Graphix]\nFullScreen=0\n");
}

// Temporary files that interrupted writes left in the user data folder are gone after a start;
// files of other names, and one of a process that still runs, stay.
TEST_F(StartUpTest, StaleTemporaryFilesAreRemovedAtStart) {
    const std::filesystem::path save = FillUserPath(gUserPaths.saveDir);
    // The parent process is alive for as long as the test runs, so its number marks a file still
    // in use.
    const std::string running = std::to_string(::getppid());
    // A file goes when its name ends in .tmp and a number that belongs to no running process.
    // "game.tmp12ab" stays because letters follow the digits, and "notes.tmp" because it has no
    // number. The first case lies one folder down, so the search has to enter subfolders of the
    // save folder.
    struct Case {
        std::filesystem::path path;
        bool stays;
    } cases[] = {
        {save / "profile" / "game.svg.tmp999999999", false},
        {std::filesystem::path(gUserDataDir) / "settings.ini.tmp999999998", false},
        {save / ("game.svg.tmp" + running), true},
        {std::filesystem::path(gUserDataDir) / "tmp.tmp", true},
        {save / "notes.tmp", true},
        {save / "game.tmp12ab", true},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(c.path.parent_path());
        std::ofstream(c.path) << "half";
    }
    EXPECT_EQ(Run(), 0);
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(c.path), c.stays) << c.path;
}

// A termination signal at any point of the way up or in the main loop ends the run, and the
// program goes down in order to the log's closing line.
TEST_F(StartUpTest, ATerminationSignalEndsTheRunInOrder) {
    // A signal before the engine exists means that no device is made. One during the intro lets
    // the engine go down in full but without a root window, and one in the main loop comes after
    // everything is up.
    struct Case {
        const char* name;
        bool duringUnitSounds;
        bool duringIntro;
        int loopPump;  // pump of the main loop that raises it; 0: none
        bool engineMade;
        bool rootWindow;
    } cases[] = {
        {"before the engine", true, false, 0, false, false},
        {"during the intro", false, true, 0, true, false},
        {"in the main loop", false, false, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.events.clear();
        host.ticks = 0;
        // The case before leaves the flag set, which would end this run too early.
        ClearCloseSignal();
        signalDuringUnitSounds = c.duringUnitSounds;
        signalDuringIntro = c.duringIntro;
        onWindow = [&c](plat::NullMainWindow& w) {
            // Without the signal the window would never close.
            w.onPump = [&c](int pump) {
                // In the first two cases loopPump is 0 and nothing is raised here; the signal from
                // the hook alone has to end the run.
                if (c.loopPump > 0 && pump == c.loopPump) std::raise(SIGTERM);
            };
        };
        qrvtest::LogCapture log(dir.str());
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(CloseSignalled());
        EXPECT_EQ(journal.Count("device"), c.engineMade ? 1 : 0);
        EXPECT_EQ(journal.Count("root window"), c.rootWindow ? 1 : 0);
        if (c.engineMade) {
            // The device must outlive the desktop, so its release comes later.
            EXPECT_GT(journal.IndexOf("release device"), journal.IndexOf("destroy desktop"));
            EXPECT_EQ(journal.Count("game server"), 1) << "the whole shutdown ran";
        }
        // The closing line is written once in each case, even when no engine was made.
        EXPECT_EQ(log.Count("GetStringTime = "), 1);
        EXPECT_EQ(gEngine, nullptr);
    }
}

TEST_F(StartUpTest, ARefusedSecondCopyWritesOneLineToStandardErrorAndNothingToTheLog) {
    otherInstance = true;
    qrvtest::LogCapture log(dir.str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 6);
    // Compares the whole output, so any further line on standard error fails the test.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quorvath is already running.\n");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: Quorvath is already running."}));
    EXPECT_TRUE(log.Lines().empty()) << "the log is the running copy's";
    EXPECT_EQ(journal.Count("game folder"), 0);
}

TEST_F(StartUpTest, CommandLineGivesGodModeAndTheReplay) {
    // A replay is recognised by its ending without regard to case, loses its surrounding quotes
    // and suppresses the intro. In "God_Mode x.rep" both rules apply: the words switch god mode
    // on, and the whole line is still handed over as the replay path.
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

// Differs from a signal during the intro: a window closed at this point skips the shutdown hooks,
// yet gEngine is null again at the end.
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
    // Precaching gets a file system over the test's own data folder.
    gEngineFactories.fileSystem = [this] {
        return std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
    };
    EXPECT_EQ(Run(), 0);
    // The bar must be gone before the root window is made, and the progress has to reach both 0
    // and 100.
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

// AnotherInstanceRunning does more than ask: when the lock is free it takes it and keeps it. That
// is why the second lock is refused right after the answer false and succeeds once
// ReleaseInstanceLock has run. A second lock object is refused even inside the same process, which
// lets one test play both copies.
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

// Where no system box can be shown (here: no display), the warning is not dropped: it is logged
// with the reason and kept for the game's own window.
TEST_F(StartUpTest, AWarningNoSystemBoxShowsIsKeptForTheWindow) {
    qrvtest::LogCapture log(dir.str(), 1 | 2 | 4 | 8);
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv may not stay valid
    // after that.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    // Compared as a difference, since warnings kept earlier may still be in the queue.
    const size_t before = QueuedWarningCount();
    // The caller gets the OK result although no box appeared, so it carries on as if the player
    // had confirmed.
    EXPECT_EQ(ShowMessageBox("The log cannot be written.", "Warning"), plat::kMessageBoxOk);
    if (display) ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(QueuedWarningCount(), before + 1);
    EXPECT_EQ(log.Count("No message box for \"Warning\": no display"), 1);
    EXPECT_EQ(log.Count("warning kept for the game's window: Warning"), 1);
}
