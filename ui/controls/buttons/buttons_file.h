#pragma once
// The buttons file "./local/buttons.txt": one picture button per line, by name, with its default
// place in its parent, its size and the textures of its looks. Read once at start-up into
// gButtonTable, which everything that draws a button from the file looks its record up in.
//
// The file is UTF-16LE when it begins with FF FE (skipped), else 8-bit text. Lines end at LF; CR
// is dropped anywhere. A line beginning with ';' is a comment, a line of 2 characters or fewer is
// ignored; any other line is
//     name x y width height [normal [hover [pressed [disabled [focused]]]]]
// in the tokens of core/base/texts/tokens.h (blanks separate, double quotes hold blanks and commas, a
// comma ends a token without being consumed). Everything but the name is taken as 8-bit text (the
// low byte of each character). A later line of the same name replaces the earlier record. A line
// that cannot be read is skipped with the warning "parsing '<path>' line [<n>].". The last line
// is read also when no line feed ends it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

class XStream;

// Where the game reads it, relative to its working folder.
constexpr const char* kButtonsFilePath = "./local/buttons.txt";

// Fixed widths of the stored texts; longer ones are cut to fit.
constexpr size_t kButtonTextureNameSize = 256;  // 255 characters and the terminator
constexpr size_t kMaxButtonNameLength = 8191;
constexpr size_t kMaxButtonLineLength = 32767;

// One button of the file; a plain record, copied by value.
struct XButtonRecord {
    enum Look { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kFocused = 4, kLookCount = 5 };

    int32_t x = 0;  // default place relative to the parent's top-left corner
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    char textures[kLookCount][kButtonTextureNameSize] = {};

    // The texture name of a look ("" when the record names none).
    const char* Texture(int look) const { return look >= 0 && look < kLookCount ? textures[look] : ""; }
    // Stores a texture name, cut to 255 characters.
    void SetTexture(int look, const std::string& name);
};

// Button name (8-bit, compared exactly) -> record.
using XButtonTable = std::unordered_map<std::string, XButtonRecord>;
extern XButtonTable gButtonTable;

// Reads the file at path into gButtonTable. False when the file cannot be read (nothing logged);
// true otherwise, also when some lines were rejected.
bool LoadButtonTable(const char* path);
// Reads the lines of one file's bytes into a table; path only names the file in warnings.
void ParseButtonFile(XButtonTable& table, std::span<const uint8_t> bytes, const char* path);

// One button line: stores its record under its name, replacing one of the same name. False,
// with the table unchanged, when the line is not valid.
bool ParseButtonLine(XButtonTable& table, const std::wstring& line);
bool ParseButtonLine(const std::wstring& line);

// The next line of the stream into out, in wide mode two bytes a character, else one byte
// widened. CR is skipped; LF ends the line (true). At the end of the stream: true when the
// line got any character (a last line without a line feed), false otherwise. A line longer
// than max characters keeps its first max; the rest up to its line feed is skipped.
bool ReadStreamLine(std::wstring& out, size_t max, XStream& stream, bool wide);

// The record of that exact name in gButtonTable, or null; logs nothing.
const XButtonRecord* FindButtonRecord(const std::string& name);
// Copies the record into out; without one logs "Record for '%s' key not found!" as an error and
// leaves out untouched.
bool GetButtonRecord(const std::string& name, XButtonRecord& out);
