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
    XSrand(seed);
    const std::filesystem::path replay = folder / ("run" + std::to_string(run) + ".rep");
    result.played = RunAiVsAiGames(mode, scenario, 0, replay.string(), run);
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
    if (auto line = plat::ReadWholeFile(results.string())) result.resultLine.assign(line->begin(), line->end());
    return result;
}

}  // namespace aitest
