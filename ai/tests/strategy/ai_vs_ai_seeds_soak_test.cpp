// Several hundred short computer-against-computer games, one seed each: every game ends (a result
// line), the rules take every command of both players, each copy can apply the other's turns and
// the two copies stay the same game. The seed deals the deathmatch's secret allies, so each seed
// plays its own deathmatch; the game against the computer opens the same way whatever the seed
// (its scenario deals nothing), so it is played once per run. Labelled "soak" (ctest --preset soak).
// QRV_SOAK_FIRST_SEED, QRV_SOAK_SEEDS and QRV_SOAK_TURNS choose the seeds (from 1, 300 of them) and
// the turn limit (2), so that a run can be split over processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"

namespace {

using AiVsAiSeedsSoak = aitest::SamplePlanetTest;

TEST_F(AiVsAiSeedsSoak, EverySeedPlaysALegalGameThatEnds) {
    const int64_t first = aitest::EnvNumber("QRV_SOAK_FIRST_SEED", 1);
    const int64_t count = aitest::EnvNumber("QRV_SOAK_SEEDS", 300);
    const auto turns = static_cast<int32_t>(aitest::EnvNumber("QRV_SOAK_TURNS", 2));
    int64_t games = 0, ended = 0, moves = 0, shots = 0, compared = 0, victories = 0, bought = 0,
            disclosed = 0;
    std::set<uint32_t> plays;  // the distinct deathmatches
    uint32_t last = 0;
    const auto play = [&](const char* path, int32_t mode, int64_t seed) {
        const aitest::AiVsAiResult r =
            aitest::PlayAiVsAi(dir.path(), path, mode, static_cast<uint32_t>(seed), turns, 1);
        ASSERT_TRUE(r.played) << path << " seed " << seed;
        ++games;
        EXPECT_EQ(r.refusedIssued, 0) << path << " seed " << seed;
        EXPECT_EQ(r.refusedReceived, 0) << path << " seed " << seed;
        EXPECT_EQ(r.divergences, 0) << path << " seed " << seed;
        EXPECT_EQ(r.refusedChecked, 0) << path << " seed " << seed;
        EXPECT_EQ(r.partedTurns, 0) << path << " seed " << seed;
        EXPECT_GT(r.compared, 0) << path << " seed " << seed;
        EXPECT_FALSE(r.resultLine.empty()) << path << " seed " << seed << ": the game did not end";
        std::printf("seed %lld %s: play 0x%08x, %lld moves, %lld shots, %s", static_cast<long long>(seed),
                    path, r.finalDigest, static_cast<long long>(r.moves), static_cast<long long>(r.shots),
                    r.resultLine.c_str());
        std::fflush(stdout);  // a long run shows each game as it ends
        last = r.finalDigest;
        ended += r.resultLine.empty() ? 0 : 1;
        victories += r.resultLine.empty() || r.resultLine.find("DRAW") != std::string::npos ? 0 : 1;
        moves += r.moves;
        shots += r.shots;
        compared += r.compared;
        bought += r.bought[1] + r.bought[2];
        disclosed += r.disclosed[1] + r.disclosed[2];
    };
    play("scenarios/train/versus_ai.scl", 4, first);
    for (int64_t seed = first; seed < first + count; ++seed) {
        play(aitest::kDeathmatch, aitest::kDeathmatchMode, seed);
        plays.insert(last);
    }
    // Each seed deals its own allies: most seeds must play a game of their own.
    EXPECT_GT(plays.size(), static_cast<size_t>(count / 2)) << "the seeds play the same games";
    std::printf(
        "seeds %lld..%lld, %d turns: %lld games, %lld ended, %lld won before the limit, %lld moves, "
        "%lld shots, %lld bought, %lld disclosed, %lld half turns compared, %zu distinct deathmatches\n",
        static_cast<long long>(first), static_cast<long long>(first + count - 1), turns,
        static_cast<long long>(games), static_cast<long long>(ended), static_cast<long long>(victories),
        static_cast<long long>(moves), static_cast<long long>(shots), static_cast<long long>(bought),
        static_cast<long long>(disclosed), static_cast<long long>(compared), plays.size());
}

}  // namespace
