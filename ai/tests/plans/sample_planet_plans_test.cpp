// The country plans of the sample planet's game against the computer: made by a management pass,
// given the units that stand in their countries, saved, loaded into a fresh player, saved again
// and dumped, byte for byte and line for line the same.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/base/ai_utilities.h"
#include "ai/strategy/ai2_player.h"
#include "ai/strategy/plan_manager.h"
#include "ai/tests/sample_planet_fixture.h"
#include "core/base/streams/memory_stream.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "model/tests/game_test_support.h"

namespace {

class SamplePlanetPlans : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(planet.ready);
        XLocalGameOptions options;
        options.modeFlags = kModeSingle;
        ASSERT_TRUE(StartLocalGame(game, copy, "versus_ai.scl", options));
        ASSERT_TRUE(copy);
        SetAiLogSink([this](const std::string& line) { log += line; });
    }
    void TearDown() override { SetAiLogSink(nullptr); }
    // The dump's lines that list units and money (the headers carry the pass's decisions, which a
    // loaded plan has not made).
    std::vector<std::string> UnitLines() {
        std::vector<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.find(" : ") == std::string::npos && line.find("vs ") != std::string::npos) lines.push_back(line);
        log.clear();
        return lines;
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture capture{dir.str()};
    aitest::SamplePlanet planet{dir};
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    std::string log;
};

TEST_F(SamplePlanetPlans, TheOpeningsPlansSaveLoadAndDumpTheSame) {
    XAI2 ai(*copy);
    ai2PlanManager& manager = ai.GetPlanManager();
    manager.PreparePlans();
    manager.RunManagement();
    ASSERT_FALSE(manager.GetCountryPlans().empty());
    EXPECT_NE(manager.GetDummyPlan(), nullptr) << "every pass ends with the catch-all plan";
    EXPECT_FALSE(manager.GetAviaPlans().empty());
    for (const auto& plan : manager.GetCountryPlans()) {
        ASSERT_EQ(plan->kindGrids.size(), 22u);
        EXPECT_TRUE(plan->kindGrids[0].HasSize(copy->GetGrid().GetWidth(), copy->GetGrid().GetHeight()));
        EXPECT_GE(plan->OwnNeed(), 0.0001);
    }
    // The pass gave units to the country plans; a saved plan keeps its units only, so the money
    // and purchases leave before the dump that the loaded plans must repeat.
    int32_t given = 0;
    for (const auto& plan : manager.GetCountryPlans()) {
        given += static_cast<int32_t>(plan->ownUnits.size() + plan->enemyUnits.size());
        for (ai2MoneyResource* m : std::vector<ai2MoneyResource*>(plan->ownMoney)) plan->RemoveResource(*m);
        for (ai2MoneyResource* m : std::vector<ai2MoneyResource*>(plan->enemyMoney)) plan->RemoveResource(*m);
        for (ai2MyVirtualUnit* u : std::vector<ai2MyVirtualUnit*>(plan->purchases)) plan->RemoveResource(*u);
    }
    ASSERT_GT(given, 0);
    log.clear();
    ai.DumpPlans();
    EXPECT_NE(log.find("\nCountries Plans:\n"), std::string::npos);
    EXPECT_NE(log.find("\nAvia Plans:\n"), std::string::npos);
    const std::vector<std::string> dumped = UnitLines();
    EXPECT_FALSE(dumped.empty());

    XMemoryStream saved(kDefaultMemoryBlockSize);
    ASSERT_TRUE(ai.Save(saved));
    const std::vector<uint8_t> bytes = gametest::StreamBytes(saved);
    XAI2 fresh(*copy);
    ASSERT_TRUE(fresh.Load(saved));
    EXPECT_EQ(fresh.GetPlanManager().GetCountryPlans().size(), manager.GetCountryPlans().size());
    XMemoryStream again(kDefaultMemoryBlockSize);
    ASSERT_TRUE(fresh.Save(again));
    EXPECT_EQ(gametest::StreamBytes(again), bytes);
    log.clear();
    fresh.DumpPlans();
    EXPECT_EQ(UnitLines(), dumped);
}

TEST_F(SamplePlanetPlans, ThePassLogsItsThirteenStepsOnceInOrder) {
    XAI2 ai(*copy);
    ai2PlanManager& manager = ai.GetPlanManager();
    manager.PreparePlans();
    log.clear();
    manager.RunManagement();
    const std::vector<std::string> steps = {
        "Start Is Done", "Units Are Collected", "Script Guidance Is Done", "Precalculation Is Done",
        "Processing SA Is Done", "PreliminaryDistributeResources Is Done", "Plans Are Updated",
        "Internal Resources Distribution Is Done", "Scheduling Purchases Is Done",
        "Transport Precalculations Are Done", "Distributing Transports Is Done",
        "Distributing New Transports Is Done", "Management Is Closed"};
    // Each line: the step, then its milliseconds in brackets ("(12)" or, with searches, "(12-3)").
    size_t from = 0;
    for (const std::string& step : steps) {
        const size_t at = log.find(step + "(", from);
        ASSERT_NE(at, std::string::npos) << step << " missing or out of order";
        EXPECT_EQ(log.find(step + "(", at + 1), std::string::npos) << step << " written twice";
        const size_t close = log.find(')', at);
        ASSERT_NE(close, std::string::npos);
        const std::string ms = log.substr(at + step.size() + 1, close - at - step.size() - 1);
        EXPECT_FALSE(ms.empty());
        EXPECT_EQ(ms.find_first_not_of("0123456789-"), std::string::npos) << step << ": " << ms;
        from = close;
    }
    const auto& recorded = manager.GetLastPassSteps();
    ASSERT_EQ(recorded.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(recorded[i].first, steps[i]);
    EXPECT_NE(log.find("Main Calculation("), std::string::npos);
}

}  // namespace
