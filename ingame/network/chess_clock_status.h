#pragma once
// The chess clock of a network game as the game screen runs it every frame: whether it counts
// down, what it shows when its whole seconds change, and when it beeps. A clock at or above a
// day (86,400 s, the record's unlimited clock) is neither counted nor shown.
#include <cstdint>
#include <string>

// The clock value of a game without a chess clock.
inline constexpr float kUnlimitedChessClock = 86400.0f;
// [network] "BeepTime" default: the last seconds that beep.
inline constexpr int32_t kDefaultBeepTime = 10;

// What decides whether the clock counts down this frame.
struct XClockFrame {
    float delta = 0.0f;           // the frame's step (capped by the engine)
    bool serverSessionOn = false;
    int32_t presence = 0;         // GetPlayersOnlineState
    int32_t localSide = 1;
    int32_t side1EndTurns = 0;    // side 1's ended turns in the game
    bool showMovement = false;    // phase 7: the opponent's finished turn is shown
    bool localToMove = false;
    bool personaGame = false;
    bool playbackPaused = false;
    int32_t beepTime = kDefaultBeepTime;
};

struct XClockStep {
    float clock = 0.0f;        // the clock after the frame
    bool textChanged = false;  // the whole seconds changed: a new text
    std::wstring text;         // "%02d:%02d", or the text of "net_time_out" at 0 and below
    uint32_t colour = 0;       // 0x00FF00 or 0xFF0000
    bool beep = false;         // "./data/beep.wav" plays
};

// Whether the clock loses the frame's step: not before side 1's first turn is in while the
// server session is on and the opponent is away (the game has not really started), not while
// the opponent's turn is shown to the side to move, not while a persona game's playback pauses.
bool ChessClockCounts(const XClockFrame& frame);
// One frame of the clock; `shownSeconds` is the whole seconds shown last (updated).
XClockStep StepChessClock(float clock, int32_t& shownSeconds, const XClockFrame& frame);
// "MM:SS" of whole seconds.
std::wstring ChessClockText(int32_t seconds);
