// Several hundred short computer-against-computer games, one seed each, the sample scenarios in
// turn: every game ends (a result line), the rules take every command of both players, each copy
// can apply the other's turns and the two copies stay the same game. Labelled "soak" (ctest
// --preset soak). QRV_SOAK_FIRST_SEED, QRV_SOAK_SEEDS and QRV_SOAK_TURNS choose the seeds (from 1,
// 300 of them) and the turn limit (2), so that a run can be split over processes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"

namespace {

int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

using AiVsAiSeedsSoak = aitest::SamplePlanetTest;

TEST_F(AiVsAiSeedsSoak, EverySeedPlaysALegalGameThatEnds) {
    const struct {
        const char* path;
        int32_t mode;
    } scenarios[] = {{aitest::kDeathmatch, aitest::kDeathmatchMode}, {"scenarios/train/versus_ai.scl", 4}};
    const int64_t first = EnvNumber("QRV_SOAK_FIRST_SEED", 1);
    const int64_t count = EnvNumber("QRV_SOAK_SEEDS", 300);
    const auto turns = static_cast<int32_t>(EnvNumber("QRV_SOAK_TURNS", 2));
    int64_t games = 0, ended = 0, moves = 0, shots = 0, compared = 0, victories = 0;
    for (int64_t seed = first; seed < first + count; ++seed) {
        const auto& s = scenarios[seed % 2];
        const aitest::AiVsAiResult r =
            aitest::PlayAiVsAi(dir.path(), s.path, s.mode, static_cast<uint32_t>(seed), turns, 1);
        ASSERT_TRUE(r.played) << s.path << " seed " << seed;
        ++games;
        EXPECT_EQ(r.refusedIssued, 0) << s.path << " seed " << seed;
        EXPECT_EQ(r.refusedReceived, 0) << s.path << " seed " << seed;
        EXPECT_EQ(r.divergences, 0) << s.path << " seed " << seed;
        EXPECT_GT(r.compared, 0) << s.path << " seed " << seed;
        EXPECT_FALSE(r.resultLine.empty()) << s.path << " seed " << seed << ": the game did not end";
        ended += r.resultLine.empty() ? 0 : 1;
        victories += r.resultLine.find("DRAW") == std::string::npos ? 1 : 0;
        moves += r.moves;
        shots += r.shots;
        compared += r.compared;
    }
    std::printf("seeds %lld..%lld, %d turns: %lld games, %lld ended, %lld won before the limit, %lld moves, "
                "%lld shots, %lld half turns compared\n",
                static_cast<long long>(first), static_cast<long long>(first + count - 1), turns,
                static_cast<long long>(games), static_cast<long long>(ended), static_cast<long long>(victories),
                static_cast<long long>(moves), static_cast<long long>(shots), static_cast<long long>(compared));
}

}  // namespace
