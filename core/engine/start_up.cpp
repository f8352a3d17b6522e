#include "core/engine/start_up.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/base/country_names_file.h"
#include "core/engine/engine.h"
#include "core/base/log.h"
#include "core/base/random.h"
#include "core/files/resource_manager.h"
#include "core/base/settings.h"
#include "core/base/string_helpers.h"
#include "core/base/text_format.h"
#include "core/base/text_table.h"
#include "core/base/user_folders.h"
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

int Box(XStartUpHooks& hooks, const std::string& text, const std::string& caption) {
    return hooks.messageBox ? hooks.messageBox(text, caption) : ShowMessageBox(text, caption);
}

void Run(const std::function<void()>& hook) {
    if (hook) hook();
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
    const int result = plat::ShowMessageBox(text, caption);
    if (result >= 0) return result;
    LogError("%s: %s", caption.c_str(), text.c_str());
    return plat::kMessageBoxOk;
}

int WinMain(const std::string& commandLine, XStartUpHooks& hooks) {
    SettingsScope settingsScope;
    CreateLog();

    if (GetSettingInt("misc", "OneBKAllowed", 1) != 0) {
        const bool running =
            hooks.anotherInstanceRunning ? hooks.anotherInstanceRunning() : AnotherInstanceRunning();
        if (running) {
            const std::wstring text = FormatText(GetText("warning_2nd_app"), GetText("app_name"));
            return Box(hooks, WStringToString(text), "Warning");
        }
    }

    SetupUserFolders();
    if (hooks.checkUnitSounds && !hooks.checkUnitSounds())
        return Box(hooks, "Problems during decoding OGG files.", "Warning");
    LoadCountryNames();
    Run(hooks.switchToLastProfile);

    char cwd[1024];
    gWorkingDir = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    XSrand(static_cast<uint32_t>(std::time(nullptr)));
    if (enWindowTreeHost* host = GetWindowTreeHost()) host->setScreenSize(1024, 720);

    auto engine = std::make_unique<enEngine>();
    switch (engine->init()) {
        case kInitOk:
            break;
        case kInitWrongResolution:
            return Box(hooks, "Wrong Resolution", "Warning");
        default:
            return plat::kMessageBoxOk;  // no window: the reason is in the log
    }

    const XCommandLine command = ParseCommandLine(commandLine);

    Run(hooks.createDesktop);
    engine->setClearColor(0x00000000);

    if (!command.hasReplay) {
        if (hooks.playIntro) hooks.playIntro(kIntroNames);
        // Closed during the intro: the program ends here, without the shutdown below.
        if (engine->closeRequested()) return 0;
    }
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

    if (!engine->closeRequested()) engine->runMainLoop();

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
    LogDebug("GetStringTime = %d", static_cast<int>(gStringTime));
    return 0;
}
