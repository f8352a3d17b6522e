// A whole management pass on the authored map: the own transport ends with a plan, the own money
// buys units on free hexes of the paying country, and nothing is planned twice on one hex.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <set>
#include <utility>

#include "ai/base/kind_tables.h"
#include "ai/strategy/plan_manager.h"
#include "ai/strategy/plan_manager_tactics.h"
#include "ai/tactics/tactic.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/persona.h"
#include "model/links/scenario_link.h"

namespace {

using plantest::PlanBoard;

constexpr int32_t kPassLandTransport = 6;

// One management pass over the authored map as it stands, in the given phase.
class PassOnMap : public PlanBoard {
protected:
    // Runs the steps in the order they depend on each other: the phase and the analysis come
    // first, because Attach takes the helpers and the situation by reference. The log is cleared
    // after PreparePlans, so what the tests find in it was written by RunManagement. The returned
    // manager belongs to the fixture, and another RunPass replaces it, leaving the earlier
    // reference dangling.
    ai2PlanManager& RunPass(int32_t phase) {
        game.SetPhase(phase);
        Analyse();
        manager = std::make_unique<ai2PlanManager>(game);
        manager->Attach(*helpers, *situation, pathFinder, policy);
        manager->PreparePlans();
        log.clear();
        manager->RunManagement();
        return *manager;
    }
    void TearDown() override {
        // The manager was attached to objects of the base fixture, so it has to go before the base
        // tears them down.
        manager.reset();
        PlanBoard::TearDown();
    }
    std::unique_ptr<ai2PlanManager> manager;
};

TEST_F(PassOnMap, APassHandsEveryTransportToAPlanAndPlacesItsPurchasesApart) {
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    gametest::AddUnit(game, kPassLandTransport, 11, {2, 8});
    // The opponent's infantry at the border: the own country's plan wants defenders.
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5000, {7, 11});
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5001, {7, 13});
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5002, {16, 12});
    // Five times the price of kind 0, so several purchases are possible and the check for shared
    // hexes has something to compare.
    own->bank = 5 * ai2KindValue(0);
    ai2PlanManager& manager = RunPass(kPhaseDeployment);
    EXPECT_NE(log.find("Main Calculation("), std::string::npos);
    ASSERT_NE(manager.GetDummyPlan(), nullptr);
    for (ai2Resource* r : manager.GetResources()) {
        const ai2RealUnit* u = r->AsRealUnit();
        // The resource list also holds entries that are not units, for which AsRealUnit gives
        // null. Any owner satisfies the check, so a transport no country needs may also end in the
        // dummy plan.
        if (u && u->IsOwn() && ai2KindIsTransport(u->GetKind())) {
            EXPECT_NE(u->owner, nullptr) << "transport " << u->GetUnitId() << " belongs to no plan";
        }
    }
    // One set serves all the plans, so two different plans choosing the same hex are caught as
    // well as one plan choosing it twice.
    std::set<std::pair<int32_t, int32_t>> taken;
    size_t placed = 0;
    ai2PlanList plans;
    manager.GetPlans().Collect(plans);
    for (const ai2GenericPlan* plan : plans) {
        for (const ai2MyVirtualUnit* u : plan->purchases) {
            // Purchases without a hex have nothing to compare, and kind 12 is left out because
            // aircraft share the capital's hex by design.
            if (u->position == kNoPos || u->GetKind() == 12) continue;
            ++placed;
            EXPECT_TRUE(taken.insert({u->position.x, u->position.y}).second) << "two purchases share a hex";
            EXPECT_EQ(game.GetUnitAt(u->position), nullptr);
            EXPECT_EQ(game.GetCountryAt(u->position), u->GetCountry());
        }
    }
    // Without this count the loop would also pass if nothing had been bought.
    EXPECT_GT(placed, 0u) << "the bank buys units";
}

