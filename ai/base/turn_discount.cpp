/*
 * Converts between turns of waiting and a value factor, and maps small estimates and phases to the
 * numbers the plans use. The functions keep no state, and each urgent variant must use the same
 * UrgencyFactor as its inverse.
 */
#include "ai/base/turn_discount.h"

#include <chrono>
#include <cmath>

#include "ai/base/ai_constants.h"
#include "model/game_phases.h"

namespace {
constexpr double kHorizonTurns = 15.0;

// The faster fall of a non-positive urgency: 1 - 0.8 (u - 0.5).
double UrgencyFactor(double urgency) {
    // Urgency 0 gives 1.4 and urgency -1 gives 2.2, so lower urgency means a steeper fall.
    return 1.0 - 0.8 * (urgency - 0.5);
}
}  // namespace

double ai2TurnDiscount(double turns) {
    if (turns > kHorizonTurns) return 0.0;
    return std::exp(-0.25 * turns);
}

double ai2TurnDiscountUrgent(double turns, double urgency) {
    if (turns > kHorizonTurns) return 0.0;
    if (urgency > 0.0) return std::exp(-0.25 * turns);
    return std::exp(-0.25 * turns * UrgencyFactor(urgency));
}

double ai2TurnsForDiscount(double discount) {
    // Keeps the logarithm away from zero and negative input; a discount of 0.5 gives about 2.8
    // turns.
    if (discount < kAiEpsilon) return kAiNeverTurns;
    return -4.0 * std::log(discount);
}

double ai2TurnsForDiscountUrgent(double discount, double urgency) {
    if (discount < kAiEpsilon) return kAiNeverTurns;
    if (urgency > 0.0) return -4.0 * std::log(discount);
    return std::log(discount) * (-4.0 / UrgencyFactor(urgency));
}

double ai2BlendWeightA(double x) {
    const double y = 0.8 * x;
    // The ramp ends at x = 1.25, where 0.25 + 0.25 meets the constant.
    return y < 1.0 ? 0.25 * y + 0.25 : 0.5;
}

double ai2BlendWeightB(double x) {
    const double y = 0.8 * x;
    // Ends at x = 1.875, where 1.5 / 3 is 0.5.
    return y < 1.5 ? y / 3.0 : 0.5;
}

int32_t ai2PhaseToSlot(int32_t phase) {
    switch (phase) {
        case kPhaseGuerilla:
            return kAiSlotGuerilla;
        case kPhaseDeployment:
            return kAiSlotDeployment;
        case kPhaseDisclose:
            return kAiSlotDisclose;
        default:
            return kAiNoSlot;
    }
}

void ai2ReadTimeStamp(uint64_t& out) {
    out = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
