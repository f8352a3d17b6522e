/*
 * Checks how the AI turns waiting time into a weight and back. A discount falls exponentially with
 * the turns and drops to zero past a horizon; an urgency value can steepen the fall. The inverse
 * functions recover the turns, or report a "never" value for discounts too small to come from
 * within the horizon. The blend weights and the phase table are separate lookups.
 */
#include "ai/base/turn_discount.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ai/base/ai_constants.h"

namespace {

TEST(TurnDiscount, FallsByAQuarterPowerAndStopsAfterFifteenTurns) {
    EXPECT_DOUBLE_EQ(ai2TurnDiscount(0), 1.0);
    EXPECT_DOUBLE_EQ(ai2TurnDiscount(4), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(ai2TurnDiscount(15), std::exp(-3.75));
    // Turn 15 itself still counts, at exp(-3.75); anything beyond it is cut to exactly 0.
    EXPECT_EQ(ai2TurnDiscount(15.5), 0.0);
    EXPECT_EQ(ai2TurnDiscount(1000), 0.0);
}

TEST(TurnDiscount, ANonPositiveUrgencyFallsFaster) {
    EXPECT_DOUBLE_EQ(ai2TurnDiscountUrgent(2, 0.5), std::exp(-0.5));
    // From 0 downwards the exponent is multiplied by 1.4 - 0.8 x urgency, so -1 gives 2.2; a
    // positive urgency leaves the plain discount.
    EXPECT_DOUBLE_EQ(ai2TurnDiscountUrgent(2, 0.0), std::exp(-0.5 * 1.4));
    EXPECT_DOUBLE_EQ(ai2TurnDiscountUrgent(2, -1.0), std::exp(-0.5 * 2.2));
    EXPECT_EQ(ai2TurnDiscountUrgent(16, -1.0), 0.0);
}

TEST(TurnDiscount, TheInverseGivesTheTurnsBack) {
    EXPECT_EQ(ai2TurnsForDiscount(0.00005), kAiNeverTurns);
    EXPECT_EQ(ai2TurnsForDiscount(0.0), kAiNeverTurns);
    EXPECT_DOUBLE_EQ(ai2TurnsForDiscount(1.0), 0.0);
    // The round trip holds up to 15 turns, the last point before the discount becomes 0 and the
    // turns are lost.
    for (double t : {0.5, 3.0, 7.25, 15.0}) {
        EXPECT_NEAR(ai2TurnsForDiscount(ai2TurnDiscount(t)), t, 1e-12) << t;
        EXPECT_NEAR(ai2TurnsForDiscountUrgent(ai2TurnDiscountUrgent(t, 0.0), 0.0), t, 1e-12) << t;
        EXPECT_NEAR(ai2TurnsForDiscountUrgent(ai2TurnDiscountUrgent(t, 2.0), 2.0), t, 1e-12) << t;
    }
    EXPECT_EQ(ai2TurnsForDiscountUrgent(0.00001, -1.0), kAiNeverTurns);
}

TEST(TurnDiscount, BlendWeightsAreContinuousAndReachAHalf) {
    EXPECT_DOUBLE_EQ(ai2BlendWeightA(0), 0.25);
    EXPECT_DOUBLE_EQ(ai2BlendWeightA(1.25), 0.5);
    EXPECT_NEAR(ai2BlendWeightA(1.2499999), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(ai2BlendWeightA(10), 0.5);
    EXPECT_DOUBLE_EQ(ai2BlendWeightB(0), 0.0);
    EXPECT_DOUBLE_EQ(ai2BlendWeightB(1.875), 0.5);
    EXPECT_NEAR(ai2BlendWeightB(1.8749999), 0.5, 1e-6);
    // Below 1.875 the weight is linear: 0.625 is a third of the way, hence a third of 0.5.
    EXPECT_DOUBLE_EQ(ai2BlendWeightB(0.625), 0.5 / 3.0);
}

TEST(TurnDiscount, PhasesGiveTheirPurchaseSlots) {
    // Only phases 1, 5 and 4 have slots of their own, 0, 1 and 2; the others share 3.
    const int32_t slots[] = {3, 0, 3, 3, 2, 1, 3, 3, 3, 3};  // phases 0..9
    for (int32_t phase = 0; phase < 10; ++phase) EXPECT_EQ(ai2PhaseToSlot(phase), slots[phase]) << phase;
}

}  // namespace
