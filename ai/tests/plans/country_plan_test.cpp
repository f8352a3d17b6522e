// The country plan on the small authored map: its forces and priorities when made, its mode
// decisions, what it wants to buy, its fields, save data and dump.
#include "ai/plans/country_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ai/base/turn_discount.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "core/base/streams/memory_stream.h"
#include "model/grid/hex_distance.h"
#include "model/serial_io.h"
#include "model/tests/history_records.h"
#include "model/game_phases.h"
#include "model/units/unit_desc.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"

namespace {

using plantest::kEnemyInfantry;
using plantest::kInfantry;
using plantest::PlanBoard;

// Scripts are optional here: host stays null until a test calls Script, and TearDown clears the
// hooks and deletes the host only in that case, before the board underneath is taken down.
class CountryPlan : public PlanBoard {
protected:
    void TearDown() override {
        if (host) {
            host->doString("aiInvasion = nil aiDefence = nil");
            DeleteGameLuaVM();
        }
        PlanBoard::TearDown();
    }
    // Runs the script's hooks through the policy.
    void Script(const char* text) {
        host = EnsureGameLuaVM();
        ASSERT_NE(host, nullptr);
        host->doString(text);
        // The plans read stored answers, not the script itself, so the text has no effect until
        // the policy has run. No units are passed, which leaves the country hooks.
        policy.Run({});
    }
    enLuaVM* host = nullptr;
};

TEST_F(CountryPlan, ANewPlanCountsItsForcesAndTheDefaultController) {
    struct Case {
        const char* what;
        int32_t defaultSide;
        double ownForce, enemyForce;
    } cases[] = {
        {"no controller", 0, 0.0001, 0.0001},
        {"the own side by default", 1, 0.5001, 0.0001},
        {"the opponent by default", 2, 0.0001, 0.5001},
    };
    // Controlling the country by default adds 0.5 to that side's force on top of a base of 0.0001.
    // The force ratio does not see this: it compares hit points, each side starting from 1, and so
    // stays at saturate(1) = 0.5.
    for (const Case& c : cases) {
        neutral->capitalOwnerSide = c.defaultSide;
        ai2Plan plan(Analyse(), *neutral);
        EXPECT_NEAR(plan.ownForce, c.ownForce, 1e-12) << c.what;
        EXPECT_NEAR(plan.enemyForce, c.enemyForce, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(plan.forceRatio, 0.5) << c.what << ": saturate(1 / 1)";
        EXPECT_DOUBLE_EQ(plan.blend, 0.5) << c.what << ": neither side controls it";
        EXPECT_DOUBLE_EQ(plan.balance, 0.5);
        EXPECT_EQ(plan.invasion, 0);
        EXPECT_EQ(plan.rangeClassOpen, (std::array<uint8_t, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    }
}

TEST_F(CountryPlan, ControlSetsTheBlendWhateverTheHitPointsAndADisclosureRaisesIt) {
    gametest::AddUnit(game, kInfantry, 5, {2, 4});
    gametest::AddUnit(game, kInfantry, 6, {2, 6});
    gametest::AddUnit(game, kEnemyInfantry, 4097, {16, 4});
    ai2PlanBoard& b = Analyse();
    ai2Plan held(b, *own);
    // The blend depends only on who controls the country: 0.25 for the own side, 0.75 for the
    // opponent, 0.5 for neither.
    EXPECT_DOUBLE_EQ(held.blend, 0.25);
    // Two infantry of 10 hit points plus the starting 1 make 21. The enemy unit stands in another
    // country, so its side keeps 1, and saturate(21) is 1 - 0.5 / 21.
    EXPECT_DOUBLE_EQ(held.forceRatio, 1.0 - 0.5 / 21.0) << "21 hit points against 1";
    // The terms are the units' 20, the guerilla money times 1.33 (none here), 0.5 for control and
    // the base.
    EXPECT_NEAR(held.ownForce, 20.0 + 1.33 * 0 + 0.5 + 0.0001, 1e-9);
    ai2Plan lost(b, *opponent);
    EXPECT_DOUBLE_EQ(lost.blend, 0.75);
    neutral->disclosureMoney = 12;
    ai2Plan secret(b, *neutral);
    // Disclosing moves the blend from 0.5 to 0.75 and adds the disclosure money to the own force:
    // 12 + 0.0001. A second call changes nothing, so the money cannot be counted twice.
    secret.MarkDisclosed();
    EXPECT_DOUBLE_EQ(secret.blend, 0.75);
    EXPECT_NEAR(secret.ownForce, 12.0001, 1e-12);
    secret.MarkDisclosed();
    EXPECT_NEAR(secret.ownForce, 12.0001, 1e-12) << "disclosed once";
}

TEST_F(CountryPlan, PrioritiesKeepTheirFloorsUnlessTheScriptForbids) {
    game.SetModeFlags(kModeTraining);  // a local game
    ai2Plan local(Analyse(), *neutral);
    EXPECT_DOUBLE_EQ(local.ownPriority, 5.0);
    EXPECT_DOUBLE_EQ(local.enemyPriority, 5.0);
    game.SetModeFlags(0);
    // The training flag lifted the floor to 5 and hid the formula. Without it, 1 - 2 x guerilla
    // money shows through: 1 with no money, and -17 raised to 0 with 9.
    EXPECT_DOUBLE_EQ(local.ComputeEnemyPriority(), 1.0) << "a network game: at least 0";
    neutral->guerillaMoney = 9;
    EXPECT_DOUBLE_EQ(local.ComputeEnemyPriority(), 0.0) << "1 - 2 x 9, floored at 0";
    EXPECT_DOUBLE_EQ(local.ComputeOwnPriority(), 5.0);

    neutral->allianceSide = 1;  // an untouched secret ally of the own side
    EXPECT_DOUBLE_EQ(local.ComputeOwnPriority(), 0.0001);
    // The alliance is undone first, so that the drop after the script can only come from the
    // script.
    neutral->allianceSide = 0;
    Script("function aiInvasion(c) if c == 2 then aiMustNot() end end");
    EXPECT_DOUBLE_EQ(local.ComputeOwnPriority(), 0.0001);
    // The forbidden value replaces the formula instead of acting as a limit: this same priority
    // was 0.0 just before and is now 0.0001. The plan was built before the script ran, so the
    // priorities are worked out from the policy's current answers.
    EXPECT_DOUBLE_EQ(local.ComputeEnemyPriority(), 0.0001);
}

TEST_F(CountryPlan, AnEntryIntoAnUntouchedCountryRaisesItsGuerillas) {
    neutral->guerillaMoney = 4;
    Script("function aiInvasion(c) if c == 2 then aiMust() end end");
    ai2Plan plan(Analyse(), *neutral);
    const double before = plan.enemyForce;
    plan.DecideInvasion();
    EXPECT_EQ(plan.invasion, 1);
    // The guerillas count for the enemy once the country is entered: 4 x 1.33 = 5.32.
    EXPECT_NEAR(plan.enemyForce - before, 5.32, 1e-12);
    // Called after the invasion was decided, and still without effect, because the country is
    // untouched and no defence hook asks for it.
    plan.DecideDefenceMode();
    EXPECT_EQ(plan.defenceMode, 0) << "an untouched country is not defended";
}

TEST_F(CountryPlan, OnlyTheScriptMakesAnUntouchedCountryADefence) {
    Script("function aiDefence(c) if c == 2 then aiMust() end end");
    ai2Plan plan(Analyse(), *neutral);
    plan.DecideDefenceMode();
    EXPECT_EQ(plan.defenceMode, 1);
}

TEST_F(CountryPlan, WantedKindsByPlacementMode) {
    // Each row gives the kind, the placement mode, the defence flag and the answer. For kind 5,
    // mode 3 is open in either case, modes 1 and 2 only in defence, and mode 0 in neither.
    ai2Plan plan(Analyse(), *opponent);
    struct Case {
        int32_t kind, mode;
        uint8_t defence;
        bool wanted;
    } cases[] = {
        {5, 3, 0, true},  {0, 3, 0, true},  {5, 0, 0, false}, {5, 1, 0, false}, {5, 2, 0, false},
        {5, 1, 1, true},  {5, 2, 1, true},  {5, 0, 1, false}, {0, 1, 0, false}, {3, 0, 0, true},
    };
    for (const Case& c : cases) {
        plan.defenceMode = c.defence;
        EXPECT_EQ(plan.WantsKind(c.kind, c.mode), c.wanted) << "kind " << c.kind << " mode " << c.mode;
    }
    plan.defenceMode = 0;
    // Closing the range class is the only change from the last row, where kind 3 was wanted in
    // mode 0.
    plan.rangeClassOpen[2] = 0;  // kind 3 (the tank type) has range 2
    EXPECT_FALSE(plan.WantsKind(3, 0));
    ai2Plan untouched(*board, *neutral);
    EXPECT_FALSE(untouched.WantsKind(3, 0)) << "no set-up for an untouched country in mode 0";
}

TEST_F(CountryPlan, ARangeClassStaysOpenWhileTwoThirdsOfItsUnitsFired) {
    // The three units share range 2, so they are judged together in one class, at hexes (2, 2),
    // (2, 4) and (2, 6).
    for (int32_t id : {5, 6, 7}) gametest::AddUnit(game, 1, id, {2, 2 * id - 8});  // range 2
    ai2Plan plan(Analyse(), *own);
    gametest::RecordFire(game.GetMainHistory(), 5, 4097);
    // A class stays open when 0.66 x units is below the number that fired plus 0.0001. One of
    // three is too few; id 99 belongs to no unit and is left out of the count.
    plan.UpdateRangeClasses({5, 6, 7, 99});
    EXPECT_EQ(plan.rangeClassOpen[2], 0) << "0.66 x 3 = 1.98 is not below 1.0001";
    EXPECT_EQ(plan.rangeClassOpen[1], 1) << "no unit of range 1: 0 < 0.0001";
    gametest::RecordFire(game.GetMainHistory(), 6, 4097);
    // Unit 5's earlier fire is still in the history, so two have now fired and 1.98 is below
    // 2.0001. The class opens again: a closure is worked out anew on each update.
    plan.UpdateRangeClasses({5, 6, 7});
    EXPECT_EQ(plan.rangeClassOpen[2], 1);
}

TEST_F(CountryPlan, SaveDataIsTheTwoIdListsAndALoadKeepsTheUnitsThatExist) {
    ai2Plan empty(Analyse(), *neutral);
    XMemoryStream stream(kDefaultMemoryBlockSize);
    ASSERT_TRUE(empty.Save(stream));
    // Two empty lists are just their two counts, four bytes each.
    EXPECT_EQ(gametest::StreamBytes(stream), (std::vector<uint8_t>(8, 0)));

    gametest::AddUnit(game, kInfantry, 5, {2, 4});
    gametest::AddUnit(game, kEnemyInfantry, 4097, {16, 4});
    XMemoryStream saved(kDefaultMemoryBlockSize);
    // The layout is a count and its ids, first for the own units and then for the enemy's: {5, 77}
    // and {4097, 4200}. Ids 77 and 4200 have no unit on the board and are dropped on loading.
    for (int32_t w : {2, 5, 77, 2, 4097, 4200}) serial::WriteI32(saved, w);
    // Writing leaves the stream at its end; the load has to begin at the start.
    saved.Seek(0, 0);
    ai2Plan loaded(Analyse(), *neutral);
    ASSERT_TRUE(loaded.Load(saved));
    ASSERT_EQ(loaded.ownUnits.size(), 1u);
    ASSERT_EQ(loaded.enemyUnits.size(), 1u);
    EXPECT_EQ(loaded.ownUnits[0]->GetUnitId(), 5);
    EXPECT_TRUE(loaded.ownUnits[0]->IsOwn());
    EXPECT_EQ(loaded.ownUnits[0]->GetReadyTurn(), 1);
    EXPECT_EQ(loaded.enemyUnits[0]->GetUnitId(), 4097);
    EXPECT_FALSE(loaded.enemyUnits[0]->IsOwn());
    XMemoryStream again(kDefaultMemoryBlockSize);
    ASSERT_TRUE(loaded.Save(again));
    // Both counts shrink to 1 because the unknown ids are gone. The integers are little-endian, so
    // 4097, which is 0x1001, is written as 01 10 00 00.
    EXPECT_EQ(gametest::StreamBytes(again), (std::vector<uint8_t>{1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x10, 0, 0}));

    XMemoryStream cut(kDefaultMemoryBlockSize);
    // The count promises three ids but only one follows. The load must fail and also not keep the
    // id it could read, as the empty list below checks.
    for (int32_t w : {3, 5}) serial::WriteI32(cut, w);
    cut.Seek(0, 0);
    ai2Plan refused(*board, *neutral);
    EXPECT_FALSE(refused.Load(cut));
    EXPECT_TRUE(refused.ownUnits.empty());
}

TEST_F(CountryPlan, KindFieldsAreZeroForSeaKindsAndNeverWhereNothingLeads) {
    // A sea corner the land kinds cannot cross.
    for (int32_t y = 0; y <= 5; ++y)
        for (int32_t x = y & 1; x <= 5; x += 2) game.GetGrid().SetTerrain(x, y, 1);
    gametest::AddUnit(game, kEnemyInfantry, 4097, {16, 4});
    // No carriers for the own side: the walk alone decides.
    game.SetPurchaseRestriction(1, 0, 6, 0);
    // Types 6 and 10 are barred for the own side, so no land unit can count on being carried over
    // the water.
    game.SetPurchaseRestriction(1, 0, 10, 0);
    ai2Plan plan(Analyse(), *opponent);
    plan.BuildKindGrids();
    // One grid for each kind from 0 to 21, so a kind number is also an index.
    ASSERT_EQ(plan.kindGrids.size(), 22u);
    for (const ai2Grid& g : plan.kindGrids) {
        EXPECT_EQ(g.GetWidth(), 20);
        EXPECT_EQ(g.GetHeight(), 20);
    }
    // Only hexes whose x and y have the same parity exist on this board, which is why the loop
    // starts each row at y & 1.
    const ai2Grid& sea = *plan.GetKindGrid(9);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = y & 1; x < 20; x += 2) ASSERT_EQ(sea.At(x, y), 0);
    const int32_t mp = ai2KindMovePoints(0);
    // The expected values below use a literal 30, so the fixture's move points are pinned first.
    ASSERT_EQ(mp, 30);
    // Hex (0, 0) lies in the sea corner, where a land kind cannot stand. Its cost is the cap
    // scaled by the move points, 5052900.
    EXPECT_EQ(plan.GetKindGrid(0)->At(0, 0), 168430 * 30) << "unreachable: 168430 x MP(k)";
    EXPECT_LT(plan.GetKindGrid(0)->At(16, 4), 168430 * 30);
}

TEST_F(CountryPlan, MoneyOfThreeNowAndTwoNextTurnBuysPriceFourInOneTurn) {
    logic_getUnitDescP(0)->value = 4;
    // The order matters: all types are barred first and then type 0 is allowed again, leaving the
    // plan no other kind to choose.
    for (int32_t type = 0; type < 100; ++type) game.SetPurchaseRestriction(1, 0, type, 0);
    game.SetPurchaseRestriction(1, 1, 0, 0);  // only kind 0 may be bought
    own->bank = 10;
    gametest::AddUnit(game, kEnemyInfantry, 4097, {4, 4});  // in the own country, which it contests
    ai2Plan plan(Analyse(), *own);
    // A weight of 1 drops out of the product, so the expected value below can leave it out.
    plan.ownKindWeight = 1.0;
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    std::vector<ai2Resource*> block;
    // Three units of money now and two in the next turn: the running sum is 3 and then 5, so a
    // price of 4 is reached after one turn.
    for (int32_t turn : {0, 0, 0, 1, 1}) {
        money.push_back(std::make_unique<ai2MoneyResource>(true, own, kAiSlotGuerilla, turn));
        block.push_back(money.back().get());
    }
    double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    // Each call fills in two distances in turns, one for each part of the blend. The pairs differ
    // only in the flag given to the reach lookup, and the formula mixes both.
    plan.FindNearestTurns(a0, b0, 0, true, board->situation.GetOwnCountryReach(plantest::kOwnCountry, false, 0));
    plan.FindNearestTurns(a1, b1, 0, true, board->situation.GetOwnCountryReach(plantest::kOwnCountry, true, 0));
    // Beyond 15 turns the discounts would all be 0 and the comparisons below would hold for any
    // formula.
    ASSERT_LT(a0, 15.0) << "units bought in the country reach its hexes";
    // Repeats the plan's formula by hand. y mixes the two discounted distances by the plan's
    // blend, with the waiting turns added to both; beta, taken from the second pair, then weighs
    // that pair against the first.
    auto expected = [&](double turns) {
        auto y = [&](double a, double b) {
            return (1 - plan.blend) * ai2TurnDiscountUrgent(a + turns, 0.5) +
                   plan.blend * ai2TurnDiscountUrgent(b + turns, 0.5);
        };
        const double beta = ai2BlendWeightA(y(a1, b1));
        return plan.OwnNeed() * (beta * y(a1, b1) + (1 - beta) * y(a0, b0)) * ai2CoefCountry1(0);
    };
    int32_t kind = -1;
    const double value = plan.EvaluatePurchase(kind, block);
    EXPECT_EQ(kind, 0);
    EXPECT_DOUBLE_EQ(value, expected(1.0));
    // Shows that the wait really enters the result: the same purchase without it would have
    // another value.
    EXPECT_NE(value, expected(0.0));

    logic_getUnitDescP(0)->value = 6;
    // Five units cannot pay 6. The value is 0 and the kind is reset, so a caller cannot go on with
    // the kind from the call before.
    EXPECT_EQ(plan.EvaluatePurchase(kind, block), 0.0);
    EXPECT_EQ(kind, kAiNoKind);
}

TEST_F(CountryPlan, LustAndFearGrowTowardEitherEndOfTheBalance) {
    gametest::AddUnit(game, kInfantry, 5, {2, 4});
    ai2Plan plan(Analyse(), *own);
    const ai2RealUnit& u = *Own(5);
    // The balance is written directly, to test the two functions apart from the forces that
    // normally produce it.
    plan.balance = 0.5;
    EXPECT_DOUBLE_EQ(plan.GetLust(u), 1.0);
    EXPECT_DOUBLE_EQ(plan.GetFear(u), 1.0);
    // Fear grows faster than lust as the balance rises: at 0.75 it has doubled while lust is at
    // 1.5.
    plan.balance = 0.75;
    EXPECT_DOUBLE_EQ(plan.GetLust(u), 1.5);
    EXPECT_DOUBLE_EQ(plan.GetFear(u), 2.0);
    plan.balance = 0.0;
    // A division by this balance would give infinity, so the test asks only for a finite result,
    // not a particular one.
    EXPECT_TRUE(std::isfinite(plan.GetLust(u))) << "a plan with nothing of its own";
}

TEST_F(CountryPlan, EvaluationMakesTargetsOnlyWhereThereIsSomethingToDo) {
    gametest::AddUnit(game, kInfantry, 5, {12, 4});
    gametest::AddUnit(game, kEnemyInfantry, 4097, {16, 4});
    gametest::AddUnit(game, kEnemyInfantry, 4098, {18, 6});
    // One analysis serves the three plans below. They borrow the same unit objects, so each plan
    // releases its resources at the end of its block before the next one takes them.
    ai2PlanBoard& b = Analyse();
    {
        ai2Plan untouched(b, *neutral);
        untouched.AddResource(*Own(5));
        // Defence is forced on to show that it does not outweigh the country being untouched.
        untouched.defenceMode = 1;
        untouched.Evaluate();
        EXPECT_TRUE(untouched.GetTargets().empty()) << "an untouched country, even in defence";
        untouched.ReleaseAllResources();
    }
    {
        ai2Plan defence(b, *opponent);
        defence.AddResource(*Own(5));
        defence.AddResource(*Enemy(4097));
        defence.defenceMode = 1;
        defence.Evaluate();
        // In defence the plan makes a single target for the country as a whole instead of separate
        // contest and holding targets.
        ASSERT_EQ(defence.GetTargets().size(), 1u);
        const ai2Target& whole = *defence.GetTargets()[0];
        EXPECT_DOUBLE_EQ(whole.lustFactor, 0.2);
        EXPECT_DOUBLE_EQ(whole.zealFactor, 4.0);
        EXPECT_EQ(whole.ownUnits.size(), 1u);
        // The plan can be asked which target holds a resource, and it answers with the very object
        // in its list.
        EXPECT_EQ(defence.GetTargetOf(*Own(5)), &whole);
        defence.ReleaseAllResources();
    }
    {
        ai2Plan contest(b, *opponent);
        contest.AddResource(*Own(5));
        contest.AddResource(*Enemy(4097));
        contest.AddResource(*Enemy(4098));
        opponent->bank = 5;
        contest.Evaluate();
        // The first target is read by index below, so the test stops here if there are too few.
        ASSERT_GE(contest.GetTargets().size(), 2u) << "a contest target and a holding target";
        const ai2Target& area = *contest.GetTargets()[0];
        EXPECT_EQ(area.isArea, 1);
        EXPECT_DOUBLE_EQ(area.weight, 2.25);
        EXPECT_DOUBLE_EQ(area.minValue(), 3.0);
        auto in = [&](XPOS p) {
            return std::find(area.areaHexes.begin(), area.areaHexes.end(), p) != area.areaHexes.end();
        };
        EXPECT_FALSE(in({16, 4})) << "an enemy stands there";
        // Hex (17, 5) borders both (16, 4) and (18, 6). A hex beside two enemies is left out of
        // the area, while (15, 5), beside only the first, stays in.
        EXPECT_FALSE(in({17, 5})) << "it touches both enemies";
        EXPECT_TRUE(in({15, 5})) << "it touches one";
        EXPECT_TRUE(in({14, 14}));
        contest.ReleaseAllResources();
    }
}

TEST_F(CountryPlan, TheDumpWritesTheHeaderAndLabelsTheCountry) {
    // The training flag gives both priorities their floor of 5, which fixes the "5.0-5.0" in the
    // label.
    game.SetModeFlags(kModeTraining);
    gametest::RecordingView view;
    // Debug events go only to a view that shows the AI's thoughts; without this the list would
    // stay empty.
    view.showAI = true;
    gametest::AddUnit(game, kInfantry, 5, {8, 4});
    ai2Plan plan(Analyse(), *neutral);
    // With both strengths at zero, the dump sends the country's label to the view and writes no
    // log lines.
    plan.ownStrength = 0.0;
    plan.enemyStrength = 0.0;
    plan.Dump();
    EXPECT_TRUE(log.empty()) << "no strength: only the short label";
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].executor, CountryUid(2));
    EXPECT_EQ(view.events[0].text, "2(5.0-5.0) 0.50");

    // Any strength above zero is enough for the full dump: a header with both sides' figures, then
    // a line naming the units.
    plan.ownStrength = 0.0001;
    plan.enemyStrength = 0.0001;
    plan.AddResource(*Own(5));
    plan.Dump();
    EXPECT_EQ(log, "2(5.0-5.0)I 0.50 : 10.0(0.0) vs 0.0(0.0)\nLB(5) vs \n");
    // The next check looks at the start of the log, so the first dump has to be removed.
    log.clear();
    plan.invasion = 1;
    plan.Dump();
    // The eleventh character is a space where the first dump had its "I", which marks a country
    // that is not being invaded.
    EXPECT_EQ(log.substr(0, 11), "2(5.0-5.0) ") << "no I while invading";
    plan.ReleaseAllResources();
}

}  // namespace
