// The computer's own capital, open to an opponent unit that can walk onto it in its next turn, is
// held: the defenders it buys stand there first. The game against the computer with the random
// player's seed 75 is the fixture: the person's tank stands two hexes from Osterlin's capital
// (14, 6) after his first turn, with the computer's four units around the capital; in its first
// turn the computer moved them away to fire at the tank and bought its one defender elsewhere, and
// the tank walked into the empty capital and won on turn 2.
#include <gtest/gtest.h>

#include "ai/tests/sample_planet_fixture.h"
#include "ai/tests/strategy/single_player_harness.h"
#include "model/units/unit.h"

namespace {

using CapitalGuard = aitest::SamplePlanetTest;

constexpr XPOS kOsterlinCapital{14, 6};
constexpr uint32_t kOpenCapitalSeed = 75;

// The computer's unit on the hex, or none.
const XUnit* ComputerUnitOn(XGameData& game, XPOS hex) {
    const XUnit* unit = game.GetUnitAt(hex);
    return unit && unit->side == 2 ? unit : nullptr;
}

TEST_F(CapitalGuard, TheComputerHoldsItsCapitalWhenAnOpponentUnitCanWalkIn) {
    XLocalGameLink* link = GetLocalGameLink();
    ASSERT_TRUE(link);
    XSrand(kOpenCapitalSeed);
    EnsureSharedCommandStreams();
    gLocalTurnStream->Reset();
    XLocalGameOptions options;
    options.modeFlags = kModeSingle;
    options.localFaction = 1;
    std::unique_ptr<XGameData> screen;
    std::unique_ptr<XGameData> copy;
    ASSERT_TRUE(StartLocalGame(screen, copy, "versus_ai.scl", options));
    aitest::TestPlayerCounts counts;
    XAI2 computer(*copy);
    aitest::TestPlayer person(*screen, aitest::TestOpponent::kRandomLegal, kOpenCapitalSeed, nullptr, counts);

    person.PlayOwnTurn();
    // The position of the lost game: the tank two hexes from the capital, nobody on it.
    const XUnit* tank = screen->GetUnit(2);
    ASSERT_TRUE(tank);
    ASSERT_EQ(tank->pos, (XPOS{10, 6})) << "the random player's first turn changed; the fixture needs a new seed";
    ASSERT_EQ(ComputerUnitOn(*screen, kOsterlinCapital), nullptr);

    computer.PlayTurn();
    person.TakeTurn();
    EXPECT_NE(ComputerUnitOn(*screen, kOsterlinCapital), nullptr) << "the computer left its capital open";

    for (int32_t turn = 2; turn <= 3; ++turn) {
        person.PlayOwnTurn();
        EXPECT_EQ(link->CheckForVictory(*screen), 0) << "turn " << turn << ": the random player took the capital";
        computer.PlayTurn();
        person.TakeTurn();
    }
    EXPECT_EQ(counts.refusedReceived, 0);
}

}  // namespace
