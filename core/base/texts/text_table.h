#pragma once
// The table of localised texts: every visible text, and many layout values of skinned screens, is
// looked up here by key. Filled from four text files under ./local; later files override keys of
// earlier ones, so a language pack or a patch ships only the lines it changes.
//
// File format: UTF-16 little-endian when the file begins with FF FE (skipped), else one byte per
// character widened unchanged. Lines end with LF; CR is dropped anywhere; a line longer than
// 32767 characters is split there; text after the last LF is not read. Lines beginning with ';'
// and lines of 2 characters or fewer are skipped. Any other line holds two tokens (ReadWideToken):
// the key, then the text; what follows is ignored. Texts are cut to 8191 characters.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// Key lookups by string_view without building a string.
struct XTextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Key (8-bit, compared exactly) -> text.
using XTextTable = std::unordered_map<std::string, std::wstring, XTextKeyHash, std::equal_to<>>;

extern XTextTable gTextTable;
// Milliseconds spent in GetText and GetTextVariant over the run, logged at exit.
extern uint32_t gStringTime;

constexpr size_t kMaxTextLength = 8191;
constexpr size_t kMaxTextLineLength = 32767;

// Reads the lines of one file's bytes into the table. A bad line is logged as
// "parsing '<path>' line [<n>]." and skipped; path only names the file in that line.
void ParseTextFile(XTextTable& table, std::span<const uint8_t> bytes, const char* path);

// One file, plain or in the scrambled container. False when it cannot be read; true otherwise,
// also when some lines were bad.
bool LoadTextFile(XTextTable& table, const char* path);

// The four files of the game, in order, into gTextTable; missing files are skipped.
void LoadTexts();
// Empties gTextTable and loads the four files again; texts handed out before are invalid.
void ReloadTexts();

// The text of the key, or null when it is absent. No logging.
const std::wstring* FindTextRecord(const XTextTable& table, std::string_view key);

// The text of the key in gTextTable; an absent key logs a debug line and gives an empty text.
// The reference stays valid while the table is not reloaded.
const std::wstring& GetText(std::string_view key);
const std::wstring& GetText(const char* key);
// The text of a key that counts something, for that count: the key with "_one" appended for a
// count of one (or minus one) when the table holds it, so that the words agree with the number;
// otherwise the key's own text.
const std::wstring& GetCountedText(std::string_view key, int64_t count);
// The edition's variant of a text: the key with "tolvq" appended.
const std::wstring& GetTextVariant(std::string_view key);
const std::wstring& GetTextVariant(const char* key);
// The text as 8-bit text (low byte of each character), or null when the key is absent (no log
// line). Valid until the next call on the same thread.
const char* GetTextNarrow(std::string_view key);
const char* GetTextNarrow(const char* key);
// A text a scenario or a saved game gives as it stands or as a key of the table (a title,
// a description): the table's text when the key is there, else the value itself widened.
std::wstring TextOfKeyOrValue(std::string_view value);
