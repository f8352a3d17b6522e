#pragma once
// XGame: the application root window. Every screen of the program (main menu, single-player
// screen, lobby, in-game screen) is its child, and a screen hands over to the next by attaching
// it here and removing itself: the root window keeps no list of screens. The 3D view is its
// first child, so every screen draws over the battlefield. It owns the quick tools strip and the
// version label, chooses the first screen, handles a few global keys, carries out a scenario
// restart a scripted dialog asked for, and pumps the background server connection every frame.
#include <cstdint>
#include <string>

#include "ui/win.h"

class XTextCtrl;

// The version the label shows.
constexpr const wchar_t* kVersionText = L"v.2.0.271";
constexpr uint32_t kVersionColour = 0xFFFFFF00;

class XGame : public XWin {
public:
    enum LaunchMode : int32_t { kLaunchNormal = 0, kLaunchNetwork = 1, kLaunchClanWar = 2 };

    // godMode: the command line's "GOD_MODE"; path: a replay to play, empty for none.
    XGame(int32_t godMode, const std::string& path);
    ~XGame() override;

    int OnShow() override;
    int OnKeyDown() override;
    void Tick() override;

    bool IsClanWarMode() const { return launchMode == kLaunchClanWar; }

    // Set on the first frame that sees a pending restart, cleared on the frame that performs it.
    int32_t restartArmed = 0;
    int32_t launchMode = kLaunchNormal;

private:
    // The first screen (the root window's first show).
    void OnFirstShow();
    bool shown_ = false;
    // The command-line replay could not be loaded.
    bool replayFailed_ = false;
};

extern XGame* gGame;
// The command line's file, empty for none.
extern std::string gStartFilePath;
// Set while the program was started with a replay: tips stay hidden and the end of its playback
// ends the program.
extern uint8_t gCommandLineReplay;
extern XTextCtrl* gVersionLabel;
// Set by a scripted dialog when the player chooses to play the scenario again; the root window's
// tick restarts it on the second frame after, once the dialog has gone.
extern uint8_t gRestartRequested;
