#pragma once
// The front end's way into a local game: the game model builds the game (and the computer
// player's or the other hot-seat side's copy), a fresh in-game screen goes under parent, takes
// both and fires the start events.
#include <string>

struct XLocalGameOptions;
class XGameMain;
class XWin;

// The new screen (it is gGameMain); null, with the model's log line, when the scenario cannot
// be set up or its game is incomplete.
XGameMain* OpenLocalGame(XWin* parent, const std::string& scenarioPath, const XLocalGameOptions& options);
