// Which turn indicators the header shows in a network game and in a replay.
#include "ingame/network/turn_indicators.h"

#include <gtest/gtest.h>

namespace {

using C = XIndicatorChange;

struct NetworkCase {
    bool localToMove, showMovement, godMode;
    C yourTurn, opponentTurn;
};

TEST(TurnIndicatorsTest, NetworkGameTable) {
    const NetworkCase cases[] = {
        {true, false, false, C::kShow, C::kHide},
        // The opponent's finished turn is being shown: not yet the local side's turn.
        {true, true, false, C::kHide, C::kShow},
        {false, false, false, C::kHide, C::kShow},
        {false, true, false, C::kHide, C::kShow},
        // Developer mode never adds "your turn" but leaves a shown one.
        {true, false, true, C::kLeave, C::kHide},
        {false, false, true, C::kHide, C::kShow},
    };
    for (const NetworkCase& c : cases) {
        const XTurnIndicatorChanges got = NetworkTurnIndicators(c.localToMove, c.showMovement, c.godMode);
        EXPECT_EQ(got.yourTurn, c.yourTurn) << c.localToMove << c.showMovement << c.godMode;
        EXPECT_EQ(got.opponentTurn, c.opponentTurn) << c.localToMove << c.showMovement << c.godMode;
    }
}

TEST(TurnIndicatorsTest, ReplayFollowsSideOne) {
    struct Case {
        bool side1ToMove, godMode;
        C yourTurn, opponentTurn;
    } const cases[] = {
        {true, false, C::kShow, C::kHide},
        {false, false, C::kHide, C::kShow},
        {true, true, C::kLeave, C::kHide},
        {false, true, C::kHide, C::kShow},
    };
    for (const Case& c : cases) {
        const XTurnIndicatorChanges got = ReplayTurnIndicators(c.side1ToMove, c.godMode);
        EXPECT_EQ(got.yourTurn, c.yourTurn) << c.side1ToMove << c.godMode;
        EXPECT_EQ(got.opponentTurn, c.opponentTurn) << c.side1ToMove << c.godMode;
    }
}

}  // namespace
