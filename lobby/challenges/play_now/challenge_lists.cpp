/*
 * Supplies the three challenge lists with one shared set of columns. Each constructor hands its
 * page kind, table id and caption key to XBaseChallengeInfo and then builds its table from
 * ChallengeListColumns, so a column change reaches all three.
 */
#include "lobby/challenges/play_now/challenge_lists.h"

#include "lobby/challenges/challenge_list_rules.h"

const std::vector<XChallengeColumn>& ChallengeListColumns() {
    // Built on the first call and kept, so the returned reference stays valid. The second values
    // add up to 100 (12 + 19 + 19 + 11 + 12 + 7 + 12 + 8); keep that sum when changing one.
    static const std::vector<XChallengeColumn> columns = {
        {"", 12, 0, "player_online_status_icon.dds", 30, 20, nullptr},
        {"sort_alias", 19, 1, nullptr, 0, 0, nullptr},
        {"sort_planet", 19, 1, nullptr, 0, 0, nullptr},
        {"sort_race", 11, 1, nullptr, 0, 0, nullptr},
        {"sort_rank", 12, 1, nullptr, 0, 0, nullptr},
        {"", 7, 2, "icon_victory_bonus.dds", 21, 20, "sort_bonus"},
        {"sort_login", 12, 2, nullptr, 0, 0, nullptr},
        {"", 8, 1, "icon_country.dds", 20, 20, "sort_country"},
    };
    return columns;
}

XPublicOnlineChallenge::XPublicOnlineChallenge(int32_t width, int32_t height)
    : XBaseChallengeInfo(width, height, kChallengePagePublicOnline, "PublOnline", "menu_public_online_info") {
    MakeTable(ChallengeListColumns());
}

XPersonalChallenge::XPersonalChallenge(int32_t width, int32_t height)
    : XBaseChallengeInfo(width, height, kChallengePagePersonal, "PersChall", "menu_personal_info") {
    MakeTable(ChallengeListColumns());
}

XPublicOfflineChallenges::XPublicOfflineChallenges(int32_t width, int32_t height)
    : XBaseChallengeInfo(width, height, kChallengePagePublicOffline, "PublOffline", "menu_public_offline_info") {
    MakeTable(ChallengeListColumns());
}
