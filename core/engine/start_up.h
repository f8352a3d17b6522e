#pragma once
// The program's way up and down: WinMain brings the system up in a fixed order, runs the main
// loop and takes everything down again in a fixed order. Three conditions end it early with a
// message box: a second copy already running, unit sounds that cannot be prepared, and no
// display mode for full screen.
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
    // Shows a message box and returns its result; empty: the system's box (a log line when
    // there is no display).
    std::function<int(const std::string& text, const std::string& caption)> messageBox;
    // Prepares the unit sounds (CheckUnitSounds with the sound library's decoder); empty until
    // the sound library supplies it.
    std::function<bool()> checkUnitSounds;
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
// The system's message box; with no display the text goes to the log. Returns the box result.
int ShowMessageBox(const std::string& text, const std::string& caption);

// The whole run. Returns the message box's result after an early exit, 0 otherwise.
int WinMain(const std::string& commandLine, XStartUpHooks& hooks);
