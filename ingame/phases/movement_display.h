#pragma once
// The display of moves, a part of the phases room: the skip of the movement display, which applies
// every pending command at once, and the landing display at the end of the drop in assault games.
// It reaches the screen only through XMovementDisplayScreen.
class XGameData;
class XMovementDisplayScreen;

class XMovementDisplay {
public:
    explicit XMovementDisplay(XMovementDisplayScreen& screen) : screen_(screen) {}
    XMovementDisplay(const XMovementDisplay&) = delete;
    XMovementDisplay& operator=(const XMovementDisplay&) = delete;

    // Applies every pending command at once instead of showing it; 0 (phase_display_skip.cpp).
    int SkipMovement();
    // The dropped units vanish and transports fly them in, stretch by stretch of open ground beside
    // the home country; Escape ends it. Nothing without a game or with skip_assault_landing set
    // (phase_display_landing.cpp).
    void ShowAssaultLanding();

private:
    // The running game, asked anew each time: a modal wait may leave it.
    XGameData* Game() const;

    XMovementDisplayScreen& screen_;
};
