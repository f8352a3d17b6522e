#pragma once
// Computer-against-computer games on the sample content, as every computer-player change is judged:
// both sides are XAI2, the game is played to a victory or the turn limit, every command a player
// issues must be accepted by the rules and every command of the other side's turn must apply on
// the receiving copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "core/base/crc32.h"
#include "core/base/random.h"
#include "core/base/settings.h"
#include "model/ai_vs_ai.h"
#include "platform/sys/files.h"

namespace aitest {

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
    // Units bought and countries disclosed by side 1 and side 2 (index 1 and 2).
    int64_t bought[3] = {0, 0, 0};
    int64_t disclosed[3] = {0, 0, 0};
};

// Plays run `run` of the scenario with the generator seeded, up to `turns` turns, in folder.
inline AiVsAiResult PlayAiVsAi(const std::filesystem::path& folder, const std::string& scenario, int32_t mode,
                               uint32_t seed, int32_t turns, int32_t run) {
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
    SetAiTurnObserver([&](const XGameData& game, ai2TurnMoment moment) {
        const uint32_t digest = ai2GameStateDigest(game);
        if (moment == ai2TurnMoment::kSent) {
            sent = digest;
            pending = true;
        } else if (pending) {
            ++result.compared;
            if (digest != sent) ++result.divergences;
            pending = false;
        }
    });
    XSrand(seed);
    const std::filesystem::path replay = folder / ("run" + std::to_string(run) + ".rep");
    result.played = RunAiVsAiGames(mode, scenario, 0, replay.string(), run);
    SetAiTurnObserver(nullptr);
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
    if (auto line = plat::ReadWholeFile(results.string())) result.resultLine.assign(line->begin(), line->end());
    return result;
}

}  // namespace aitest
