/*
 * Turns the scenario list into challenge records against the two entries of kOpponents.
 * BuildOfferPools sorts scenario names into pools by map size, DrawOfferedScenarios puts the
 * starter first and draws from those pools, and OfferedAIGames makes a record per scenario and
 * opponent. PrepareAIGame later settles the units set of the chosen record. The starter is
 * recognised by comparing names with DefaultScenarioName(true).
 */
#include "lobby/challenges/play_now/ai_game_offers.h"

#include <cctype>

#include "core/base/random.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/challenges/send/challenge_options.h"
#include "model/player.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"

namespace {

// The starter scenario keeps units set 2 alone; drawn scenarios play set 32.
constexpr uint32_t kStarterKindClear = 0x78;
constexpr uint32_t kStarterKind = 2;
// Takes out bits 0x40, 0x10, 8 and 2 before 0x20 is set, so a starter's 2 does not survive in a
// drawn record.
constexpr uint32_t kDrawnKindClear = 0x5a;
constexpr uint32_t kDrawnKind = 0x20;

const std::array<XAIOpponentEntry, 2> kOpponents = {{{kAIOpponentNames[0], 0}, {kAIOpponentNames[1], 1}}};

std::string BaseName(const std::string& name) {
    // Without a dot, find gives npos and the whole name is kept.
    std::string base = name.substr(0, name.find('.'));
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base;
}

}  // namespace

const std::array<XAIOpponentEntry, 2>& AIOpponentTable() {
    return kOpponents;
}

XAIOfferPools BuildOfferPools(const std::vector<std::pair<std::string, int32_t>>& scenarios) {
    XAIOfferPools pools;
    const std::string starter = BaseName(DefaultScenarioName(true));
    for (const auto& [name, mapSize] : scenarios) {
        const std::string base = BaseName(name);
        // The starter is skipped here because DrawOfferedScenarios adds it itself; pooled as well,
        // it could be offered twice.
        if (base == starter) continue;
        // Map size 2 goes to pool 0 and 4 to pool 2; size 5 gives 3 and is dropped.
        const int32_t pool = mapSize - kFirstPoolMapSize;
        if (pool < 0 || pool >= kPoolCount) continue;
        pools[pool].push_back(base);
    }
    return pools;
}

std::vector<std::string> DrawOfferedScenarios(const XAIOfferPools& pools) {
    std::vector<std::string> offered = {DefaultScenarioName(true)};
    for (const std::vector<std::string>& pool : pools) {
        // Picks among the entries not drawn yet, so that every entry can come and no draw repeats.
        std::vector<size_t> unused(pool.size());
        for (size_t i = 0; i < unused.size(); ++i) unused[i] = i;
        for (int32_t n = 0; n < kOffersPerMapSize && !unused.empty(); ++n) {
            // The pick indexes the remaining entries, not the pool: after entry 1 of five is
            // drawn, unused is 0, 2, 3, 4 and pick 1 means entry 2.
            const size_t pick = static_cast<size_t>(XRand()) % unused.size();
            offered.push_back(pool[unused[pick]]);
            unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    return offered;
}

std::vector<XChallengeRecord> OfferedAIGames(const std::vector<std::string>& scenarios) {
    std::vector<XChallengeRecord> games;
    XChallengeRecord record;
    InitChallengeRecord(record, ClientVersionCode());
    const std::string starter = DefaultScenarioName(true);
    for (const std::string& scenario : scenarios) {
        // One record is reused for the whole loop, so both branches must clear what the other set.
        if (scenario == starter)
            record.kindFlags = (record.kindFlags & ~kStarterKindClear) | kStarterKind;
        else
            record.kindFlags = (record.kindFlags & ~kDrawnKindClear) | kDrawnKind;
        SetFieldText(record.scenario, scenario);
        for (const XAIOpponentEntry& opponent : kOpponents) {
            const bool aiFirst = opponent.side == 1;
            SetFieldText(record.alias1, aiFirst ? std::string(opponent.alias) : gOwnAlias);
            SetFieldText(record.alias2, aiFirst ? gOwnAlias : std::string(opponent.alias));
            games.push_back(record);
        }
    }
    return games;
}

XChallengeRecord PrepareAIGame(const XChallengeRecord& offer, int32_t builtInUnitSet) {
    XChallengeRecord game = offer;
    // An own units set that IsUnitSetValue rejects leaves the offer's bits alone; with 0, low bits
    // of 2 become 0x20.
    if (builtInUnitSet != 0) {
        if (IsUnitSetValue(builtInUnitSet))
            game.kindFlags = (game.kindFlags & ~kChallengeUnitSetMask) | static_cast<uint32_t>(builtInUnitSet);
    } else if ((game.kindFlags & 2u) != 0) {
        game.kindFlags = (game.kindFlags & ~kDrawnKindClear) | kDrawnKind;
    }
    return game;
}
