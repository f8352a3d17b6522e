// The long computer-against-computer games: every computer-player scenario of the sample content,
// QRV_SOAK_LONG_SEEDS seeds (20 from QRV_SOAK_LONG_FIRST_SEED, 1 by default) of QRV_SOAK_LONG_TURNS
// turns (40) or to the scenario's victory. Every command applies on both copies, the copies never
// differ at a hand-over, and the commands the combat stage meant to make but the rules refused
// stay few. One line per game and a table per scenario go to the output. Labelled "soak", outside
// the default test run (ctest --preset soak). Each game also reports, per side and ten turns, the
// units moved of those owned, the money and the purchases; QRV_SOAK_TRACE=1 adds every turn, and
// QRV_SOAK_TIMES=1 every computer turn's processor time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"

namespace {

// Commands the combat stage may find refused in one game (dropped, never sent). A transport's hops
// that pass a hex its own side holds are no longer offered one by one; what is left is rare: 20
// seeds of 40 turns measured one in all (error 2, seed 14: the move search sets a unit down on the
// landing hex of a transport's special operation, which only weighs such hexes down, and the
// operation's own unload, issued first, has taken it; the unit stays aboard).
constexpr int64_t kIssueErrorsPerGame = 5;

struct Totals {
    int64_t games = 0, won[3] = {0, 0, 0}, undecided = 0, halfTurns = 0, refused = 0, parted = 0,
            unchecked = 0, errors = 0;
    aitest::BoughtByKind kinds[3];
    int64_t disclosed[3] = {0, 0, 0};
    std::vector<double> turnCpuMs;
};

// Each side's turns in groups of ten: units moved of units owned (means), money at the end of the
// group's last turn, units bought; the figures that show a side which stops playing.
void PrintTurnTraces(const aitest::AiVsAiResult& r) {
    constexpr size_t kGroup = 10;
    for (int32_t side = 1; side <= 2; ++side) {
        std::vector<aitest::AiVsAiResult::TurnTrace> own;
        for (const auto& t : r.turns)
            if (t.side == side) own.push_back(t);
        std::printf("  side %d turns moved/owned money bought:", side);
        for (size_t start = 0; start < own.size(); start += kGroup) {
            const size_t end = std::min(own.size(), start + kGroup);
            double moved = 0, owned = 0;
            int64_t bought = 0;
            for (size_t i = start; i < end; ++i) {
                moved += own[i].moved;
                owned += own[i].owned;
                bought += own[i].bought;
            }
            const auto n = static_cast<double>(end - start);
            std::printf(" [%zu-%zu] %.1f/%.1f %d %lld", start + 1, end, moved / n, owned / n,
                        own[end - 1].money, static_cast<long long>(bought));
        }
        std::printf("\n");
    }
    if (aitest::EnvNumber("QRV_SOAK_TRACE", 0) > 0) {
        for (int32_t side = 1; side <= 2; ++side) {
            std::printf("    side %d bought type:count", side);
            for (size_t type = 0; type < r.boughtByType[side].size(); ++type)
                if (r.boughtByType[side][type] != 0)
                    std::printf(" %zu:%lld", type, static_cast<long long>(r.boughtByType[side][type]));
            std::printf("\n");
        }
        for (size_t i = 0; i < r.turns.size(); ++i)
            std::printf("    turn %zu side %d moved %d of %d, money %d, bought %lld\n", i / 2 + 1,
                        r.turns[i].side, r.turns[i].moved, r.turns[i].owned, r.turns[i].money,
                        static_cast<long long>(r.turns[i].bought));
    }
}

using AiVsAiSoak = aitest::SamplePlanetTest;

TEST_F(AiVsAiSoak, LongGamesStayLegal) {
    const struct {
        const char* path;
        int32_t mode;
    } scenarios[] = {{aitest::kDeathmatch, aitest::kDeathmatchMode}, {"scenarios/train/versus_ai.scl", 4}};
    const int64_t first = aitest::EnvNumber("QRV_SOAK_LONG_FIRST_SEED", 1);
    const int64_t seeds = aitest::EnvNumber("QRV_SOAK_LONG_SEEDS", 20);
    const auto turns = static_cast<int32_t>(aitest::EnvNumber("QRV_SOAK_LONG_TURNS", 40));
    int32_t run = 0;
    for (const auto& s : scenarios) {
        Totals t;
        for (int64_t seed = first; seed < first + seeds; ++seed) {
            const aitest::AiVsAiResult r =
                aitest::PlayAiVsAi(dir.path(), s.path, s.mode, static_cast<uint32_t>(seed), turns, ++run);
            ASSERT_TRUE(r.played) << s.path << " seed " << seed;
            EXPECT_EQ(r.refusedIssued, 0) << s.path << " seed " << seed;
            EXPECT_EQ(r.refusedReceived, 0) << s.path << " seed " << seed;
            EXPECT_EQ(r.refusedChecked, 0) << s.path << " seed " << seed;
            EXPECT_EQ(r.uncheckedTurns, 0) << s.path << " seed " << seed;
            EXPECT_EQ(r.partedTurns, 0) << s.path << " seed " << seed;
            EXPECT_EQ(r.divergences, 0) << s.path << " seed " << seed;
            EXPECT_LE(r.IssueErrors(), kIssueErrorsPerGame) << s.path << " seed " << seed;
            const aitest::BoughtByKind one = aitest::KindsBought(r, 1);
            const aitest::BoughtByKind two = aitest::KindsBought(r, 2);
            std::printf(
                "%s seed %lld: play 0x%08x, winner %d, %d half turns, refused %lld/%lld/%lld, parted %lld, "
                "issuing "
                "errors %s, bought land/sea/air %lld/%lld/%lld and %lld/%lld/%lld, disclosed %lld/%lld, "
                "units left "
                "%d/%d, balance %d\n",
                s.path, static_cast<long long>(seed), r.replayDigest, r.Winner(), r.halfTurns,
                static_cast<long long>(r.refusedIssued), static_cast<long long>(r.refusedReceived),
                static_cast<long long>(r.refusedChecked),
                static_cast<long long>(r.partedTurns + r.divergences), r.IssueErrorText().c_str(),
                static_cast<long long>(one.land), static_cast<long long>(one.sea),
                static_cast<long long>(one.air), static_cast<long long>(two.land),
                static_cast<long long>(two.sea), static_cast<long long>(two.air),
                static_cast<long long>(r.disclosed[1]), static_cast<long long>(r.disclosed[2]),
                r.unitsLeft[1], r.unitsLeft[2], r.lastBalance);
            PrintTurnTraces(r);
            if (aitest::EnvNumber("QRV_SOAK_TIMES", 0) > 0) {
                // Every computer turn's processor time, so that runs split over processes can be
                // summed into one median, percentile and maximum.
                std::printf("  turn cpu ms:");
                for (double ms : r.turnCpuMs) std::printf(" %.1f", ms);
                std::printf("\n");
            }
            std::fflush(stdout);  // a long run shows each game as it ends
            ++t.games;
            ++t.won[r.Winner()];
            t.halfTurns += r.halfTurns;
            t.refused += r.refusedIssued + r.refusedReceived + r.refusedChecked;
            t.parted += r.partedTurns + r.divergences;
            t.unchecked += r.uncheckedTurns;
            t.errors += r.IssueErrors();
            t.turnCpuMs.insert(t.turnCpuMs.end(), r.turnCpuMs.begin(), r.turnCpuMs.end());
            for (int side = 1; side <= 2; ++side) {
                const aitest::BoughtByKind k = aitest::KindsBought(r, side);
                t.kinds[side].land += k.land;
                t.kinds[side].sea += k.sea;
                t.kinds[side].air += k.air;
                t.disclosed[side] += r.disclosed[side];
            }
        }
        std::printf(
            "%s, seeds %lld..%lld, %d turns: %lld games, side 1 won %lld, side 2 won %lld, undecided %lld; "
            "%lld half turns; %lld refused, %lld parted, %lld unchecked, %lld issuing errors; bought "
            "land/sea/air side 1 %lld/%lld/%lld, side 2 %lld/%lld/%lld; disclosed %lld/%lld\n",
            s.path, static_cast<long long>(first), static_cast<long long>(first + seeds - 1), turns,
            static_cast<long long>(t.games), static_cast<long long>(t.won[1]),
            static_cast<long long>(t.won[2]), static_cast<long long>(t.won[0]),
            static_cast<long long>(t.halfTurns), static_cast<long long>(t.refused),
            static_cast<long long>(t.parted), static_cast<long long>(t.unchecked),
            static_cast<long long>(t.errors), static_cast<long long>(t.kinds[1].land),
            static_cast<long long>(t.kinds[1].sea), static_cast<long long>(t.kinds[1].air),
            static_cast<long long>(t.kinds[2].land), static_cast<long long>(t.kinds[2].sea),
            static_cast<long long>(t.kinds[2].air), static_cast<long long>(t.disclosed[1]),
            static_cast<long long>(t.disclosed[2]));
        std::printf("%s: computer turns' CPU time median %.0f ms, 95th percentile %.0f ms, longest %.0f ms\n",
                    s.path, aitest::Percentile(t.turnCpuMs, 0.5), aitest::Percentile(t.turnCpuMs, 0.95),
                    aitest::Percentile(t.turnCpuMs, 1.0));
    }
}

}  // namespace
