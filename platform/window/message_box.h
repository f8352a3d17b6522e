#pragma once
// The system's message box with one OK button (the role of MessageBoxA with MB_OK).
#include <string>

namespace plat {

constexpr int kMessageBoxOk = 1;

// Shows the box and waits for the user: kMessageBoxOk. -1 when there is no display to show it
// on; the caller then writes the text to its log instead.
int ShowMessageBox(const std::string& text, const std::string& caption);

}  // namespace plat
