// The transport steps as the stage and the move search call them: a pick-up is applied to the
// records, issued as commands the rules take and forgotten; the pre-pass fills the group's hexes;
// the advance reports whether it changed a record.
#include "ai/tactics/transport/transport_steps_impl.h"

#include <gtest/gtest.h>

#include "ai/analysis/path_finder.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/game_phases.h"
#include "model/grid/hex_distance.h"

namespace {

class TransportStepsImpl : public ::testing::Test {
protected:
    void SetUp() override { board.game.SetPhase(kPhaseCombat); }
    ai2TransportPhase Phase(std::vector<ai2TacticUnit>& r) {
        return ai2TransportPhase{board.game, r, enemies, threat, blocked, blocked, blocked, nullptr, &store};
    }
    tactictest::Board board{16, 16, 2};
    ai2PathFinder finder{board.game};
    XIntGrid plan{16, 16, 0};
    ai2TransportStepsImpl steps{board.game, finder, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); },
                                [this](ai2GenericPlan*, const ai2GenericUnit&) { return &plan; }};
    std::vector<ai2TacticEnemy> enemies;
    XIntGrid threat{16, 16, 0};
    XByteGrid blocked{16, 16, 0};
    ai2MoveStorage store;
};

TEST_F(TransportStepsImpl, APickUpIsAppliedIssuedAndForgotten) {
    XUnit* transport = board.Unit(6, {4, 4}, true, 0);
    XUnit* cargo = board.Unit(0, {4, 8}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    r[0].cargoCount = 1;
    r[0].cargoResource[0] = r[1].resource;
    r[0].cargoEntry[0] = 1;
    r[1].carrier = r[0].resource;
    const ai2TransportPhase phase = Phase(r);
    ASSERT_TRUE(steps.PickUp(0, phase));
    EXPECT_EQ(r[1].ActionAt(0), kActionLoaded);
    EXPECT_EQ(cargo->baseId, transport->id);
    EXPECT_EQ(board.refused, 0);
    EXPECT_TRUE(steps.Operations().RecordedVariants().empty());  // reset after issuing
    EXPECT_EQ(steps.PickCargoCode(0, phase), -1);                // its cargo is aboard now
    EXPECT_FALSE(steps.AdvanceTransports(phase));                // code -1 was not stored: nothing moves
}

}  // namespace
