#include "frontend/front_end_install.h"

#include "core/engine/start_up.h"
#include "frontend/console/console.h"
#include "frontend/credits/credits.h"
#include "frontend/files/replay_browser.h"
#include "frontend/game_end/quick_menu.h"
#include "frontend/menus/first_menu.h"
#include "frontend/menus/menus_install.h"
#include "frontend/options/settings_dialog.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/ingame_links.h"
#include "frontend/root/root_window.h"
#include "frontend/scenarios/scenarios_install.h"
#include "ingame/view/x3d_viewport.h"
#include "ui/window_tree.h"

void InstallFrontEnd(XStartUpHooks& hooks) {
    InstallInGameLinks();
    InstallScenarioScreens();
    InstallQuickMenu();
    InstallReplayBrowser();
    InstallOptions();
    InstallMenuScreens();
    InstallCredits();
    gFrontScreens.createMainMenu = []() -> XWin* { return new XFirstMenu(); };
    hooks.switchToLastProfile = [] { SwitchProfile(GetLastProfileAlias(), false); };
    hooks.createRootWindow = [](bool godMode, const std::string& replayPath) {
        if (!gDesktop) return;
        // The desktop's child list takes the creator's reference: the root window lives until
        // the desktop goes.
        gDesktop->AddChild(new XGame(godMode ? 1 : 0, replayPath), false);
    };
    // The message console belongs to the 3D view, which shows it and writes the scripts' lines.
    hooks.createConsole = [] {
        XConsole* console = CreateConsole();
        if (gViewport)
            gViewport->AttachConsole(console, [](XDialog* c, const char* line) { static_cast<XConsole*>(c)->AddLine(line); });
        else
            console->Destroy();
    };
    hooks.removeViewport = [] {
        if (gViewport) gViewport->RemoveFromParent();
    };
}
