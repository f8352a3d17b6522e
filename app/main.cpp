// The quorvath executable: the process-wide objects come up first, then the start-up runs the
// game until its window closes, and everything is taken down in reverse order.
#include <string>
#include <vector>

#include "core/engine/command_line.h"
#include "core/gfx/device_install.h"
#include "core/render/renderer_install.h"
#include "core/sound/sound_install.h"
#include "core/engine/start_up.h"
#include "core/base/static_init.h"
#include "scene/scene_install.h"
#include "script/engine_script_host.h"
#include "ui/intro.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

void ReleaseWindows() {
    ReleaseWindowTree();
}

}  // namespace

int main(int argc, char** argv) {
    // The toolkit's windows left at exit are let go after everything registered before them.
    RegisterStaticInit(kInitLater, "window tree", nullptr, ReleaseWindows);
    // Texts and the log exist before anything else runs; the log reads its level from the
    // settings file of the working folder, as the store points there until start-up moves it.
    RunStaticInit();

    InstallWindowTree();
    InstallScene();
    XStartUpHooks hooks;
    InstallWindowTreeStartUp(hooks);
    InstallEngineScriptHost(hooks);
    InstallSound(hooks);
    InstallGraphicsDevice();
    InstallRenderer();
    hooks.playIntro = [](const std::vector<std::string>& names) { PlayIntro(names); };
    // The program opens in its menu, whose music starts with the root window.
    auto createRootWindow = hooks.createRootWindow;
    hooks.createRootWindow = [createRootWindow](bool godMode, const std::string& replayPath) {
        if (createRootWindow) createRootWindow(godMode, replayPath);
        PlayMenuMusic();
    };
    const int result = WinMain(JoinCommandLine(argc, argv), hooks);

    RunStaticExit();
    return result;
}
