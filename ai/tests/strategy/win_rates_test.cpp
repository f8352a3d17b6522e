// The computer player against weak opponents on the sample deathmatch, one seed a game, the
// computer on side 1 for odd seeds and side 2 for even ones: it must beat a player who only ends
// his turns in every game, and a player of random legal turns in at least 95 % of them. A game is
// won when the scenario's victory check gives it to the computer, asked after every hand-over as
// the in-game screen asks it; a run stopped by its balance rules is undecided. The default run plays a
// few seeds; the suite labelled soak plays the full sets (QRV_WIN_SEEDS seeds each from
// QRV_WIN_FIRST_SEED, 20 from 1 by default, QRV_WIN_TURNS turns, 12 by default; QRV_WIN_OPPONENTS
// below).
//
// The same opponents also play the sample's game against the computer as a person starts it from
// the menus (the computer plays Osterlin, side 2): the computer wins when the scenario says so
// (Vardun's capital taken or side 1 wiped out), asked after each of its turns as the in-game
// screen asks it. Its countries are set by the scenario, not dealt, so against a player who only
// ends his turns every seed plays the same game; the random player's draws differ per seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/ai_vs_ai_harness.h"
#include "ai/tests/strategy/single_player_harness.h"

namespace {

struct Tally {
    int64_t games = 0;
    int64_t won = 0;
    int64_t lost = 0;  // given to the opponent by the scenario's check
    int64_t unfinished = 0;  // undecided by the scenario's check (the turn limit, a balance stop)
    // What the computer did, what the test player did, and what went wrong between the copies.
    int64_t moves = 0, shots = 0, bought = 0, disclosed = 0, testCommands = 0;
    int64_t refused = 0, compared = 0, divergences = 0;

