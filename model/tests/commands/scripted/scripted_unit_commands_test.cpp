// Units brought in by scenario scripts: the reinforcement spaceship, the pontoon bridge and the
// unpaid set-up. Each command owns the units it made, which leave the game with it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/ponton_cmd.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/grid/movement_costs.h"
#include "model/tests/commands/command_test_support.h"
#include "model/tests/game_test_support.h"

namespace {

// Applies the scripted reinforcement, pontoon and unpaid set-up commands through the game's main
// history and checks the units, hexes, view events and log lines they leave. Apply gives the
// command to the history, which then owns it and returns 1 for applied or 0 for refused; tests get
// it back with GetPrevious. Clearing the history undoes the commands and takes their units away,
// so unit and command pointers must be read before that. The last test writes the history out and
// redoes it in a second game.
struct ScriptedUnitTest : ::testing::Test {
    ScriptedUnitTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        game.SetPhase(2);
    }
    XHistory& History() { return game.GetMainHistory(); }
    int Apply(XBasicCmdPtr c, bool show = false) { return History().AddAndApply(std::move(c), show); }
    // Returns the command's whole frame, header included. The write is checked with EXPECT because
    // a fatal ASSERT can't be used in a function that returns a value.
    std::vector<uint8_t> FrameOf(const XBasicCmd& c) {
        XMemoryStream out(256);
        EXPECT_EQ(c.Write(out), 1);
        return gametest::StreamBytes(out);
    }
    // The order of the members matters: log needs the path of dir, and game is destroyed first,
    // while both still exist.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

}  // namespace

TEST_F(ScriptedUnitTest, ReinforcementLandsATankInTheSpaceship) {
    cmdtest::RecordingCommandView view;
    ASSERT_EQ(Apply(std::make_unique<XReinforcementCmd>(6, 6), true), 1) << cmdtest::LogText(log);
    // The unchecked cast holds because the reinforcement was the last command applied. The history
    // owns the object, so cmd is read before the Clear below.
    const auto* cmd = static_cast<const XReinforcementCmd*>(History().GetPrevious());
    const int32_t id = cmd->UnitId();
    ASSERT_NE(id, 0) << "the fresh id is stored";
    const XUnit* ship = game.GetUnit(kSpaceshipUnitId);
    const XUnit* tank = game.GetUnit(id);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(ship->GetType(), 98);
    EXPECT_EQ(ship->hitPoints, 10);
    EXPECT_EQ(ship->pos, (XPOS{6, 6}));
    EXPECT_EQ(game.GetUnitAt({6, 6}), ship);
    EXPECT_EQ(tank->GetType(), 1);
    // Boarding is recorded on both sides, in the ship's cargo and in the tank's baseId, and the
    // two must agree.
    EXPECT_TRUE(ship->HasCargo(id));
    EXPECT_EQ(tank->baseId, kSpaceshipUnitId);
    EXPECT_EQ(tank->movesLeft, 30) << "full move points after boarding";

    ASSERT_EQ(view.events.size(), 3u);
    // The height travels as raw bytes in the event's block; memcpy reads it without relying on
    // alignment or aliasing.
    float height = 0;
    std::memcpy(&height, view.events[0].block.data(), sizeof height);
    EXPECT_EQ(height, 400.0f);
    EXPECT_EQ(view.events[0].kind, 3);
    EXPECT_EQ(view.events[0].executor, kSpaceshipUnitId);
    EXPECT_EQ(view.events[0].values[0], 10);
    EXPECT_EQ(view.events[1].kind, 3);
    EXPECT_EQ(view.events[1].executor, id);
    EXPECT_EQ(view.events[1].target, kSpaceshipUnitId);
    EXPECT_EQ(view.events[2].kind, 1);
    EXPECT_EQ(view.events[2].points, (XPosList{{6, 6}}));
    EXPECT_EQ(log.Count("Spaceship @(6, 6)"), 1);

    const auto frame = FrameOf(*cmd);
    // A 12-byte header and three int32 of body make 24 bytes, so the id, written last, starts at
    // 24 - 4 = 20.
    ASSERT_EQ(frame.size(), 24u);
    EXPECT_EQ(gametest::I32At(frame, 20), id);

    EXPECT_EQ(Apply(std::make_unique<XReinforcementCmd>(8, 8)), 0) << "one spaceship at a time";
    EXPECT_EQ(log.Count("Reinforcement command cannot be executed."), 1);

    // Undoing the one command removes the ship and the tank aboard it, and frees the hex.
    History().Clear();
    EXPECT_EQ(game.GetUnit(kSpaceshipUnitId), nullptr) << "undone with its command";
    EXPECT_EQ(game.GetUnit(id), nullptr);
    EXPECT_EQ(game.GetUnitAt({6, 6}), nullptr);
}

TEST_F(ScriptedUnitTest, TheReinforcementIdIsNotGivenToALaterSetup) {
    ASSERT_EQ(Apply(std::make_unique<XReinforcementCmd>(6, 6)), 1);
    // The command reports no active unit, so the tank's id can't be learnt from GetActiveUnit.
    // NextUnitId must still go past it, or a later set-up would get an id already in use.
    EXPECT_EQ(History().GetPrevious()->GetActiveUnit(), 0);
    const int32_t id = static_cast<const XReinforcementCmd*>(History().GetPrevious())->UnitId();
    EXPECT_GT(game.NextUnitId(1), id);
}

