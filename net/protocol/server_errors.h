#pragma once
// What the user reads when the game server answers with an error: the two texts the server is
// known to send are replaced by explaining lines of the text table, any other text is shown as it
// came.
#include <string>
#include <vector>

// The text keys for a known server text ("User not found.", "Invalid password."), each followed
// by "nc_031", "nc_015", "nc_016"; empty for any other text.
std::vector<const char*> KnownServerErrorKeys(const std::string& serverText);
// The lines for the user: the texts of the keys above, or the server's text widened byte by byte.
std::vector<std::wstring> ServerErrorLines(const std::string& serverText);
// The texts of the keys joined by single spaces.
std::wstring JoinTexts(const std::vector<const char*>& keys);
// Bytes widened one by one.
std::wstring WidenBytes(const std::string& text);
