// Movement commands: planning and storing the path, replaying the stored path, move points,
// scripted moves.
#include <gtest/gtest.h>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/move_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

struct MoveTest : ::testing::Test {
    MoveTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 16, 16, 2);
        game.SetPhase(2);
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

}  // namespace

TEST_F(MoveTest, AnAppliedMoveStoresItsPathAndReplaysIt) {
    XUnit* u = gametest::AddUnit(game, 0, 5, {2, 2});
    // The unit starts with its type's full move points, which makes the comparison with MP minus
    // the cost below exact.
    u->movesLeft = u->type.MP;
    XHistory& h = game.GetMainHistory();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(5, XPOS{2, 2}, XPOS{2, 6}), false), 1);
    EXPECT_EQ(u->pos, (XPOS{2, 6}));
    const auto& applied = static_cast<const XMoveCmd&>(*h.GetPrevious());
    ASSERT_FALSE(applied.Path().empty());
    // The third value is taken from the path itself, so this checks just the position of the last
    // point.
    EXPECT_EQ(applied.Path().back(), (XPathPoint{2, 6, applied.Path().back().value}));
    EXPECT_EQ(u->movesLeft, u->type.MP - applied.Cost());
    // The facing point is the start mirrored through the destination: from row 2 to row 6 is 4
    // rows on, so it lies 4 further, at row 10.
    EXPECT_EQ(u->facing, (XPOS{2, 10})) << "facing away from the start";

    XMemoryStream frames(1024);
    h.Write(frames);
    frames.Seek(0, 0);
    // A second game with the same board and the same unit at the start. Only the written history
    // passes between the two, so equal results must come from what the frames carry.
    XGameData other;
    gametest::SetUpBoard(other, 16, 16, 2);
    XUnit* twin = gametest::AddUnit(other, 0, 5, {2, 2});
    twin->movesLeft = twin->type.MP;
    other.GetMainHistory().Read(frames, false);
    const auto& read = static_cast<const XMoveCmd&>(*other.GetMainHistory().Commands().front());
    // Checked before the redo, so the path has to come from the frame and not from new planning.
    EXPECT_EQ(read.Path(), applied.Path()) << "the written move carries its path";
    other.GetMainHistory().RedoAll(false);
    EXPECT_EQ(twin->pos, u->pos);
    EXPECT_EQ(twin->movesLeft, u->movesLeft);
}

TEST_F(MoveTest, MissingUnitOrNoPathFails) {
    XHistory& h = game.GetMainHistory();
    EXPECT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(99, XPOS{2, 2}, XPOS{2, 6}), false), 0);
    EXPECT_EQ(log.Count("Can't Apply MoveCmd:  (99) from (2, 2) -> to (2, 6)"), 1);
}

TEST_F(MoveTest, DumbMoveToItsOwnHexMovesNothing) {
    XUnit* u = gametest::AddUnit(game, 0, 5, {4, 4});
    // A start of (-1, -1) is replaced by the unit's own position when the command is applied, as
    // From() shows.
    XDumbMoveCmd stay(5, XPOS{-1, -1}, XPOS{4, 4});
    stay.SetOwner(&game);
    EXPECT_EQ(stay.Apply(false), 1);
    EXPECT_EQ(stay.From(), (XPOS{4, 4}));
    EXPECT_TRUE(stay.Path().empty());
    u->movesLeft = 0;
    XDumbMoveCmd go(5, XPOS{-1, -1}, XPOS{4, 12});
    // Apply is called directly here, without a history, so the test sets the owner itself.
    go.SetOwner(&game);
    EXPECT_EQ(go.Apply(false), 1) << "not limited by move points";
    EXPECT_EQ(u->pos, (XPOS{4, 12}));
    EXPECT_EQ(u->movesLeft, 0);
}

TEST_F(MoveTest, PathCountsBeyondTheBodyAreRefused) {
    XMemoryStream body(256);
    // The last value claims 1000000 path points, but the body ends after these 28 bytes. Read has
    // to return 0 and leave the path empty.
    for (int32_t v : {5, 2, 2, 2, 6, 10, 1000000}) {
        // Lowest byte first: 1000000 is 0x000F4240 and is written as 40 42 0F 00.
        uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
        body.Write(b, 4);
    }
    body.Seek(0, 0);
    XMoveCmd c;
    EXPECT_EQ(c.Read(body), 0);
    EXPECT_TRUE(c.Path().empty());
}
