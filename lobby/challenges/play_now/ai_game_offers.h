#pragma once
// The ready-made games the play-now tab offers against the two built-in AI opponents: the starter
// scenario and two scenarios of each map size 2, 3 and 4 drawn at random from the network
// scenarios, each against both opponents. Every offer is a whole challenge record between the
// player and one AI opponent.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/records/challenge_record.h"

// Scenarios drawn from each map-size pool.
inline constexpr int32_t kOffersPerMapSize = 2;
inline constexpr int32_t kFirstPoolMapSize = 2;
inline constexpr int32_t kPoolCount = 3;

// The base names (up to the first '.', lower case) of the scenarios of map sizes 2, 3 and 4, in
// the order of the scenario cache; the starter scenario is left out.
using XAIOfferPools = std::array<std::vector<std::string>, kPoolCount>;

// One AI opponent: its alias and the side it gives the player (0: the player is the first alias).
struct XAIOpponentEntry {
    const char* alias;
    int32_t side;
};
const std::array<XAIOpponentEntry, 2>& AIOpponentTable();

// The pools from (scenario name, map size) pairs in cache order.
XAIOfferPools BuildOfferPools(const std::vector<std::pair<std::string, int32_t>>& scenarios);
// The scenarios offered: the starter first, then up to kOffersPerMapSize distinct entries of each
// pool, drawn with the game's generator from the whole pool. A pool with fewer entries offers all
// it has; every draw ends after one pick.
std::vector<std::string> DrawOfferedScenarios(const XAIOfferPools& pools);
// The offered games: for each scenario, one record against each opponent of the table, made from
// the preset record (InitChallengeRecord) with the kind bits of the starter or of a drawn scenario.
std::vector<XChallengeRecord> OfferedAIGames(const std::vector<std::string>& scenarios);
// The record that starts the game: a built-in scenario's own units set, else a record still on
// units set 2 moves to 32.
XChallengeRecord PrepareAIGame(const XChallengeRecord& offer, int32_t builtInUnitSet);
