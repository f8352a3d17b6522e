// The quorvath executable: it finds its game folder, refuses to run twice, brings the
// process-wide objects up, lets the start-up run the game until its window closes, and takes
// everything down in reverse order.
#include <string>
#include <vector>

#include "ai/strategy/ai_install.h"
#include "chat/window/chat_install.h"
#include "core/base/static_init.h"
#include "core/engine/command_line.h"
#include "core/engine/start_up.h"
#include "core/engine/start_up_game_folder.h"
#include "core/engine/start_up_signals.h"
#include "core/gfx/device_install.h"
#include "core/render/renderer_install.h"
#include "core/sound/sound_install.h"
#include "effects/effects_install.h"
#include "frontend/front_end_install.h"
#include "ingame/ingame_install.h"
#include "lobby/links/net_install.h"
#include "lobby/window/lobby_links.h"
#include "platform/sys/files.h"
#include "platform/window/gl_driver_preload.h"
#include "scene/scene_install.h"
#include "script/host/engine_script_host.h"
#include "ui/intro/intro.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

void ReleaseWindows() {
    ReleaseWindowTree();
}

}  // namespace

int main(int argc, char** argv) {
    // From here on a logout, kill or Ctrl+C closes the game in order.
    WatchCloseSignals();
    // Started from elsewhere, the game moves into the folder of its executable when that is its
    // game folder; where neither is, start-up says so.
    EnterGameFolder(plat::ExecutablePath());

    XStartUpHooks hooks;
    // A second copy is refused before the log is made, which would rotate the running copy's.
    int refused = 0;
    if (RefuseSecondInstance(hooks, &refused)) return refused;
    // The GL driver loads beside the settings, archives and scripts read before the window opens.
    plat::StartGlDriverPreload();

    // The toolkit's windows left at exit are let go after everything registered before them.
    RegisterStaticInit(kInitLater, "window tree", nullptr, ReleaseWindows);
    // Texts and the log exist before anything else runs; the log reads its level from the
    // settings file of the working folder, as the store points there until start-up moves it.
    RunStaticInit();

    InstallWindowTree();
    InstallScene();
    InstallEffects();
    InstallInGame();
    InstallWindowTreeStartUp(hooks);
    InstallEngineScriptHost(hooks);
    InstallSound(hooks);
    InstallGraphicsDevice();
    InstallRenderer();
    InstallFrontEnd(hooks);
    // Games against the computer get the real computer player.
    InstallComputerPlayer();
    InstallNetServices();
    InstallLobby();
    InstallLobbyShutdown(hooks);
    InstallChat(hooks);
    hooks.playIntro = [](const std::vector<std::string>& names) { PlayIntro(names); };
    // The program opens in its menu, whose music starts with the root window.
    auto createRootWindow = hooks.createRootWindow;
    hooks.createRootWindow = [createRootWindow](bool godMode, const std::string& replayPath) {
        if (createRootWindow) createRootWindow(godMode, replayPath);
        PlayMenuMusic();
    };
    const int result = WinMain(JoinCommandLine(argc, argv), hooks);

    UninstallChat();
    UninstallNetServices();
    UninstallLobby();
    RunStaticExit();
    plat::FinishGlDriverPreload();
    return result;
}
