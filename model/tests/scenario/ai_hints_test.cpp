// The answers of the scenario's hooks to the computer player: their reset values, the last call
// winning, the buy lists the policy points them at and the kind index of unit types.
#include <gtest/gtest.h>

#include "model/scenario/ai_hints.h"

namespace {

class AIHintsTest : public ::testing::Test {
protected:
    // The hints live in one global object, so a test starts from a fresh value and leaves one
    // behind for the next.
    void SetUp() override { gAIHints = XAIHints{}; }
    void TearDown() override {
        gAIHints = XAIHints{};
        // With no mapper a type number is stored as it was given; a mapper left over would shift
        // the entries of later tests.
        SetAIKindMapper(nullptr);
    }
};

TEST_F(AIHintsTest, AHookThatCallsNothingLeavesTheResetValues) {
    aiMust();
    aiSetLust(4);
    aiAddValue(2);
    aiHexAttraction(3, 5, 1, 2);
    gAIHints.ResetAnswers();
    EXPECT_EQ(gAIHints.answer, 0);
    EXPECT_EQ(gAIHints.lust, 1.0);
    EXPECT_EQ(gAIHints.zeal, 1.0);
    EXPECT_EQ(gAIHints.fear, 1.0);
    EXPECT_EQ(gAIHints.addedValue, 0.0);
    EXPECT_EQ(gAIHints.attraction, kNoPos);
    EXPECT_EQ(gAIHints.attractionWeight1, 1.0) << "weights are not reset";
}

TEST_F(AIHintsTest, TheLastAnswerWins) {
    aiMust();
    aiMustNot();
    EXPECT_EQ(gAIHints.answer, -1);
    aiInitialPosAttraction();
    EXPECT_EQ(gAIHints.attraction, kAIInitialPosition);
    EXPECT_EQ(gAIHints.attractionWeight1, 5.0);
    EXPECT_EQ(gAIHints.attractionWeight2, 300.0);
}

TEST_F(AIHintsTest, BuyListsGoWhereThePolicyPointsThem) {
    aiMustBuy(7);
    // No list has been set, so the entry lands in spareMustBuy, with -1, -1 and 0 for the
    // arguments left out.
    EXPECT_EQ(gAIHints.spareMustBuy, (std::vector<XAIMustBuy>{{7, -1, -1, 0}}));
    std::vector<XAIMustBuy> buy;
    std::vector<int32_t> notBuy;
    gAIHints.SetBuyLists(&buy, &notBuy);
    SetAIKindMapper([](int32_t type) { return type + 100; });
    aiMustBuy(3, 1, 2, 3);
    aiMustNotBuy(4);
    EXPECT_EQ(buy, (std::vector<XAIMustBuy>{{103, 1, 2, 3}}));
    EXPECT_EQ(notBuy, (std::vector<int32_t>{104}));
    EXPECT_EQ(gAIHints.spareMustBuy.size(), 1u);
    gAIHints.SetBuyLists(nullptr, nullptr);
    aiMustNotBuy(5);
    // Detaching the lists sends the answers back to the spare lists, but the mapper is still in
    // force, so 5 is stored as 105.
    EXPECT_EQ(gAIHints.spareMustNotBuy, (std::vector<int32_t>{105}));
}

}  // namespace
