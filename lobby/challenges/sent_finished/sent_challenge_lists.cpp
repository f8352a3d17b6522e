/*
 * Fills the tables of the challenges a player has sent, one page for personal and one for public
 * ones. Each constructor makes its table from a column list, and FillRow turns one record into a
 * row with a cell per column and hands it to AddRecordRow. Cells are filled by fixed index, so a
 * column inserted or moved in a list needs the same change in its FillRow.
 */
#include "lobby/challenges/sent_finished/sent_challenge_lists.h"

#include <cstring>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "lobby/challenges/challenge_cells.h"
#include "lobby/challenges/challenge_list_rules.h"
#include "net/rules/lobby_texts.h"
#include "net/rules/rank_names.h"
#include "ui/controls/lists/list_item_data.h"

namespace {

// The second values add up to 100 (10+18+15+15+10+7+10+15), as do the 70 and 30 of the public
// table; keep the sum when changing one.
const std::vector<XChallengeColumn> kSentPersonalColumns = {
    {"", 10, 0, "player_online_status_icon.dds", 30, 20, nullptr},
    {"sort_alias", 18, 1, nullptr, 0, 0, nullptr},
    {"sort_rank", 15, 1, nullptr, 0, 0, nullptr},
    {"sort_planet", 15, 1, nullptr, 0, 0, nullptr},
    {"sort_race", 10, 1, nullptr, 0, 0, nullptr},
    {"", 7, 2, "icon_victory_bonus.dds", 21, 20, "sort_bonus"},
    {"sort_login", 10, 2, nullptr, 0, 0, nullptr},
    {"", 15, 1, "icon_country.dds", 20, 20, "sort_country"},
};

const std::vector<XChallengeColumn> kSentPublicColumns = {
    {"sort_planet", 70, 1, nullptr, 0, 0, nullptr},
    {"sort_race", 30, 1, nullptr, 0, 0, nullptr},
};

// A code that fills the whole array has no terminating zero, so the length is bounded by the
// array's size.
std::string CountryCode(const XNetPlayerRecord& player) {
    const auto* bytes = reinterpret_cast<const char*>(player.country.data());
    return std::string(bytes, strnlen(bytes, player.country.size()));
}

}  // namespace

XSentPersonalChallenges::XSentPersonalChallenges(int32_t width, int32_t height)
    : XBaseChallengeInfo(width, height, kChallengePageSentPersonal, "SentPers", "menu_sent_personal_info") {
    MakeTable(kSentPersonalColumns);
}

bool XSentPersonalChallenges::FillRow(const XChallengeRecord& record) {
    std::string opponent;
    record.GetOpponentAlias(opponent);
    const int32_t side = SentSideCode(record);
    const std::optional<XNetPlayerRecord> player = KnownPlayer(opponent);
    // Points into the local optional and is valid only during this call. For an opponent without a
    // known record it is null, and the icon and login helpers are handed that null.
    const XNetPlayerRecord* known = player ? &*player : nullptr;
    // An unknown opponent is listed with rank 1, though the country cell shows the "undefined_na"
    // text.
    const int32_t rank = known ? known->rank : 1;
    const XScenarioFacts facts = ReadScenarioFacts(record.Scenario());
    const int32_t presence = PresenceOf(opponent);
    std::vector<XListItemData> cells(kSentPersonalColumns.size());
    FillIconCell(cells[0], *Table(), presence, known, IsChangePending(record));
    cells[1].SetTextA(opponent, kNoGroup, 0);
    std::wstring rankName;
    GetEnumText(rankName, rank, false);
    // The rank number is passed beside its name, as the side code is below; the cells holding only
    // text pass kNoGroup instead.
    cells[2].SetText(rankName, rank, 0);
    cells[3].SetText(facts.title, kNoGroup, facts.mapSize);
    cells[4].SetText(SideText(side), side, 0);
    FillRatingPointsCell(cells[5], opponent, record.Scenario(), facts.mapSize);
    FillLoginCell(cells[6], known);
    if (known) cells[7].SetText(NarrowToWString(CountryCode(*known)), kNoGroup, 0);
    else cells[7].SetText(GetText("undefined_na"), kNoGroup, 0);
    AddRecordRow(cells, record);
    return true;
}

XSentPublicChallenges::XSentPublicChallenges(int32_t width, int32_t height)
    : XBaseChallengeInfo(width, height, kChallengePageSentPublic, "SentPubl", "menu_sent_public_info") {
    MakeTable(kSentPublicColumns);
}

// Reads only the scenario and the side: this table has no columns for an opponent, so no player or
// presence is looked up.
bool XSentPublicChallenges::FillRow(const XChallengeRecord& record) {
    const int32_t side = SentSideCode(record);
    std::vector<XListItemData> cells(kSentPublicColumns.size());
    cells[0].SetText(ReadScenarioFacts(record.Scenario()).title, kNoGroup, 0);
    cells[1].SetText(SideText(side), side, 0);
    AddRecordRow(cells, record);
    return true;
}
