/*
 * Runs a modal wait over the whole screen and reports whether Enter ended it. Clicks, characters,
 * the delayed key-down and the time-out all end in CloseWait, and closed_ tells Tick and the
 * destructor that the wait is already over.
 */
#include "ingame/invisible_wait_key_dialog.h"

#include <algorithm>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "ingame/front_end_link.h"
#include "ui/window_tree.h"

namespace {

// The last frame's duration, capped by the smoothed frame time.
float WaitKeyFrameSeconds() {
    // A last frame of 0.5 s against a smoothed 0.02 s counts as 0.02, so a single stall cannot use
    // up the time-out.
    float last = gFrameTime;
    if (gEngine && gEngine->timer && !gEngine->timer->history.empty()) last = gEngine->timer->history.front();
    return std::min(last, gFrameTime);
}

}  // namespace

XInvisibleWaitKeyDialog::XInvisibleWaitKeyDialog() {
    const XScreenSize screen = GetScreenSize();
    rect = XRect{0, 0, screen.width, screen.height};
    if (XFrontEndLink* front = GetFrontEndLink()) front->SetQuickToolsHidden(true);
}

XInvisibleWaitKeyDialog::~XInvisibleWaitKeyDialog() {
    // A wait destroyed without ending still brings the quick tools back.
    if (!closed_)
        if (XFrontEndLink* front = GetFrontEndLink()) front->SetQuickToolsHidden(false);
}

void XInvisibleWaitKeyDialog::CloseWait() {
    if (!closed_) {
        closed_ = true;
        if (XFrontEndLink* front = GetFrontEndLink()) front->SetQuickToolsHidden(false);
    }
    Close(1);
}

int XInvisibleWaitKeyDialog::OnLButtonDown(XPoint) {
    CloseWait();
    return 1;
}

int XInvisibleWaitKeyDialog::OnKeyDown() {
    // A repeated key-down leaves a running count alone; restarting it would keep the wait open
    // while the key is held.
    if (keyDownTicks < 0) keyDownTicks = 0;
    return 1;
}

int XInvisibleWaitKeyDialog::OnChar(uint32_t character) {
    if (character == 13) enterPressed = 1;
    CloseWait();
    return 1;
}

void XInvisibleWaitKeyDialog::Tick() {
    if (closed_) return;
    // The count starts at 0: the first tick makes it 1 and stays open, the second makes it 2 and
    // closes.
    if (keyDownTicks >= 0 && ++keyDownTicks > 1) {
        CloseWait();
        return;
    }
    // The second tick comes after the first frame drawn behind the wait.
    if (++ticks_ == 2) LogDebug("key wait shown");
    waited += WaitKeyFrameSeconds();
    if (waited >= kTimeOut) CloseWait();
}

bool WaitForKeyPress() {
    auto* dialog = new XInvisibleWaitKeyDialog();
    dialog->DoModal(false);
    // The flag is read before Destroy, after which the dialog must not be touched.
    const bool enter = dialog->enterPressed != 0;
    dialog->Destroy();
    return enter;
}
