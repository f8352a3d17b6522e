/*
 * Takes one frame off a countdown and, when its whole seconds change, returns the new text, colour
 * and beep, while the caller keeps the clock between frames.
 */
#include "ingame/network/chess_clock_status.h"

#include <cmath>
#include <cstdio>

#include "core/base/texts/text_table.h"

namespace {

constexpr uint32_t kClockGreen = 0x00FF00;
constexpr uint32_t kClockRed = 0xFF0000;

}  // namespace

bool ChessClockCounts(const XClockFrame& f) {
    if (f.serverSessionOn && f.presence < 2 && f.localSide == 2 && f.side1EndTurns == 0) return false;
    if (f.showMovement && f.localToMove) return false;
    if (f.personaGame && f.playbackPaused) return false;
    return true;
}

std::wstring ChessClockText(int32_t seconds) {
    wchar_t text[32];
    // Minutes are not split into hours: 3600 gives 60:00.
    std::swprintf(text, 32, L"%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

XClockStep StepChessClock(float clock, int32_t& shownSeconds, const XClockFrame& frame) {
    XClockStep step;
    step.clock = clock;
    if (clock >= kUnlimitedChessClock) return step;
    if (ChessClockCounts(frame)) step.clock -= frame.delta;
    // Rounds down, so 9.7 shows as 00:09 and 0.4 already brings up the time-out text.
    const auto seconds = static_cast<int32_t>(std::floor(step.clock));
    if (seconds == shownSeconds) return step;
    shownSeconds = seconds;
    step.textChanged = true;
    if (seconds > 0) {
        step.text = ChessClockText(seconds);
        step.beep = seconds <= frame.beepTime && frame.localToMove;
    } else {
        step.text = GetText("net_time_out");
    }
    // Green while side 2 is to move, red while side 1 is, whichever of them is local.
    step.colour = frame.localToMove == (frame.localSide == 2) ? kClockGreen : kClockRed;
    return step;
}
