#pragma once
// The text of the credits screen: "credits.txt" is 8-bit text whose lines end with CR LF, and a
// line "role@name" shows as the role, two blanks and the name with the end of the role on the
// screen's centre line. Kept apart from the screen so that the file's rules are tested alone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The character that splits a line into role and name; any further one belongs to the name.
inline constexpr wchar_t kCreditSeparator = L'@';

// The lines of the file's bytes, each byte widened to the character of the same value. The
// character after every CR is skipped as its LF; the text after the last CR LF is the last line
// when there is any, so a text ending with CR LF has no empty line after it. A text without any
// CR (the empty text too) is one line.
std::vector<std::wstring> ParseCreditsText(std::span<const uint8_t> bytes);

// How one line shows: the shown text, whether it is centred, and for a split line the part
// before the separator, whose width places the line.
struct XCreditLineText {
    std::wstring shown;
    std::wstring role;
    bool centred = true;
};
XCreditLineText SplitCreditLine(const std::wstring& line);

// The opacity (0..255) of a line at screen y in the band from y 40 to the bottom limit: it fades
// in over the lower half and out over the upper half, fully opaque only at the band's middle.
int32_t CreditLineAlpha(int32_t y, int32_t bottomLimit);
// The same for a band from topLimit down to bottomLimit.
int32_t CreditLineAlpha(int32_t y, int32_t topLimit, int32_t bottomLimit);
