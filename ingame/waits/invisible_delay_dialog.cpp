#include "ingame/waits/invisible_delay_dialog.h"

#include "platform/sys/clock.h"

XInvisibleDelayDialog::XInvisibleDelayDialog(uint32_t delayMs) : startTime(plat::TickCountMs()), delay(delayMs) {}

void XInvisibleDelayDialog::Tick() {
    // Unsigned difference: correct across the counter's wrap.
    if (plat::TickCountMs() - startTime >= delay) Close(1);
}
