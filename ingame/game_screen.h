#pragma once
// XGameScreen: the running in-game screen as the front end, the lobby and the chat see it. They
// start a game on it, show it, ask it what the victory screen and the quick menu need, and tell
// it what the network says; how the screen keeps its state stays behind this interface.
//
// One screen exists at a time; CurrentGameScreen() answers it, null when none.
#include "ingame/game_screen/game_screen_menu.h"
#include "ingame/game_screen/game_screen_online.h"
#include "ingame/game_screen/game_screen_play.h"
#include "ingame/game_screen/game_screen_state.h"
#include "ingame/game_screen/game_screen_tools.h"

// The pieces, each for its callers: every caller reads the state; the front end and the lobby
// start and leave play; the front end's keys the tools; the quick menu and the victory screen
// the menu; the lobby and the chat the online piece.
class XGameScreen : public XGameScreenState,
                    public XGameScreenPlay,
                    public XGameScreenTools,
                    public XGameScreenMenu,
                    public XGameScreenOnline {
protected:
    ~XGameScreen() = default;
};

// The one in-game screen, null when none.
XGameScreen* CurrentGameScreen();
// A new screen: the running one leaves first, and the new one becomes the current one. Its
// creator holds the reference until the tree takes it (or releases it when no game was built).
XGameScreen& OpenGameScreen();
// The current screen, when one exists, leaves without a menu question and is forgotten.
void CloseCurrentGameScreen();

// Process-wide switches kept from one screen to the next: the end turns an observer's screen
// plays through at once to catch up, and the text tips.
void SetObserverCatchUp(int32_t endTurns);
void SetTextTipsOn(bool on);
