// Transport commands: frames, boarding with its move-point cost, unloading with slot compaction.
#include <gtest/gtest.h>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

struct TransportTest : ::testing::Test {
    TransportTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 16, 16, 2);
        game.SetPhase(2);
    }
    int Apply(XBasicCmdPtr c) { return game.GetMainHistory().AddAndApply(std::move(c), false); }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

}  // namespace

// The words at offsets 0 and 8 each equal the number of bytes after them: 20 - 4 = 16 and 20 - 12
// = 8. The last eight bytes are the two constructor arguments in their order.
TEST_F(TransportTest, LoadFrameIs20Bytes) {
    XMemoryStream out(64);
    ASSERT_EQ(XLoadCmd(7, 9).Write(out), 1);
    const auto b = gametest::StreamBytes(out);
    ASSERT_EQ(b.size(), 20u);
    EXPECT_EQ(gametest::I32At(b, 0), 16);
    EXPECT_EQ(gametest::I32At(b, 8), 8);
    EXPECT_EQ(gametest::I32At(b, 12), 7);
    EXPECT_EQ(gametest::I32At(b, 16), 9);
}

TEST_F(TransportTest, BoardingCostsTenMovePoints) {
    XUnit* truck = gametest::AddUnit(game, 6, 10, {4, 4});
    XUnit* u = gametest::AddUnit(game, 0, 11, {4, 6});
    // Starting from 15 leaves 15 - 10 = 5, which tells a charge of 10 apart from one that takes
    // whatever is left.
    u->movesLeft = 15;
    ASSERT_EQ(Apply(std::make_unique<XLoadCmd>(10, 11)), 1);
    EXPECT_TRUE(truck->HasCargo(11));
    EXPECT_EQ(u->movesLeft, 5) << "boarding costs 10";
    EXPECT_EQ(Apply(std::make_unique<XLoadCmd>(10, 11)), 0) << "already aboard";
    EXPECT_EQ(Apply(std::make_unique<XLoadCmd>(10, 99)), 0);
}

// Units 21, 22 and 23 fill slots 0 to 2, and taking out the first moves the other two down by one.
// The unloaded unit faces onward along its step: from {4, 4} to {4, 6} is (0, 2), so it looks at
// {4, 8}.
TEST_F(TransportTest, UnloadingFromSlot0CompactsTheSlots) {
    XUnit* ship = gametest::AddUnit(game, 10, 20, {4, 4});
    for (int32_t id : {21, 22, 23}) gametest::AddCarried(game, 0, id, *ship);
    ASSERT_EQ(Apply(std::make_unique<XUnloadCmd>(20, 21, 4, 6)), 1);
    EXPECT_EQ(ship->GetCargo(0), 22);
    EXPECT_EQ(ship->GetCargo(1), 23);
    EXPECT_EQ(game.GetUnit(21)->pos, (XPOS{4, 6}));
    EXPECT_EQ(game.GetUnit(21)->facing, (XPOS{4, 8}));
}
