/*
 * Checks how the computer player reads its country plans back from a stream. The first test feeds
 * broken streams, one per fresh game and player, to the player's Load and expects a refusal with
 * no plans kept. The second gives the plan manager a sound stream directly and follows the unit
 * ids in it until they are unit pointers, then until Reset drops the plan.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "ai/strategy/plan_manager.h"
#include "core/base/streams/memory_stream.h"
#include "model/serial_io.h"
#include "model/tests/game_test_support.h"

namespace {

struct BadState {
    const char* what;
    // Written in order as 32-bit words: the marker -200, the plan count, then for each plan a
    // country id and two unit lists, each a count followed by its ids.
    std::vector<int32_t> words;
    int extraBytes = 0;  // bytes cut off the end (negative) or added (positive)
};

// Saved states a damaged or hostile saved game could hold; each is refused and leaves the player
// as it was (no plans), so the game loads with a fresh computer player.
TEST(PlanManagerLoad, BadStatesAreRefusedAndChangeNothing) {
    const BadState cases[] = {
        {"wrong marker", {-201, 0}},
        {"no marker", {}},
        {"no count", {-200}},
        {"negative count", {-200, -1}},
        {"count of 255", {-200, 255}},
        {"huge count", {-200, 0x7FFFFFFF}},
        {"country that does not exist", {-200, 1, 9, 0, 0}},
        {"country id 0", {-200, 1, 0, 0, 0}},
        {"unit list past the end", {-200, 1, 3, 1000, 1}},
        {"negative unit count", {-200, 1, 3, -4, 0}},
        {"second list missing", {-200, 1, 3, 1, 5}},
        {"fewer plans than counted", {-200, 2, 3, 0, 0}},
        {"a plan cut inside an id", {-200, 1, 3, 1, 5, 0}, -2},
        {"bytes left over", {-200, 1, 3, 0, 0}, 3},
    };
    gametest::InstallUnitTypes();
    for (const BadState& c : cases) {
        XGameData game;
        gametest::SetUpBoard(game, 8, 8, 0);
        gametest::AddCountry(game, 3, 0, 0, 3, 3, {1, 1});
        XMemoryStream stream(kDefaultMemoryBlockSize);
        for (int32_t w : c.words) serial::WriteI32(stream, w);
        std::vector<uint8_t> bytes = gametest::StreamBytes(stream);
        // Six words make 24 bytes, so -2 leaves 22 and the last word is only half there.
        if (c.extraBytes < 0) bytes.resize(bytes.size() - static_cast<size_t>(-c.extraBytes));
        for (int i = 0; i < c.extraBytes; ++i) bytes.push_back(0);
        XMemoryStream input(kDefaultMemoryBlockSize);
        gametest::PutBytes(input, bytes);
        XAI2 ai(game);
        EXPECT_FALSE(ai.Load(input)) << c.what;
        EXPECT_TRUE(ai.GetPlanManager().GetCountryPlans().empty()) << c.what;
    }
    ResetUnitDescs();
}

TEST(PlanManagerLoad, AReadPlanKeepsItsUnitsUntilTheNextReset) {
    gametest::InstallUnitTypes();
    XGameData game;
    gametest::SetUpBoard(game, 8, 8, 0);
    gametest::AddCountry(game, 3, 0, 0, 3, 3, {1, 1});
    XMemoryStream stream(kDefaultMemoryBlockSize);
    // The manager's own part carries no marker: one plan, for country 3, with one own id (12) and
    // two enemy ids.
    for (int32_t w : {1, 3, 1, 12, 2, 4097, 4098}) serial::WriteI32(stream, w);
    stream.Seek(0, 0);
    // Both units must be in the game before Load, which looks the ids up.
    gametest::AddUnit(game, 13, 4097, {2, 2});
    gametest::AddUnit(game, 13, 4098, {3, 3});
    XAI2 ai(game);
    ai2PlanManager& manager = ai.GetPlanManager();
    ASSERT_TRUE(manager.Load(stream));
    ASSERT_EQ(manager.GetCountryPlans().size(), 1u);
    const ai2Plan& plan = *manager.GetCountryPlans()[0];
    EXPECT_EQ(plan.GetCountryId(), 3);
    ASSERT_EQ(plan.enemyUnits.size(), 2u) << "unit 12 names no unit and is skipped";
    EXPECT_EQ(plan.enemyUnits[0]->GetUnitId(), 4097);
    EXPECT_EQ(plan.enemyUnits[1]->GetUnitId(), 4098);
    EXPECT_TRUE(plan.ownUnits.empty());
    // The reference plan points into the manager's list, so it must not be read after this call.
    manager.Reset();
    EXPECT_TRUE(manager.GetCountryPlans().empty());
    ResetUnitDescs();
}

}  // namespace
