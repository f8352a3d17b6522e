#pragma once
// The tokenizer of the game's line-oriented text files (text tables, lists, descriptions).
//
// Blank and control characters (codes 1 to 32) before a token are skipped. A token that begins
// with a double quote runs to the next double quote, which must exist; it may hold blanks and
// commas and there is no escape character. Any other token runs up to, not including, the next
// character at or below 32 or ','. The ',' is not consumed, so the following read gives an empty
// token at the same place. At the end of the text the token is empty and the position stays on
// the terminating zero.
//
// Each reader returns the position after the token, or null when the text is null or a quoted
// token is not closed. The token is written to a string, so no line can overrun a buffer.
#include <cstddef>
#include <cstdint>
#include <string>

const char* ReadToken(const char* text, std::string& token);
const wchar_t* ReadWideToken(const wchar_t* text, std::wstring& token);

// Reads a token and converts it as the C library's atoi does: white space that a quoted token
// holds in front is skipped, then an optional sign and leading digits; 0 when there are none;
// values beyond 32 bits are clamped. Null when the token is missing or empty; the value is left
// alone then.
const char* ReadIntToken(const char* text, int32_t& value);

// The same with hexadecimal conversion as "%x" reads it (white space, optional sign, optional
// 0x, hex digits). Also null when the token holds no hexadecimal digit.
const char* ReadHexToken(const char* text, uint32_t& value);

// True when the buffer begins with the UTF-16 little-endian byte-order mark FF FE. A size of 1 is
// false; a size of 0 is true, as the callers always hold at least two bytes before asking.
bool IsUtf16Bom(const void* buffer, size_t size);
