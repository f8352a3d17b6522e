#pragma once
// What the chat window decides about texts before they go out or on screen: the spam guard's test
// of a meaningful text, the addressee prefix, the blank-input check and the shown form of a line.
#include <cstdint>
#include <string>

// Not empty, at least one letter (A-Z, a-z, the Cyrillic letters of code page 1251), and for three
// bytes or more not one byte repeated.
bool IsMeaningfulText(const std::string& text);

// "2" + alias + ": "; empty for an empty alias.
std::string MakeAddresseePrefix(const std::string& alias);

// True when the input holds nothing but blanks (bytes up to 32) behind the addressee's prefix
// (or from its start when the prefix is empty or not in it).
bool IsBlankInput(const std::string& text, const std::string& prefix);

// The shown line: "[" time "] ", then "<rank sender> " or "<sender> " for a sender, then the text,
// which is framed by "***  ... ***" when there is no sender or it is automatic.
std::string FormatChatLine(const std::string& time, const std::string& sender, const std::string& rank,
                           const std::string& text);
