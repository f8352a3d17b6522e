#pragma once
// The system's message box with one OK button (the role of MessageBoxA with MB_OK).
#include <string>

namespace plat {

constexpr int kMessageBoxOk = 1;

// Shows the box and waits for the user: kMessageBoxOk. -1 when no box can be shown (no display,
// or the toolkit's box failed), with the reason in *error; the caller then says it another way.
int ShowMessageBox(const std::string& text, const std::string& caption, std::string* error = nullptr);

}  // namespace plat