// A scenario's disclosure rules: n a turn, the first ones obliged or not.
class DisclosureRules : public XScenarioRules {
public:
    // The same n answers for the first and for further disclosures, so a test need not know which
    // of the two applies to its ally.
    DisclosureRules(int32_t n, bool obliged) : n_(n), obliged_(obliged) {}
    int32_t GetFirstDisclose() const override { return n_; }
    int32_t GetFurtherDisclose() const override { return n_; }
    bool IsFirstDisclosureObliged() const override { return obliged_; }

private:
    int32_t n_;
    bool obliged_;
};

// The neutral country as the own side's secret ally, one pass in the guerilla phase.
class SecretAlly : public PassOnMap {
protected:
    // Whether the pass chose the ally for disclosure.
    bool Pass(int32_t allowed, bool obliged, bool invaded) {
        // Allied to side 1 but not yet disclosed: this makes the neutral country a secret ally.
        // The money, the invaders and the rules must all be in place before RunPass, which
        // analyses the map and decides in one go.
        neutral->allianceSide = 1;
        neutral->disclosed = 0;
        neutral->disclosureMoney = invaded ? 0 : 20;
        gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
        if (invaded) {
            // Opponent infantry stands in the ally: no plan can hold it, at any safety factor.
            const XPOS hexes[] = {{8, 10}, {10, 10}, {10, 12}, {12, 10}};
            int32_t id = 5000;
            for (XPOS p : hexes) gametest::AddUnit(game, plantest::kEnemyInfantry, id++, p);
        }
        game.SetScenarioRules(std::make_unique<DisclosureRules>(allowed, obliged));
        const bool chosen = RunPass(kPhaseGuerilla).IsDisclosedThisTurn(plantest::kNeutralCountry);
        // The decision is read in two ways, from the manager and from the log line for country 2,
        // and both have to agree whether the ally was chosen or not.
        EXPECT_EQ(log.find("Disclose 2") != std::string::npos, chosen);
        return chosen;
    }
};

// Differs from the next test only in the number allowed, zero instead of one, so the limit alone
// makes the difference.
TEST_F(SecretAlly, IsNotDisclosedWhenTheRulesAllowNone) {
    EXPECT_FALSE(Pass(0, false, false));
}

TEST_F(SecretAlly, IsDisclosedWhenAllowedAndSafe) {
    EXPECT_TRUE(Pass(1, false, false));
}

TEST_F(SecretAlly, AnObligedDisclosureGivesUpOnAnAllyUnsafeAtEveryFactor) {
    EXPECT_FALSE(Pass(1, true, true));
    // Tells a refusal for lack of safety from one for any other reason, which the false result
    // alone could not do.
    EXPECT_NE(log.find("Country 2 is Unsafe for Disclosure"), std::string::npos);
}

TEST_F(PassOnMap, TheEntryMaskBarsUntouchedCountriesUntilTheirPlanInvades) {
    neutral->guerillaMoney = 5;
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    ai2PlanManager& manager = RunPass(kPhaseGuerilla);
    ai2Plan* neutralPlan = nullptr;
    for (const auto& plan : manager.GetCountryPlans())
        if (&plan->GetCountry() == neutral) neutralPlan = plan.get();
    ASSERT_NE(neutralPlan, nullptr);
    // The pass may have decided on an invasion itself, so the field is set by hand. BuildEntryMask
    // reads it when called, and no new pass is needed between the two masks.
    neutralPlan->invasion = 0;
    XByteGrid mask;
    manager.BuildEntryMask(mask);
    EXPECT_EQ(mask.At(XPOS{10, 10}), 1) << "an untouched country is closed to the units";
    EXPECT_EQ(mask.At(XPOS{2, 10}), 0) << "the own country is open";
    neutralPlan->invasion = 1;
    // The same mask object is filled again, so the call also has to clear the 1 it left at (10,
    // 10) the first time.
    manager.BuildEntryMask(mask);
    EXPECT_EQ(mask.At(XPOS{10, 10}), 0) << "a country its plan invades is open";
}

