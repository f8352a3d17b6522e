#pragma once
// The front end and the in-game screen meet here in both directions: the game screen as the
// front end sees it (over the current XGameScreen and the 3D view), and the front end as the
// in-game screen asks for it (menus after a game, the quick tools, the version label, god mode).
#include "frontend/game_end/game_end_link.h"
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
    void RestartScenario() override;
    void ShowMenuBackground(bool noReplay) override;
    void CloseCurrentGame() override;
    XWin* Viewport() override;
    bool ScreenHasGame() override;
    void NewGameScreen() override;
    bool StartLocalGame(const std::string& scenarioPath, const XLocalGameOptions& options) override;
    void ShowStartedGame(XWin* parent) override;
    bool PlayReplay(XWin* parent, const std::string& path) override;
};

class XFrontEndSide : public XFrontEndLink {
public:
    void OpenMenuAfterGame(XWin* parent, bool firstMenu) override;
    void OpenLobbyAfterGame(XWin* parent) override;
    void RequestLobbyRefresh() override;
    bool HasQuickMenu() override;
    void ApplyQuickMenuLayout() override;
    void OpenQuickMenu() override;
    void ShowHelp() override;
    bool IsGridShown() override;
    bool IsDistanceToolOn() override;
    void SetDistanceTool(bool on) override;
    void SetQuickToolsHidden(bool hidden) override;
    int32_t QuickMenuBottom() override;
    int32_t VersionTextWidth() override;
    void TakeScreenshot() override;
    bool IsGodMode() override;
    void ShowConnectionPanel() override;
    std::string OwnAccountAddress() override;
    int32_t RunFileDialog(uint32_t mode, const std::string& folder, const std::string& extension,
                          const std::string& proposedName, std::string* path) override;
    uint32_t RunVictoryDialog(uint32_t buttonFlags, const std::wstring& playerName, bool victory, std::string* loadPath,
                              const std::function<void()>& behind) override;
    bool StartScenario(const std::string& name, int32_t kind, int32_t side) override;
    void ListScenarioCatalogue(const std::string& folder, std::vector<XScenarioMark>* out) override;
    void MarkScenarioCompleted(const std::string& scenarioFile) override;
    bool IsClanWarMode() override;
};

// What the victory screen and the quick menu ask of the running game, answered over the current
// game screen (game_end_side.cpp); the network answers come from the game's stored record.
class XGameEndSide : public XGameEndLink {
public:
    bool HasGame() override;
    int32_t ModeFlags() override;
    int32_t Phase() override;
    int32_t GameType() override;
    int32_t LocalSide() override;
    int32_t CountLocalEndTurns() override;
    int32_t CountSideOneEndTurnsBefore() override;
    bool ChessClockTimeLeft() override;
    bool IsLocalSideToMove() override;
    bool SavedSinceLastAction() override;
    void ShowStatistics() override;
    XDialog* MakeStatistics() override;
    void ShowObjectives() override;
    void ShowHelp() override;
    void SaveGameDialog() override;
    void LoadGameDialog() override;
    void SaveReplayDialog() override;
    void AskMessageText() override;
    void Surrender(int32_t side) override;
    void RestartScenario() override;
    void ResumeReplayBar() override;
    void PickSoundVariant(int32_t group) override;
    void RefreshGameList() override;
};

// Registers every side (start-up); Uninstall takes them back.
void InstallInGameLinks();
void UninstallInGameLinks();
