#pragma once
// The front end and the in-game screen meet here in both directions: the game screen as the
// front end sees it (over gGameMain and the 3D view), and the front end as the in-game screen
// asks for it (menus after a game, the quick tools, the version label, god mode).
#include "frontend/root/game_screen_link.h"
#include "ingame/front_end_link.h"

class XInGameScreenLink : public XGameScreenLink {
public:
    bool IsGameOnScreen() override;
    int32_t CurrentPhase() override;
    void ToggleThreatView() override;
    bool IsThreatViewOn() override;
    void UpdateHover() override;
    void ExitToMenu() override;
    void CloseCurrentGame() override;
};

class XFrontEndSide : public XFrontEndLink {
public:
    void OpenMenuAfterGame(XWin* parent, bool firstMenu) override;
    void OpenLobbyAfterGame(XWin* parent) override;
    void RequestLobbyRefresh() override;
    bool HasQuickMenu() override;
    void OpenQuickMenu() override;
    void ShowHelp() override;
    bool IsGridShown() override;
    bool IsDistanceToolOn() override;
    void SetDistanceTool(bool on) override;
    void SetQuickToolsHidden(bool hidden) override;
    int32_t QuickMenuBottom() override;
    int32_t VersionTextWidth() override;
    bool IsGodMode() override;
};

// Registers both sides (start-up); Uninstall takes them back.
void InstallInGameLinks();
void UninstallInGameLinks();
