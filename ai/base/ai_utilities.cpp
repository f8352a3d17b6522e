/*
 * Scores are squeezed into the unit interval, and debug lines go through one process-wide sink,
 * with a default writer when none is set.
 */
#include "ai/base/ai_utilities.h"

#include <cstdio>
#include <cstdlib>

#include "model/links/game_view.h"

namespace {

std::function<void(const std::string&)> gSink;

void DefaultSink(const std::string& line) {
    // The environment is read once, at the first line written here; setting the variable later
    // changes nothing.
    static const bool enabled = std::getenv("QRV_AI_DEBUG") != nullptr;
    if (enabled) std::fputs(line.c_str(), stderr);
}

}  // namespace

double ai2Saturate(double x) {
    return x < 1.0 ? x * 0.5 : 1.0 - 0.5 / x;
}

int aiLog(const std::string& text) {
    const std::string line = text + "\n";
    if (gSink) {
        gSink(line);
    } else {
        DefaultSink(line);
    }
    return 0;
}

void SetAiLogSink(std::function<void(const std::string&)> sink) {
    gSink = std::move(sink);
}

void ai2ShowDebugEvent(const XViewEvent& event) {
    XGameView* view = GetGameView();
    if (view && view->IsShowAIOn()) view->ShowEvent(event);
}
