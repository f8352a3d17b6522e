/*
 * Exercises the AI's score squashing, its log sink and the debug events it sends to a view, using
 * plain values and a recording view instead of a game.
 */
#include "ai/base/ai_utilities.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/tests/game_test_support.h"

namespace {

TEST(AiUtilities, SaturateMapsScoresIntoTheUnitInterval) {
    // Inputs up to 1 are halved, negative ones too; above 1 the result is 1 - 0.5 / x, so 5 gives
    // 0.9.
    const std::pair<double, double> cases[] = {{0, 0},    {0.5, 0.25}, {1, 0.5},  {2, 0.75},
                                               {5, 0.9}, {-2, -1.0},  {1e9, 1 - 0.5e-9}};
    for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(ai2Saturate(in), out) << in;
}

TEST(AiUtilities, DebugLinesEndWithALineFeed) {
    std::vector<std::string> lines;
    SetAiLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(aiLog(""), 0);
    aiLog("Combat Starts");
    // The sink holds a reference to the local lines, so it must be gone before they are.
    SetAiLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"\n", "Combat Starts\n"}));
}

TEST(AiUtilities, DebugEventsReachOnlyAScreenThatShowsTheComputersThoughts) {
    XViewEvent event{};
    ai2ShowDebugEvent(event);  // no screen: nothing happens
    gametest::RecordingView view;
    ai2ShowDebugEvent(event);
    EXPECT_TRUE(view.events.empty()) << "ShowAI is off";
    view.showAI = true;
    ai2ShowDebugEvent(event);
    EXPECT_EQ(view.events.size(), 1u);
}

}  // namespace
