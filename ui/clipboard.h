#pragma once
// The system clipboard as the text inputs read it, through the engine's main window: plain 8-bit
// text for the one-line input, wide text for the multi-line input. A clipboard that cannot be
// read (no window, another program holding it, no text in it) answers false and the caller does
// nothing.
#include <string>

bool ReadClipboardText8(std::string* out);
bool ReadClipboardWide(std::wstring* out);
