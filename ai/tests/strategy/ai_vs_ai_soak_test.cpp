// The long computer-against-computer games: every sample scenario for 100 turns or to its end,
// with the generator seeded differently per game. Labelled "soak", outside the default test run
// (ctest --preset soak).
#include <gtest/gtest.h>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"

namespace {

using AiVsAiSoak = aitest::SamplePlanetTest;

TEST_F(AiVsAiSoak, LongGamesStayLegal) {
    const struct {
        const char* path;
        int32_t mode;
    } scenarios[] = {{aitest::kDeathmatch, aitest::kDeathmatchMode}, {"scenarios/train/versus_ai.scl", 4}};
    int32_t run = 0;
    for (const auto& s : scenarios) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            const aitest::AiVsAiResult r = aitest::PlayAiVsAi(dir.path(), s.path, s.mode, seed, 100, ++run);
            ASSERT_TRUE(r.played) << s.path << " seed " << seed;
            EXPECT_EQ(r.refusedIssued, 0) << s.path << " seed " << seed;
            EXPECT_EQ(r.refusedReceived, 0) << s.path << " seed " << seed;
            std::printf("%s seed %u: bought %lld/%lld, disclosed %lld/%lld, %s", s.path, seed,
                        static_cast<long long>(r.bought[1]), static_cast<long long>(r.bought[2]),
                        static_cast<long long>(r.disclosed[1]), static_cast<long long>(r.disclosed[2]),
                        r.resultLine.c_str());
        }
    }
}

}  // namespace
