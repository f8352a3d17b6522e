#pragma once
// The blinking of the text inputs' carets: one phase shared by every input of a kind, flipped by
// whichever input draws first once 150 ms have passed since the last flip. A flip ends the forced
// showing of the drawing input's caret (set while keys repeat, so the caret does not vanish
// under a moving cursor).
#include <cstdint>

class XCaretBlink {
public:
    static constexpr uint32_t kPhaseMs = 150;

    // The phase after the step: true while carets show.
    bool Step(uint8_t& caretShown);
    bool Phase() const { return phase_; }

private:
    bool phase_ = false;
    uint32_t lastFlipMs_ = 0;
};
