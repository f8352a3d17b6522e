// Movement commands: planning and storing the path, replaying the stored path, move points,
// scripted moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/units/move_cmd.h"
#include "model/country.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

// Moves units on 16 by 16 boards and compares the final hex, the move points left and the path
// stored in the command. A move made without a path plans one when it is applied; once written out
// it carries that path, and a game reading it follows the stored hexes. The fixture serves the
// tests of single commands. The MoveCopies tests build two games from the same case and require
// them to end alike, since a difference would let the players' games drift apart.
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
    u->movesLeft = u->type.MP;
    XHistory& h = game.GetMainHistory();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(5, XPOS{2, 2}, XPOS{2, 6}), false), 1);
    EXPECT_EQ(u->pos, (XPOS{2, 6}));
    const auto& applied = static_cast<const XMoveCmd&>(*h.GetPrevious());
    ASSERT_FALSE(applied.Path().empty());
    // The value is taken from the path itself, so this compares just the hex.
    EXPECT_EQ(applied.Path().back(), (XPathPoint{2, 6, applied.Path().back().value}));
    EXPECT_EQ(u->movesLeft, u->type.MP - applied.Cost());
    // The unit faces the start hex mirrored through its new one: 2 * 6 - 2 = 10.
    EXPECT_EQ(u->facing, (XPOS{2, 10})) << "facing away from the start";

    XMemoryStream frames(1024);
    h.Write(frames);
    frames.Seek(0, 0);
    XGameData other;
    gametest::SetUpBoard(other, 16, 16, 2);
    // The twin needs the same id, hex and move points, because the frames hold the command and not
    // the unit.
    XUnit* twin = gametest::AddUnit(other, 0, 5, {2, 2});
    twin->movesLeft = twin->type.MP;
    other.GetMainHistory().Read(frames, false);
    // The command has been read but not applied yet, so it is taken from the list and not from
    // GetPrevious.
    const auto& read = static_cast<const XMoveCmd&>(*other.GetMainHistory().Commands().front());
    EXPECT_EQ(read.Path(), applied.Path()) << "the written move carries its path";
    other.GetMainHistory().RedoAll(false);
    EXPECT_EQ(twin->pos, u->pos);
    EXPECT_EQ(twin->movesLeft, u->movesLeft);
}

TEST_F(MoveTest, MissingUnitOrNoPathFails) {
    XHistory& h = game.GetMainHistory();
    // Unit 99 does not exist, so the command fails and logs its own id and hexes.
    EXPECT_EQ(h.AddAndApply(std::make_unique<XMoveCmd>(99, XPOS{2, 2}, XPOS{2, 6}), false), 0);
    EXPECT_EQ(log.Count("Can't Apply MoveCmd:  (99) from (2, 2) -> to (2, 6)"), 1);
}

TEST_F(MoveTest, DumbMoveToItsOwnHexMovesNothing) {
    XUnit* u = gametest::AddUnit(game, 0, 5, {4, 4});
    // A start of (-1, -1) leaves the start open; applying the command fills in the unit's own hex.
    // It is applied without a history, so the game is set by hand.
    XDumbMoveCmd stay(5, XPOS{-1, -1}, XPOS{4, 4});
    stay.SetOwner(&game);
    EXPECT_EQ(stay.Apply(false), 1);
    EXPECT_EQ(stay.From(), (XPOS{4, 4}));
    EXPECT_TRUE(stay.Path().empty());
    u->movesLeft = 0;
    XDumbMoveCmd go(5, XPOS{-1, -1}, XPOS{4, 12});
    go.SetOwner(&game);
    EXPECT_EQ(go.Apply(false), 1) << "not limited by move points";
    EXPECT_EQ(u->pos, (XPOS{4, 12}));
    // A scripted move is not charged either, so the points stay at 0 instead of going negative.
    EXPECT_EQ(u->movesLeft, 0);
}

