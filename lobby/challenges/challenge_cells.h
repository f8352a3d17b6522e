#pragma once
// The cells the challenge pages' tables share: the opponent's icon cell (presence, status, award
// and a change waiting for upload), the scenario's title and map size, the rating points to win,
// the time since a log-in and the country.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/records/challenge_record.h"
#include "net/records/player_record.h"
#include "ui/controls/lists/list_item_data.h"

class XListItemData;
class XTable;

struct XScenarioFacts {
    std::wstring title;        // the scenario name itself when the scenario is unknown
    std::wstring mapSizeText;
    int32_t mapSize = 0;       // 0 when unknown
};
XScenarioFacts ReadScenarioFacts(const std::string& scenario);

// The icon strip of the opponent in the table's first column; sort key the presence.
void FillIconCell(XListItemData& cell, XTable& table, int32_t presence, const XNetPlayerRecord* player,
                  bool pendingUpload);
// The rating points the player wins against the opponent on the scenario ("undefined_na" when
// none can be told).
void FillRatingPointsCell(XListItemData& cell, const std::string& opponent, const std::string& scenario,
                          int32_t mapSize);
// Seconds since the player's last log-in, or "undefined_na" without a record.
void FillLoginCell(XListItemData& cell, const XNetPlayerRecord* player);
// The country of the player's country field, "undefined_na" when unknown; help text the name.
void FillCountryCell(XListItemData& cell, const XNetPlayerRecord* player);
// The player's record in the data store.
std::optional<XNetPlayerRecord> KnownPlayer(const std::string& alias);
// The data store's whole challenge list (empty without a data store).
std::vector<XChallengeRecord> StoredChallenges();
// The record a row keeps as its payload, null without one of that type.
template <typename T>
const T* RowPayload(const XListItemData* row) {
    if (!row) return nullptr;
    auto* data = dynamic_cast<XUserDataOf<T>*>(row->UserData());
    return data ? &data->value : nullptr;
}
// The chat's presence code of the alias (5 without a chat).
int32_t PresenceOf(const std::string& alias);