    void Add(const aitest::AiVsAiResult& r) {
        ++games;
        moves += r.moves;
        shots += r.shots;
        bought += r.bought[1] + r.bought[2];
        disclosed += r.disclosed[1] + r.disclosed[2];
        testCommands += r.testPlayer.issued;
        refused +=
            r.refusedIssued + r.refusedReceived + r.testPlayer.refusedIssued + r.testPlayer.refusedReceived;
        compared += r.compared;
        divergences += r.divergences;
    }
};

const char* Name(aitest::TestOpponent opponent) {
    return opponent == aitest::TestOpponent::kEndsTurns ? "end-turn player" : "random legal player";
}

Tally PlayAgainst(const std::filesystem::path& dir, aitest::TestOpponent opponent, uint32_t first,
                  int64_t count, int32_t turns) {
    Tally tally;
    for (uint32_t seed = first; seed < first + count; ++seed) {
        const int32_t computerSide = seed % 2 == 1 ? 1 : 2;
        const aitest::AiVsAiResult r = aitest::PlayAiVsAi(dir, aitest::kDeathmatch, aitest::kDeathmatchMode,
                                                          seed, turns, 1, opponent, 3 - computerSide);
        EXPECT_TRUE(r.played) << seed;
        EXPECT_EQ(r.refusedIssued, 0) << seed << ": the computer issued a command the rules refuse";
        EXPECT_EQ(r.refusedReceived, 0) << seed << ": the computer's copy could not apply a turn";
        EXPECT_EQ(r.testPlayer.refusedReceived, 0)
            << seed << ": the test player's copy could not apply a turn";
        EXPECT_EQ(r.testPlayer.refusedIssued, 0) << seed << ": the test player's legal commands were refused";
        EXPECT_EQ(r.divergences, 0) << seed;
        EXPECT_EQ(r.refusedChecked, 0) << seed << ": the other side's copy refused a turn before it left";
        EXPECT_EQ(r.partedTurns, 0) << seed;
        tally.Add(r);
        tally.won += r.Winner() == computerSide ? 1 : 0;
        tally.lost += r.Winner() == 3 - computerSide ? 1 : 0;
        tally.unfinished += r.Winner() == 0 ? 1 : 0;
        std::printf(
            "%s seed %u, computer side %d: winner %d, balance %d, units %d/%d, %lld test commands, "
            "%lld moves, %lld shots, %lld bought, %lld disclosed, %lld/%lld diverged, %s",
            Name(opponent), seed, computerSide, r.Winner(), r.lastBalance, r.unitsLeft[1], r.unitsLeft[2],
            static_cast<long long>(r.testPlayer.issued), static_cast<long long>(r.moves),
            static_cast<long long>(r.shots), static_cast<long long>(r.bought[1] + r.bought[2]),
            static_cast<long long>(r.disclosed[1] + r.disclosed[2]), static_cast<long long>(r.divergences),
            static_cast<long long>(r.compared), r.resultLine.c_str());
        std::fflush(stdout);  // a long run shows each game as it ends
    }
    std::printf(
        "%s: %lld games, the computer won %lld (%.1f %%), %lld undecided; computer: %lld "
        "moves, %lld shots, %lld bought, %lld disclosed; %lld test commands; %lld refused, %lld of %lld "
        "half turns diverged\n",
        Name(opponent), static_cast<long long>(tally.games), static_cast<long long>(tally.won),
        tally.games ? 100.0 * static_cast<double>(tally.won) / static_cast<double>(tally.games) : 0.0,
        static_cast<long long>(tally.unfinished), static_cast<long long>(tally.moves),
        static_cast<long long>(tally.shots), static_cast<long long>(tally.bought),
        static_cast<long long>(tally.disclosed), static_cast<long long>(tally.testCommands),
        static_cast<long long>(tally.refused), static_cast<long long>(tally.divergences),
        static_cast<long long>(tally.compared));
    return tally;
}

// QRV_WIN_OPPONENTS (soak runs split over processes): "idle" plays only the player who ends his
// turns, "random" only the random legal player, anything else both.
bool Plays(aitest::TestOpponent opponent) {
    const char* only = std::getenv("QRV_WIN_OPPONENTS");
    if (only == nullptr) return true;
    const std::string_view which(only);
    if (which == "idle") return opponent == aitest::TestOpponent::kEndsTurns;
    if (which == "random") return opponent == aitest::TestOpponent::kRandomLegal;
    return true;
}

void ExpectWinRates(const std::filesystem::path& dir, uint32_t first, int64_t seeds, int32_t turns) {
    if (Plays(aitest::TestOpponent::kEndsTurns)) {
        const Tally idle = PlayAgainst(dir, aitest::TestOpponent::kEndsTurns, first, seeds, turns);
        EXPECT_EQ(idle.won, idle.games)
            << "the computer must beat a player who only ends his turns every time";
    }
    if (!Plays(aitest::TestOpponent::kRandomLegal)) return;
    const Tally random = PlayAgainst(dir, aitest::TestOpponent::kRandomLegal, first, seeds, turns);
    // A run its balance rules stop (the computer's strength run away) is undecided by the
    // scenario: of the decided games the computer must win 95 %, and it must lose none.
    EXPECT_EQ(random.lost, 0) << "the random legal player won a game";
    EXPECT_GE(static_cast<double>(random.won), 0.95 * static_cast<double>(random.games - random.unfinished))
        << "the computer must beat a random legal player in 95 % of the decided games";
}

constexpr const char* kVersusComputer = "versus_ai.scl";
constexpr int32_t kComputerSide = 2;

Tally PlayVersusComputer(aitest::TestOpponent opponent, uint32_t first, int64_t count, int32_t turns) {
    Tally tally;
    for (uint32_t seed = first; seed < first + count; ++seed) {
        const aitest::SinglePlayerResult r =
            aitest::PlaySinglePlayerGame(kVersusComputer, opponent, seed, turns);
        EXPECT_TRUE(r.played) << seed;
        EXPECT_EQ(r.refusedIssued, 0) << seed << ": the computer issued a command the rules refuse";
        EXPECT_EQ(r.refusedReceived, 0) << seed << ": the computer's copy could not apply a turn";
        EXPECT_EQ(r.refusedChecked, 0) << seed << ": the screen's copy refused the computer's turn at the check";
        EXPECT_EQ(r.person.refusedReceived, 0) << seed << ": the screen's copy could not apply a turn";
        EXPECT_EQ(r.person.refusedIssued, 0) << seed << ": the test player's legal commands were refused";
        EXPECT_EQ(r.divergences, 0) << seed << " (" << r.compared << " hand-overs compared)";
        ++tally.games;
        tally.won += r.winner == kComputerSide ? 1 : 0;
        tally.unfinished += r.winner == 0 ? 1 : 0;
        std::printf("game against the computer, %s seed %u: winner %d after %d turns, %lld test commands\n",
                    Name(opponent), seed, r.winner, r.turns, static_cast<long long>(r.person.issued));
    }
    std::printf("game against the computer, %s: %lld games, the computer won %lld, %lld undecided\n",
                Name(opponent), static_cast<long long>(tally.games), static_cast<long long>(tally.won),
                static_cast<long long>(tally.unfinished));
    return tally;
}

void ExpectVersusComputerWinRates(uint32_t first, int64_t idleSeeds, int64_t seeds, int32_t turns) {
    const Tally idle = PlayVersusComputer(aitest::TestOpponent::kEndsTurns, first, idleSeeds, turns);
    EXPECT_EQ(idle.won, idle.games) << "the computer must beat a player who only ends his turns every time";
    const Tally random = PlayVersusComputer(aitest::TestOpponent::kRandomLegal, first, seeds, turns);
    EXPECT_GE(static_cast<double>(random.won), 0.95 * static_cast<double>(random.games))
        << "the computer must beat a random legal player in 95 % of the games";
}

using AiWinRates = aitest::SamplePlanetTest;
using AiWinRatesSoak = aitest::SamplePlanetTest;

TEST_F(AiWinRates, TheComputerBeatsWeakPlayersInAFewGames) {
    ExpectWinRates(dir.path(), 1, 2, static_cast<int32_t>(aitest::EnvNumber("QRV_WIN_TURNS", 12)));
}

TEST_F(AiWinRates, TheComputerWinsTheGameAgainstTheComputerInAFewGames) {
    // One game against the player who only ends his turns: every seed plays that same game.
    ExpectVersusComputerWinRates(1, 1, 2, static_cast<int32_t>(aitest::EnvNumber("QRV_WIN_TURNS", 12)));
}

TEST_F(AiWinRatesSoak, TheComputerWinsTheGameAgainstTheComputerInEverySeedOfTheSets) {
    const int64_t seeds = aitest::EnvNumber("QRV_WIN_SEEDS", 20);
    ExpectVersusComputerWinRates(static_cast<uint32_t>(aitest::EnvNumber("QRV_WIN_FIRST_SEED", 1)), seeds,
                                 seeds, static_cast<int32_t>(aitest::EnvNumber("QRV_WIN_TURNS", 12)));
}

TEST_F(AiWinRatesSoak, TheComputerBeatsWeakPlayersInEverySeedOfTheSets) {
    ExpectWinRates(dir.path(), static_cast<uint32_t>(aitest::EnvNumber("QRV_WIN_FIRST_SEED", 1)),
                   aitest::EnvNumber("QRV_WIN_SEEDS", 20),
                   static_cast<int32_t>(aitest::EnvNumber("QRV_WIN_TURNS", 12)));
}

}  // namespace
