#pragma once
// A small authored map for the plans: 20 x 20 hexes of open land split into three countries, the
// own side's on the left (ids 1, x 0..5), an untouched neutral in the middle (2, x 6..13) and the
// opponent's on the right (3, x 14..19), none with money, with the player's analysis and a board
// on top.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/plan_board.h"
#include "model/countries/country.h"
#include "model/tests/game_test_support.h"

namespace plantest {

inline constexpr int32_t kOwnCountry = 1;
inline constexpr int32_t kNeutralCountry = 2;
inline constexpr int32_t kOpponentCountry = 3;
// Test unit types: 0 infantry of the own faction (kind 0), 13 the opponent's infantry (kind 0),
// 6 the land transport (kind 6), 12 the aircraft carrier (kind 11), 11 the fighter (kind 12).
inline constexpr int32_t kInfantry = 0;
inline constexpr int32_t kEnemyInfantry = 13;

class PlanBoard : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        own = gametest::AddCountry(game, kOwnCountry, 0, 0, 5, 19, {2, 10});
        neutral = gametest::AddCountry(game, kNeutralCountry, 6, 0, 13, 19, {10, 10});
        opponent = gametest::AddCountry(game, kOpponentCountry, 14, 0, 19, 19, {16, 10});
        // No money anywhere unless a test gives some.
        for (XCountry* c : {own, neutral, opponent}) {
            c->SetMoneyParameters({});
            c->bank = 0;
        }
        Hold(*own, 1);
        Hold(*opponent, 2);
        gametest::RebuildHexLists(game);
        SetAiLogSink([this](const std::string& line) { log += line; });
    }
    void TearDown() override {
        SetAiLogSink(nullptr);
        board.reset();
        situation.reset();
        ResetUnitDescs();
    }
    // A disclosed ally of the side that holds its capital.
    static void Hold(XCountry& c, int32_t side) {
        c.allianceSide = side;
        c.disclosed = 1;
        c.capitalOwnerSide = side;
    }
    // The analysis of the game as it stands, as a management pass makes it, and a board on it.
    ai2PlanBoard& Analyse() {
        board.reset();
        situation.reset();
        ownUnits.clear();
        opponentUnits.clear();
        resources.clear();
        helpers = std::make_unique<ai2MapHelpers>(game);
        situation = std::make_unique<ai2Situation>(game, *helpers, tables, policy);
        helpers->CollectOwnRealUnits(ownUnits);
        helpers->CollectOpponentRealUnits(opponentUnits);
        for (const auto& u : ownUnits) resources.push_back(u.get());
        for (const auto& u : opponentUnits) resources.push_back(u.get());
        ai2Situation& s = *situation;
        s.SetThreat(pathFinder.GetDanger());
        s.BuildDangerCosts(s.GetThreat());
        s.ResetMasks();
        s.MapTargetCountries({});
        s.MarkNarrowBorders();
        s.IndexUnitsByCountry(resources);
        s.BuildCountryReachMaps();
        const ai2ResourceList copy = resources;
        s.BuildResourceReachMaps(copy);
        s.ChooseGuerillaHexes();
        s.BuildHexCategories();
        s.BuildAirHopTables({});
        s.IndexUnitsNearCapitals(resources);
        board = std::make_unique<ai2PlanBoard>(game, *helpers, s, pathFinder, policy);
        board->planGrid.Reset(20, 20);
        return *board;
    }
    ai2RealUnit* Own(int32_t id) const {
        for (const auto& u : ownUnits)
            if (u->GetUnitId() == id) return u.get();
        return nullptr;
    }
    ai2RealUnit* Enemy(int32_t id) const {
        for (const auto& u : opponentUnits)
            if (u->GetUnitId() == id) return u.get();
        return nullptr;
    }

    XGameData game;
    XCountry* own = nullptr;
    XCountry* neutral = nullptr;
    XCountry* opponent = nullptr;
    ai2Tables tables{0};
    ai2ScriptPolicy policy{game, tables};
    ai2PathFinder pathFinder{game};
    std::unique_ptr<ai2MapHelpers> helpers;
    std::unique_ptr<ai2Situation> situation;
    std::unique_ptr<ai2PlanBoard> board;
    std::vector<std::unique_ptr<ai2RealUnit>> ownUnits;
    std::vector<std::unique_ptr<ai2RealUnit>> opponentUnits;
    ai2ResourceList resources;
    std::string log;
};

}  // namespace plantest