TEST_F(PassOnMap, AirPlansMadeAnewAfterCombatTakeTheListedCountriesAtTheLowestPriority) {
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    ai2PlanManager& manager = RunPass(kPhaseGuerilla);
    // Only the number of air plans is kept, not pointers to them, since the rebuild makes the
    // plans anew.
    const size_t before = manager.GetAviaPlans().size();
    ASSERT_GT(before, 0u);
    manager.RebuildAirPlans({plantest::kOwnCountry}, {});
    ASSERT_EQ(manager.GetAviaPlans().size(), before);
    for (const auto& plan : manager.GetAviaPlans()) {
        if (plan->GetCountry().id == plantest::kOwnCountry) {
            EXPECT_DOUBLE_EQ(plan->ownPriority, 0.001);
        } else {
            // The countries not listed must not receive the lowest priority, otherwise the list
            // would have no effect.
            EXPECT_NE(plan->ownPriority, 0.001);
        }
    }
    EXPECT_NE(manager.GetDummyPlan(), nullptr);
}

TEST_F(PassOnMap, TheSecondPassKnowsWhichCountryPlanHeldEachUnitInTheFirst) {
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5000, {7, 11});
    ai2PlanManager& manager = RunPass(kPhaseGuerilla);
    // Looks the unit up by its id on each call, because a pointer taken before Reset may not be
    // used after it.
    auto unit10 = [&]() -> ai2RealUnit* {
        for (ai2Resource* r : manager.GetResources())
            if (ai2RealUnit* u = r->AsRealUnit(); u && u->GetUnitId() == 10) return u;
        return nullptr;
    };
    ASSERT_NE(unit10(), nullptr);
    // AsPlan gives null when the owner is not a country plan, so the assertion covers both a unit
    // without an owner and one held by another kind of plan.
    const ai2Plan* holder = unit10()->owner ? unit10()->owner->AsPlan() : nullptr;
    ASSERT_NE(holder, nullptr) << "a country plan holds the infantry after the first pass";
    // The number is copied out now, as the holder must not be read again once the manager is
    // reset.
    const int32_t country = holder->GetCountryId();
    EXPECT_EQ(manager.GetPreviousCountry(*unit10()), country);
    manager.Reset();
    game.SetPhase(kPhaseDeployment);
    manager.RunManagement();
    ASSERT_NE(unit10(), nullptr);
    EXPECT_EQ(manager.GetPreviousCountry(*unit10()), country) << "the record outlives the reset after combat";
}

TEST_F(PassOnMap, TheCombatStageReadsTheCountryPlansInOrderWithTheirWorth) {
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5000, {7, 11});
    ai2PlanManager& manager = RunPass(kPhaseGuerilla);
    ASSERT_EQ(manager.GetCountryPlans().size(), 3u);
    // A distinctive bonus on the middle of the three plans makes a wrong order visible: it has to
    // reappear at index 1 of the worths and nowhere else.
    manager.GetCountryPlans()[1]->ownPriorityBonus = 7.5;
    ai2PlanManagerTactics tactics(manager, game);
    const std::vector<ai2CountryPlanWorth> worths = tactics.GetCountryPlans();
    ASSERT_EQ(worths.size(), manager.GetCountryPlans().size());
    for (size_t i = 0; i < worths.size(); ++i) {
        const ai2Plan& plan = *manager.GetCountryPlans()[i];
        EXPECT_EQ(worths[i].country, &plan.GetCountry()) << "plan " << i;
        EXPECT_DOUBLE_EQ(worths[i].value, plan.ownPriority) << "plan " << i;
        EXPECT_DOUBLE_EQ(worths[i].valueBonus, plan.ownPriorityBonus) << "plan " << i;
        // The worth of a plan is the sum of its priority and its bonus, while GetCountryPlans
        // reports the two separately.
        EXPECT_DOUBLE_EQ(tactics.GetPlanWorth(&plan), plan.ownPriority + plan.ownPriorityBonus);
        EXPECT_EQ(tactics.GetAviaCountry(&plan), nullptr) << "a country plan is no air plan";
    }
    EXPECT_DOUBLE_EQ(worths[1].valueBonus, 7.5);
    for (const auto& plan : manager.GetAviaPlans())
        EXPECT_EQ(tactics.GetAviaCountry(plan.get()), &plan->GetCountry());
    // No plan is a valid argument: it has no air country and is worth 0.0, so a unit held by
    // nobody needs no special case.
    EXPECT_EQ(tactics.GetAviaCountry(nullptr), nullptr);
    EXPECT_DOUBLE_EQ(tactics.GetPlanWorth(nullptr), 0.0);
}

