#pragma once
// The parts of a game that the new-game notice and the join offer spell out: the scenario's title,
// the receiver's side, the clock (chess clock or turn limit), the in-game limit, the allies
// density, the revenue rounds and the unit set.
#include <string>

#include "net/records/game_record.h"

struct XGameTermsTexts {
    std::wstring title;
    std::wstring side;
    std::wstring clock;
    std::wstring ingameLimit;
    std::wstring density;
    std::wstring revenue;
    std::wstring units;
};

XGameTermsTexts MakeGameTermsTexts(const XNetGameRecord& game, const std::string& ownAlias);
// "notify_new_game": own name, opponent, opponent, then the terms.
std::wstring NewGameNoticeText(const XNetGameRecord& game, const std::string& ownName, const std::string& ownAlias,
                               const std::string& opponent);
// "opp_joined_g_dlgtxt": own name, opponent, game id, opponent, then the terms.
std::wstring JoinOfferText(const XNetGameRecord& game, const std::string& ownName, const std::string& ownAlias,
                           const std::string& opponent);
