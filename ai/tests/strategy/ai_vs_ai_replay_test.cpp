// The recorded games: for each seed, the checksum of the replay the computer players make on the
// sample planet. Any change of the computer's play changes a checksum; when the change is meant,
// the failure message gives the new checksum to record here.
#include <gtest/gtest.h>

#include <cinttypes>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"

namespace {

struct Recorded {
    const char* scenario;
    int32_t mode;
    uint32_t seed;
    uint32_t digest;
};

constexpr int32_t kRecordedTurns = 2;
const Recorded kRecorded[] = {
    {aitest::kDeathmatch, aitest::kDeathmatchMode, 1, 0xaea03d48},
    {aitest::kDeathmatch, aitest::kDeathmatchMode, 2, 0x3b08be6e},
    {"scenarios/train/versus_ai.scl", 4, 1, 0x469333b5},
};

using AiVsAiReplays = aitest::SamplePlanetTest;

TEST_F(AiVsAiReplays, EachSeedPlaysItsRecordedGame) {
    int32_t run = 0;
    for (const Recorded& g : kRecorded) {
        const aitest::AiVsAiResult r = aitest::PlayAiVsAi(dir.path(), g.scenario, g.mode, g.seed, kRecordedTurns, ++run);
        ASSERT_TRUE(r.played) << g.scenario;
        ASSERT_FALSE(r.replay.empty()) << g.scenario;
        EXPECT_EQ(r.refusedIssued, 0) << g.scenario;
        EXPECT_EQ(r.divergences, 0) << g.scenario;
        char actual[16];
        std::snprintf(actual, sizeof actual, "0x%08" PRIx32, r.replayDigest);
        EXPECT_EQ(r.replayDigest, g.digest)
            << g.scenario << " seed " << g.seed << ": the computer's play changed; if that is meant, record "
            << actual;
    }
}

}  // namespace
