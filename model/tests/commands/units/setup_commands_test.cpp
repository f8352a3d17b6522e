// Set-up commands: the unit id recorded and recreated on redo, the unit leaving with its command,
// planes bought into a capital, player bonuses, refused purchases that cost nothing.
#include <gtest/gtest.h>

#include <iterator>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/player.h"
#include "model/tests/game_test_support.h"

namespace {

void SetUpGame(XGameData& game) {
    gametest::SetUpBoard(game, 16, 16, 2);
    XCountry* c = gametest::AddCountry(game, 3, 0, 0, 9, 9, {4, 4});
    gametest::RebuildHexLists(game);
    // Country 3 becomes a disclosed ally of side 1 with 500 in its bank, and the balances expected
    // below count down from that 500.
    c->allianceSide = 1;
    c->capitalOwnerSide = 1;
    c->disclosed = 1;
    c->bank = 500;
    game.SetPhase(5);
}

struct SetupTest : ::testing::Test {
    SetupTest() {
        gametest::InstallUnitTypes();
        SetUpGame(game);
    }
    // The order of these members matters: log takes its directory from dir, so dir must be built
    // first. Destruction runs the other way, so game goes while log still exists, and dir goes
    // last.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

}  // namespace

TEST_F(SetupTest, TheReceivedIdIsWrittenAndRecreatedOnRedo) {
    XHistory& h = game.GetMainHistory();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(1, 3, 2, 2, 5), false), 1) << log.Lines().back();
    // After a successful apply the new command is the history's previous one, and its active unit
    // is the id given to the bought unit. The id is kept here because the command is erased at the
    // end of the test.
    const int32_t id = h.GetPrevious()->GetActiveUnit();
    ASSERT_NE(id, 0);
    ASSERT_NE(game.GetUnit(id), nullptr);
    EXPECT_EQ(game.GetUnit(id)->pos, (XPOS{2, 2}));
    EXPECT_EQ(game.GetCountry(3)->bank, 500 - 15);

    XMemoryStream frames(1024);
    h.Write(frames);
    frames.Seek(0, 0);
    // The second game needs the same board and bank of its own, since the frames hold only the
    // history. Redoing the purchase there must give the same id and again leave 500 - 15 = 485.
    XGameData other;
    SetUpGame(other);
    other.GetMainHistory().Read(frames, false);
    other.GetMainHistory().RedoAll(false);
    ASSERT_NE(other.GetUnit(id), nullptr) << "the same id on redo";
    EXPECT_EQ(other.GetCountry(3)->bank, 500 - 15);

    h.EraseLastApplied();
    EXPECT_EQ(game.GetUnit(id), nullptr) << "undoing the set-up takes the unit out";
}

// A refused command returns 0. Country 255 is one past the last slot, as the country table has 255
// slots numbered from 0. The bank and the unit store are checked after the three attempts, so a
// charge or a leftover unit from one of them would show.
TEST_F(SetupTest, RefusedPurchaseCostsNothing) {
    XHistory& h = game.GetMainHistory();
    EXPECT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(1, 3, 14, 14, 5), false), 0) << "outside the country";
    EXPECT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(100, 3, 2, 2, 5), false), 0) << "no such type";
    EXPECT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(1, 255, 2, 2, 5), false), 0) << "no such country";
    EXPECT_EQ(game.GetCountry(3)->bank, 500);
    EXPECT_EQ(game.GetUnitStore().Size(), 0u);
}

TEST_F(SetupTest, APlaneCreatesTheCapitalObject) {
    XHistory& h = game.GetMainHistory();
    XCountry* c = game.GetCountry(3);
    ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(11, 3, 4, 4, 5), false), 1) << log.Lines().back();
    // The capital object's id follows from the country's number: 13000 + 2 * 3 = 13006. The
    // command's active unit is the plane, which sits in the capital's cargo, and only the plane's
    // 25 is charged.
    XUnit* capital = game.GetUnit(c->GetUid());
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->type.type, 99);
    const int32_t plane = h.GetPrevious()->GetActiveUnit();
    EXPECT_TRUE(capital->HasCargo(plane));
    EXPECT_EQ(c->bank, 500 - 25);
}