TEST_F(MoveTest, PathCountsBeyondTheBodyAreRefused) {
    XMemoryStream body(256);
    // The body of a move of unit 5 from (2, 2) to (2, 6), ending in a path count of 1000000 with
    // no points after it. The count must be checked against what is left in the stream before it
    // is used.
    for (int32_t v : {5, 2, 2, 2, 6, 10, 1000000}) {
        // Writes the number with its lowest byte first, whatever the machine's own order.
        uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
        body.Write(b, 4);
    }
    body.Seek(0, 0);
    XMoveCmd c;
    EXPECT_EQ(c.Read(body), 0);
    EXPECT_TRUE(c.Path().empty());
}

namespace {

// A move is checked twice: by the sender's copy before it plans the path, and by every other copy
// against the path it stored. Both checks must agree, or the copies part. Every case moves the
// unit from kFrom to kTo on a board of plains (terrain 3).
struct CopiesCase {
    const char* name;
    int32_t moveClass;
    std::vector<XPOS> sea;      // terrain 1
    std::vector<XPOS> harbour;  // terrain 2
    // Hexes that get another unit of the mover's type.
    std::vector<XPOS> blockers;
};

// The type under test; each case overwrites its ability, hit points and move points in the shared
// table.
constexpr int32_t kTestType = 33;
// Start and goal share a column, where neighbouring hexes are 2 rows apart, so the straight way is
// (4, 4), (4, 6), (4, 8).
constexpr XPOS kFrom{4, 2};
constexpr XPOS kTo{4, 8};

// Puts the case's board and units into an empty game. Both copies must be built by this function,
// and after the type has been changed, because the mover's points are taken from its type.
void BuildCopy(XGameData& game, const CopiesCase& c) {
    gametest::SetUpBoard(game, 16, 16, 3);
    for (const XPOS& p : c.sea) game.GetGrid().SetTerrain(p.x, p.y, 1);
    for (const XPOS& p : c.harbour) game.GetGrid().SetTerrain(p.x, p.y, 2);
    game.SetPhase(2);
    XUnit* mover = gametest::AddUnit(game, kTestType, 5, kFrom);
    mover->movesLeft = mover->type.MP;
    // The mover has id 5, so the blockers count up from 6.
    int32_t id = 6;
    for (const XPOS& p : c.blockers) gametest::AddUnit(game, kTestType, id++, p);
}

}  // namespace

TEST(MoveCopies, AMoveTheSendersCopyTookAppliesOnTheOtherCopy) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    const std::vector<XPOS> open{{4, 2}, {4, 4}, {4, 6}};
    // In the strait the sea is one hex wide and another ship stands on (4, 4), so a ship that
    // keeps to the water has to pass through its hex.
    const CopiesCase cases[] = {
        {"a ship into a harbour", kMoveClassPassBlock, open, {kTo}, {}},
        {"a ship past a ship in a strait", kMoveClassPassBlock, {{4, 2}, {4, 4}, {4, 6}, kTo}, {}, {{4, 4}}},
        {"a ship past a ship into a harbour", kMoveClassPassBlock, open, {kTo}, {{4, 6}}},
        {"a ship from a harbour to sea", kMoveClassPassBlock, {{4, 4}, {4, 6}, kTo}, {kFrom}, {}},
        {"a bot over plains onto a harbour", 0, {}, {kTo}, {}},
        {"a boat over sea into a harbour", 3, open, {kTo}, {}},
    };
    for (const CopiesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the type table, so that changes made for the case before don't carry over.
        gametest::InstallUnitTypes();
        UNIT* type = logic_getUnitDescP(kTestType);
        type->ability = c.moveClass;
        type->HP = 10;
        type->MP = 50;
        XGameData sender;
        BuildCopy(sender, c);
        XHistory& sent = sender.GetMainHistory();
        ASSERT_EQ(sent.AddAndApply(std::make_unique<XMoveCmd>(5, kFrom, kTo), false), 1);
        ASSERT_EQ(sender.GetUnit(5)->pos, kTo);

        XMemoryStream frames(1024);
        sent.Write(frames);
        frames.Seek(0, 0);
        XGameData other;
        BuildCopy(other, c);
        XHistory& taken = other.GetMainHistory();
        taken.Read(frames, false);
        ASSERT_EQ(taken.Commands().size(), 1u);
        // The receiving copy checks the stored path with its own rules; a 0 here means that the
        // two checks disagree.
        EXPECT_EQ(taken.RedoNext(false), 1) << "the other copy refused the move";
        EXPECT_EQ(other.GetUnit(5)->pos, sender.GetUnit(5)->pos);
        // Equal points left show that both copies charged the same cost for the path.
        EXPECT_EQ(other.GetUnit(5)->movesLeft, sender.GetUnit(5)->movesLeft);
    }
}

