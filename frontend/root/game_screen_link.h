#pragma once
// What the front end asks of the in-game screen and its 3D view, which the in-game library
// implements and registers. Until it does, the link answers as a program without a game screen
// (XNoGameScreenLink).
#include <cstdint>
#include <string>

class XWin;
struct XLocalGameOptions;

class XGameScreenLink {
public:
    virtual ~XGameScreenLink() = default;
    // A game is on screen: the in-game screen exists, has a game, and it is not the replay that
    // plays behind the menus.
    virtual bool IsGameOnScreen() = 0;
    // The running game's phase (7: the other side's moves are shown).
    virtual int32_t CurrentPhase() = 0;
    virtual void ToggleThreatView() = 0;
    virtual bool IsThreatViewOn() = 0;
    // The 3D view refreshes what the pointer hovers.
    virtual void UpdateHover() = 0;
    // Leaves the running game for the menus.
    virtual void ExitToMenu() = 0;
    virtual void RestartScenario() = 0;
    // Closes the running game, the one behind the menus included.
    virtual void CloseCurrentGame() = 0;
    // The 3D view window, or null while there is none.
    virtual XWin* Viewport() = 0;
    // The screen holds a game or a replay (the one behind the menus included), whose picture moves
    // on its own; an empty screen behind the menus does not.
    virtual bool ScreenHasGame() = 0;
    // Builds the in-game screen under parent, loads the replay into it and gives it the focus;
    // false when the replay could not be loaded (the screen is closed again then).
    virtual bool PlayReplay(XWin* parent, const std::string& path) = 0;
    // Rebuilds the screen behind the menus; unless noReplay is set, an intro replay plays on it
    // when the stored choice ([Misc] "ShowIntro") allows one.
    virtual void ShowMenuBackground(bool noReplay) = 0;

    // ---- Starting a local game: the three steps in this order ----
    // Builds a new in-game screen, not attached yet; a running game leaves first.
    virtual void NewGameScreen() = 0;
    // Builds the game of the scenario on the new screen and starts it; false when it cannot be
    // built (nothing was started then).
    virtual bool StartLocalGame(const std::string& scenarioPath, const XLocalGameOptions& options) = 0;
    // Attaches the started screen to parent (not kept alive), gives it the focus and tells it
    // that its game has started.
    virtual void ShowStartedGame(XWin* parent) = 0;
};

// Before the in-game library registers its screen (tools, tests of the menus): no game on screen,
// no 3D view, nothing to leave, and no game or replay that could be started.
class XNoGameScreenLink final : public XGameScreenLink {
public:
    bool IsGameOnScreen() override { return false; }
    int32_t CurrentPhase() override { return 0; }
    void ToggleThreatView() override {}
    bool IsThreatViewOn() override { return false; }
    void UpdateHover() override {}
    void ExitToMenu() override {}
    void RestartScenario() override {}
    void CloseCurrentGame() override {}
    XWin* Viewport() override { return nullptr; }
    bool ScreenHasGame() override { return false; }
    bool PlayReplay(XWin*, const std::string&) override { return false; }
    void ShowMenuBackground(bool) override {}
    void NewGameScreen() override {}
    bool StartLocalGame(const std::string&, const XLocalGameOptions&) override { return false; }
    void ShowStartedGame(XWin*) override {}
};

// The registered link; the one without a game screen when none is. Set null to go back.
XGameScreenLink* GetGameScreenLink();
void SetGameScreenLink(XGameScreenLink* link);
// Shorthand of GetGameScreenLink()->IsGameOnScreen().
bool IsGameOnScreen();