TEST_F(SetupTest, InfantryBonusFromThePlayersFlag) {
    game.GetLocalPlayer().flags = 0x20;
    XHistory& h = game.GetMainHistory();
    ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(0, 3, 6, 6, 5), false), 1) << log.Lines().back();
    XUnit* u = game.GetUnit(h.GetPrevious()->GetActiveUnit());
    EXPECT_EQ(u->hitPoints, 5);
    EXPECT_EQ(u->type.HP, 5);
}

// The purchase bonuses by the buyer's flags, for both races' members of a row; flag 0x2000 gives
// its 20 movement points to the transports 10, 19 and 23 only.
TEST_F(SetupTest, PurchaseBonusesByTheBuyersFlags) {
    const struct {
        int32_t type;
        int32_t flags;
        int32_t hp;
        int32_t mp;
    } cases[] = {
        {6, 0x2000, 10, 30},  // land transport: not in the 0x2000 row
        {6, 0, 10, 30},
        {6, 0x20, 10, 30},  // another row's flag
        {0, 0x20, 5, 30},   // infantry
        {0, 0x2000, 10, 30},
        {13, 0x20, 5, 30},  // the other race's infantry
    };
    XHistory& h = game.GetMainHistory();
    const XPOS hexes[] = {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {1, 3}, {3, 3}};
    // Each case buys on its own hex under the same index, so a case added without a hex stops the
    // build instead of reading past the end of hexes.
    static_assert(std::size(hexes) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const XPOS at = hexes[i];
        SCOPED_TRACE(testing::Message() << "type " << c.type << " flags " << std::hex << c.flags);
        game.GetLocalPlayer().flags = c.flags;
        ASSERT_EQ(h.AddAndApply(std::make_unique<XSetupCmd>(c.type, 3, at.x, at.y, 5), false), 1)
            << log.Lines().back();
        const XUnit* u = game.GetUnit(h.GetPrevious()->GetActiveUnit());
        ASSERT_NE(u, nullptr);
        // The fifth row buys type 0 right after the fourth bought it with flag 0x20, and expects
        // 10 again. The 5 must therefore stay with the unit bought and not stick to the type for
        // later purchases.
        EXPECT_EQ(u->type.HP, c.hp);
        EXPECT_EQ(u->hitPoints, c.hp);
        EXPECT_EQ(u->type.MP, c.mp);
        EXPECT_EQ(u->movesLeft, c.mp);
    }
}

// Side 2's first unit id after side 1's second turn is refused; the refusal must not cost the
// plane's price nor leave a capital object behind.
TEST_F(SetupTest, RefusedPlanePurchaseCostsNothing) {
    for (int32_t endedTurns : {1, 2}) {
        SCOPED_TRACE(endedTurns);
        XGameData g;
        SetUpGame(g);
        XCountry* c = g.GetCountry(3);
        // The buyer is now side 2, so the country has to change hands before the purchase, and the
        // local player's faction is set so that the local side is 2 as well.
        c->allianceSide = 2;
        c->capitalOwnerSide = 2;
        g.GetLocalPlayer().SetFaction(0);
        ASSERT_EQ(g.GetLocalSide(), 2);
        for (int32_t i = 0; i < endedTurns; ++i)
            g.GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
        g.GetPreviousHistory().MoveToEnd();
        const int result = g.GetMainHistory().AddAndApply(std::make_unique<XSetupCmd>(24, 3, 4, 4, 5), false);
        if (endedTurns == 1) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(g.GetMainHistory().GetPrevious()->GetActiveUnit(), 4097);
            EXPECT_EQ(c->bank, 500 - 25);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(c->bank, 500);
            EXPECT_EQ(g.GetUnit(CountryUid(3)), nullptr);
            // The log is shared by both rounds, so a count of 1 here also shows that the first
            // round, where 4097 was given out, did not write this line.
            EXPECT_EQ(log.Count("Unit 4097 already exists!!!"), 1);
        }
    }
}
