#pragma once
// INI files with the private-profile rules the settings code was written against: section and
// key names ignore letter case (A-Z only), a key that is not found gives the caller's default,
// values are trimmed of blanks and of one pair of surrounding double quotes, and a write replaces
// the key's line in place (or adds it) keeping every other line of the file as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The value of section/key in INI text, trimmed and unquoted; nothing when the section or the
// key is absent. A section whose name comes twice is read as one: the first line of the key, in
// file order, wins.
std::optional<std::string> IniFindValue(const uint8_t* data, size_t size, std::string_view section,
                                        std::string_view key);

// The values of INI text found once, for many reads of one text: Find answers what IniFindValue
// answers for the same text, without a scan of the text for each key. The index keeps its own
// copy of the text and one table of its key lines (two allocations, whatever the text holds).
class IniIndex {
public:
    explicit IniIndex(std::string text);
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

private:
    // A key line: where its section's name, its own name and its value lie in text_.
    struct Entry {
        uint64_t hash;  // of both names, lower-cased
        size_t section, sectionSize, key, keySize, value, valueSize;
    };
    std::string text_;
    std::vector<Entry> entries_;  // by hash, then in file order
};

// The INI text with section/key set to value: the key's line that IniFindValue reads is replaced
// in place, a missing key is added after the last key of the section's first header, a missing
// section is appended. Section and key names
// holding line breaks, a section name holding ']', a key name holding '=' or starting with ';'
// or '[', empty names and values holding line breaks are refused (nothing), since they would
// write other lines than the one asked for.
std::optional<std::string> IniSetValue(const uint8_t* data, size_t size, std::string_view section,
                                       std::string_view key, std::string_view value);

// Whether IniSetValue refuses these names or this value.
bool IniWriteRefused(std::string_view section, std::string_view key, std::string_view value);
// Whether the INI text already reads value for section/key, so that writing it would change
// nothing a reader sees; false for a write IniSetValue refuses.
bool IniHoldsValue(const uint8_t* data, size_t size, std::string_view section, std::string_view key,
                   std::string_view value);

// A settings file holds a few hundred short lines; a larger one (or anything but a regular file)
// is not read: its keys give their defaults and it is never written over.
inline constexpr size_t kMaxIniFileBytes = size_t(4) << 20;

// Reads section/key from the file at path (found case-insensitively). The default is used when
// the file, the section or the key is missing, with trailing blanks removed.
std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue);
// The same into a buffer of size bytes: at most size - 1 characters, always terminated when size
// is above 0. Returns the number of characters copied.
size_t ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view defaultValue, char* buffer, size_t size);

// Sets section/key in the file at path, creating the file when it is missing, through a
// temporary file renamed over the old one; a file that already reads value is left untouched.
// False when the names or value are refused or the file cannot be written.
bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

// For many changes made in memory and written at once: the file's text as WriteIniString reads
// it (empty when the file is missing), or nothing when it cannot be read and so must never be
// written over.
std::optional<std::string> ReadIniFileForUpdate(const std::string& path);
// Replaces the file at path with text as WriteIniString does. False when it cannot be written.
bool ReplaceIniFile(const std::string& path, std::string_view text);

}  // namespace plat
