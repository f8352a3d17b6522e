/*
 * Runs a message box against a time limit that counts from its construction, not from when it is
 * first shown.
 */
#include "lobby/window/timed_choice_box.h"

#include "core/base/elapsed_ticks.h"
#include "core/base/user_data/log.h"
#include "platform/sys/clock.h"

XTimedChoiceBox::XTimedChoiceBox(const std::wstring& text, uint32_t limitMs, int32_t answerAtLimit)
    : XMessageBox(text, 0, nullptr, 0), limitMs_(limitMs), answer_(answerAtLimit), since_(plat::TickCountMs()) {}

void XTimedChoiceBox::Tick() {
    XMessageBox::Tick();
    // closing_ keeps later ticks from answering again once the limit has passed.
    if (limitMs_ == 0 || closing_ || ElapsedTicks(since_, plat::TickCountMs()) < limitMs_) return;
    closing_ = true;
    LogNotice("choice box answered %d by itself after %u ms", answer_, limitMs_);
    // The answer is stored before Close, so it is in place when the box ends.
    result = answer_;
    Close(1);
}
