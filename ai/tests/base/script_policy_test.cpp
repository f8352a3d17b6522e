// The scenario script's guidance: the hooks run per country and per unit in the game's script
// host, and their answers stored for the plans.
#include "ai/base/script_policy.h"

#include <gtest/gtest.h>

#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "core/base/user_data/log.h"
#include "core/tests/support/log_capture.h"
#include "model/countries/country.h"
#include "model/tests/game_test_support.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"

namespace {

class ScriptPolicy : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        // The model turns the script's type numbers into kinds through this mapper, which is
        // global and so is taken out again in TearDown.
        SetAIKindMapper(&ai2KindToTypeIndex);
        host = EnsureGameLuaVM();
        ASSERT_NE(host, nullptr);
        gametest::SetUpBoard(game, 20, 20, 2);
        two = gametest::AddCountry(game, 2, 0, 0, 9, 9, {4, 4});
        four = gametest::AddCountry(game, 4, 10, 0, 19, 9, {14, 4});
        // A second argument of 1 permits the type. With every type up to 42 allowed, a forbidden
        // purchase in these tests can only come from the script.
        for (int32_t type = 0; type < 43; ++type) game.SetPurchaseRestriction(1, 1, type, 0);
    }
    void TearDown() override {
        // The hooks are globals of the shared host, so they are cleared while the host still
        // exists, and only then is it deleted.
        host->doString("aiDisclosure = nil aiInvasion = nil aiUnit = nil aiMustBuyOnDeployment = nil");
        DeleteGameLuaVM();
        SetAIKindMapper(nullptr);
        ResetUnitDescs();
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    enLuaVM* host = nullptr;
    XGameData game;
    XCountry* two = nullptr;
    XCountry* four = nullptr;
    ai2Tables tables{0};
};

TEST_F(ScriptPolicy, CountryHooksAnswerPerCountryAndForNone) {
    // The host's script errors are engine lines.
    const bool engineLines = gLogEngine;
    // Without engine lines a script error would not be logged, and the check for zero errors
    // further down would prove nothing.
    gLogEngine = true;
    host->doString(
        "function aiDisclosure(c) if c == 4 then aiMust() end end "
        "function aiInvasion(c) if c == 0 then aiMustNot() end end "
        "function aiMustBuyOnDeployment(c) if c == 2 then aiMustBuy(5, 1) aiMustNotBuy(12) end end");
    ai2ScriptPolicy policy(game, tables);
    // Run stores the answers, so the hooks must be defined before it. An empty unit list leaves
    // only the country hooks to ask.
    policy.Run({});
    EXPECT_TRUE(policy.Must(ai2ScriptPolicy::kDisclosure, four));
    EXPECT_FALSE(policy.Must(ai2ScriptPolicy::kDisclosure, two));
    // A null country stands for the hooks' call with c == 0, kept apart from the answers for real
    // countries.
    EXPECT_TRUE(policy.MustNot(ai2ScriptPolicy::kInvasion, nullptr)) << "the answer for country 0";
    EXPECT_FALSE(policy.MustNot(ai2ScriptPolicy::kInvasion, two));
    EXPECT_FALSE(policy.Must(ai2ScriptPolicy::kDefence, two)) << "an undefined hook leaves no answer";
    EXPECT_EQ(log.Count("ERROR IN SCRIPT"), 0) << "hooks the scenario leaves out are not called";
    gLogEngine = engineLines;
    std::vector<XAIMustBuy> buy;
    policy.CopyMustBuyList(buy, two, 1);
    // The script gives the 5 and the 1; the -1 and 0 are what the entry holds for arguments it
    // left out.
    EXPECT_EQ(buy, (std::vector<XAIMustBuy>{{5, 1, -1, 0}}));
    // Cleared so that an empty list after the next call shows that nothing was copied for slot 0.
    buy.clear();
    policy.CopyMustBuyList(buy, two, 0);
    EXPECT_TRUE(buy.empty()) << "bought in the deployment slot only";
    EXPECT_TRUE(policy.IsPurchaseForbidden(11, two, 1)) << "type 12 is kind 11";
    EXPECT_FALSE(policy.IsPurchaseForbidden(11, two, 0));
    EXPECT_FALSE(policy.IsPurchaseForbidden(11, four, 1));
}

TEST_F(ScriptPolicy, UnitHooksSetTheUnitsCoefficients) {
    host->doString(
        "function aiUnit(u) "
        "  if u == 4099 then aiMustNot() aiSetFear(2) "
        "  elseif u == 4098 then aiSetLust(1.5) aiAddValue(10) aiHexAttraction(6, 8, 5, 3) "
        "  elseif u == 4097 then aiHexAttraction(500, 500) end "
        "end");
    // Run writes its results into these very objects, which is why they are built first and read
    // directly afterwards.
    ai2RealUnit a(gametest::AddUnit(game, 13, 4097, {2, 2}), false, false);
    ai2RealUnit b(gametest::AddUnit(game, 13, 4098, {4, 2}), false, false);
    ai2RealUnit c(gametest::AddUnit(game, 13, 4099, {6, 2}), false, false);
    ai2ScriptPolicy policy(game, tables);
    policy.Run({&a, &b, &c});
    // Forbidding a unit clears its usable flag but does not keep the same hook call from setting
    // its fear.
    EXPECT_EQ(c.usable, 0);
    EXPECT_EQ(c.fear, 2.0);
    EXPECT_EQ(c.lust, 1.0) << "unset coefficients keep their defaults";
    EXPECT_EQ(b.usable, 1);
    EXPECT_EQ(b.lust, 1.5);
    EXPECT_EQ(b.addedValue, 10.0);
    EXPECT_EQ(b.GetValue(), 10.0 + 10.0) << "the type's value plus the script's";
    ASSERT_TRUE(policy.HasUnitRecord(b));
    const XIntGrid& grid = policy.GetUnitRecord(b);
    // The record holds a distance cost, not a bonus: the attracting hex itself is 0 and the cost
    // grows away from it.
    EXPECT_EQ(grid.At(6, 8), 0);
    EXPECT_EQ(grid.At(6, 10), 50) << "one step of 10, times the weight 5";
    // Three steps cost 30, times the weight 5. That is exactly the limit of 3 x 10, which still
    // counts as within reach.
    EXPECT_EQ(grid.At(6, 14), 150);
    EXPECT_EQ(grid.At(18, 18), 168430) << "beyond the cost limit of 3 x 10: capped";
    // Hex (500, 500) lies outside the 20 x 20 board, so unit 4097 gets no record at all.
    EXPECT_FALSE(policy.HasUnitRecord(a)) << "an attraction off the map is skipped";
}

}  // namespace
