/*
 * Checks a player's starting values, copying, name limits and the link between faction and side,
 * on plain objects without a game. A player's side follows from SetFaction, and a clone takes over
 * only part of the state.
 */
#include <gtest/gtest.h>

#include "model/player.h"

namespace {

TEST(Player, NewPlayer) {
    XPlayer p;
    EXPECT_EQ(p.computer, 0);
    EXPECT_EQ(p.counter1, 100);
    EXPECT_EQ(p.flags, 0);
    EXPECT_EQ(p.counter2, 0);
    EXPECT_EQ(p.counter4, 0);
    EXPECT_EQ(p.spare, 0);
    EXPECT_TRUE(p.GetName().empty());
    EXPECT_TRUE(p.commanders.empty());
}

// Each field gets a value different from a new player's, so a copied field can be told from one
// left at its default: counter1 is 7 here but 100 in the clone.
TEST(Player, CloneOfASide2ComputerPlayerKeepsAll31Characters) {
    XPlayer p;
    p.SetFaction(0);
    p.computer = 1;
    p.flags = 0xC0;
    p.counter1 = 7;
    p.counter2 = 8;
    p.counter3 = 9;
    p.commanders = {1, 2};
    const std::wstring name(31, L'q');
    p.SetName(name);
    auto c = p.Clone();
    EXPECT_EQ(c->GetName(), name);
    EXPECT_EQ(c->GetSide(), 2);
    EXPECT_EQ(c->GetFaction(), 0);
    EXPECT_EQ(c->computer, 1);
    EXPECT_EQ(c->flags, 0xC0);
    EXPECT_EQ(c->counter2, 8);
    EXPECT_EQ(c->counter3, 9);
    EXPECT_EQ(c->counter1, 100) << "not copied";
    EXPECT_TRUE(c->commanders.empty());
}

TEST(Player, NamesAreCutToTheField) {
    XPlayer p;
    p.SetName(std::wstring(40, L'z'));
    EXPECT_EQ(p.GetName().size(), 31u);
    // The explicit length keeps the null character and the letters after it in the argument, so it
    // is SetName's result that ends at the null.
    p.SetName(std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(p.GetName(), L"ab");
}

TEST(Player, FactionGivesTheSide) {
    XPlayer p;
    p.SetFaction(1);
    EXPECT_EQ(p.GetSide(), 1);
    p.SetFaction(0);
    EXPECT_EQ(p.GetSide(), 2);
    // The side stays 2 from the call before.
    p.SetFaction(5);
    EXPECT_EQ(p.GetFaction(), 5);
    EXPECT_EQ(p.GetSide(), 2) << "other factions leave the side";
}

TEST(Player, ComputerOpponentNamesCompareExactly) {
    EXPECT_TRUE(IsAIOpponentName(kAIOpponentNames[0]));
    EXPECT_TRUE(IsAIOpponentName(kAIOpponentNames[1]));
    EXPECT_FALSE(IsAIOpponentName("oren_ai"));
    EXPECT_FALSE(IsAIOpponentName("Oren_AI "));
    EXPECT_FALSE(IsAIOpponentName(""));
}

}  // namespace
