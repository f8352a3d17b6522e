/*
 * Turns a clan-war rank into a text key by table position, then into display text through GetText.
 */
#include "net/clan_war/clan_war_rank_titles.h"

#include "core/base/texts/text_table.h"

namespace {
constexpr const char* kRankTitleKeys[] = {
    "cw_rank_scout",     "cw_rank_legionnair", "cw_rank_patriot",   "cw_rank_warrior",  "cw_rank_skyguard",
    "cw_rank_skyknight", "cw_rank_commander",  "cw_rank_warlord",   "cw_rank_sovereign",
};
}  // namespace

const char* ClanWarRankTitleKey(int32_t rank) {
    // Checked before indexing: rank 1 reads index 0, rank 9 index 8, and rank 10 would read past
    // the table.
    if (rank < 1 || rank > static_cast<int32_t>(std::size(kRankTitleKeys))) return "cw_rank_novice";
    return kRankTitleKeys[rank - 1];
}

std::wstring GetClanWarRankTitle(int32_t rank) {
    return GetText(ClanWarRankTitleKey(rank));
}
