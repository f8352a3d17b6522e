#pragma once
// Conversions between the game's 8-bit text (one byte per character, no code page) and wide text,
// and case changes in the "C" locale (only A-Z and a-z change).
#include <string>

char* StrUpper(char* text);
char* StrLower(char* text);
wchar_t* WStrUpper(wchar_t* text);
std::string StrLower(std::string text);
std::string StrUpper(std::string text);

// Narrowing keeps the low byte of each unit; widening zero-extends each byte.
std::string WideToString(const wchar_t* text);
std::string WStringToString(const std::wstring& text);
std::wstring NarrowToWString(const char* text);
std::wstring NarrowToWString(const std::string& text);

// The buffer holds 8-bit text on entry; it is rewritten as wide text, cut to capacity - 1
// characters and terminated. Always true.
bool NarrowToWideInPlace(wchar_t* buffer, int capacity);
