#pragma once
// The system's message box with one OK button (the role of MessageBoxA with MB_OK).
#include <cstddef>
#include <string>

namespace plat {

constexpr int kMessageBoxOk = 1;

// Shows the box and waits for the user: kMessageBoxOk. -1 when no box can be shown (no display,
// or the toolkit's box failed), with the reason in *error; the caller then says it another way.
int ShowMessageBox(const std::string& text, const std::string& caption, std::string* error = nullptr);

// The toolkit's box on X11 sizes itself to its longest line and never wraps: a long path would
// make it wider than a small screen. The text is broken into lines of at most `columns`
// characters, at the last blank before the limit (a word longer than a line is cut), keeping
// the text's own line breaks.
std::string WrapMessageBoxText(const std::string& text, size_t columns);

}  // namespace plat
