// Local game set-up: the players, sides and names of every mode, the country dealing by mode, the
// computer player's copy with the roles swapped, and the built-in country table.
#include <gtest/gtest.h>

#include "model/games/local_game.h"
#include "model/tests/history/handover_test_support.h"

namespace {

using namespace handovertest;

// Calls StartLocalGame with a fake scenario and game link and checks the game it builds and, where
// the mode makes one, the second game seen from the opponent's side. The link works both ways: a
// test sets its answers first, and it records the country deals for checking afterwards. The last
// test needs no game and covers the built-in country table and its reset.
class LocalGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready);
        scenario.mapName = "sample_planet.map";
        SetSettingString("misc", "local_alias", "Hero");
        SetSettingString("misc", "second_alias", "Sidekick");
    }
    // The two players get different flags and counters, so a swap in the game or its copy shows
    // up. Level 3, density 4 and revenue 6 are chosen so that they can be recognised in the
    // recorded deal.
    XLocalGameOptions Options(int32_t mode, int32_t faction) const {
        XLocalGameOptions o;
        o.modeFlags = mode;
        o.localFaction = faction;
        o.runScript = false;
        o.localFlags = 0x80;
        o.localCounter2 = 7;
        o.opponentFlags = 0x40;
        o.opponentCounter2 = 9;
        o.aiLevel = 3;
        o.density = 4;
        o.revenue = 6;
        return o;
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    SampleWorld world{dir};
    gametest::FakeScenario scenario;
    gametest::FakeScenarioFactory factory{scenario};
    FakeLocalGameLink link;
};

