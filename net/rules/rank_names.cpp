/*
 * Maps a rank number to a text key, either a title or a numbered key, and fetches its text.
 * Unexpected ranks fall back to the lowest title instead of failing.
 */
#include "net/rules/rank_names.h"

#include <cstdio>

#include "core/base/texts/text_table.h"

const char* RankName(int32_t rank) {
    switch (rank) {
        case 2:
            return "Private";
        case 3:
            return "Corporal";
        case 4:
            return "Sergeant";
        case 5:
            return "Lieutenant";
        case 6:
            return "Captain";
        case 7:
            return "Major";
        case 8:
            return "Colonel";
        case 9:
            return "General";
        case 10:
            return "Marshal";
        case 11:
            return "Generalissimus";
        case 12:
            return "ai_opponent";
        default:
            return "Conscript";
    }
}

std::string RankKey(int32_t rank) {
    char key[16];
    // The number is hexadecimal, so rank 11 gives "rank_key_0B"; with its terminator the key takes
    // 12 of the 16 bytes. Rank 12 falls back to 01 here, unlike in RankName.
    std::snprintf(key, sizeof key, "rank_key_%02X", rank >= 2 && rank <= 11 ? rank : 1);
    return key;
}

const std::wstring& GetRankName(int32_t rank) {
    return GetText(RankKey(rank));
}

void GetEnumText(std::wstring& out, int32_t rank, bool useRankKey) {
    out = useRankKey ? GetRankName(rank) : GetText(RankName(rank));
}
