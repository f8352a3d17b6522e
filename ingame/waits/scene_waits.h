#pragma once
// The screen's scene waits: what scenario scripts and the player wait for on the running game
// screen. Whether only scripted-scene waits hold the screen (a scripted scene may then go on), the
// objectives shown modally, the message typed for the opponent of a network or hot-seat game, and
// the brief panel closed when a scripted scene begins. While its screen is the running one the
// room is installed, so that the script hosts and the scene dialogs reach it without the screen.
// It keeps no state of its own and reaches the screen only through XSceneWaitsScreen.
#include <cstdint>

class XSceneWaitsScreen;
class XWin;

class XSceneWaits {
public:
    explicit XSceneWaits(XSceneWaitsScreen& screen);
    // Stops being the running one when it still is.
    ~XSceneWaits();
    XSceneWaits(const XSceneWaits&) = delete;
    XSceneWaits& operator=(const XSceneWaits&) = delete;

    // The running screen's waits, null when no screen runs.
    static XSceneWaits* Running();
    // These waits become the running ones; LeaveRunning forgets them when they still are.
    void TakeRunning();
    void LeaveRunning();
    static void ClearRunning();

    // Only waits for a scripted scene's end are open (or none at all), no animation but class 7
    // runs, and the playback has neither a camera flight nor scenario events left.
    bool IsMobWaitDialogOpen();
    // The scenario's objectives in the brief panel, modally (not in the movement display, nor
    // while the panel shows); the chat window steps aside meanwhile.
    void ShowObjectives();
    // A network or hot-seat game outside the movement display: the player types a message, which
    // goes to the opponent with the camera's state; 0.
    int AskMessageText();
    // The brief panel closes when it shows (a scripted scene begins).
    void RefreshBriefing();
    // The window a replayed message's balloon hangs on.
    XWin& BalloonParent();

private:
    XSceneWaitsScreen& screen_;
};
