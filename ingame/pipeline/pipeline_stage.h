#pragma once
// The screen the commands play on, as every part of the pipeline reads it: its game and window,
// whether it shows dialogs or only watches, whether it is being left, the persona's copy of the
// game, and whether a way of taking back runs.
class XGameData;
class XWin;

class XPipelineStage {
public:
    virtual ~XPipelineStage() = default;

    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() const = 0;
    // The screen's window, held while applying runs nested loops.
    virtual XWin& Window() = 0;
    // Tips and notices are shown: the screen is on the window tree and outside watch mode.
    virtual bool ShowsDialogs() const = 0;
    virtual bool InWatchMode() const = 0;
    virtual bool IsLeaving() const = 0;
    // The persona's copy of the game, whose commands the display takes; null when none.
    virtual XGameData* PersonaCopy() const = 0;
    // A way of taking back runs: the display waits.
    virtual bool IsUndoBusy() const = 0;
};
