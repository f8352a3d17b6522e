#pragma once
// The country-name file ".\local\countries.txt": 8-bit text read as tokens in groups of three:
// a code, one token that is not used, and the name. Each group with a name registers the name
// under the code (RegisterCountryName).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/base/texts/country_names.h"

// The file is read into a buffer of this many characters (with its terminator); a longer file
// is cut there.
constexpr size_t kCountryFileMaxChars = 32767;
// Longest token kept; longer ones are cut.
constexpr size_t kCountryTokenMax = 8192;

// Registers the groups of the text into names. Returns the number of groups registered.
int ParseCountryNames(std::span<const uint8_t> bytes, XCountryNames& names);

// Reads the file into gCountryNames; a missing or unreadable file is skipped silently.
void LoadCountryNames(const std::string& path = ".\\local\\countries.txt");
