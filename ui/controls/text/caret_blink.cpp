/*
 * Times the carets' blinking in unsigned milliseconds; a clock that falls back slightly wraps the
 * difference and flips at once.
 */
#include "ui/controls/text/caret_blink.h"

#include "ui/ui_clock.h"

bool XCaretBlink::Step(uint8_t& caretShown) {
    const float seconds = UIClock().AppTime();
    const uint32_t now = seconds > 0.0f ? static_cast<uint32_t>(seconds * 1000.0f) : 0;
    if (now - lastFlipMs_ >= kPhaseMs) {
        phase_ = !phase_;
        lastFlipMs_ = now;
        caretShown = 0;
    }
    return phase_;
}
