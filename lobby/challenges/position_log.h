#pragma once
// Where the challenge pages' controls are on screen, written to the log when it changes, for
// whoever drives the window from outside (the walks through the lobby).
#include <string>

class XTabCtrl;
class XWin;

// "x y" of the window's centre, "none" without one.
std::string CentreText(const XWin* window);
// Logs "<what> <text>" when the text differs from the last one logged through `last`.
void LogPositionsWhenChanged(const char* what, const std::string& text, std::string& last);
// "tab N at x y" of every tab of the control.
std::string TabPositions(const XTabCtrl* tabs);