TEST_F(PassOnMap, AnAircraftThatFiredIsBoundToTheAirPlanOfItsBaseCountry) {
    constexpr int32_t kFighter = 11;
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    // The base is recorded as the country's uid, which ties the fighter to its own country's air
    // plan.
    gametest::AddUnit(game, kFighter, 20, own->capital)->baseId = own->GetUid();
    ai2PlanManager& manager = RunPass(kPhaseGuerilla);
    ai2RealUnit* fighter = nullptr;
    for (ai2Resource* r : manager.GetResources())
        if (ai2RealUnit* u = r->AsRealUnit(); u && u->GetUnitId() == 20) fighter = u;
    ASSERT_NE(fighter, nullptr);
    ai2PlanManagerTactics tactics(manager, game);
    // The rebuild comes before the binding, because it replaces the air plans and the fighter
    // needs one of the new ones. The opponent's country is the one listed, so its plan drops to
    // 0.001, as checked below.
    tactics.RebuildAviaPlans({fighter}, {plantest::kOpponentCountry});
    const ai2GenericPlan* bound = tactics.BindAirUnit(*fighter);
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(tactics.GetAviaCountry(bound), nullptr) << "the fighter serves an air plan";
    EXPECT_EQ(tactics.GetAviaCountry(bound)->id, plantest::kOwnCountry);
    // BindAirUnit not only returns the plan but also makes it the unit's owner.
    EXPECT_EQ(fighter->owner, bound);
    for (const auto& plan : manager.GetAviaPlans()) {
        if (plan->GetCountry().id == plantest::kOpponentCountry) {
            EXPECT_DOUBLE_EQ(plan->ownPriority, 0.001);
        }
    }
    // A country whose capital the side no longer holds is no base: its air plan binds nobody.
    own->capitalOwnerSide = 2;
    // With the capital in the hands of side 2 the fighter falls back to the dummy plan rather than
    // to null. The side is then restored, since the whole stage below needs the base again.
    EXPECT_EQ(tactics.BindAirUnit(*fighter), manager.GetDummyPlan());
    own->capitalOwnerSide = 1;

    // The whole stage: the fighter's record serves the air plan after the rebuild, and every
    // other own unit the plan that holds it.
    std::vector<ai2RealUnit*> ownUnits;
    std::vector<ai2RealUnit*> opponents;
    for (ai2Resource* r : manager.GetResources())
        if (ai2RealUnit* u = r->AsRealUnit()) (u->IsOwn() ? ownUnits : opponents).push_back(u);
    ai2Tactic tactic;
    int32_t refused = 0;
    // Each command goes straight into the game's history, and a result of 0 counts as a refusal.
    // The callback captures `game` and `refused` by reference, so both have to outlive the Run
    // call.
    tactic.Setup(game, [&](XBasicCmdPtr command) {
        const int result = AddToHistory(game, command, false);
        refused += result == 0 ? 1 : 0;
        return result;
    });
    tactic.Run(ownUnits, opponents, tactics);
    EXPECT_EQ(refused, 0);
    for (const ai2TacticUnit& u : tactic.Units()) {
        if (u.resource == fighter) {
            // For the fighter it is enough that its record names an air plan; the other records
            // must match the owner of their resource exactly.
            ASSERT_NE(tactics.GetAviaCountry(u.plan), nullptr);
        } else {
            EXPECT_EQ(u.plan, u.resource->owner) << "unit " << u.resource->GetUnitId();
        }
    }
}

}  // namespace
