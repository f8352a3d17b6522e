/*
 * Makes the short narrow strings the chat shows or logs, and keeps the use counts of the colour
 * palette. Table texts are formatted wide, narrowed and then cut, while a peer's text goes through
 * LogSafe before it is logged. The palette functions share one array of counts:
 * AllocatePaletteColour picks the row with the lowest count, and CountPaletteColour and
 * UncountPaletteColour keep that choice fair as colours come and go.
 */
#include "chat/protocol/chat_texts.h"

#include <cstdio>

#include "core/base/date_time.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "net/files/net_clock.h"
#include "net/records/player_record.h"
#include "net/rules/rank_names.h"
#include "net/store/net_data_store.h"

namespace {

// The buffer the chat's formatted lines were made in held 1000 bytes with its terminator.
constexpr size_t kMaxChatFormattedText = 999;

// Entry i counts the uses of kChatPalette[i], so both arrays must keep the same order.
std::array<int32_t, kChatPaletteSize> gPaletteCounts{};

// The cut comes after the narrowing, so the limit counts narrow bytes.
std::string CutChatText(const std::wstring& formatted) {
    std::string text = WStringToString(formatted);
    if (text.size() > kMaxChatFormattedText) text.resize(kMaxChatFormattedText);
    return text;
}

}  // namespace

// Ties go to the lowest row, so from zeroed counts the first sixteen allocations hand the colours
// out in this order.
const std::array<uint32_t, kChatPaletteSize> kChatPalette = {
    0xFFFA5032, 0xFFEB79FB, 0xFFFFFF05, 0xFF00CC00, 0xFFFFFD95, 0xFFFFA484, 0xFFB4B4FF, 0xFF50B4FF,
    0xFF3182FF, 0xFFBEFF9D, 0xFFFFBB06, 0xFFD86901, 0xFF8FFE00, 0xFF05F1FF, 0xFFE61CA1, 0xFFFFB9FF,
};

std::string DecorateSystemText(const std::string& text) {
    return "***  " + text + "  ***";
}

std::string TimeText(int64_t time) {
    XDateTime local;
    if (!local.FromTime(time)) return "00:00";
    char buffer[16];
    // The remainders hold each number to two digits; hour 9 and minute 5 give "09:05".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", local.hour % 100, local.minute % 100);
    return buffer;
}

std::string CurrentTimeText() {
    return TimeText(NetNow());
}

bool IsAutomaticMessage(std::string_view text) {
    if (text.size() < 5) return false;
    const auto* tail = reinterpret_cast<const unsigned char*>(text.data() + text.size() - 4);
    // The bytes are read as unsigned, so the range test also holds for values above 0x7f.
    return tail[0] == 1 && tail[1] == 2 && tail[2] == 4 && tail[3] >= 6 && tail[3] <= 11;
}

bool GetPlayerRankName(const std::string& alias, std::string& out) {
    out.clear();
    XNetDataStore* store = GetNetDataStore();
    XNetPlayerRecord player;
    if (store == nullptr || !store->GetPlayer(alias, player)) return false;
    out = WStringToString(GetText(RankName(player.rank)));
    return !out.empty();
}

std::string LogSafe(const std::string& text) {
    constexpr size_t kMaxLoggedText = 200;
    std::string out = text.substr(0, kMaxLoggedText);
    for (char& ch : out) {
        // Without the cast, a byte such as 0xE4 would be negative where char is signed, and would
        // turn into '?' as well.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) ch = '?';
    }
    return out;
}

// The table text is a format from outside the program: the checked formatter reads it, and an
// argument it was not given for would be a warning in the log each time.
std::string FormatChatText(const char* key, const std::string& a, const std::string& b) {
    return CutChatText(FormatText(GetText(key), NarrowToWString(a), NarrowToWString(b)));
}

std::string FormatChatText(const char* key, const std::string& a) {
    return CutChatText(FormatText(GetText(key), NarrowToWString(a)));
}

int32_t FindPaletteColour(uint32_t colour) {
    for (size_t i = 0; i < kChatPalette.size(); ++i) {
        if (kChatPalette[i] == colour) return static_cast<int32_t>(i);
    }
    return -1;
}

void CountPaletteColour(uint32_t colour) {
    const int32_t index = FindPaletteColour(colour);
    if (index >= 0) ++gPaletteCounts[static_cast<size_t>(index)];
}

int32_t PaletteUseCount(size_t index) {
    return index < gPaletteCounts.size() ? gPaletteCounts[index] : 0;
}

void ResetPaletteCounts() {
    gPaletteCounts.fill(0);
}

uint32_t AllocatePaletteColour(const std::string& alias) {
    if (alias.empty()) return 0;
    size_t least = 0;
    for (size_t i = 1; i < gPaletteCounts.size(); ++i) {
        // The strict comparison keeps the earlier row on a tie: counts 2, 1, 1, 3 choose row 1.
        if (gPaletteCounts[i] < gPaletteCounts[least]) least = i;
    }
    ++gPaletteCounts[least];
    return kChatPalette[least] | 0xFF000000u;
}

void UncountPaletteColour(uint32_t colour) {
    const int32_t index = FindPaletteColour(colour);
    // After ResetPaletteCounts a colour may still be given back; a count below 0 would make its
    // row the favourite of AllocatePaletteColour.
    if (index >= 0 && gPaletteCounts[static_cast<size_t>(index)] > 0) --gPaletteCounts[static_cast<size_t>(index)];
}
