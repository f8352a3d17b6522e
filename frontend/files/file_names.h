#pragma once
// The rules for a name typed into the file browser: a plain file name in the folder on show,
// never a path. A name with a separator, "." or "..", a control character or a character that
// has no 8-bit form would reach files outside the folder or a name the game cannot write back.
#include <cstddef>
#include <string>

// The longest file name, in bytes.
constexpr size_t kMaxBrowserFileName = 255;

// True when the typed name can name a file of the folder (rules above, 1 to 255 characters).
bool IsAcceptableFileName(const std::wstring& name);
// Each character's low byte (names are 8-bit texts on disk).
std::string NarrowFileName(const std::wstring& name);

// True when the file can be opened for writing. It is opened for update, so its bytes stay as
// they are: a save that fails afterwards must not have lost the old file.
bool IsFileWritable(const std::string& path);
// True when the file exists and opens for reading.
bool IsFileReadable(const std::string& path);
