#pragma once
// What the front end asks of the in-game screen and its 3D view, which the in-game library
// implements and registers. Until it does, the link answers as a program without a game screen:
// no game on screen, no 3D view, and a replay that cannot be played.
#include <cstdint>
#include <string>

class XWin;
struct XLocalGameOptions;

class XGameScreenLink {
public:
    virtual ~XGameScreenLink() = default;
    // A game is on screen: the in-game screen exists, has a game, and it is not the replay that
    // plays behind the menus.
    virtual bool IsGameOnScreen() { return false; }
    // The running game's phase (7: the other side's moves are shown).
    virtual int32_t CurrentPhase() { return 0; }
    virtual void ToggleThreatView() {}
    virtual bool IsThreatViewOn() { return false; }
    // The 3D view refreshes what the pointer hovers.
    virtual void UpdateHover() {}
    // Leaves the running game for the menus.
    virtual void ExitToMenu() {}
    virtual void RestartScenario() {}
    // Closes the running game, the one behind the menus included.
    virtual void CloseCurrentGame() {}
    // The 3D view window, or null while there is none.
    virtual XWin* Viewport() { return nullptr; }
    // Builds the in-game screen under parent, loads the replay into it and gives it the focus;
    // false when the replay could not be loaded (the screen is closed again then).
    virtual bool PlayReplay(XWin* parent, const std::string& path) { return false; }
    // Rebuilds the screen behind the menus; unless noReplay is set, an intro replay plays on it
    // when the stored choice ([Misc] "ShowIntro") allows one.
    virtual void ShowMenuBackground(bool noReplay) {}

    // ---- Starting a local game: the three steps in this order ----
    // Builds a new in-game screen, not attached yet; a running game leaves first.
    virtual void NewGameScreen() {}
    // Builds the game of the scenario on the new screen and starts it; false when it cannot be
    // built (nothing was started then).
    virtual bool StartLocalGame(const std::string& scenarioPath, const XLocalGameOptions& options) {
        return false;
    }
    // Attaches the started screen to parent (not kept alive), gives it the focus and tells it
    // that its game has started.
    virtual void ShowStartedGame(XWin* parent) {}
};

// The registered link; the one without a game screen when none is. Set null to go back.
XGameScreenLink* GetGameScreenLink();
void SetGameScreenLink(XGameScreenLink* link);
// Shorthand of GetGameScreenLink()->IsGameOnScreen().
bool IsGameOnScreen();
