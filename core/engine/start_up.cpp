#include "core/engine/start_up.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/base/texts/country_names_file.h"
#include "core/engine/engine.h"
#include "core/engine/frame_pacer.h"
#include "core/engine/start_up_game_folder.h"
#include "core/engine/start_up_signals.h"
#include "core/engine/window_warnings.h"
#include "core/base/user_data/log.h"
#include "core/base/random.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture_ahead.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_data_upkeep.h"
#include "core/base/user_data/user_folders.h"
#include "platform/window/instance_lock.h"
#include "platform/window/message_box.h"

std::string gWorkingDir;
const std::vector<std::string> kIntroNames = {"feldcrest", "intro"};

namespace {

plat::InstanceLock gInstanceLock;

// Empties the settings caches on every way out.
struct SettingsScope {
    SettingsScope() { InitSettingsPath(); }
    ~SettingsScope() { ClearSettingsCache(); }
};

// The box of the hooks, or the system's.
int Box(XStartUpHooks& hooks, const std::string& text, const std::string& caption) {
    return hooks.messageBox ? hooks.messageBox(text, caption) : ShowMessageBox(text, caption);
}

// A start-up failure: the text goes to the log, to standard error (a player who started the
// game from a terminal sees it there) and to a message box.
int Fail(XStartUpHooks& hooks, const std::string& text, const std::string& caption) {
    LogError("%s", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    return Box(hooks, text, caption);
}

// The player is told once what of the user data cannot be kept; the game goes on without it.
void WarnOfUnwritableUserData(XStartUpHooks& hooks) {
    const std::string problem = FindUnwritableUserData();
    if (problem.empty()) return;
    const std::string text = problem + " The game goes on, but what it would keep there is lost.";
    Fail(hooks, text, "Warning");
}

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

std::string WorkingFolder() {
    char cwd[1024];
    return ::getcwd(cwd, sizeof cwd) ? cwd : ".";
}

// The log's closing line.
void LogStringTime() {
    LogDebug("GetStringTime = %d", static_cast<int>(gStringTime));
}

}  // namespace

bool AnotherInstanceRunning() {
    const std::string folder = gUserDataDir.empty() ? std::string(".") : gUserDataDir;
    MakeDirectory(folder);
    const std::string path = folder + "/qrv2.lock";
    switch (gInstanceLock.acquire(path)) {
        case plat::InstanceLock::Result::kAcquired:
            return false;
        case plat::InstanceLock::Result::kHeld:
            return true;
        case plat::InstanceLock::Result::kFailed:
            // Without a usable lock file the test cannot tell; better to start than to refuse.
            LogWarning("Single instance lock %s: %s", path.c_str(), std::strerror(errno));
            return false;
    }
    return false;
}

void ReleaseInstanceLock() {
    gInstanceLock.release();
}

int ShowMessageBox(const std::string& text, const std::string& caption) {
    std::string why;
    const int result = plat::ShowMessageBox(text, caption, &why);
    if (result >= 0) return result;
    LogNotice("No message box for \"%s\": %s", caption.c_str(), why.c_str());
    // Said another way: in the game's own window, once it stands.
    QueueWindowWarning(text, caption);
    return plat::kMessageBoxOk;
}

bool RefuseSecondInstance(XStartUpHooks& hooks, int* boxResult) {
    // The user's own settings decide, as they do for the rest of start-up; the store then points
    // where it pointed before.
    if (gUserDataDir.empty()) SetupUserFolders();
    const std::string previous = GetSettingsPath();
    InitSettingsPath();
    const bool oneCopy = GetSettingInt("misc", "OneBKAllowed", 1) != 0;
    SetSettingsPath(previous);
    if (!oneCopy) return false;
    const bool running = hooks.anotherInstanceRunning ? hooks.anotherInstanceRunning() : AnotherInstanceRunning();
    if (!running) return false;

    if (gTextTable.empty()) LoadTexts();
    std::string text = WStringToString(FormatText(GetText("warning_2nd_app"), GetText("app_name")));
    if (text.empty()) text = "Quorvath is already running.";
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    int result = plat::kMessageBoxOk;
    if (hooks.messageBox) {
        result = hooks.messageBox(text, "Warning");
    } else {
        // No log line when the box cannot be shown: the log is the running copy's.
        const int shown = plat::ShowMessageBox(text, "Warning");
        if (shown >= 0) result = shown;
    }
    if (boxResult) *boxResult = result;
    return true;
}

int WinMain(const std::string& commandLine, XStartUpHooks& hooks) {
    MarkStartUpBegan();
    WatchCloseSignals();
    SettingsScope settingsScope;
    CreateLog();

    // The program has made this test before its log existed; here it passes, unless WinMain is
    // run on its own.
    int refused = 0;
    if (RefuseSecondInstance(hooks, &refused)) return refused;

    const std::string folderProblem =
        hooks.gameFolderProblem ? hooks.gameFolderProblem() : FindGameFolderProblem();
    if (!folderProblem.empty()) return Fail(hooks, folderProblem, "Warning");

    SetupUserFolders();
    RemoveStaleTemporaryFiles(gUserDataDir);
    WarnOfUnwritableUserData(hooks);
    std::string soundProblem;
    if (hooks.checkUnitSounds && !hooks.checkUnitSounds(&soundProblem)) {
        std::string text = "Problems during decoding OGG files.";
        if (!soundProblem.empty()) text += " " + soundProblem + " (game folder " + WorkingFolder() + ")";
        return Fail(hooks, text, "Warning");
    }
    LoadCountryNames();
    Run(hooks.switchToLastProfile);

    gWorkingDir = WorkingFolder();
    XSrand(static_cast<uint32_t>(std::time(nullptr)));
    if (enWindowTreeHost* host = GetWindowTreeHost()) host->setScreenSize(1024, 720);

    // Asked to close before there is anything to close.
    if (CloseSignalled()) {
        LogStringTime();
        return 0;
    }

    auto engine = std::make_unique<enEngine>();
    switch (engine->init()) {
        case kInitOk:
            break;
        case kInitWrongResolution:
            return Fail(hooks, "Wrong Resolution: full screen needs a display mode of at least 1024 x 720.",
                        "Warning");
        default:
            return Fail(hooks, "The main window could not be opened; the log " +
                                   FillUserPath(gUserPaths.logFile) + " says why.",
                        "Warning");
    }

    // The program's own run waits for the display between frames and idles on a still picture,
    // until it returns.
    struct PacedFrames {
        PacedFrames() { EnableFramePacing(true); }
        ~PacedFrames() { EnableFramePacing(false); }
    } paced;
    const XCommandLine command = ParseCommandLine(commandLine);

    Run(hooks.createDesktop);
    engine->setClearColor(0x00000000);

    if (!command.hasReplay && !CloseSignalled()) {
        if (hooks.playIntro) hooks.playIntro(kIntroNames);
        // The window closed during the intro: the program ends here, without the shutdown below.
        // A termination signal asks for the whole way down instead, so that nothing shutdown
        // keeps is lost.
        if (engine->closeRequested() && !CloseSignalled()) return 0;
    }
    // The fonts are made and the intro is over (or was not played): pictures converted ahead for
    // them and not loaded are wanted no more.
    if (const size_t left = ForgetTexturesAhead())
        LogDebug("pictures converted ahead and not loaded: %zu let go", left);

    if (!CloseSignalled()) {
        if (engine->input) engine->input->reset();

        if (GetSettingInt("misc", "PrecacheResources", 0) != 0) {
            Run(hooks.showProgressBar);
            if (hooks.setProgress) hooks.setProgress(0);
            if (engine->resourceManager) engine->resourceManager->precache();
            gSilentCacheMisses = false;
            if (hooks.setProgress) hooks.setProgress(100);
            Run(hooks.hideProgressBar);
        }

        if (hooks.createRootWindow) hooks.createRootWindow(command.godMode, command.replayPath);
        Run(hooks.createConsole);
        // The game's first screen stands: warnings no system box could show appear over it.
        MarkWindowStands();
        ShowQueuedWarnings();
    }

    if (!engine->closeRequested() && !CloseSignalled()) engine->runMainLoop();

    Run(hooks.closeCurrentGame);
    Run(hooks.removeViewport);
    Run(hooks.deleteGameScriptHost);
    Run(hooks.clearInputWindows);
    Run(hooks.releaseNetDataStore);
    Run(hooks.releaseUIFonts);
    Run(hooks.destroyDesktop);
    Run(hooks.shutdownGameServer);
    engine->releaseDevice();
    engine->destroyWindow();
    engine.reset();
    LogStringTime();
    return 0;
}
