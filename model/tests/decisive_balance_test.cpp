// The decisive balance: after ten ended turns of side 1, the side with at least twice the other's
// living units and twice its money decides the game; untouched secret allies bring their
// disclosure money, and nothing is decided before the tenth turn or without a double lead in both.
#include <gtest/gtest.h>

#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"

namespace {

using namespace gametest;

struct XBalanceCase {
    const char* what;
    int32_t side1Turns;
    int32_t localUnits, opponentUnits;  // living infantry of each side
    int32_t localMoney, opponentMoney;  // bank of a country each side holds
    int32_t localAllyMoney;             // disclosure money of the local side's untouched secret ally
    int32_t deadLocalUnits;             // units of the local side with no hit points left
    int32_t expected;
};

// A small game of the case: a row of units, a country each side holds, an untouched secret ally
// of the local side.
class BalanceGame {
public:
    explicit BalanceGame(const XBalanceCase& c) {
        SetUpBoard(game, 30, 20, 3);
        Build(c);
    }
    XCountry* Held(int32_t id, int32_t side, int32_t bank) {
        XCountry* c = game.GetCountries().Create(id);
        c->capitalOwnerSide = side;
        c->allianceSide = side;
        c->disclosed = 1;
        c->bank = bank;
        c->totalRevenue = 0;  // a new country has its size class's revenue
        return c;
    }
    void Build(const XBalanceCase& c) {
        RecordRounds(game.GetPreviousHistory(), c.side1Turns);
        int32_t x = 0;
        const auto place = [&](int32_t type, int32_t id, int32_t hitPoints) {
            AddUnit(game, type, id, XPOS{x, 0})->hitPoints = hitPoints;
            x += 2;
        };
        for (int32_t i = 0; i < c.localUnits; ++i) place(0, 1 + i, 10);
        for (int32_t i = 0; i < c.deadLocalUnits; ++i) place(0, 100 + i, 0);
        for (int32_t i = 0; i < c.opponentUnits; ++i) place(13, 4097 + i, 10);
        // A capital object counts for nobody.
        place(99, 200, 1);
        Held(1, 1, c.localMoney);
        Held(2, 2, c.opponentMoney);
        XCountry* ally = game.GetCountries().Create(3);
        ally->allianceSide = 1;
        ally->disclosureMoney = c.localAllyMoney;
        ally->totalRevenue = 0;
        ally->bank = 1000;  // an untouched country's bank is nobody's
        EXPECT_EQ(ally->GetCountryControl(game.GetGrid()), 0);
    }

    XGameData game;
};

class DecisiveBalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        // The units below carry their type numbers, as the unit script gives them.
        for (const int32_t type : {0, 13, 99}) logic_getUnitDescP(type)->type = type;
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(DecisiveBalanceTest, TwiceTheUnitsAndTwiceTheMoneyDecideAfterTenTurns) {
    const XBalanceCase cases[] = {
        {"a double lead after ten turns", 10, 4, 2, 20, 10, 0, 0, 1},
        {"the same before the tenth turn", 9, 4, 2, 20, 10, 0, 0, 0},
        {"the opponent's double lead", 12, 2, 4, 10, 20, 0, 0, 2},
        {"twice the units, not the money", 10, 4, 2, 19, 10, 0, 0, 0},
        {"twice the money, not the units", 10, 3, 2, 20, 10, 0, 0, 0},
        {"the secret ally's money makes it double", 10, 4, 2, 15, 10, 5, 0, 1},
        {"dead units do not count", 10, 3, 2, 20, 10, 0, 5, 0},
        {"an opponent with nothing left", 10, 1, 0, 1, 0, 0, 0, 1},
        {"nothing on either side is no lead", 10, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const XBalanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        BalanceGame b(c);
        ASSERT_EQ(b.game.GetLocalSide(), 1);
        EXPECT_EQ(b.game.CheckDecisiveBalance(), c.expected);
    }
}

// The answer is the local side's: the same position seen from side 2 is the reverse.
TEST_F(DecisiveBalanceTest, TheAnswerIsFromTheLocalSidesView) {
    BalanceGame b({"", 10, 4, 2, 20, 10, 0, 0, 0});
    EXPECT_EQ(b.game.CheckDecisiveBalance(), 1);
    b.game.SwapPlayers();
    ASSERT_EQ(b.game.GetLocalSide(), 2);
    EXPECT_EQ(b.game.CheckDecisiveBalance(), 2);
}

}  // namespace
