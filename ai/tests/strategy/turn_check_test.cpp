// The turn check on the sample game against the computer: the other side's copy is built from the
// computer's game as it stands, a turn that applies there passes, and a turn holding a command the
// receiver cannot apply is caught before it leaves, with an error in the log.
#include "ai/strategy/turn_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/tests/sample_planet_fixture.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/persona.h"
#include "model/local_game.h"

namespace {

using TurnCheck = aitest::SamplePlanetTest;

struct Games {
    std::unique_ptr<XGameData> screen;
    std::unique_ptr<XGameData> computer;
};

Games StartGame() {
    Games g;
    XLocalGameOptions options;
    options.modeFlags = kModeSingle;
    options.localFaction = 1;
    EXPECT_TRUE(StartLocalGame(g.screen, g.computer, "versus_ai.scl", options));
    return g;
}

// A unit of the computer's side and a hex of the map far out of its reach.
XUnit* OwnUnit(XGameData& game) {
    XUnitPtrList own;
    game.CollectLocalUnits(own);
    for (XUnit* u : own)
        if (u->type.type < 43 && u->carried == 0) return u;
    return nullptr;
}

TEST_F(TurnCheck, ATurnThatAppliesOnTheOtherCopyPassesAndABadCommandIsCaught) {
    Games g = StartGame();
    ASSERT_TRUE(g.computer && g.computer->IsReady());
    XGameData& game = *g.computer;
    ai2TurnCheck check(game);
    check.NoteTurnStart();

    // A turn of phase changes only: the receiver takes every command, the copies stay one game.
    XBasicCmdPtr guerilla = std::make_unique<XEndPhaseCmd>(game.GetPhase(), kPhaseGuerilla, game.GetLocalSide());
    ASSERT_NE(AddToHistory(game, guerilla, false), 0);
    const ai2TurnCheckResult clean = check.Check();
    EXPECT_TRUE(clean.checked);
    EXPECT_EQ(clean.commands, 1);
    EXPECT_EQ(clean.refused, 0);
    EXPECT_FALSE(clean.differs);

    // The same turn with a move the receiver refuses (to a hex the unit cannot reach), written
    // into the history as if it had been applied here: caught and logged.
    XUnit* unit = OwnUnit(game);
    ASSERT_NE(unit, nullptr);
    const XPOS far{unit->pos.x + 20, unit->pos.y};
    game.GetMainHistory().Append(std::make_unique<XMoveCmd>(unit->id, unit->pos, far));
    game.GetMainHistory().MoveToEnd();
    const ai2TurnCheckResult bad = check.Check();
    EXPECT_TRUE(bad.checked);
    EXPECT_EQ(bad.commands, 2);
    EXPECT_EQ(bad.refused, 1);
    EXPECT_EQ(log.Count("the other side's copy refuses command 1 of unit " + std::to_string(unit->id)), 1);
}

}  // namespace