TEST_F(ScriptedUnitTest, PontoonBridgesThreeSeaHexesUntilItsCommandGoes) {
    // Replaces the fixture's board with open sea before the command is applied.
    gametest::SetUpBoard(game, 20, 20, kTerrainWater);
    cmdtest::RecordingCommandView view;
    ASSERT_EQ(Apply(std::make_unique<XPontonCmd>(500, XPOS{2, 6}, XPOS{6, 6}, XPOS{8, 6}), true), 1)
        << cmdtest::LogText(log);
    const XUnit* pontoon = game.GetUnit(500);
    ASSERT_NE(pontoon, nullptr);
    EXPECT_EQ(pontoon->GetType(), 88);
    EXPECT_EQ(pontoon->pos, (XPOS{6, 6}));
    EXPECT_EQ(pontoon->facing, (XPOS{8, 6}));
    // The bridge covers its centre, the hex it faces and the one opposite: 2 * 6 - 8 = 4, hence
    // (4, 6). The same unit is found on the three hexes.
    for (XPOS p : {XPOS{6, 6}, XPOS{8, 6}, XPOS{4, 6}}) {
        EXPECT_EQ(game.GetUnitAt(p), pontoon) << p.x;
        EXPECT_EQ(game.GetGrid().GetTerrainAt(p), kTerrainPontoon) << p.x;
    }
    ASSERT_EQ(view.events.size(), 3u);
    EXPECT_EQ(view.events[0].kind, 3);
    EXPECT_EQ(view.events[0].column, 2);
    EXPECT_EQ(view.events[0].column2, 2);
    EXPECT_EQ(view.events[0].values[0], 10);
    EXPECT_EQ(view.events[1].kind, 1);
    // This check is fatal because back() on an empty list is undefined.
    ASSERT_FALSE(view.events[1].points.empty());
    EXPECT_EQ(view.events[1].points.back(), (XPOS{6, 6}));
    EXPECT_EQ(view.events[2].kind, 17);
    EXPECT_EQ(view.events[2].target, 500);
    EXPECT_EQ(view.events[2].column, 8);
    EXPECT_EQ(view.events[2].unitType, 500);
    // The body is seven int32: the id and the x and y of three hexes, 7 * 4 = 28 bytes.
    EXPECT_EQ(FrameOf(*History().GetPrevious()).size(), 12u + 28u);

    EXPECT_EQ(Apply(std::make_unique<XPontonCmd>(500, XPOS{2, 6}, XPOS{10, 10}, XPOS{12, 10})), 0)
        << "the id is taken";
    // The undo has to restore the terrain under the bridge as well as remove the unit.
    History().Clear();
    EXPECT_EQ(game.GetUnit(500), nullptr);
    for (XPOS p : {XPOS{6, 6}, XPOS{8, 6}, XPOS{4, 6}}) {
        EXPECT_EQ(game.GetUnitAt(p), nullptr);
        EXPECT_EQ(game.GetGrid().GetTerrainAt(p), kTerrainWater) << "sea again";
    }
}

TEST_F(ScriptedUnitTest, PontoonFramesOutOfRangeCannotBeMade) {
    EXPECT_EQ(Apply(std::make_unique<XPontonCmd>(0, XPOS{2, 6}, XPOS{6, 6}, XPOS{8, 6})), 0);
    // The hex opposite the facing one would be at 2 * INT32_MAX - INT32_MIN, far outside int32,
    // and signed overflow is undefined. The command has to be refused on its fields alone.
    EXPECT_EQ(Apply(std::make_unique<XPontonCmd>(501, XPOS{2, 6}, XPOS{INT32_MAX, 6}, XPOS{INT32_MIN, 6})),
              0);
    EXPECT_EQ(game.GetUnitStore().Size(), 0u);
}

TEST_F(ScriptedUnitTest, DumbSetupPlacesWithoutPaymentAndLeavesWithItsCommand) {
    cmdtest::RecordingCommandView view;
    ASSERT_EQ(Apply(std::make_unique<XDumbSetupCmd>(0, 0, 6, 6), true), 1);
    // No id was given, so the command picks one while it is applied and reports it as its active
    // unit.
    const int32_t id = History().GetPrevious()->GetActiveUnit();
    ASSERT_NE(id, 0);
    ASSERT_NE(game.GetUnit(id), nullptr);
    EXPECT_EQ(game.GetUnitAt({6, 6}), game.GetUnit(id));
    EXPECT_EQ(view.refreshedUnits, std::vector<int32_t>{id});
    EXPECT_EQ(log.Count("DUMBSETUP "), 1);
    EXPECT_EQ(log.Count("at (6, 6) ?"), 1) << "a land hex of no country is named ?";

    // The same id again and a second unit on an occupied hex are scenario mistakes: logged,
    // nothing changes, the command counts as applied.
    EXPECT_EQ(Apply(std::make_unique<XDumbSetupCmd>(1, 0, 10, 10, -1, id)), 1);
    EXPECT_EQ(log.Count("Scenario ERROR: several units with the same ID"), 1);
    // Here the id is new and the hex is taken; in the case before, the hex was free and the id was
    // taken.
    EXPECT_EQ(Apply(std::make_unique<XDumbSetupCmd>(1, 0, 6, 6, -1, 77)), 1);
    EXPECT_EQ(log.Count("Scenario ERROR: several units (77, "), 1);
    EXPECT_EQ(game.GetUnit(77), nullptr);
    EXPECT_EQ(game.GetUnitStore().Size(), 1u);

    // Three commands count as applied but just the first made a unit, so undoing the other two
    // must cope with having nothing to remove.
    History().Clear();
    EXPECT_EQ(game.GetUnit(id), nullptr);
    EXPECT_EQ(game.GetUnitAt({6, 6}), nullptr);
}

