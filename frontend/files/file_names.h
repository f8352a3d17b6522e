#pragma once
// The rules for a name typed into the file browser: a plain file name in the folder on show,
// never a path. A name with a separator, "." or "..", a control character or a lone surrogate
// would reach files outside the folder or a name the game cannot write back. Names are stored on
// disk as UTF-8.
#include <cstddef>
#include <string>

// The longest file name, in bytes of its stored form.
constexpr size_t kMaxBrowserFileName = 255;

// True when the typed name can name a file of the folder (rules above, 1 to 255 bytes stored).
bool IsAcceptableFileName(const std::wstring& name);
// The name as the file system stores it: UTF-8.
std::string NarrowFileName(const std::wstring& name);
// A stored name as the browser shows it: UTF-8 decoded; a name that is not UTF-8 (written by an
// older program in an 8-bit code page) shows each byte as its Latin-1 character.
std::wstring WidenFileName(const std::string& name);

// True when the file can be opened for writing. It is opened for update, so its bytes stay as
// they are: a save that fails afterwards must not have lost the old file.
bool IsFileWritable(const std::string& path);
// True when the file exists and opens for reading.
bool IsFileReadable(const std::string& path);
// True when a loader would read the file: a regular file (a FIFO, a device or a link to one is
// not) no larger than the largest file a load reads. Nothing is read, so it never blocks.
bool IsLoadableGameFile(const std::string& path);
