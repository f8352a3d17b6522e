#pragma once
// Checks of names the registration, profile and chat screens take from the user, and the chat's
// word filter: player names, chat channel names, e-mail addresses, URL encoding.
#include <cstdint>
#include <string>

#include "net/records/net_account_record.h"

// 0 acceptable; 1 a forbidden character or a byte outside 0x20..0x7F; 2 a rank word; 3 a device
// name; 4 an obscene word.
int32_t CheckPlayerName(const std::string& name);
bool IsExtraLetter(char ch);
bool IsLetter(char ch, bool withExtraLetters);
bool IsCommonChannel(const std::string& name);
bool IsValidChannelName(const std::string& name);
bool IsDefaultChannel(const std::string& name);
bool IsValidEmail(const std::string& text);
bool IsUnitSetAllowed(uint32_t unitBits);
bool MayMentor(const XNetAccountRecord& account);
bool MayBeStudent(const XNetAccountRecord& account);
// Obscene words standing alone (non-letters between their letters do not hide them) become '#';
// control characters 1..31 are dropped.
bool FilterChatText(const std::string& in, std::string& out);
// Letters and digits kept, a space '+', every other byte "%XX".
std::string UrlEncode(const std::string& text);
// The text of "density_0N", or "?" when that key has none.
std::wstring DensityText(int32_t n);
