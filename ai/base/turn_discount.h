#pragma once
// The small numeric functions the plans share: the value of something t turns away, its inverse,
// two blend weights for mixing estimates, the purchase slot of a phase and a time-stamp read.
#include <cstdint>

// exp(-t / 4), and 0 beyond the 15-turn horizon.
double ai2TurnDiscount(double turns);
// The same, falling faster for a non-positive urgency (factor 1.4 at urgency 0).
double ai2TurnDiscountUrgent(double turns, double urgency);
// The turns a discount stands for; kAiNeverTurns for a discount below the threshold.
double ai2TurnsForDiscount(double discount);
double ai2TurnsForDiscountUrgent(double discount, double urgency);
// Weights w for w a + (1 - w) b: A runs 0.25..0.5, B 0..0.5, both reaching 0.5 and staying there.
double ai2BlendWeightA(double x);
double ai2BlendWeightB(double x);
// Phase 1 -> slot 0, phase 5 -> 1, phase 4 -> 2, any other -> 3 (no purchases).
int32_t ai2PhaseToSlot(int32_t phase);
// A monotonic tick count for timing log lines only; no decision reads it.
void ai2ReadTimeStamp(uint64_t& out);
