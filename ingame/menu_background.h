#pragma once
// The screen behind the main menu: a fresh in-game screen with the menu music and, unless told
// otherwise, one of the intro replays played in watch mode.
#include <functional>
#include <string>

class XGameMain;
class XWin;

// Where the intro replays lie, below the game folder.
inline constexpr const char* kIntroReplayFolder = "replays/intro/";

// Builds the screen (it becomes gGameMain) and returns it. With a replay picked and loaded, the
// screen goes under root (the application root window when null) and the fire-arrow and hit-point
// drawing is off for the run. makeScreen builds the screen (tests give their own); by default a
// plain XGameMain.
XGameMain* ShowMenuBackground(bool noReplay, XWin* root = nullptr, const std::string& folder = kIntroReplayFolder,
                              const std::function<XGameMain*()>& makeScreen = nullptr);
