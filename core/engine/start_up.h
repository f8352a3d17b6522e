#pragma once
// The program's way up and down: WinMain brings the system up in a fixed order, runs the main
// loop and takes everything down again in a fixed order. These conditions end it early: a second
// copy already running, a game folder without its data, archive or text table, unit sounds that
// cannot be prepared, no display mode for full screen, and no main window. Each says what is
// wrong on standard error and in a message box when one can be shown; all but the refused second
// copy (which leaves the running copy's log alone) also write it to the log.
//
// A termination signal (start_up_signals.h) ends the intro and the main loop as a close request
// does, and the program goes down in order.
//
// Steps that belong to libraries above the engine (the window tree, the root window, the game,
// the network side) are hooks that those libraries fill in; an empty hook is skipped.
#include <functional>
#include <string>
#include <vector>

#include "core/engine/command_line.h"

// The working folder at start-up.
extern std::string gWorkingDir;

// The intro pictures, in the order they show.
extern const std::vector<std::string> kIntroNames;

struct XStartUpHooks {
    // Whether another copy of the program runs; empty: the lock file in the user data folder.
    std::function<bool()> anotherInstanceRunning;
    // Shows a message box and returns its result; empty: the system's box.
    std::function<int(const std::string& text, const std::string& caption)> messageBox;
    // What keeps the working folder from being the game folder (empty: nothing); empty hook:
    // FindGameFolderProblem of the working folder.
    std::function<std::string()> gameFolderProblem;
    // Prepares the unit sounds (CheckUnitSounds with the sound library's decoder); on failure
    // *problem names the sound and what went wrong. Empty until the sound library supplies it.
    std::function<bool(std::string* problem)> checkUnitSounds;
    std::function<void()> switchToLastProfile;
    // The desktop window of screen size and the UI fonts.
    std::function<void()> createDesktop;
    std::function<void(const std::vector<std::string>& intros)> playIntro;
    // The start-up precache behind a loading screen (misc "PrecacheResources").
    std::function<void()> showProgressBar;
    std::function<void(int percent)> setProgress;
    std::function<void()> hideProgressBar;
    // The application root window under the desktop, then the message console.
    std::function<void(bool godMode, const std::string& replayPath)> createRootWindow;
    std::function<void()> createConsole;
    // Shutdown, in order.
    std::function<void()> closeCurrentGame;
    std::function<void()> removeViewport;
    std::function<void()> deleteGameScriptHost;
    std::function<void()> clearInputWindows;  // focus, hover and capture
    std::function<void()> releaseNetDataStore;
    std::function<void()> releaseUIFonts;
    std::function<void()> destroyDesktop;
    std::function<void()> shutdownGameServer;
};

// The lock-file test for a second copy: the lock is taken by the first call and held until
// ReleaseInstanceLock (or the end of the process).
bool AnotherInstanceRunning();
void ReleaseInstanceLock();
// The system's message box; where none can be shown, a log line says why and the warning waits
// for the game's own window (window_warnings.h). Returns the box result (OK when none was shown).
int ShowMessageBox(const std::string& text, const std::string& caption);

// The single-instance test (misc "OneBKAllowed" of the user's settings, default 1). The program
// makes it before its log exists, so that a refused copy leaves the running copy's log and
// backup alone. When another copy runs: the text of "warning_2nd_app" goes to standard error and
// to a message box (hooks.messageBox, else the system's when one can be shown), nothing is
// written to the log, *boxResult gets the box's result and the answer is true. A copy that holds
// the lock already passes.
bool RefuseSecondInstance(XStartUpHooks& hooks, int* boxResult);

// The whole run. Returns the message box's result after an early exit, 0 otherwise.
int WinMain(const std::string& commandLine, XStartUpHooks& hooks);
