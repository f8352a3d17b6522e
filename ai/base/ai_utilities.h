#pragma once
// Helpers the plans, the management and the dumps share: a saturating map of scores into the unit
// interval, the player's debug lines and its debug labels on the battlefield.
#include <functional>
#include <string>

struct XViewEvent;

// x / 2 below 1, else 1 - 0.5 / x: non-negative scores land in [0, 1), meeting at 0.5 for x = 1.
double ai2Saturate(double x);

// The largest and second largest of values noted one by one, both starting at `floor`: a value
// replaces the best only when strictly greater (the old best becomes the second); one above the
// second but not above the best replaces the second. Note returns whether the value became best.
struct ai2TopTwo {
    explicit ai2TopTwo(double floor = 0.0) : best(floor), second(floor) {}
    bool Note(double v) {
        if (v > best) {
            second = best;
            best = v;
            return true;
        }
        if (v > second) second = v;
        return false;
    }
    double best;
    double second;
};

// Writes the text and a line feed to the player's debug output; returns 0. The debug output is a
// sink the process may set (tests capture it); by default it is the standard error stream when the
// environment variable QRV_AI_DEBUG is set, else nothing. Debug lines never reach the log file.
int aiLog(const std::string& text);
// Replaces the sink (null restores the default). Not for use while a player computes.
void SetAiLogSink(std::function<void(const std::string& line)> sink);

// Hands the event to the in-game screen when one exists and was made with misc "ShowAI" on.
void ai2ShowDebugEvent(const XViewEvent& event);
