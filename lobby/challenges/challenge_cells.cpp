/*
 * Turns player records, presence codes and scenario names into table cells and fetches the data
 * those cells need. ReadScenarioFacts comes before FillRatingPointsCell for a row, because the
 * estimate needs the map size it reads. The fillers keep no state: each writes text, tooltip or
 * sort key straight into the cell it is given. The lookups at the end treat a null data store as
 * having no data, so a caller gets an empty result and the fillers show "undefined_na" for a null
 * player.
 */
#include "lobby/challenges/challenge_cells.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/window/player_icons.h"
#include "net/rules/lobby_texts.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"
#include "net/store/server_time.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/lists/list_item_data.h"
#include "ui/controls/lists/table.h"

namespace {

constexpr int32_t kChallengeIconStrip = 1;

// The country array may be filled to its last byte without a terminating zero, so the length is
// bounded by the array's size.
std::string CountryField(const XNetPlayerRecord& player) {
    const auto* bytes = reinterpret_cast<const char*>(player.country.data());
    return std::string(bytes, strnlen(bytes, player.country.size()));
}

}  // namespace

XScenarioFacts ReadScenarioFacts(const std::string& scenario) {
    XScenarioFacts facts;
    XLuaScriptParser parser(0);
    char path[600];
    if (GetScenarioInfo(parser, scenario.c_str(), path, sizeof path)) {
        facts.title = parser.GetTitle();
        facts.mapSize = parser.GetMapSize();
        facts.mapSizeText = parser.GetMapSizeText();
    }
    // Covers both a failed read, where the facts keep their defaults and mapSize stays 0, and a
    // scenario that was read but has no title.
    if (facts.title.empty()) facts.title = NarrowToWString(scenario);
    return facts;
}

void FillIconCell(XListItemData& cell, XTable& table, int32_t presence, const XNetPlayerRecord* player,
                  bool pendingUpload) {
    // The first entry is the presence icon, which needs no record; status, award and pending icons
    // are appended after it in that order.
    std::vector<XTableIconEntry> entries(1);
    FillOpponentStateIcon(entries[0], presence);
    if (player) {
        XTableIconEntry status;
        FillPlayerStatusIcon(status, *player);
        entries.push_back(status);
        XTableIconEntry award;
        if (FillAwardIcon(award, *player)) entries.push_back(award);
    }
    if (pendingUpload) {
        XTableIconEntry pending;
        FillPendingTurnIcon(pending);
        entries.push_back(pending);
    }
    std::vector<XIconDescriptor> descriptors;
    for (XTableIconEntry& entry : entries) {
        // The strip is requested from the pool under this same kind, so each entry is set to it
        // whatever the fill functions left there.
        entry.kind = kChallengeIconStrip;
        descriptors.push_back(entry);
    }
    XWin* strip = table.FindPoolWindow(kChallengeIconStrip, descriptors, false, IconCellWidth(entries));
    cell.SetObject(strip, presence, kNoGroup);
}

void FillRatingPointsCell(XListItemData& cell, const std::string& opponent, const std::string& scenario,
                          int32_t mapSize) {
    // Map sizes count from 1 and the estimate's index from 0: size 3 becomes index 2. A size of 0
    // would give -1, so check for an unknown size before the call.
    const int32_t index = mapSize - 1;
    const int32_t points =
        RatingGainEstimate(gOwnAlias, opponent, index, SizeFactor(index), ScenarioRatingFactor(scenario));
    // Only a negative estimate means that none can be told; 0 is a real result and is shown as a
    // number.
    if (points < 0) {
        cell.SetText(GetText("undefined_na"), kNoGroup, 0);
        cell.SetTooltip(GetText("undefined_na_tt"));
        return;
    }
    cell.SetText(std::to_wstring(points), kNoGroup, points);
    cell.SetInt(points);
}

void FillLoginCell(XListItemData& cell, const XNetPlayerRecord* player) {
    if (!player) {
        cell.SetText(GetText("undefined_na"), kNoGroup, 0);
        return;
    }
    cell.SetTimes(SecondsSince(player->lastLogin), kNoGroup, false, 0);
}

void FillCountryCell(XListItemData& cell, const XNetPlayerRecord* player) {
    if (!player) {
        cell.SetText(GetText("undefined_na"), kNoGroup, 0);
        return;
    }
    const std::string field = CountryField(*player);
    std::string lower = field;
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A player without a country names no country key.
    const std::wstring named = lower.empty() ? std::wstring() : GetText("country_ru_" + lower);
    // With the field "DE" the text key is "country_ru_de"; if that text is empty, the name falls
    // back to "DE" itself. The name is then both the lookup key and the tooltip.
    const std::wstring name = named.empty() ? NarrowToWString(field) : named;
    const std::optional<std::wstring> code = CountryLookup(name);
    cell.SetText(code ? *code : GetText("undefined_na"), kNoGroup, 0);
    cell.SetTooltip(name);
}

std::optional<XNetPlayerRecord> KnownPlayer(const std::string& alias) {
    XNetDataStore* store = PeekNetDataStore();
    if (!store) return std::nullopt;
    return store->FindPlayer(alias);
}

std::vector<XChallengeRecord> StoredChallenges() {
    std::vector<XChallengeRecord> list;
    if (XNetDataStore* store = PeekNetDataStore()) store->BuildChallengeList(list, kChallengesAll, nullptr);
    return list;
}

int32_t PresenceOf(const std::string& alias) {
    return GetNetStoreHooks().GetPlayerPresence(alias, 0);
}
