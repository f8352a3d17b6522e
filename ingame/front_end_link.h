#pragma once
// What the in-game screen asks of the front end, which sits above it: the menu opened when a
// local game is left, the quick tools menu (and its screenshot), the help, the objectives'
// neighbours (statistics), the god-mode switch, the connection panel and the player's address. The front end registers its implementation at start-up; without one the
// screen opens nothing and the quick tools answer as absent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class XWin;

// One scenario of a catalogue as the victory screen's next-scenario choice reads it.
struct XScenarioMark {
    std::string fileName;
    bool completed = false;
};

class XFrontEndLink {
public:
    virtual ~XFrontEndLink() = default;

    // The menu of a left local game, added to the given parent without keep-alive: the first
    // menu (replays, or [misc] menu2 = 1), else the training menu; then the menu background
    // replay starts.
    virtual void OpenMenuAfterGame(XWin* parent, bool firstMenu) = 0;
    // The lobby of a left network game, added to the given parent (or the root window) kept
    // alive, with its game lists refreshed.
    virtual void OpenLobbyAfterGame(XWin* parent) = 0;
    // Asks the lobby to refresh from the server.
    virtual void RequestLobbyRefresh() = 0;

    // ---- Quick tools menu -----------------------------------------------------------------------
    virtual bool HasQuickMenu() = 0;
    // The strip's in-game layout as the player last chose it (a game starts).
    virtual void ApplyQuickMenuLayout() = 0;
    virtual void OpenQuickMenu() = 0;
    virtual void ShowHelp() = 0;
    virtual bool IsGridShown() = 0;
    virtual bool IsDistanceToolOn() = 0;
    virtual void SetDistanceTool(bool on) = 0;
    // 1 hides the quick tools' buttons, 0 brings them back.
    virtual void SetQuickToolsHidden(bool hidden) = 0;
    // The bottom edge of the quick tools window; 0 without one.
    virtual int32_t QuickMenuBottom() = 0;
    // The width of the wider of the two version texts drawn at the top of the screen.
    virtual int32_t VersionTextWidth() = 0;

    // F12 in the game's view: the quick tools strip takes a screenshot, when the strip exists.
    virtual void TakeScreenshot() = 0;

    // Developer keys from the command line word "GOD_MODE".
    virtual bool IsGodMode() = 0;

    // ---- The player and the network panel -------------------------------------------------------
    // F9 in a game: the connection panel, modally, marked as opened by the player.
    virtual void ShowConnectionPanel() = 0;
    // The current profile's address (its further account text); empty without one.
    virtual std::string OwnAccountAddress() = 0;

    // ---- The front end's dialogs and screens the game runs --------------------------------------
    // The file browser on the folder, modally, with the name proposed (empty for none): modes
    // 0x16 save a replay, 0x25 load and 0x26 save a game, 0x45 load and 0x46 save a career game.
    // 0 with the chosen path, 1 cancelled (also when no front end answers), 2 accepted with a
    // script wanted.
    virtual int32_t RunFileDialog(uint32_t mode, const std::string& folder, const std::string& extension,
                                  const std::string& proposedName, std::string* path) = 0;
    // The victory or defeat screen of the named player with the button flags, modally: the flag
    // of the button that closed it (0x004 leave, when no front end answers), with the chosen saved
    // game for 0x400. Behind runs once the screen is built (its statistics read the game as it
    // ended) and before it is shown; it runs also when no front end answers.
    virtual uint32_t RunVictoryDialog(uint32_t buttonFlags, const std::wstring& playerName, bool victory,
                                      std::string* loadPath, const std::function<void()>& behind) = 0;
    // A local game on the scenario of the kind's folder, started by name with the side; false
    // when it could not be built.
    virtual bool StartScenario(const std::string& name, int32_t kind, int32_t side) = 0;
    // The scenario catalogue of a folder in its order, each file name with its completed mark
    // (nothing when no front end answers); and the record of a won scenario.
    virtual void ListScenarioCatalogue(const std::string& folder, std::vector<XScenarioMark>* out) = 0;
    virtual void MarkScenarioCompleted(const std::string& scenarioFile) = 0;
    // Whether the program was launched for a clan war (no such launch when no front end answers).
    virtual bool IsClanWarMode() = 0;
};

void SetFrontEndLink(XFrontEndLink* link);
// The registered front end, or null.
XFrontEndLink* GetFrontEndLink();
