#pragma once
// Small texts and tests of the chat: system-line decoration, times of lines, automatic messages,
// rank names, text-table formats for the chat's lines, and the 16-colour palette with its counts.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The version text sent with "/CONNECT".
inline constexpr const char* kChatClientVersion = "v.2.0.271";

// "***  " + text + "  ***".
std::string DecorateSystemText(const std::string& text);
// Local time as hh:mm (24-hour clock), on the online clock (NetNow).
std::string CurrentTimeText();
// hh:mm of a time value (seconds since 1970) on the local clock.
std::string TimeText(int64_t time);
// At least 5 bytes ending in 1, 2, 4 and a kind byte 6..11.
bool IsAutomaticMessage(std::string_view text);
// The rank name of a player the online store knows, narrowed; false (empty) otherwise.
bool GetPlayerRankName(const std::string& alias, std::string& out);
// A peer's text as it may go into the log: control bytes become '?' (no forged lines) and the text
// is cut to 200 bytes.
std::string LogSafe(const std::string& text);
// A text-table format with two texts (each "%s"), narrowed and cut to 999 bytes.
std::string FormatChatText(const char* key, const std::string& a, const std::string& b);
// The same for a text of one argument.
std::string FormatChatText(const char* key, const std::string& a);

// The chat palette: 16 colours, each with a use count.
inline constexpr size_t kChatPaletteSize = 16;
extern const std::array<uint32_t, kChatPaletteSize> kChatPalette;
// Index of the colour (all 32 bits), or -1.
int32_t FindPaletteColour(uint32_t colour);
// One more use of the colour's palette row; a colour of no row changes nothing.
void CountPaletteColour(uint32_t colour);
int32_t PaletteUseCount(size_t index);
void ResetPaletteCounts();
// The least used colour (the lowest row on ties), counted once more; 0 for an empty alias.
uint32_t AllocatePaletteColour(const std::string& alias);
// One use less of the colour's row (never below 0); a colour of no row changes nothing.
void UncountPaletteColour(uint32_t colour);