namespace {

// A move made without a path plans one where it is applied, around the countries it must not
// invade on the way. Which countries those are must follow from the moving unit's side, never from
// the side of the copy that applies it: the sender's copy and the receiver's copy would walk
// different hexes, invade different countries and pay different move points.
struct SidesCase {
    const char* name;
    int32_t allianceSide;  // of the country between the unit and its destination
    int32_t disclosed;
    bool detours;          // the unit walks around that country
};

constexpr XPOS kStart{8, 2};
constexpr XPOS kGoal{8, 14};
constexpr int32_t kBetween = 2;

// Builds the same position for either side; the one difference is which faction the local player
// has. The planned path must not depend on it.
void BuildSideCopy(XGameData& game, const SidesCase& c, int32_t localSide) {
    gametest::SetUpBoard(game, 16, 16, 3);
    game.GetLocalPlayer().SetFaction(localSide == 1 ? 1 : 0);
    game.GetOpponent().SetFaction(localSide == 1 ? 0 : 1);
    game.SetPhase(2);
    // The country spans columns 4 to 12 and rows 6 to 10, across the straight way down column 8,
    // but leaves room to walk round it.
    XCountry* between = gametest::AddCountry(game, kBetween, 4, 6, 12, 10, XPOS{8, 8});
    between->allianceSide = c.allianceSide;
    between->disclosed = c.disclosed;
    between->guerillaMoney = 5;
    // The goal lies in a country of its own, so the move has to enter one country while it may
    // need to avoid the other.
    gametest::AddCountry(game, 3, 0, 13, 15, 15, XPOS{8, 14});
    gametest::RebuildHexLists(game);
    XUnit* mover = gametest::AddUnit(game, 0, 5, kStart);
    mover->movesLeft = mover->type.MP;
}

}  // namespace

TEST(MoveCopies, AMoveWithoutPathWalksTheSameHexesOnEitherSidesCopy) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    const SidesCase cases[] = {
        {"around a secret ally of the other side", 2, 0, true},
        {"through a disclosed ally of its own side", 1, 1, false},
    };
    for (const SidesCase& c : cases) {
        SCOPED_TRACE(c.name);
        gametest::InstallUnitTypes();
        // Enough points for the longer way round, set before the copies are built because they
        // take the mover's points from the type.
        logic_getUnitDescP(0)->MP = 200;
        XGameData own;  // the mover's side
        BuildSideCopy(own, c, 1);
        XGameData other;
        BuildSideCopy(other, c, 2);
        // Neither copy reads the other's frames here: each plans the path for itself, which is
        // where a dependence on the local side would show.
        ASSERT_EQ(own.GetMainHistory().AddAndApply(std::make_unique<XMoveCmd>(5, kStart, kGoal), false), 1);
        ASSERT_EQ(other.GetMainHistory().AddAndApply(std::make_unique<XMoveCmd>(5, kStart, kGoal), false), 1);
        const auto& ownMove = static_cast<const XMoveCmd&>(*own.GetMainHistory().GetPrevious());
        const auto& otherMove = static_cast<const XMoveCmd&>(*other.GetMainHistory().GetPrevious());
        EXPECT_EQ(ownMove.Path(), otherMove.Path());
        EXPECT_EQ(own.GetUnit(5)->movesLeft, other.GetUnit(5)->movesLeft);
        EXPECT_EQ(own.GetCountry(kBetween)->invaderSide, other.GetCountry(kBetween)->invaderSide);
        const bool crossed = std::any_of(ownMove.Path().begin(), ownMove.Path().end(), [&](const XPathPoint& p) {
            return own.GetGrid().GetCountryIdAt(XPOS{p.x, p.y}) == kBetween;
        });
        // Equal paths alone could both be wrong, so this also checks that the route goes round the
        // country, or through it, as the case says.
        EXPECT_EQ(crossed, !c.detours);
    }
}
