#pragma once
// Accounts of the test servers read from a file instead of the command line, where every local
// user could read the passwords from /proc. One "name:password" a line; empty lines and lines
// starting with '#' are skipped. The file must be a regular file that only its owner may read
// (mode 0600): one readable by others is refused, as its passwords are no secret any more.
#include <string>
#include <utility>
#include <vector>

using XAccountList = std::vector<std::pair<std::string, std::string>>;

// The accounts of the file in order; false with the reason in *error (one line naming the file,
// and the line where one is at fault) when it cannot be read, is readable by others, or holds a
// line that is not "name:password" with a name.
bool ReadAccountFile(const std::string& path, XAccountList* out, std::string* error);
