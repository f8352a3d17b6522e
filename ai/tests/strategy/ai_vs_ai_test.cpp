// Computer against computer on the sample planet: legal turns to the turn limit or a victory, units
// that move and fire, two copies of the game that stay the same game, a game of its own for each
// seed, and the same game for the same seed, in this process and in another one (each game is
// checked against the checksum recorded for its seed).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdlib>
#include <string>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"

extern char** environ;

namespace {

struct Scenario {
    const char* path;
    int32_t mode;
    // Whether both sides have secret allies to disclose within the turn limit.
    bool discloses;
};

// The computer-player scenarios of the sample content.
const Scenario kScenarios[] = {
    {aitest::kDeathmatch, aitest::kDeathmatchMode, true},
    {"scenarios/train/versus_ai.scl", 4, true},
};

constexpr uint32_t kSeed = 20261215;
// Short games in the default run; the long ones and the many seeds are the soak's.
constexpr int32_t kTurns = 3;
constexpr int32_t kShortTurns = 2;
constexpr const char* kChildReplay = "QRV_AI_CHILD_REPLAY";

// The recorded games: the checksum of the replay each game of this file makes. Any change of the
// computer's play changes one; when the change is meant, the failure message gives the checksum
// to record here.
struct Recorded {
    const char* scenario;
    uint32_t seed;
    int32_t turns;
    uint32_t digest;
};
const Recorded kRecorded[] = {
    {aitest::kDeathmatch, kSeed, kTurns, 0x42b5de3d},
    {"scenarios/train/versus_ai.scl", kSeed, kTurns, 0xca7d08b5},
    {aitest::kDeathmatch, kSeed, kShortTurns, 0x2d6470c8},
    {aitest::kDeathmatch, kSeed + 1, kShortTurns, 0x8093f108},
};

void ExpectRecordedGame(const aitest::AiVsAiResult& r, const char* scenario, uint32_t seed, int32_t turns) {
    for (const Recorded& g : kRecorded) {
        if (std::string(g.scenario) != scenario || g.seed != seed || g.turns != turns) continue;
        char actual[16];
        std::snprintf(actual, sizeof actual, "0x%08" PRIx32, r.replayDigest);
        EXPECT_EQ(r.replayDigest, g.digest)
            << scenario << " seed " << seed << ", " << turns
            << " turns: the computer's play changed; if that is meant, record " << actual;
        return;
    }
    ADD_FAILURE() << "no recorded game for " << scenario << " seed " << seed;
}

using AiVsAi = aitest::SamplePlanetTest;

TEST_F(AiVsAi, BothSidesPlayLegalTurnsToTheTurnLimit) {
    int32_t run = 0;
    for (const Scenario& s : kScenarios) {
        const aitest::AiVsAiResult r = aitest::PlayAiVsAi(dir.path(), s.path, s.mode, kSeed, kTurns, ++run);
        ASSERT_TRUE(r.played) << s.path;
        EXPECT_EQ(r.refusedIssued, 0) << s.path << ": a computer player issued a command the rules refuse";
        EXPECT_EQ(r.refusedReceived, 0) << s.path << ": a copy could not apply the other side's command";
        EXPECT_FALSE(r.replay.empty()) << s.path;
        EXPECT_GT(r.moves, 0) << s.path << ": the computer players moved no unit";
        EXPECT_GT(r.compared, 0) << s.path;
        EXPECT_EQ(r.divergences, 0) << s.path << ": the two copies of the game differ after a turn";
        ExpectRecordedGame(r, s.path, kSeed, kTurns);
        for (int side = 1; side <= 2; ++side) {
            EXPECT_GT(r.bought[side], 0) << s.path << ": side " << side << " bought and placed no unit";
            if (s.discloses) {
                EXPECT_GT(r.disclosed[side], 0) << s.path << ": side " << side << " disclosed no ally";
            }
        }
        EXPECT_NE(r.resultLine.find("run" + std::to_string(run) + ".rep"), std::string::npos) << r.resultLine;
        std::printf("%s: %lld moves, %lld shots, bought %lld/%lld, disclosed %lld/%lld, %s", s.path,
                    static_cast<long long>(r.moves), static_cast<long long>(r.shots),
                    static_cast<long long>(r.bought[1]), static_cast<long long>(r.bought[2]),
                    static_cast<long long>(r.disclosed[1]), static_cast<long long>(r.disclosed[2]),
                    r.resultLine.c_str());
    }
}

// A game long enough for loads, sea transports and unloads, on a seed whose copies parted before
// the rewritten combat turn was tried on the other side's copy: every turn the sender checks
// applies there, and the two copies are the same game at every hand-over.
constexpr int32_t kLongTurns = 16;

TEST_F(AiVsAi, ALongGameWithTransportsStaysOneGameOnBothCopies) {
    const Scenario& s = kScenarios[0];
    const aitest::AiVsAiResult r = aitest::PlayAiVsAi(dir.path(), s.path, s.mode, kSeed, kLongTurns, 1);
    ASSERT_TRUE(r.played);
    EXPECT_GT(r.loads, 0) << "no unit was loaded or unloaded: the game does not reach the transports";
    EXPECT_EQ(r.refusedIssued, 0);
    EXPECT_EQ(r.refusedChecked, 0) << "the other side's copy refused a command of a turn before it left";
    EXPECT_EQ(r.uncheckedTurns, 0) << "a turn left without being tried on the other side's copy";
    EXPECT_EQ(r.partedTurns, 0);
    EXPECT_EQ(r.refusedReceived, 0);
    EXPECT_EQ(r.divergences, 0) << r.compared << " hand-overs compared";
    EXPECT_GE(r.compared, r.halfTurns - 1) << "every hand-over but the last is compared";
    ASSERT_EQ(r.turns.size(), r.turnCpuMs.size()) << "one trace per computer turn";
    int32_t movedBySide[3] = {0, 0, 0};
    for (const aitest::AiVsAiResult::TurnTrace& t : r.turns) {
        ASSERT_TRUE(t.side == 1 || t.side == 2);
        EXPECT_LE(t.moved, t.owned);
        EXPECT_GE(t.money, 0);
        movedBySide[t.side] += t.moved;
    }
    EXPECT_GT(movedBySide[1], 0);
    EXPECT_GT(movedBySide[2], 0);
    std::printf("%s seed %u: winner %d after %d half turns, %lld moves, %lld loads, issuing errors %s\n",
                s.path, kSeed, r.Winner(), r.halfTurns, static_cast<long long>(r.moves),
                static_cast<long long>(r.loads), r.IssueErrorText().c_str());
}

// The soak's purchases by kind read the unit table: bombers are the aircraft, deep-water ships
// (landing platforms too) and the coastal hovercraft count at sea, amphibians and land transports
// on land.
TEST_F(AiVsAi, PurchasesAreCountedByTheKindOfTheUnitType) {
    const struct {
        int32_t type;
        int64_t land, sea, air;
    } cases[] = {
        {0, 1, 0, 0},   // light bot
        {7, 1, 0, 0},   // amphibian: land, shallows and sea, but a ground unit
        {19, 1, 0, 0},  // land transport
        {10, 0, 1, 0},  // sea transport, deep water
        {9, 0, 1, 0},   // battleship
        {27, 0, 1, 0},  // hovercraft, coastal
        {32, 0, 1, 0},  // landing platform: deep water, though not of the naval chooser tab
        {11, 0, 0, 1},  // bomber
        {24, 0, 0, 1},  // bomber of the other race
    };
    for (const auto& c : cases) {
        aitest::AiVsAiResult r;
        r.boughtByType[2][static_cast<size_t>(c.type)] = 3;
        const aitest::BoughtByKind k = aitest::KindsBought(r, 2);
        EXPECT_EQ(k.land, 3 * c.land) << "type " << c.type;
        EXPECT_EQ(k.sea, 3 * c.sea) << "type " << c.type;
        EXPECT_EQ(k.air, 3 * c.air) << "type " << c.type;
        const aitest::BoughtByKind none = aitest::KindsBought(r, 1);
        EXPECT_EQ(none.land + none.sea + none.air, 0);
    }
}

// Two seeds deal the deathmatch's secret allies differently and so play different games; each
// game, played after the others of this process, is the game recorded for its seed, so nothing
// an earlier game left behind reaches the next.
TEST_F(AiVsAi, EachSeedPlaysItsOwnRecordedGame) {
    const Scenario& s = kScenarios[0];
    const aitest::AiVsAiResult a = aitest::PlayAiVsAi(dir.path(), s.path, s.mode, kSeed, kShortTurns, 1);
    const aitest::AiVsAiResult c = aitest::PlayAiVsAi(dir.path(), s.path, s.mode, kSeed + 1, kShortTurns, 2);
    ASSERT_FALSE(a.replay.empty()) << s.path;
    ExpectRecordedGame(a, s.path, kSeed, kShortTurns);
    ExpectRecordedGame(c, s.path, kSeed + 1, kShortTurns);
    EXPECT_NE(a.finalDigest, c.finalDigest) << "the seed did not reach the play";
    for (const aitest::AiVsAiResult* r : {&a, &c}) {
        EXPECT_EQ(r->refusedIssued, 0);
        EXPECT_EQ(r->refusedReceived, 0);
        EXPECT_EQ(r->divergences, 0);
    }
}

// Run only as the child of the next test: plays the first scenario and leaves its replay where the
// parent asked.
TEST_F(AiVsAi, ChildRunForTheOtherProcess) {
    const char* out = std::getenv(kChildReplay);
    if (!out) GTEST_SKIP() << "run by TheSameSeedPlaysTheSameGameInAnotherProcess";
    const Scenario& s = kScenarios[0];
    const aitest::AiVsAiResult r = aitest::PlayAiVsAi(dir.path(), s.path, s.mode, kSeed, kShortTurns, 1);
    ASSERT_FALSE(r.replay.empty());
    ASSERT_TRUE(plat::WriteFileAtomically(out, r.replay.data(), r.replay.size()));
}

// The child's game is the game recorded for the seed, which this process plays too.
TEST_F(AiVsAi, TheSameSeedPlaysTheSameGameInAnotherProcess) {
    const Scenario& s = kScenarios[0];
    const std::string out = dir.str() + "/child.rep";
    const std::string self = plat::ExecutablePath();
    std::string filter = "--gtest_filter=AiVsAi.ChildRunForTheOtherProcess";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    ASSERT_EQ(::setenv(kChildReplay, out.c_str(), 1), 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
    ::unsetenv(kChildReplay);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
    const auto there = plat::ReadWholeFile(out);
    ASSERT_TRUE(there);
    aitest::AiVsAiResult child;
    child.replayDigest = Crc32(there->data(), there->size());
    ExpectRecordedGame(child, s.path, kSeed, kShortTurns);
}

}  // namespace
