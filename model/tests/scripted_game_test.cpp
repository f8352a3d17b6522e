// A short game played through commands only, written, read into a fresh game and replayed: the
// fresh game reaches the same state.
#include <gtest/gtest.h>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

// Both games start from this function, because a replay needs the same board, country and bank to
// begin with.
void SetUpGame(XGameData& game) {
    gametest::SetUpBoard(game, 20, 20, 2);
    XCountry* c = gametest::AddCountry(game, 3, 0, 0, 9, 9, {4, 4});
    gametest::RebuildHexLists(game);
    c->allianceSide = 1;
    c->capitalOwnerSide = 1;
    c->disclosed = 1;
    c->bank = 500;
    game.SetPhase(5);
}

struct UnitState {
    int32_t id, x, y, hp, moves, base;
    friend bool operator==(const UnitState&, const UnitState&) = default;
};

std::vector<UnitState> StateOf(const XGameData& game) {
    std::vector<UnitState> s;
    // The result is compared element by element, so the units must also come in the same order in
    // both games.
    for (const auto& [id, u] : game.GetUnitStore().Units())
        s.push_back({id, u->pos.x, u->pos.y, u->hitPoints, u->movesLeft, u->baseId});
    return s;
}

}  // namespace

TEST(ScriptedGame, ReplayedFromItsHistoryReachesTheSameState) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    gametest::InstallUnitTypes();
    XGameData game;
    SetUpGame(game);
    XHistory& h = game.GetMainHistory();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(1, 3, 2, 2, 5), false), 1);
    // The setup command just applied knows the id of the unit it made. Read it before adding the
    // next command, since GetPrevious then gives that one.
    const int32_t tank = h.GetPrevious()->GetActiveUnit();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(0, 3, 6, 6, 5), false), 1);
    const int32_t infantry = h.GetPrevious()->GetActiveUnit();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(6, 3, 7, 7, 5), false), 1);
    const int32_t truck = h.GetPrevious()->GetActiveUnit();
    // The enemy is put on the board without a command, so the history does not create it, and the
    // fresh game needs a twin with the same type, id, hex and hit points.
    XUnit* enemy = gametest::AddUnit(game, 13, 4200, {2, 10});
    enemy->side = 2;
    enemy->hitPoints = 20;
    ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(5, 2, 1), false), 1);
    game.SetPhase(2);
    ASSERT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(tank, XPOS{2, 2}, XPOS{2, 6}), false), 1);
    ASSERT_EQ(h.AddAndApply(std::make_unique<XFireCmd>(tank, 4200), false), 1);
    // The infantry rides the truck on and gets off beyond it.
    ASSERT_EQ(h.AddAndApply(std::make_unique<XLoadCmd>(truck, infantry), false), 1);
    ASSERT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(truck, XPOS{7, 7}, XPOS{9, 7}), false), 1);
    EXPECT_EQ(game.GetUnit(infantry)->pos, (XPOS{9, 7})) << "cargo travels with its carrier";
    ASSERT_EQ(h.AddAndApply(std::make_unique<XUnloadCmd>(truck, infantry, 10, 8), false), 1);
    EXPECT_EQ(game.GetUnit(infantry)->pos, (XPOS{10, 8}));
    EXPECT_EQ(game.GetUnit(truck)->GetCargoCount(), 0);
    ASSERT_EQ(h.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 5, 1), false), 1);
    ASSERT_EQ(h.AddAndApply(std::make_unique<XEndTurnCmd>(1), false), 1);
    // The shot must have cost hit points; otherwise equal hit points at the end would prove
    // nothing about the replayed shot.
    EXPECT_LT(enemy->hitPoints, 20);

    XMemoryStream frames(4096);
    h.Write(frames);
    frames.Seek(0, 0);
    XGameData fresh;
    SetUpGame(fresh);
    XUnit* twin = gametest::AddUnit(fresh, 13, 4200, {2, 10});
    twin->side = 2;
    twin->hitPoints = 20;
    fresh.SetPhase(2);
    ASSERT_TRUE(fresh.GetMainHistory().Read(frames, false));
    EXPECT_EQ(fresh.GetMainHistory().Count(), h.Count());
    // Read brings back the commands and RedoAll carries them out. The move, fire, load and unload
    // commands name their units by id, so each replayed setup has to give its unit the same id as
    // before, or the later commands would miss it.
    fresh.GetMainHistory().RedoAll(false);
    EXPECT_EQ(StateOf(fresh), StateOf(game));
    EXPECT_EQ(fresh.GetCountry(3)->bank, game.GetCountry(3)->bank);
    // The one XEndTurnCmd for side 1 added above.
    EXPECT_EQ(fresh.GetMainHistory().CountEndTurns(1, true), 1);
}
