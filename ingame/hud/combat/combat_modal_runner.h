#pragma once
// How the HUD runs a combat pop-up modally: the engine's nested main loop until the pop-up
// closes. Tests put a runner of their own in its place (null restores the engine's).
#include <functional>

class XWin;

using XCombatModalRunner = std::function<void(XWin* popup)>;
void SetCombatModalRunner(XCombatModalRunner runner);
void RunCombatModal(XWin* popup);
