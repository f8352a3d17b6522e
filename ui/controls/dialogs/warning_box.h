#pragma once
// The engine's warnings that no system box could show, said in the game's own window: a stock
// message box with one OK button, its first line the caption, pushed in front of the screen
// without a loop of its own (the game goes on behind it until the player closes it).
#include <string>

class XMessageBox;

// The box for a warning (made, not shown).
XMessageBox* MakeWarningBox(const std::string& text, const std::string& caption);

// Registers the toolkit's box as the engine's display of waiting warnings; and takes it back.
void InstallWarningBoxes();
void UninstallWarningBoxes();
