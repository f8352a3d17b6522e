#include "frontend/root/ingame_links.h"

#include <functional>

#include "frontend/root/front_screens.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "ingame/game_main.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/god_mode.h"
#include "ui/controls/text_ctrl.h"

namespace {

XInGameScreenLink gInGameScreenLink;
XFrontEndSide gFrontEndSide;

XGameData* ScreenGame() {
    return gGameMain ? gGameMain->GetGame() : nullptr;
}

// A screen added to parent (the root window when none is given); false when none was made.
bool OpenScreenUnder(XWin* parent, const std::function<XWin*()>& create) {
    XWin* under = parent ? parent : gGame;
    if (!create || !under) return false;
    XWin* screen = create();
    if (!screen) return false;
    under->AddChild(screen, false);
    return true;
}

}  // namespace

bool XInGameScreenLink::IsGameOnScreen() {
    return ScreenGame() != nullptr && !gGameMain->IsExiting();
}

int32_t XInGameScreenLink::CurrentPhase() {
    XGameData* game = ScreenGame();
    return game ? game->GetPhase() : 0;
}

void XInGameScreenLink::ToggleThreatView() {
    if (gGameMain) gGameMain->threatView = gGameMain->threatView ? 0 : 1;
}

bool XInGameScreenLink::IsThreatViewOn() {
    return gGameMain && gGameMain->IsThreatViewOn();
}

void XInGameScreenLink::UpdateHover() {
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

void XInGameScreenLink::ExitToMenu() {
    if (gGameMain) gGameMain->ExitToMenu();
}

void XInGameScreenLink::CloseCurrentGame() {
    XGameMain::CloseCurrent();
}

void XFrontEndSide::OpenMenuAfterGame(XWin* parent, bool firstMenu) {
    const bool opened = !firstMenu && OpenScreenUnder(parent, gFrontScreens.createSinglePlayerScreen);
    if (!opened) OpenScreenUnder(parent, gFrontScreens.createMainMenu);
    GetGameScreenLink()->ShowMenuBackground(false);
}

void XFrontEndSide::OpenLobbyAfterGame(XWin* parent) {
    XWin* under = parent ? parent : gGame;
    XWin* lobby = under ? GetOnlineLinks()->CreateLobbyWindow() : nullptr;
    if (lobby) {
        under->AddChild(lobby, true);
        return;
    }
    // Without a lobby the player lands in the main menu rather than on an empty screen.
    OpenScreenUnder(under, gFrontScreens.createMainMenu);
}

void XFrontEndSide::RequestLobbyRefresh() {
    GetOnlineLinks()->RequestLobbyRefresh();
}

bool XFrontEndSide::HasQuickMenu() {
    return GetInstantMenu() != nullptr;
}

void XFrontEndSide::OpenQuickMenu() {
    if (XInstantMenu* menu = GetInstantMenu()) menu->OpenMenu();
}

void XFrontEndSide::ShowHelp() {
    if (XInstantMenu* menu = GetInstantMenu()) menu->ShowHelp();
}

bool XFrontEndSide::IsGridShown() {
    XInstantMenu* menu = GetInstantMenu();
    return menu && menu->IsGridShown();
}

bool XFrontEndSide::IsDistanceToolOn() {
    XInstantMenu* menu = GetInstantMenu();
    return menu && menu->IsDistanceToolOn();
}

void XFrontEndSide::SetDistanceTool(bool on) {
    if (XInstantMenu* menu = GetInstantMenu()) menu->SetDistanceTool(on);
}

void XFrontEndSide::SetQuickToolsHidden(bool hidden) {
    if (XInstantMenu* menu = GetInstantMenu()) menu->SetEnabled(hidden);
}

int32_t XFrontEndSide::QuickMenuBottom() {
    XInstantMenu* menu = GetInstantMenu();
    return menu ? menu->rect.bottom : 0;
}

int32_t XFrontEndSide::VersionTextWidth() {
    return gVersionLabel && gVersionLabel->parent ? gVersionLabel->GetWidth() : 0;
}

bool XFrontEndSide::IsGodMode() {
    return gGodMode != 0;
}

void InstallInGameLinks() {
    SetGameScreenLink(&gInGameScreenLink);
    SetFrontEndLink(&gFrontEndSide);
}

void UninstallInGameLinks() {
    SetGameScreenLink(nullptr);
    SetFrontEndLink(nullptr);
}
