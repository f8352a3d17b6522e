#pragma once
// Computer-against-computer games on the sample content, as every computer-player change is judged:
// both sides are XAI2, the game is played to a victory or the turn limit, every command a player
// issues must be accepted by the rules and every command of the other side's turn must apply on
// the receiving copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "ai/tests/strategy/test_opponents.h"
#include "core/base/crc32.h"
#include "core/base/random.h"
#include "core/base/settings.h"
#include "model/ai_vs_ai.h"
#include "platform/sys/files.h"

namespace aitest {

// A positive number from the environment (run sizes of the long tests), else the fallback.
inline int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

struct AiVsAiResult {
    bool played = false;
    std::vector<uint8_t> replay;
    std::string resultLine;
    int64_t refusedIssued = 0;
    int64_t refusedReceived = 0;
    int64_t shots = 0;  // fire and bombing commands the players issued
    int64_t moves = 0;  // unit moves the players issued
    // Half turns whose sent copy and the other copy that took the turn differed (and half turns
    // compared): the two copies of the game must stay the same game.
    int64_t divergences = 0;
    int64_t compared = 0;
    // The replay's checksum: a change of the computer's play changes it.
    uint32_t replayDigest = 0;
    // The units and country states when the last half turn was taken: the play itself, apart from
    // the dealt country table the replay also holds.
    uint32_t finalDigest = 0;
    // Units bought and countries disclosed by side 1 and side 2 (index 1 and 2).
    int64_t bought[3] = {0, 0, 0};
    int64_t disclosed[3] = {0, 0, 0};
    // Side 1's strength balance (-100..100) and the fighting units left to side 1 and 2 (index 1
    // and 2) when the last half turn was handed on.
    int32_t lastBalance = 0;
    int32_t unitsLeft[3] = {0, 0, 0};
    // What a test opponent did (games against one only).
    TestPlayerCounts testPlayer;

    bool Draw() const { return resultLine.find("DRAW!") != std::string::npos; }
    // The winner of a run that ended before its turn limit: the side that still has units when
    // the other has none, else the side whose strength ran away (the run's two early stops); 0
    // for a run that reached its limit.
    int32_t Winner() const {
        if (resultLine.empty() || Draw()) return 0;
        if (unitsLeft[1] == 0 || unitsLeft[2] == 0) return unitsLeft[1] == 0 ? 2 : 1;
        return lastBalance > 0 ? 1 : lastBalance < 0 ? 2 : 0;
    }
};

// Plays run `run` of the scenario with the generator seeded, up to `turns` turns, in folder; with a
// test opponent, that player plays side testSide and the computer the other.
inline AiVsAiResult PlayAiVsAi(const std::filesystem::path& folder, const std::string& scenario, int32_t mode,
                               uint32_t seed, int32_t turns, int32_t run,
                               TestOpponent opponent = TestOpponent::kNone, int32_t testSide = 2) {
    AiVsAiResult result;
    SetSettingInt("misc", "AIvsAI_MaxTurns", turns);
    const std::filesystem::path results = folder / "aires.txt";
    std::filesystem::remove(results);
    const ai2RefusalCounts before = GetAiRefusalCounts();
    const int64_t shotsBefore = GetAiShotCount();
    const ai2PurchaseCounts purchasesBefore = GetAiPurchaseCounts();
    const int64_t movesBefore = GetAiMoveCount();
    uint32_t sent = 0;
    bool pending = false;
    const auto observe = [&](const XGameData& game, bool handedOn) {
        const uint32_t digest = ai2GameStateDigest(game);
        result.finalDigest = digest;
        if (handedOn) {
            result.lastBalance = game.GetBalance(1);
            result.unitsLeft[1] = result.unitsLeft[2] = 0;
            for (const auto& [id, unit] : game.GetUnitStore().Units()) {
                if (unit->hitPoints > 0 && unit->type.type < 43 && (unit->side == 1 || unit->side == 2))
                    ++result.unitsLeft[unit->side];
            }
            sent = digest;
            pending = true;
        } else if (pending) {
            ++result.compared;
            if (digest != sent) ++result.divergences;
            pending = false;
        }
    };
    SetAiTurnObserver(
        [&](const XGameData& game, ai2TurnMoment moment) { observe(game, moment == ai2TurnMoment::kSent); });
    std::unique_ptr<MixedPlayerFactory> mixed;
    if (opponent != TestOpponent::kNone) {
        mixed = std::make_unique<MixedPlayerFactory>(
            opponent, testSide, seed, [&](const XGameData& game, bool handedOn) { observe(game, handedOn); });
    }
    XSrand(seed);
    const std::filesystem::path replay = folder / ("run" + std::to_string(run) + ".rep");
    result.played = RunAiVsAiGames(mode, scenario, 0, replay.string(), run);
    SetAiTurnObserver(nullptr);
    if (mixed) result.testPlayer = mixed->counts;
    mixed.reset();
    result.moves = GetAiMoveCount() - movesBefore;
    const ai2RefusalCounts after = GetAiRefusalCounts();
    result.refusedIssued = after.issued - before.issued;
    result.refusedReceived = after.received - before.received;
    result.shots = GetAiShotCount() - shotsBefore;
    const ai2PurchaseCounts purchasesAfter = GetAiPurchaseCounts();
    for (int side = 1; side <= 2; ++side) {
        result.bought[side] = purchasesAfter.units[side] - purchasesBefore.units[side];
        result.disclosed[side] = purchasesAfter.disclosures[side] - purchasesBefore.disclosures[side];
    }
    if (auto bytes = plat::ReadWholeFile(replay.string())) result.replay = *bytes;
    result.replayDigest = Crc32(result.replay.data(), result.replay.size());
    if (auto line = plat::ReadWholeFile(results.string()))
        result.resultLine.assign(line->begin(), line->end());
    return result;
}

}  // namespace aitest