TEST_F(ScriptedUnitTest, DumbSetupOntoACarrierTakesTheNextSlot) {
    XUnit* ship = gametest::AddUnit(game, 10, 20, {6, 6});
    // Three riders fill slots 0 to 2, so the new unit must land in slot 3. A carrier on the hex
    // turns the set-up into loading instead of the occupied-hex error.
    for (int32_t id : {21, 22, 23}) gametest::AddCarried(game, 0, id, *ship);
    ASSERT_EQ(Apply(std::make_unique<XDumbSetupCmd>(0, 0, 6, 6, -1, 24)), 1);
    EXPECT_EQ(ship->GetCargo(3), 24);
    const XUnit* u = game.GetUnit(24);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->carried, 1);
    EXPECT_EQ(u->baseId, 20);
    EXPECT_EQ(u->movesLeft, 30) << "no boarding cost";
    EXPECT_EQ(log.Count("DUMBSETUP LOADED"), 1);
}

TEST_F(ScriptedUnitTest, DumbSetupOfAPlaneMakesTheCapitalObject) {
    XCountry* c = gametest::AddCountry(game, 3, 0, 0, 9, 9, {4, 4});
    c->capitalOwnerSide = 2;
    ASSERT_EQ(Apply(std::make_unique<XDumbSetupCmd>(11, 3, 4, 4, -1, 31)), 1);
    // The capital's object has an id computed from the country number, so it can be looked up
    // without searching. It did not exist before the plane was placed, and its side comes from
    // capitalOwnerSide.
    const XUnit* capital = game.GetUnit(CountryUid(3));
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->GetType(), 99);
    EXPECT_EQ(capital->side, 2);
    EXPECT_TRUE(capital->HasCargo(31));
    EXPECT_EQ(game.GetUnit(31)->baseId, CountryUid(3));
}

TEST_F(ScriptedUnitTest, DumbSetupFieldsOutOfRangeCannotBeMade) {
    // The values lie just below zero, just above type 99, which the capital's object uses, and far
    // outside.
    for (int32_t type : {-1, 100, 1 << 30}) {
        XDumbSetupCmd c(type, 0, 6, 6);
        // The command is asked directly, without a history, so its game is set by hand.
        c.SetOwner(&game);
        EXPECT_EQ(c.CanBeMade(), 0) << type;
    }
    EXPECT_EQ(Apply(std::make_unique<XDumbSetupCmd>(0, 255, 6, 6)), 0) << "country beyond the table";
    EXPECT_EQ(Apply(std::make_unique<XDumbSetupCmd>(0, 0, 6, 6, -1, -5)), 0) << "negative id";
    EXPECT_EQ(game.GetUnitStore().Size(), 0u);
}

TEST_F(ScriptedUnitTest, RedoRecreatesTheRecordedIds) {
    ASSERT_EQ(Apply(std::make_unique<XReinforcementCmd>(6, 6)), 1);
    const int32_t tank = static_cast<const XReinforcementCmd*>(History().GetPrevious())->UnitId();
    ASSERT_EQ(Apply(std::make_unique<XDumbSetupCmd>(0, 0, 10, 10)), 1);
    const int32_t infantry = History().GetPrevious()->GetActiveUnit();
    XMemoryStream frames(1024);
    History().Write(frames);
    // Writing leaves the position at the end of the stream, so it is moved back before reading.
    frames.Seek(0, 0);
    XGameData fresh;
    // The frames hold commands and no board, so the second game needs the same board before they
    // are redone. The ids must come from the frames, since later commands name units by them.
    gametest::SetUpBoard(fresh, 20, 20, 2);
    ASSERT_TRUE(fresh.GetMainHistory().Read(frames, false));
    fresh.GetMainHistory().RedoAll(false);
    ASSERT_NE(fresh.GetUnit(tank), nullptr);
    EXPECT_EQ(fresh.GetUnit(tank)->baseId, kSpaceshipUnitId);
    ASSERT_NE(fresh.GetUnit(infantry), nullptr);
    EXPECT_EQ(fresh.GetUnit(infantry)->pos, (XPOS{10, 10}));
}