// The faction argument and the scenario's faction differ in every row, so the local side shows
// which one counted: faction 1 becomes side 1, faction 0 side 2. Modes 0x1 and 0x10 both have
// argument 0 and scenario 1; the first yields side 1, from the scenario, the second side 2, from
// the argument. The deal differs too: 0x4 passes the local side, while 0x400 passes side 1
// although the local side is 2.
TEST_F(LocalGameTest, EveryModeGivesItsPlayersCopyAndDealing) {
    // kReset means that no deal is recorded and country 1 stays disabled, without an owner and
    // with an empty bank.
    enum Deal { kReset, kRandom };
    struct Case {
        int32_t mode;
        int32_t factionArg;
        int32_t scenarioFaction;
        int32_t localSide;
        bool computerOpponent;
        bool copy;
        Deal deal;
        DealCall call;
    } cases[] = {
        {0x4, 0, 1, 2, true, true, kRandom, {2, 3, -9, -9, 4, 6}},
        {0x4, 1, 0, 1, true, true, kRandom, {1, 3, -9, -9, 4, 6}},
        {0x20, 1, 0, 1, false, true, kRandom, {1, 2, -9, -9, 4, 6}},
        {0x400, 0, 1, 2, false, false, kRandom, {1, 2, -9, -9, 4, 6}},
        {0x40, 0, 1, 2, true, true, kRandom, {1, -1, 1, 0, 4, 6}},
        {0x200, 1, 0, 1, false, false, kReset, {}},
        {0x1, 0, 1, 1, true, true, kReset, {}},   // training: the scenario's faction
        {0x2, 1, 0, 2, true, true, kReset, {}},   // single scenario
        {0x80, 1, 0, 2, true, true, kReset, {}},  // assault
        {0x10, 0, 1, 2, true, true, kReset, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        link.deals.clear();
        link.playerFaction = c.scenarioFaction;
        std::unique_ptr<XGameData> game;
        std::unique_ptr<XGameData> copy;
        ASSERT_TRUE(StartLocalGame(game, copy, "scenarios/any.scl", Options(c.mode, c.factionArg)));
        ASSERT_TRUE(game && game->IsReady());
        const XPlayer& local = game->GetLocalPlayer();
        const XPlayer& opponent = game->GetOpponent();
        EXPECT_EQ(local.GetSide(), c.localSide);
        EXPECT_EQ(local.GetFaction(), c.localSide == 1 ? 1 : 0);
        EXPECT_EQ(local.computer, 0);
        EXPECT_EQ(local.GetName(), L"Hero");
        EXPECT_EQ(local.flags, 0x80);
        EXPECT_EQ(local.counter2, 7);
        EXPECT_EQ(opponent.GetSide(), c.localSide == 1 ? 2 : 1);
        EXPECT_EQ(opponent.GetFaction(), c.localSide == 1 ? 0 : 1);
        EXPECT_EQ(opponent.computer, c.computerOpponent ? 1 : 0);
        // The other person at a hot seat has the second name; a LAN opponent's comes from the peer.
        EXPECT_EQ(opponent.GetName(), c.computerOpponent ? L"Computer" : c.mode == 0x20 ? L"Sidekick" : L"");
        EXPECT_EQ(opponent.flags, 0x40);
        EXPECT_EQ(opponent.counter2, 9);
        EXPECT_EQ(game->GetModeFlags(), c.mode);
        ASSERT_EQ(copy != nullptr, c.copy);
        if (copy) {
            EXPECT_EQ(copy->GetLocalSide(), opponent.GetSide());
            EXPECT_EQ(copy->GetLocalPlayer().computer, opponent.computer);
            EXPECT_EQ(copy->GetLocalPlayer().GetName(), opponent.GetName());
            EXPECT_EQ(copy->GetOpponent().GetName(), L"Hero");
            EXPECT_EQ(copy->GetOpponent().flags, 0x80);
        }
        const XCountry* first = game->GetCountry(1);
        ASSERT_NE(first, nullptr);
        if (c.deal == kRandom) {
            ASSERT_EQ(link.deals.size(), 1u);
            const DealCall& d = link.deals[0];
            EXPECT_EQ(d.ownSide, c.call.ownSide);
            EXPECT_EQ(d.level, c.call.level);
            EXPECT_EQ(d.factionA, c.call.factionA);
            EXPECT_EQ(d.factionB, c.call.factionB);
            EXPECT_EQ(d.density, 4);
            EXPECT_EQ(d.revenue, 6);
            // The owner is checked as an absolute side, 1 for country 1 and 2 for country 3, even
            // in rows where the local player is side 2.
            EXPECT_EQ(first->allianceSide, 1);
            EXPECT_EQ(game->GetCountry(3)->allianceSide, 2);
        } else {
            EXPECT_TRUE(link.deals.empty());
            EXPECT_EQ(first->allianceSide, 0);
            EXPECT_EQ(first->disabled, 1);
            EXPECT_EQ(first->bank, 0);
        }
        // Both copies start from the same countries.
        if (copy) {
            EXPECT_EQ(copy->GetCountry(3)->allianceSide, game->GetCountry(3)->allianceSide);
        }
    }
}

// The table holds only country 5, so the missing country 1 shows that no built-in entry was mixed
// in. Changing the bank in the game to 1 leaves 77 in the table and in the copy, so each holds its
// own countries.
TEST_F(LocalGameTest, AGivenTableIsUsedUnchangedAndStaysTheCallers) {
    XCountryList table;
    XCountry* c = table.Create(5);
    c->allianceSide = 2;
    c->bank = 77;
    XLocalGameOptions o = Options(0x4, 1);
    o.countries = &table;
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    ASSERT_TRUE(StartLocalGame(game, copy, "scenarios/any.scl", o));
    EXPECT_TRUE(link.deals.empty());
    ASSERT_NE(game->GetCountry(5), nullptr);
    EXPECT_EQ(game->GetCountry(5)->bank, 77);
    EXPECT_EQ(game->GetCountry(1), nullptr);
    game->GetCountry(5)->bank = 1;
    EXPECT_EQ(table.Get(5)->bank, 77);
    EXPECT_EQ(copy->GetCountry(5)->bank, 77);
}

// A failed load must leave the caller's existing game in place; no script is created either, so
// the load is judged before the scenario factory is asked.
TEST_F(LocalGameTest, AScenarioThatCannotLoadBuildsNothing) {
    link.loads = false;
    auto sentinel = std::make_unique<XGameData>();
    XGameData* before = sentinel.get();
    std::unique_ptr<XGameData> copy;
    EXPECT_FALSE(StartLocalGame(sentinel, copy, "scenarios/missing.scl", Options(0x4, 1)));
    EXPECT_EQ(sentinel.get(), before);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(scenario.scriptsMade, 0);
}

TEST(DefaultCountryTable, HoldsSeventeenCountriesInTheSerialForm) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    const std::vector<uint8_t> bytes = DefaultCountryTableBytes();
    EXPECT_EQ(bytes.size(), 3825u);
    XCountryList list;
    ASSERT_TRUE(LoadDefaultCountryTable(list));
    EXPECT_EQ(list.Count(), 17);
    // Indexed by sizeClass, so the table's classes must stay within 0 to 2; afterwards each class
    // has to occur at least once.
    int32_t sizes[3] = {};
    for (int32_t id = 1; id <= 17; ++id) {
        const XCountry* c = list.Get(id);
        ASSERT_NE(c, nullptr);
        ++sizes[c->sizeClass];
        EXPECT_FALSE(c->GetAsciiName().empty());
    }
    EXPECT_GT(sizes[0], 0);
    EXPECT_GT(sizes[1], 0);
    EXPECT_GT(sizes[2], 0);
    // The reset works on the list in place: revenue comes from the defaults of the country's size
    // class, and every country starts disabled.
    ResetCountriesForLocalGame(list);
    for (int32_t id = 1; id <= 17; ++id) {
        const XCountry* c = list.Get(id);
        EXPECT_EQ(c->totalRevenue, DefaultMoneyParameters(c->sizeClass).totalRevenue);
        EXPECT_EQ(c->disabled, 1);
    }
}

}  // namespace
