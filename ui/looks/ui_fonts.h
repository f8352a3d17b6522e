#pragma once
// The four interface fonts, held for the whole run, their line metrics, and the text objects the
// windows draw their texts with.
#include <cstdint>
#include <string>

class enFont;
class enScreenText;

enum XUIFontIndex {
    kSystemFont10 = 0,
    kSystemFont13 = 1,
    kMenuFont = 2,
    kSystemFont24 = 3,
    kUIFontCount = 4,
};

// Indexed by XUIFontIndex; null until LoadUIFonts (or when a file is missing). Each entry holds
// one reference.
extern enFont* gUIFonts[kUIFontCount];

// The file each font is read from.
const char* UIFontFileName(int index);

// Loads the four fonts through the resource manager (kept in its cache) in the order
// systemfont10, systemfont13, menufont, systemfont24, and gives systemfont10 a letter spacing of
// 1. Once at start-up, after the desktop exists.
void LoadUIFonts();
// Releases the four references (at exit).
void ReleaseUIFonts();
// Replaces one font (tests give fonts of known metrics); holds a reference on the new one.
void SetUIFont(int index, enFont* font);

// The line offset of an interface font: systemfont10 6, systemfont13 9, menufont 11,
// systemfont24 21, any other font (null included) 0. Answers by identity, not by file.
int32_t GetUIFontHeight(const enFont* font);

// A new text object holding the text in the font; the caller owns the reference. Without a font
// (a font file that failed to load) it still holds the text, measures 0 and draws nothing.
enScreenText* CreateTextSprite(const std::wstring& text, enFont* font);
